#pragma once

#include <memory>
#include <string>

#include "platform/ui/Control.hpp"
#include "platform/ui/Font.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/Keyboard.hpp"
#include "platform/ui/TextLayout.hpp"

namespace platform::ui {

class TextView;

/// What a text view asks and tells while it is edited; every method is optional.
class TextViewDelegate {
public:
    virtual ~TextViewDelegate() = default;
    virtual bool textViewShouldBeginEditing(TextView&) { return true; }
    virtual void textViewDidBeginEditing(TextView&) {}
    virtual bool textViewShouldEndEditing(TextView&) { return true; }
    virtual void textViewDidEndEditing(TextView&) {}
    virtual void textViewDidChange(TextView&) {}
    /// Typed text replacing `length` bytes at `location` (an append or a backspace here).
    virtual bool textViewShouldChangeTextInRangeReplacementText(TextView&, std::size_t /*location*/,
                                                                std::size_t /*length*/, const std::string& /*text*/) {
        return true;
    }
};

/// Multi-line editable text, wrapped at the view's width. A tap makes it first responder
/// (it takes the shared `Keyboard`); the return key types a line break.
class TextView : public Control, public TextInput {
public:
    explicit TextView(Rect frame = {});

    const std::string& text() const { return text_; }
    /// Replaces the text; tells the delegate nothing (like the platform).
    void setText(const std::string& text);
    const Font& font() const { return font_; }
    void setFont(const Font& f);
    const Color& textColor() const { return textColor_; }
    void setTextColor(const Color& c);
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment a);
    bool isEditable() const { return editable_; }
    void setEditable(bool editable) { editable_ = editable; }
    EdgeInsets textContainerInset() const { return inset_; }
    void setTextContainerInset(const EdgeInsets& inset);
    std::weak_ptr<TextViewDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<TextViewDelegate> delegate) { delegate_ = std::move(delegate); }

    bool isFirstResponder() const { return editing_; }
    bool becomeFirstResponder();
    bool resignFirstResponder() override;
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    void returnKeyPressed() override;

    void endTracking(const Touch& touch, const Event& event) override;
    void drawRect(_cairo* cr, Rect rect) override;
    std::optional<std::string> dumpText() const override { return text_; }

private:
    void replace(std::size_t location, std::size_t length, const std::string& text);

    std::string text_;
    Font font_ = Font::systemFont(12);
    Color textColor_ = Color::black();
    TextAlignment alignment_ = TextAlignment::Natural;
    EdgeInsets inset_{8, 5, 8, 5};
    bool editable_ = true;
    bool editing_ = false;
    std::weak_ptr<TextViewDelegate> delegate_;
};

}  // namespace platform::ui
