/*
 * Draws a text field and runs its editing: taps, typed text, backspace and return come in, and
 * delegate questions, redraws and control events go out. Typed and deleted text first passes
 * mayChange, while the clear button puts a question of its own to the delegate. The flag editing_
 * ties the parts together: it is set once the shared keyboard has accepted the field and cleared
 * when the field resigns. Through shows() it decides, with the view modes, whether the left view
 * and the clear button appear. Positions and lengths given to the delegate are byte offsets into
 * UTF-8 text.
 */
#include "platform/ui/TextField.hpp"

#include <algorithm>

#include <cairo.h>

#include "platform/ui/Layer.hpp"
#include "platform/ui/TextLayout.hpp"
#include "platform/ui/Touch.hpp"

namespace platform::ui {
namespace {
// Shared by the border path and the layer's corners, so that the background doesn't stick out past
// the drawn border.
constexpr double kRoundedBorderRadius = 5;
}  // namespace

TextField::TextField(Rect frame) : Control(frame) {
    setBackgroundColor(Color::clear());
}

// Setting text from code neither asks the delegate nor sends EditingChanged, so a handler of that
// event can call this without setting itself off again.
void TextField::setText(const std::string& text) {
    text_ = text;
    setNeedsDisplay();
}

void TextField::insertText(const std::string& text) {
    // Typing is an append: an empty range at the end of the text, so for "abc" the delegate sees
    // location 3 and length 0.
    if (!mayChange(text_.size(), 0, text)) return;
    text_ += text;
    setNeedsDisplay();
    sendActionsForControlEvents(ControlEventEditingChanged);
}

void TextField::drawRect(cairo_t* cr, Rect rect) {
    if (borderStyle_ != BorderStyle::None) {
        // The half-unit inset keeps the one-unit stroke inside rect: a line centred on 0.5 covers
        // 0 to 1.
        Path::roundedRect(rect.insetBy(0.5, 0.5), borderStyle_ == BorderStyle::RoundedRect ? kRoundedBorderRadius : 0)
            .apply(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        // The path is kept after the fill because the stroke below uses it again.
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.75, 0.75, 0.75);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    const bool empty = text_.empty();
    std::string shown = empty ? placeholder_ : text_;
    if (!empty && secure_) {
        shown.clear();
        for (size_t i = 0; i < text_.size(); ++i) {
            // Counts characters rather than bytes by skipping UTF-8 continuation bytes (10xxxxxx):
            // "é" is C3 A9, and only C3 adds a bullet.
            if ((static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80) shown += "\u2022";
        }
    }
    TextStyle style;
    style.font = font_;
    // The same room after a left view as before the text of a field without one.
    const double left = leftView_ && !leftView_->isHidden() ? leftView_->frame().maxX() + 6 : rect.x() + 6;
    // Text stops where the clear button starts, so the two don't overlap.
    const double right = isClearButtonShown() ? clearButtonRect().minX() : rect.maxX() - 6;
    TextLayout layout(shown, style, right - left);
    setSourceColor(cr, empty ? Color::withWhite(0.7) : textColor_);
    layout.draw(cr, {left, rect.midY() - layout.size().height / 2});
    if (isClearButtonShown()) {
        // A grey disc with a white cross.
        const Rect button = clearButtonRect().insetBy(4, 4);
        const double r = std::min(button.width(), button.height()) / 2;
        cairo_arc(cr, button.midX(), button.midY(), r, 0, 2 * 3.141592653589793);
        cairo_set_source_rgb(cr, 0.7, 0.7, 0.7);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_set_line_width(cr, 1.5);
        // Each arm of the cross reaches 0.4 of the radius: a 27-unit button inset by 4 gives a
        // disc of radius 9.5 and arms of 3.8 each way.
        const double d = r * 0.4;
        cairo_move_to(cr, button.midX() - d, button.midY() - d);
        cairo_line_to(cr, button.midX() + d, button.midY() + d);
        cairo_move_to(cr, button.midX() + d, button.midY() - d);
        cairo_line_to(cr, button.midX() - d, button.midY() + d);
        cairo_stroke(cr);
    }
}

// Editing ---------------------------------------------------------------------------------

bool TextField::shows(TextFieldViewMode mode, bool editing) {
    switch (mode) {
        case TextFieldViewMode::Never:
            return false;
        case TextFieldViewMode::WhileEditing:
            return editing;
        case TextFieldViewMode::UnlessEditing:
            return !editing;
        case TextFieldViewMode::Always:
            return true;
    }
    return false;
}

bool TextField::mayChange(std::size_t location, std::size_t length, const std::string& replacement) {
    // The delegate is held weakly; with none set, or one already destroyed, every change is
    // allowed.
    auto d = delegate_.lock();
    return !d || d->textFieldShouldChangeCharactersInRangeReplacementString(*this, location, length, replacement);
}

void TextField::setLeftView(std::shared_ptr<View> view) {
    // The old view leaves the hierarchy before its pointer is replaced. Passing null just removes
    // it.
    if (leftView_) leftView_->removeFromSuperview();
    leftView_ = std::move(view);
    if (leftView_) addSubview(leftView_);
    setNeedsLayout();
}

void TextField::setLeftViewMode(TextFieldViewMode mode) {
    leftViewMode_ = mode;
    setNeedsLayout();
}

void TextField::layoutSubviews() {
    Control::layoutSubviews();
    if (!leftView_) return;
    const Size size = leftView_->frame().size;
    // The view keeps its own size, sits at the left edge and is centred vertically: 20 high in a
    // field of 30 gives y = 5.
    leftView_->setFrame({0, (bounds().height() - size.height) / 2, size.width, size.height});
    // Visibility is settled only here, so whatever changes the mode or editing_ has to request a
    // layout. drawRect then reads the hidden flag to place the text.
    leftView_->setHidden(!shows(leftViewMode_, editing_));
}

void TextField::setBorderStyle(BorderStyle s) {
    borderStyle_ = s;
    if (s == BorderStyle::RoundedRect) layer().setCornerRadius(kRoundedBorderRadius);
}

Rect TextField::clearButtonRect() const {
    const Rect b = bounds();
    // The button is a square of at most 27, two units from the right edge: in a 200 by 30 field it
    // starts at x = 200 - 27 - 2 = 171.
    const double side = std::min(b.height(), 27.0);
    return {b.maxX() - side - 2, b.midY() - side / 2, side, side};
}

bool TextField::isClearButtonShown() const {
    return !text_.empty() && shows(clearButtonMode_, editing_);
}

bool TextField::becomeFirstResponder() {
    // A field already editing succeeds at once, without asking the delegate or sending the begin
    // event again.
    if (editing_) return true;
    if (!isEnabled()) return false;
    if (auto d = delegate_.lock(); d && !d->textFieldShouldBeginEditing(*this)) return false;
    // shared_from_this requires the field to be owned by a shared_ptr at this point.
    auto self = std::dynamic_pointer_cast<TextField>(shared_from_this());
    // The keyboard is taken before editing_ changes, so a refusal leaves the field as it was and
    // sends no begin notifications.
    if (!Keyboard::shared().attach(self)) return false;
    editing_ = true;
    setNeedsLayout();
    setNeedsDisplay();
    if (auto d = delegate_.lock()) d->textFieldDidBeginEditing(*this);
    sendActionsForControlEvents(ControlEventEditingDidBegin);
    return true;
}

bool TextField::resignFirstResponder() {
    if (!editing_) return true;
    if (auto d = delegate_.lock(); d && !d->textFieldShouldEndEditing(*this)) return false;
    // Cleared before the callbacks below, so a delegate that calls resignFirstResponder from its
    // did-end method gets true at once instead of recursing.
    editing_ = false;
    Keyboard::shared().detach(this);
    setNeedsLayout();
    setNeedsDisplay();
    if (auto d = delegate_.lock()) d->textFieldDidEndEditing(*this);
    sendActionsForControlEvents(ControlEventEditingDidEnd);
    return true;
}

void TextField::deleteBackward() {
    if (text_.empty()) return;
    // Back over one whole UTF-8 character.
    std::size_t start = text_.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(text_[start]) & 0xC0) == 0x80) --start;
    // The range covers the whole last character: for "aé", three bytes long, start is 1 and the
    // length 2.
    if (!mayChange(start, text_.size() - start, {})) return;
    text_.erase(start);
    setNeedsDisplay();
    sendActionsForControlEvents(ControlEventEditingChanged);
}

void TextField::returnKeyPressed() {
    auto d = delegate_.lock();
    // Neither the text nor editing_ changes here; a delegate or event target that wants the
    // keyboard gone must resign the field itself.
    if (d && !d->textFieldShouldReturn(*this)) return;
    sendActionsForControlEvents(ControlEventEditingDidEndOnExit);
}

void TextField::endTracking(const Touch& touch, const Event&) {
    const Point p = touch.locationInView(this);
    // Lifting the finger outside the field cancels the tap.
    if (!bounds().contains(p)) return;
    // Tested before the field takes focus, so a tap on the clear button doesn't begin editing,
    // whether or not the delegate lets the text be cleared.
    if (isClearButtonShown() && clearButtonRect().contains(p)) {
        auto d = delegate_.lock();
        if (d && !d->textFieldShouldClear(*this)) return;
        text_.clear();
        setNeedsDisplay();
        sendActionsForControlEvents(ControlEventEditingChanged);
        return;
    }
    becomeFirstResponder();
}

std::optional<std::string> TextField::dumpText() const {
    // A secure field yields one asterisk for any non-empty text, which gives away neither its
    // content nor its length.
    if (secure_) return std::string(text_.empty() ? 0 : 1, '*');
    return text_;
}

}  // namespace platform::ui
