#include "platform/ui/TextField.hpp"

#include <cairo.h>

#include "platform/ui/Layer.hpp"
#include "platform/ui/TextLayout.hpp"

namespace platform::ui {

TextField::TextField(Rect frame) : Control(frame) {
    setBackgroundColor(Color::clear());
}

void TextField::setText(const std::string& text) {
    text_ = text;
    setNeedsDisplay();
}

void TextField::insertText(const std::string& text) {
    text_ += text;
    setNeedsDisplay();
    sendActionsForControlEvents(ControlEventEditingChanged);
}

void TextField::drawRect(cairo_t* cr, Rect rect) {
    if (borderStyle_ != BorderStyle::None) {
        Path::roundedRect(rect.insetBy(0.5, 0.5), borderStyle_ == BorderStyle::RoundedRect ? 5 : 0).apply(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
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
            if ((static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80) shown += "\u2022";
        }
    }
    TextStyle style;
    style.font = font_;
    TextLayout layout(shown, style, rect.width() - 12);
    setSourceColor(cr, empty ? Color::withWhite(0.7) : textColor_);
    layout.draw(cr, {rect.x() + 6, rect.midY() - layout.size().height / 2});
}

std::optional<std::string> TextField::dumpText() const {
    if (secure_) return std::string(text_.empty() ? 0 : 1, '*');
    return text_;
}

}  // namespace platform::ui
