#pragma once

#include <memory>
#include <vector>

#include "engine/forecast/charts/GraphView.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/ScrollView.hpp"

namespace engine {

/// A horizontally paged row of charts; one is selected by index.
class GraphContainer : public platform::ui::ScrollView {
public:
    explicit GraphContainer(platform::ui::Rect frame = {});

    /// Places the chart after the last one, keeping its size.
    void addGraphView(const std::shared_ptr<GraphView>& graph);
    /// Gives every chart the rectangle's size, side by side from its x.
    void resizeContentWithRect(platform::ui::Rect rect);
    std::vector<std::shared_ptr<GraphView>> graphs() const;
    /// The chart under a point in content coordinates; -1 without charts.
    long graphIndexUnderPoint(platform::ui::Point point) const;
    /// Shows the chart at the index, without animation.
    void selectGraphAtIndex(long index);
    long selectedGraph() const { return selectedGraphIndex_; }

private:
    long selectedGraphIndex_ = 0;
};

}  // namespace engine
