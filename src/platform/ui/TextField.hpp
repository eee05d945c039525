#pragma once

#include <string>

#include "platform/ui/Control.hpp"
#include "platform/ui/Font.hpp"

namespace platform::ui {

/// A one-line text entry: text, placeholder, font and colours, secure entry. Text comes in
/// through `setText` or `insertText` (the tests' and runner's keyboard); editing events go
/// to the control's targets.
class TextField : public Control {
public:
    enum class BorderStyle { None, Line, RoundedRect };

    explicit TextField(Rect frame = {});

    const std::string& text() const { return text_; }
    void setText(const std::string& text);
    /// Appends typed text and sends EditingChanged.
    void insertText(const std::string& text);
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(const std::string& p) { placeholder_ = p; }
    const Font& font() const { return font_; }
    void setFont(const Font& f) { font_ = f; }
    const Color& textColor() const { return textColor_; }
    void setTextColor(const Color& c) { textColor_ = c; }
    bool isSecureTextEntry() const { return secure_; }
    void setSecureTextEntry(bool v) { secure_ = v; }
    BorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(BorderStyle s) { borderStyle_ = s; }

    void drawRect(_cairo* cr, Rect rect) override;
    std::optional<std::string> dumpText() const override;

private:
    std::string text_;
    std::string placeholder_;
    Font font_ = Font::systemFont(14);
    Color textColor_ = Color::black();
    bool secure_ = false;
    BorderStyle borderStyle_ = BorderStyle::None;
};

}  // namespace platform::ui
