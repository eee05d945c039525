/*
 * Lays out and draws plain or attributed text, building a fresh TextLayout for each measurement or
 * drawing. Drawing, line counting and the truncation test share fittingFontScale, so they agree
 * when given the same width; sizeThatFits measures without that shrinking.
 */
#include "platform/ui/Label.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/foundation/MainThread.hpp"
#include "platform/ui/Layer.hpp"

namespace platform::ui {

Label::Label(Rect frame) : View(frame) {
    setBackgroundColor(Color::clear());
    setUserInteractionEnabled(false);
}

void Label::setText(const std::string& text) {
    platform::checkMainThread("Label::setText");
    text_ = text;
    // Otherwise content() would go on returning the old attributed text.
    attributed_.reset();
    setNeedsDisplay();
}

void Label::setAttributedText(std::optional<AttributedString> text) {
    attributed_ = std::move(text);
    // Mirrors the plain characters, because the emptiness checks in measuring and drawing look at
    // text_ alone.
    text_ = attributed_ ? attributed_->text : std::string();
    setNeedsDisplay();
}

AttributedString Label::content() const {
    return attributed_ ? *attributed_ : AttributedString(text_);
}

TextStyle Label::style(double fontScale) const {
    TextStyle s;
    s.font = font_;
    s.color = textColor_;
    s.alignment = alignment_;
    s.lineBreakMode = lineBreakMode_;
    s.numberOfLines = numberOfLines_;
    s.fontScale = fontScale;
    return s;
}

// Shrinks a single line that is wider than the bounds, and never enlarges it. Text 200 points wide
// in 150 points gives 0.75; with a minimum scale of 0.8 it gives 0.8, and the line still
// overflows.
double Label::fittingFontScale() const {
    if (!adjustsFontSize_ || numberOfLines_ != 1 || text_.empty()) return 1;
    TextLayout layout(content(), style(), 0);
    const double natural = layout.unwrappedWidth();
    const double width = bounds().width();
    if (natural <= width || natural <= 0) return 1;
    return std::max(minimumScale_ > 0 ? minimumScale_ : 0.0, width / natural);
}

Size Label::sizeThatFits(Size size) const {
    if (text_.empty()) return {0, 0};
    return TextLayout(content(), style(), size.width > 0 ? size.width : 0).size();
}

int Label::lineCount() const {
    return TextLayout(content(), style(fittingFontScale()), bounds().width()).lineCount();
}

bool Label::isTruncated() const {
    return TextLayout(content(), style(fittingFontScale()), bounds().width()).isTruncated();
}

void Label::drawRect(cairo_t* cr, Rect rect) {
    if (text_.empty()) return;
    TextLayout layout(content(), style(fittingFontScale()), rect.width());
    const Size size = layout.size();
    // Centred vertically; text taller than the bounds keeps its first lines in view.
    const double y = rect.y() + std::max(0.0, (rect.height() - size.height) / 2);
    const Point origin{rect.x(), y};
    // Drawn before the text so that the text covers it where they overlap. The fading of a
    // disabled label applies to the text colour, not to the shadow.
    if (shadowColor_) {
        setSourceColor(cr, *shadowColor_);
        layout.draw(cr, {origin.x + shadowOffset_.width, origin.y + shadowOffset_.height});
    }
    Color color = highlighted_ ? highlightedTextColor_ : textColor_;
    setSourceColor(cr, color, enabled_ ? 1 : 0.45);
    layout.draw(cr, origin);
}

}  // namespace platform::ui
