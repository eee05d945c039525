/*
 * Creates a stripe's record and describes it as text. The factory fills in every field and colours
 * the view, if there is one.
 */
#include "app/view/Bar.hpp"

#include <cstdio>

namespace app {

std::shared_ptr<Bar> Bar::barWithView(std::shared_ptr<platform::ui::View> view, const platform::ui::Color& color,
                                      double duration, double delay, std::int32_t barID) {
    auto bar = std::make_shared<Bar>();
    bar->view_ = std::move(view);
    bar->color_ = color;
    bar->duration_ = duration;
    bar->delay_ = delay;
    bar->barID_ = barID;
    // The view is painted only here; a later `setColor` or `setView` changes the record without
    // repainting.
    if (bar->view_) bar->view_->setBackgroundColor(color);
    return bar;
}

std::string Bar::description() const {
    std::string viewText = "(null)";
    if (view_) {
        auto f = view_->frame();
        char frame[128];
        // `snprintf` cuts the text to fit the buffer, so a very long class name shortens the
        // description instead of overrunning it.
        std::snprintf(frame, sizeof frame, "<%s [%g %g %g %g]>", view_->className().c_str(), f.x(), f.y(), f.width(),
                      f.height());
        viewText = frame;
    }
    char text[256];
    std::snprintf(text, sizeof text, "; color:#%s; duration:%f; delay:%f }", color_.hexString().c_str(), duration_,
                  delay_);
    return "Bar { barID: " + std::to_string(barID_) + ", view:" + viewText + text;
}

}  // namespace app
