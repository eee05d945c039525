#pragma once

#include <memory>
#include <string>

#include "platform/ui/Color.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Font.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/Keyboard.hpp"

namespace platform::ui {

class TextField;

/// What a text field asks and tells while it is edited; every method is optional.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField&) { return true; }
    virtual void textFieldDidBeginEditing(TextField&) {}
    virtual bool textFieldShouldEndEditing(TextField&) { return true; }
    virtual void textFieldDidEndEditing(TextField&) {}
    /// The return key; true lets the field send editing-did-end-on-exit.
    virtual bool textFieldShouldReturn(TextField&) { return true; }
    virtual bool textFieldShouldClear(TextField&) { return true; }
    /// Typed text replacing `length` bytes at `location` (an append or a backspace here).
    virtual bool textFieldShouldChangeCharactersInRangeReplacementString(TextField&, std::size_t /*location*/,
                                                                         std::size_t /*length*/,
                                                                         const std::string& /*replacement*/) {
        return true;
    }
};

enum class TextFieldViewMode { Never, WhileEditing, UnlessEditing, Always };
enum class ReturnKeyType { Default, Go, Search, Done, Next, Send };

/// A one-line text entry: text, placeholder, font and colours, secure entry. Text comes in
/// through `setText` or `insertText` (the tests' and runner's keyboard); editing events go
/// to the control's targets.
///
/// Editing: a tap makes the field first responder (it takes the shared `Keyboard`, asking
/// its delegate first); typing, backspace and return arrive through the keyboard; the clear
/// button empties it; `resignFirstResponder` gives the keyboard up.
class TextField : public Control, public TextInput {
public:
    enum class BorderStyle { None, Line, RoundedRect };

    explicit TextField(Rect frame = {});

    const std::string& text() const { return text_; }
    void setText(const std::string& text);
    /// Appends typed text and sends EditingChanged (unless the delegate refuses the change).
    void insertText(const std::string& text) override;
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(const std::string& p) { placeholder_ = p; }
    const Font& font() const { return font_; }
    void setFont(const Font& f) { font_ = f; }
    const Color& textColor() const { return textColor_; }
    void setTextColor(const Color& c) { textColor_ = c; }
    bool isSecureTextEntry() const { return secure_; }
    void setSecureTextEntry(bool v) { secure_ = v; }
    BorderStyle borderStyle() const { return borderStyle_; }
    /// The rounded-rect style also rounds the field's background to its border's corners.
    void setBorderStyle(BorderStyle s);

    std::weak_ptr<TextFieldDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<TextFieldDelegate> delegate) { delegate_ = std::move(delegate); }
    TextFieldViewMode clearButtonMode() const { return clearButtonMode_; }
    void setClearButtonMode(TextFieldViewMode mode) { clearButtonMode_ = mode; }
    ReturnKeyType returnKeyType() const { return returnKeyType_; }
    void setReturnKeyType(ReturnKeyType type) { returnKeyType_ = type; }
    const std::shared_ptr<View>& leftView() const { return leftView_; }
    void setLeftView(std::shared_ptr<View> view);
    TextFieldViewMode leftViewMode() const { return leftViewMode_; }
    void setLeftViewMode(TextFieldViewMode mode);

    bool isEditing() const { return editing_; }
    bool isFirstResponder() const { return editing_; }
    /// Takes the keyboard; false when the delegate or the current holder refuses.
    bool becomeFirstResponder();
    bool resignFirstResponder() override;
    void deleteBackward() override;
    void returnKeyPressed() override;
    /// Where the clear button lies (whether or not it shows now).
    Rect clearButtonRect() const;
    bool isClearButtonShown() const;

    void endTracking(const Touch& touch, const Event& event) override;
    void layoutSubviews() override;
    void drawRect(_cairo* cr, Rect rect) override;
    std::optional<std::string> dumpText() const override;

private:
    static bool shows(TextFieldViewMode mode, bool editing);
    bool mayChange(std::size_t location, std::size_t length, const std::string& replacement);

    std::weak_ptr<TextFieldDelegate> delegate_;
    TextFieldViewMode clearButtonMode_ = TextFieldViewMode::Never;
    ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
    std::shared_ptr<View> leftView_;
    TextFieldViewMode leftViewMode_ = TextFieldViewMode::Never;
    bool editing_ = false;

    std::string text_;
    std::string placeholder_;
    Font font_ = Font::systemFont(14);
    Color textColor_ = Color::black();
    bool secure_ = false;
    BorderStyle borderStyle_ = BorderStyle::None;
};

}  // namespace platform::ui
