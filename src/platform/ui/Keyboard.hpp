#pragma once

#include <memory>
#include <string>

#include "platform/foundation/TypedNotification.hpp"

namespace platform::ui {

/// Posted by the keyboard (as sender) as it shows and as it hides, with its height in points.
inline constexpr NotificationKind<double> KeyboardWillShowNotification{"KeyboardWillShowNotification"};
inline constexpr NotificationKind<double> KeyboardWillHideNotification{"KeyboardWillHideNotification"};

/// A control that takes typed text while it holds the keyboard (text fields, text views).
class TextInput {
public:
    virtual ~TextInput() = default;
    virtual void insertText(const std::string& text) = 0;
    virtual void deleteBackward() = 0;
    /// The return key; a multi-line input inserts a line break.
    virtual void returnKeyPressed() = 0;
    virtual bool resignFirstResponder() = 0;
};

/// The on-screen keyboard: which text input holds it, whether it shows and how high it
/// is. Typing (`typeText`) goes to the input that holds it; tests and the app runner type
/// through it the way a user would. Showing and hiding post the will-show and will-hide
/// notifications with the keyboard's height. Main thread only.
class Keyboard {
public:
    static Keyboard& shared();

    /// Height in points of the keyboard while it shows (portrait phone keyboard).
    static constexpr double height = 216;

    bool isVisible() const { return !holder_.expired(); }
    std::shared_ptr<TextInput> firstResponder() const { return holder_.lock(); }

    /// Hands the keyboard to `input`; the previous holder is asked to resign first.
    /// Returns false when the previous holder refuses.
    bool attach(const std::shared_ptr<TextInput>& input);
    /// Called by an input that resigned: the keyboard hides when it was the holder.
    void detach(const TextInput* input);

    /// Tap-to-dismiss: asks the holder to resign. Returns true when the keyboard is gone.
    bool dismiss();

    void typeText(const std::string& text);
    void deleteBackward();
    void pressReturn();

private:
    std::weak_ptr<TextInput> holder_;
};

}  // namespace platform::ui
