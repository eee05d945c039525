// Drawing a 375 x 667 screen at scale 2 with 100 labels and 10 images, through the view
// tree and as a bare cairo pass drawing the same text and images.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/Font.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/Render.hpp"
#include "platform/ui/View.hpp"
#include "platform/ui/Window.hpp"

using namespace platform::ui;

namespace {

constexpr int kLabels = 100;
constexpr int kImages = 10;

// A diagonal gradient, 120 x 90 points at scale 2. The context takes its own reference to the
// pattern when it is set as source, so the destroy at the end gives up only the one held here.
std::shared_ptr<Image> picture() {
    return Image::draw({120, 90}, 2, [](cairo_t* cr) {
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 120, 90);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.1, 0.3, 0.7);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.9, 0.5, 0.2);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
    });
}

// Two columns of 50 rows; the integer division moves down a row after every second label. Label 99
// sits at x 192, y 643 and ends at 372 by 656, just inside the screen.
Rect labelFrame(int i) {
    return {8.0 + (i % 2) * 184, 6.0 + (i / 2) * 13, 180, 13};
}

// Two rows of five. Image 9 sits at x 296, y 320. The images overlap the labels' area, so both
// benchmarks put images in first and labels after.
Rect imageFrame(int i) {
    return {8.0 + (i % 5) * 72, 20.0 + (i / 5) * 300, 64, 48};
}

std::string labelText(int i) {
    return "Headline number " + std::to_string(i) + " about the weather";
}

// The tree is built once, before the loop, and nothing in it changes between frames; the loop
// times only the rendering.
void BM_ViewTreeFrame(benchmark::State& state) {
    platform::RunLoop::main().adoptCurrentThread();
    auto window = std::make_shared<Window>(Rect{0, 0, 375, 667});
    window->setBackgroundColor(Color::white());
    auto image = picture();
    for (int i = 0; i < kImages; ++i) {
        auto view = std::make_shared<ImageView>(imageFrame(i));
        view->setImage(image);
        // Picture and frame are both 4:3, so filling scales 120 x 90 to exactly 64 x 48 and crops
        // nothing. The bare pass can therefore draw without a clip.
        view->setContentMode(ContentMode::ScaleAspectFill);
        window->addSubview(view);
    }
    for (int i = 0; i < kLabels; ++i) {
        auto label = std::make_shared<Label>(labelFrame(i));
        label->setFont(Font("OpenSans", 11));
        label->setText(labelText(i));
        window->addSubview(label);
    }
    for (auto _ : state) benchmark::DoNotOptimize(window->renderImage());
    // A rate divides the frame count by the elapsed time, which is CPU time here since real time
    // is not asked for.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ViewTreeFrame)->Unit(benchmark::kMillisecond);

// The same screen without views. Font, texts and picture are prepared once, while the surface and
// every text layout are made anew in each frame.
void BM_BareCairoFrame(benchmark::State& state) {
    auto image = picture();
    PangoContext* context = sharedPangoContext();
    PangoFontDescription* font = Font("OpenSans", 11).newPangoDescription();
    std::vector<std::string> texts;
    for (int i = 0; i < kLabels; ++i) texts.push_back(labelText(i));
    for (auto _ : state) {
        // 375 x 667 points at scale 2 are 750 x 1334 pixels. The scale set on the context lets the
        // drawing below stay in points.
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 750, 1334);
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, 2, 2);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        for (int i = 0; i < kImages; ++i) {
            Rect f = imageFrame(i);
            image->drawInRect(cr, contentRect(ContentMode::ScaleAspectFill, image->size(), f));
        }
        cairo_set_source_rgb(cr, 0, 0, 0);
        for (int i = 0; i < kLabels; ++i) {
            PangoLayout* layout = pango_layout_new(context);
            pango_layout_set_font_description(layout, font);
            pango_layout_set_text(layout, texts[static_cast<size_t>(i)].c_str(), -1);
            // Pango measures widths in 1/1024 of a unit, so the label's 180 points become 184320.
            // This must stay equal to the width in labelFrame.
            pango_layout_set_width(layout, 180 * PANGO_SCALE);
            // With ellipsizing on and no height set, a text too long for the width is cut on its
            // one line instead of wrapping onto the next label.
            pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
            Rect f = labelFrame(i);
            cairo_move_to(cr, f.x(), f.y());
            pango_cairo_show_layout(cr, layout);
            // Each new layout is owned here; without this, 100 would leak in every frame.
            g_object_unref(layout);
        }
        cairo_destroy(cr);
        benchmark::DoNotOptimize(surface);
        cairo_surface_destroy(surface);
    }
    // The description belongs to this function and is freed once, after the last frame; the Pango
    // context is shared and is not released here.
    pango_font_description_free(font);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BareCairoFrame)->Unit(benchmark::kMillisecond);

}  // namespace
