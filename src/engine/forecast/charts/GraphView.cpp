/*
 * Lays out and draws the frame around a line chart, while a child content view draws the series
 * themselves. Margins are fractions of the view's size, and the layout and the drawing both turn
 * them into coordinates, so grid, labels and plot line up only while they use the same fractions.
 * The value range, point count and x margin are read from the content view at drawing time and
 * have to be set there first. Each drawing pass paints background, y axis, x axis and legend in
 * that order, then asks the content view to redraw.
 */
#include "engine/forecast/charts/GraphView.hpp"

#include <cmath>

#include <cairo.h>

#include "engine/forecast/ForecastText.hpp"
#include "platform/ui/TextLayout.hpp"

namespace engine {

using platform::ui::Color;
using platform::ui::Font;
using platform::ui::Point;
using platform::ui::Rect;

namespace {

const Font& labelFont() {
    // Built once on first use and shared by drawing and measuring, so that textWidth fits what
    // drawText puts out.
    static const Font font("Arial-BoldMT", 11);
    return font;
}

void drawText(_cairo* cr, const std::string& text, Point origin, const Color& color) {
    platform::ui::TextStyle style;
    style.font = labelFont();
    style.color = color;
    style.numberOfLines = 1;
    platform::ui::TextLayout layout(text, style, 0);
    cairo_set_source_rgba(cr, color.r, color.g, color.b, 1);
    layout.draw(cr, origin);
}

double textWidth(const std::string& text) {
    return platform::ui::measureText(text, labelFont(), 0, 1).width;
}

}  // namespace

GraphView::GraphView(Rect frame) : View(frame) {
    contentView_ = std::make_shared<GraphContentView>();
    addSubview(contentView_);
    titleLabel_ = std::make_shared<platform::ui::Label>(Rect{0, 0, frame.width(), frame.height() * topContentMargin_});
    titleLabel_->setBackgroundColor(Color::clear());
    titleLabel_->setTextColor(Color::white());
    titleLabel_->setTextAlignment(platform::ui::TextAlignment::Center);
    titleLabel_->setFont(Font("Arial-BoldMT", 13));
    addSubview(titleLabel_);
    // Comes last because it works on contentView_, which has to exist by then.
    refreshContentSize();
}

std::shared_ptr<GraphView> GraphView::create(Rect frame) {
    return std::make_shared<GraphView>(frame);
}

void GraphView::setLeftContentMargin(float v) {
    if (v == leftContentMargin_) return;
    leftContentMargin_ = v;
    refreshContentSize();
}

void GraphView::setRightContentMargin(float v) {
    if (v == rightContentMargin_) return;
    rightContentMargin_ = v;
    refreshContentSize();
}

void GraphView::setTopContentMargin(float v) {
    if (v == topContentMargin_) return;
    topContentMargin_ = v;
    refreshContentSize();
}

void GraphView::setBottomContentMargin(float v) {
    if (v == bottomContentMargin_) return;
    bottomContentMargin_ = v;
    refreshContentSize();
}

void GraphView::refreshContentSize() {
    const double W = frame().width(), H = frame().height();
    // The origin is rounded and then moved by half a unit; the size is rounded only. With the
    // default margins and a 300 by 200 frame the origin is (33.5, 22.5) and the size 258 by 128.
    contentView_->setFrame({std::round(W * leftContentMargin_) + 0.5, std::round(H * topContentMargin_) + 0.5,
                            std::round(W - W * (leftContentMargin_ + rightContentMargin_)),
                            std::round(H - H * (bottomContentMargin_ + topContentMargin_))});
    contentView_->setBackgroundColor(Color::clear());
    contentView_->setNeedsDisplay();
}

void GraphView::layoutSubviews() {
    // The margins are fractions, so a new frame size changes the content view's place even when no
    // margin changed.
    refreshContentSize();
}

void GraphView::bringToFront(const std::string& key) {
    contentView_->bringToFront(key);
    contentView_->setNeedsDisplay();
}

void GraphView::sendToBack(const std::string& key) {
    contentView_->sendToBack(key);
    contentView_->setNeedsDisplay();
}

void GraphView::setGraphTitle(const std::string& title, bool visible) {
    titleLabel_->setText(title);
    titleLabel_->setHidden(!visible);
}

std::string GraphView::yLabelText(int index) const {
    const double yMin = contentView_->yMin(), yMax = contentView_->yMax();
    const double range = yMax - yMin;
    // With a count of 0 the step is 0 instead of a division by zero, and the single label shows
    // yMin.
    const double fy = yCount_ > 0 ? range / yCount_ : 0;
    // The narrower the range, the more decimals, so that neighboring labels stay apart. From 0 to
    // 3 in 5 steps, index 1 gives "0.6"; from 10 to 20, index 3 gives "16".
    const int decimals = range < 0.5 ? 2 : range < 4 ? 1 : 0;
    return forecast_text::fixed(fy * index + yMin, decimals);
}

void GraphView::drawRect(_cairo* cr, Rect) {
    const double W = bounds().width(), H = bounds().height();
    const double L = W * leftContentMargin_, R = W * rightContentMargin_;
    const double T = H * topContentMargin_, B = H * bottomContentMargin_;
    cairo_save(cr);
    if (backgroundImage_) backgroundImage_->drawInRect(cr, {L, T, W - R - L, H - B - T});
    cairo_set_line_width(cr, 1);

    // y axis: yCount + 1 lines from the bottom up, each with its value label.
    const double gy = yCount_ > 0 ? (H - T - B) / yCount_ : 0;
    for (int i = 0; i <= yCount_; ++i) {
        const double Y = std::round(H - (B + gy * i));
        cairo_set_source_rgba(cr, yGridColor_.r, yGridColor_.g, yGridColor_.b, yGridColor_.a);
        cairo_move_to(cr, std::round(L), Y);
        cairo_line_to(cr, std::round(W - R), Y);
        cairo_stroke(cr);
        const std::string label = yLabelText(i);
        const double top = i == 0 ? std::round(H - (B + 11)) : i == yCount_ ? Y : std::round(H - (B + gy * i + 5.5));
        // Subtracting the text width makes the labels end at the left edge of the plot.
        drawText(cr, label, {std::round(L - textWidth(label)), top}, axisLabelsColor_);
    }

    // x axis: one vertical line per label, the label's words on up to two lines below.
    const long xMax = contentView_->xMax();
    // The spacing divides by xMax - 1, so a single point would divide by zero.
    if (xMax >= 2) {
        // The first and last points sit on the inner edges, so 7 points have 6 gaps. A content
        // width of 258 without x margin gives 43 per step, and with L 33 the line for label 2 is
        // at 119.5.
        const double ex =
            (contentView_->frame().width() - 2.0 * contentView_->xMargin()) / static_cast<double>(xMax - 1);
        // Fails when the two x margins use up the whole content width.
        if (ex > 0) {
            for (std::size_t i = 0; i < xLabels_.size(); ++i) {
                const double X = std::round(contentView_->xMargin() + L + ex * static_cast<double>(i)) + 0.5;
                cairo_set_source_rgba(cr, xGridColor_.r, xGridColor_.g, xGridColor_.b, xGridColor_.a);
                cairo_move_to(cr, X, T);
                cairo_line_to(cr, X, H - B);
                cairo_stroke(cr);
                const std::string& label = xLabels_[i];
                const auto blank = label.find(' ');
                // Without a blank, find returns npos and substr takes the whole label.
                drawText(cr, label.substr(0, blank), {X - 11, H - B + 5}, axisLabelsColor_);
                if (blank != std::string::npos) {
                    const auto next = label.find(' ', blank + 1);
                    // Takes the second word only: "Mon 12 Jan" gives "Mon" above "12", and the
                    // third word is not drawn.
                    drawText(cr, label.substr(blank + 1, next == std::string::npos ? next : next - blank - 1),
                             {X - 11, H - B + 16}, axisLabelsColor_);
                }
            }
        }
    }
    if (isLegentVisible_) drawLegends(cr);
    cairo_restore(cr);
    contentView_->setNeedsDisplay();
}

void GraphView::drawLegends(_cairo* cr) const {
    const auto& graphs = contentView_->graphs();
    const double W = frame().width(), H = frame().height();
    const double n = static_cast<double>(graphs.size());
    const double y = H - (H * bottomContentMargin_) / 8 - 11;
    double d = 0;
    for (const auto& [key, graph] : graphs) {
        // Each entry gets a sixth of the width and the row is centered: two entries in a width of
        // 300 start at 100 and 150. Entries follow the map's key order, not the drawing order of
        // the lines.
        const double x = (W - W / 6 * n) * 0.5 + W / 6 * d;
        const auto& c = graph->color();
        cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
        cairo_arc(cr, x + 5, y + 5, 5, 0, 2 * M_PI);
        cairo_fill(cr);
        drawText(cr, graph->title().value_or(""), {x + 20, y}, Color::white());
        d += 1;
    }
}

}  // namespace engine
