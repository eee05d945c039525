/*
 * Holds editable text with its look and turns keyboard calls into edits of the stored string. A
 * tap ends in becomeFirstResponder, which attaches the view to the shared Keyboard; typed text,
 * backspace and return then all go through replace, which asks the delegate, edits, marks the view
 * for redraw and reports the change. There is no caret, so edits happen at the end of the text.
 * drawRect builds its layout afresh from the stored fields.
 */
#include "platform/ui/TextView.hpp"

#include <cairo.h>

#include "platform/ui/Geometry.hpp"
#include "platform/ui/Layer.hpp"
#include "platform/ui/Touch.hpp"

namespace platform::ui {

TextView::TextView(Rect frame) : Control(frame) {
    setBackgroundColor(Color::white());
}

void TextView::setText(const std::string& text) {
    text_ = text;
    setNeedsDisplay();
}

void TextView::setFont(const Font& f) {
    font_ = f;
    setNeedsDisplay();
}

void TextView::setTextColor(const Color& c) {
    textColor_ = c;
    setNeedsDisplay();
}

void TextView::setTextAlignment(TextAlignment a) {
    alignment_ = a;
    setNeedsDisplay();
}

void TextView::setTextContainerInset(const EdgeInsets& inset) {
    inset_ = inset;
    setNeedsDisplay();
}

bool TextView::becomeFirstResponder() {
    if (editing_) return true;
    if (!editable_ || !isEnabled()) return false;
    if (auto d = delegate_.lock(); d && !d->textViewShouldBeginEditing(*this)) return false;
    // shared_from_this needs the view to be owned by a shared_ptr already.
    auto self = std::dynamic_pointer_cast<TextView>(shared_from_this());
    if (!Keyboard::shared().attach(self)) return false;
    editing_ = true;
    if (auto d = delegate_.lock()) d->textViewDidBeginEditing(*this);
    return true;
}

bool TextView::resignFirstResponder() {
    if (!editing_) return true;
    if (auto d = delegate_.lock(); d && !d->textViewShouldEndEditing(*this)) return false;
    // Cleared before the detach, so a nested resignFirstResponder returns at once and the delegate
    // hears of the end once.
    editing_ = false;
    Keyboard::shared().detach(this);
    if (auto d = delegate_.lock()) d->textViewDidEndEditing(*this);
    return true;
}

void TextView::replace(std::size_t location, std::size_t length, const std::string& text) {
    if (auto d = delegate_.lock();
        d && !d->textViewShouldChangeTextInRangeReplacementText(*this, location, length, text))
        return;
    text_.replace(location, length, text);
    setNeedsDisplay();
    if (auto d = delegate_.lock()) d->textViewDidChange(*this);
}

void TextView::insertText(const std::string& text) {
    replace(text_.size(), 0, text);
}

void TextView::deleteBackward() {
    if (text_.empty()) return;
    // Steps back over UTF-8 continuation bytes (10xxxxxx) to remove a whole code point: for "é",
    // bytes C3 A9, start moves from A9 to C3 and two bytes go.
    std::size_t start = text_.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(text_[start]) & 0xC0) == 0x80) --start;
    replace(start, text_.size() - start, {});
}

void TextView::returnKeyPressed() {
    replace(text_.size(), 0, "\n");
}

void TextView::endTracking(const Touch& touch, const Event&) {
    if (bounds().contains(touch.locationInView(this))) becomeFirstResponder();
}

void TextView::drawRect(_cairo* cr, Rect) {
    const Rect area = inset_.inset(bounds());
    TextStyle style;
    style.font = font_;
    style.alignment = alignment_;
    style.lineBreakMode = LineBreakMode::WordWrap;
    style.numberOfLines = 0;
    TextLayout layout(text_, style, area.width());
    // The clip cuts off lines that run below the inset area, as the layout has no line limit.
    cairo_save(cr);
    cairo_rectangle(cr, area.x(), area.y(), area.width(), area.height());
    cairo_clip(cr);
    setSourceColor(cr, textColor_);
    layout.draw(cr, area.origin);
    cairo_restore(cr);
}

}  // namespace platform::ui
