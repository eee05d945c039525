/*
 * Lays charts out in a row inside a paged scroll view and converts between chart index and
 * horizontal position, taking the first chart's width as the width of a page.
 */
#include "engine/forecast/charts/GraphContainer.hpp"

#include <cmath>

#include "platform/ui/Geometry.hpp"

namespace engine {

GraphContainer::GraphContainer(platform::ui::Rect frame) : ScrollView(frame) {
    setPagingEnabled(true);
}

void GraphContainer::addGraphView(const std::shared_ptr<GraphView>& graph) {
    const auto content = contentSize();
    const auto size = graph->frame().size;
    // The content width doubles as the next free x: with 640 already used, a chart 320 wide lands
    // at 640 and the content grows to 960.
    graph->setFrame({content.width, 0, size.width, size.height});
    addSubview(graph);
    setContentSize({content.width + size.width, content.height});
}

void GraphContainer::resizeContentWithRect(platform::ui::Rect rect) {
    double x = rect.x();
    for (const auto& graph : graphs()) {
        graph->setFrame({x, rect.y(), rect.width(), rect.height()});
        graph->refreshContentSize();
        graph->setNeedsDisplay();
        x += rect.width();
    }
    setContentSize({x, rect.height()});
}

std::vector<std::shared_ptr<GraphView>> GraphContainer::graphs() const {
    std::vector<std::shared_ptr<GraphView>> out;
    for (const auto& view : subviews())
        if (auto graph = std::dynamic_pointer_cast<GraphView>(view)) out.push_back(std::move(graph));
    return out;
}

long GraphContainer::graphIndexUnderPoint(platform::ui::Point point) const {
    const auto all = graphs();
    if (all.empty() || all.front()->frame().width() == 0) return -1;
    const double index = std::trunc(point.x / all.front()->frame().width());
    // Converting a non-finite or out-of-range double to long is undefined, so such positions are
    // turned into -1 before the cast.
    if (!std::isfinite(index) || std::fabs(index) > 1e9) return -1;
    return static_cast<long>(index);
}

void GraphContainer::selectGraphAtIndex(long index) {
    const auto all = graphs();
    const double width = all.empty() ? 0 : all.front()->frame().width();
    // Index 2 with charts 320 wide scrolls to x 640; the vertical offset is kept.
    setContentOffset({width * static_cast<double>(index), contentOffset().y}, false);
    selectedGraphIndex_ = index;
}

}  // namespace engine
