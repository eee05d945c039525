// Scrolling a 1,000-row table of 81-point rows (two labels and a picture each) on a
// 375 x 667 screen at scale 2: every frame moves the content and renders the screen.
// Reports frames per second and how many cells the table made.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/Font.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/TableView.hpp"
#include "platform/ui/TableViewCell.hpp"
#include "platform/ui/Window.hpp"

using namespace platform::ui;

namespace {

// With the row height below, the content is 81,000 points high.
constexpr int kRows = 1000;
constexpr double kRowHeight = 81;

// A picture on the left and two labels beside it, all ending within the 81-point row. The
// identifier given to the base is the one the table registers and dequeues by, so the three must
// agree.
class ArticleCell : public TableViewCell {
public:
    ArticleCell() : TableViewCell(TableViewCellStyle::Default, "Article") {
        picture = std::make_shared<ImageView>(Rect{8, 10, 80, 60});
        title = std::make_shared<Label>(Rect{96, 10, 260, 40});
        title->setNumberOfLines(2);
        title->setFont(Font::systemFont(15));
        date = std::make_shared<Label>(Rect{96, 54, 260, 16});
        date->setFont(Font::systemFont(11));
        date->setTextColor(Color::gray());
        // The casts give the list's elements one common type, which a braced list in a for loop
        // needs.
        for (auto view : {std::static_pointer_cast<View>(picture), std::static_pointer_cast<View>(title),
                          std::static_pointer_cast<View>(date)})
            contentView()->addSubview(view);
    }
    // The subviews are kept as members so that the data source can refill them when a cell is used
    // again.
    std::shared_ptr<ImageView> picture;
    std::shared_ptr<Label> title;
    std::shared_ptr<Label> date;
};

// Supplies both the rows and their height. One picture, drawn when the object is made, is shared
// by all cells, so drawing it is not part of a frame.
class Articles : public TableViewDataSource, public TableViewDelegate {
public:
    std::shared_ptr<Image> image = Image::draw({80, 60}, 2, [](cairo_t* cr) {
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 80, 60);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.1, 0.3, 0.7);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.9, 0.5, 0.2);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
    });
    int tableViewNumberOfRowsInSection(TableView&, int) override { return kRows; }
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& table, const IndexPath& path) override {
        // The cast is unchecked and the result is used at once: a factory making ArticleCell must
        // be registered under this identifier before the table asks for rows.
        auto cell = std::static_pointer_cast<ArticleCell>(table.dequeueReusableCellWithIdentifier("Article"));
        // Title, date and picture are all set for every row, since a reused cell still shows what
        // its former row put there.
        cell->title->setText("Article number " + std::to_string(path.row) + ": council meets on the new budget");
        cell->date->setText("January 1, 2026");
        cell->picture->setImage(image);
        return cell;
    }
    double tableViewHeightForRowAtIndexPath(TableView&, const IndexPath&) override { return kRowHeight; }
};

// Window, table and first layout are finished before the loop, so the frames measured are
// scrolling frames and not the initial setup.
void BM_ScrollTable(benchmark::State& state) {
    platform::RunLoop::main().reset();
    auto window = std::make_shared<Window>(Screen::main().bounds());
    auto rows = std::make_shared<Articles>();
    auto table = std::make_shared<TableView>(window->bounds());
    // Registered before the data source is set, so the factory is in place whenever the table
    // first asks for a cell.
    table->registerCellFactory("Article", [] { return std::make_shared<ArticleCell>(); });
    table->setDataSource(rows);
    table->setDelegate(rows);
    window->addSubview(table);
    window->makeKeyAndVisible();
    window->layoutIfNeeded();

    // The offset at which the last row meets the bottom edge: 81,000 - 667 = 80,333 on a 667-point
    // screen. The remainder taken in the loop keeps the offset below it: after 80,325 comes
    // 80,342, which wraps to 9, so the table jumps back to the top and scrolls on.
    const double maxOffset = kRows * kRowHeight - window->bounds().height();
    double offset = 0;
    long frames = 0;
    for (auto _ : state) {
        // 17 points a frame: a brisk flick's pace at 60 frames per second.
        offset = std::fmod(offset + 17, maxOffset);
        table->setContentOffset({0, offset});
        auto image = window->renderImage();
        benchmark::DoNotOptimize(image);
        ++frames;
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["cells_created"] = table->createdCellCount();
    // An upper bound on the rows a screen can touch, with partial ones at both edges: 667 / 81
    // rounds up to 9, plus 1 makes 10. Set beside the cells created, it shows whether cells are
    // reused or grow in number with the rows scrolled past.
    state.counters["visible_rows_max"] = std::ceil(window->bounds().height() / kRowHeight) + 1;
}
// At least three seconds of scrolling, so that the counters cover many rows.
BENCHMARK(BM_ScrollTable)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace
