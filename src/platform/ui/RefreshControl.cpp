/*
 * Shows a spinner while a refresh runs and makes room for it by enlarging the table's top inset. A
 * long enough pull goes through pullEnded to beginRefreshing and then the actions; endRefreshing
 * undoes the inset and stops the timer. The refreshing_ flag keeps the two inset changes paired.
 */
#include "platform/ui/RefreshControl.hpp"

#include <cmath>

#include <cairo.h>

#include "platform/ui/Geometry.hpp"
#include "platform/ui/Layer.hpp"
#include "platform/ui/TableView.hpp"

namespace platform::ui {

namespace {
constexpr int kSpokes = 12;
}

RefreshControl::RefreshControl() : View(Rect(0, -kHeight, 320, kHeight)) {
    setBackgroundColor(Color::clear());
    setHidden(true);
}

RefreshControl::~RefreshControl() {
    // The timer's callback captures this, so it must be cancelled before the object goes.
    stopSpinning();
}

void RefreshControl::attach(TableView* table) {
    table_ = table;
}

void RefreshControl::beginRefreshing() {
    if (refreshing_) return;
    refreshing_ = true;
    setHidden(false);
    startSpinning();
    if (table_) {
        EdgeInsets inset = table_->contentInset();
        inset.top += kHeight;
        table_->setContentInset(inset);
    }
}

void RefreshControl::endRefreshing() {
    if (!refreshing_) return;
    refreshing_ = false;
    stopSpinning();
    setHidden(true);
    if (table_) {
        EdgeInsets inset = table_->contentInset();
        inset.top -= kHeight;
        // True if the content still rests at the enlarged inset, within half a point: with an
        // original inset of 0, at an offset of -60 or less. Only then does it slide back up; a
        // user who has scrolled on is left in place.
        const bool atTop = table_->contentOffset().y <= -(inset.top + kHeight) + 0.5;
        table_->setContentInset(inset);
        if (atTop) table_->setContentOffset({table_->contentOffset().x, -inset.top}, true);
    }
}

void RefreshControl::pullEnded(double distance) {
    if (refreshing_ || distance < kTriggerDistance) return;
    beginRefreshing();
    // Looping over a copy lets an action add further actions without invalidating the loop.
    auto actions = actions_;
    for (auto& action : actions) action(*this);
}

void RefreshControl::startSpinning() {
    if (spinTimer_) return;
    // One step per spoke makes a full turn each second.
    const auto interval = platform::seconds(1.0 / kSpokes);
    spinTimer_ = platform::RunLoop::main().schedule(interval, interval, [this] {
        phase_ = (phase_ + 1) % kSpokes;
        setNeedsDisplay();
    });
}

void RefreshControl::stopSpinning() {
    if (spinTimer_) platform::RunLoop::main().cancel(spinTimer_);
    spinTimer_ = 0;
}

void RefreshControl::drawRect(_cairo* cr, Rect) {
    const Rect b = bounds();
    const double cx = b.midX(), cy = b.midY();
    cairo_set_line_width(cr, 2.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < kSpokes; ++i) {
        const double angle = 2 * M_PI * i / kSpokes;
        // Steps since the bright spoke passed: at phase 3, spoke 3 has age 0 and full opacity,
        // while spoke 4 has age 11 and about 0.36.
        const int age = (phase_ - i + kSpokes) % kSpokes;
        setSourceColor(cr, tintColor(), 1.0 - 0.7 * age / kSpokes);
        cairo_move_to(cr, cx + 6 * std::cos(angle), cy + 6 * std::sin(angle));
        cairo_line_to(cr, cx + 11 * std::cos(angle), cy + 11 * std::sin(angle));
        cairo_stroke(cr);
    }
}

}  // namespace platform::ui
