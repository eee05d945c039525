#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.hpp"

namespace platform::ui {

class AlertView;
class Image;
class TextField;

/// What an alert's delegate hears; every method is optional.
class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    virtual void alertViewClickedButtonAtIndex(AlertView&, int) {}
    virtual void willPresentAlertView(AlertView&) {}
    virtual void didPresentAlertView(AlertView&) {}
    virtual void alertViewWillDismissWithButtonIndex(AlertView&, int) {}
    virtual void alertViewDidDismissWithButtonIndex(AlertView&, int) {}
};

/// A message box: title, message, a cancel button and other buttons, optionally a text
/// field. Button indexes: the cancel button is 0 when there is one, the others follow in
/// the order given. Shown over the key window; a tap on a button (or `pressButton`) tells
/// the delegate and dismisses the alert.
class AlertView : public View {
public:
    enum class Style { Default, SecureTextInput, PlainTextInput, LoginAndPasswordInput };

    AlertView(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate,
              const std::string& cancelButtonTitle, const std::vector<std::string>& otherButtonTitles = {});
    static std::shared_ptr<AlertView> create(std::string title, std::string message,
                                             std::weak_ptr<AlertViewDelegate> delegate,
                                             const std::string& cancelButtonTitle,
                                             const std::vector<std::string>& otherButtonTitles = {});

    const std::string& title() const { return title_; }
    void setTitle(const std::string& t) { title_ = t; }
    const std::string& message() const { return message_; }
    void setMessage(const std::string& m) { message_ = m; }
    void setDelegate(std::weak_ptr<AlertViewDelegate> d) { delegate_ = std::move(d); }
    /// Called with the button index after the delegate (a block-style alternative).
    void setHandler(std::function<void(AlertView&, int)> handler) { handler_ = std::move(handler); }

    int addButtonWithTitle(const std::string& title);
    /// A picture drawn before the button's title (templates in the buttons' tint), from the
    /// next `show` on; null takes it away.
    void setButtonImage(int index, std::shared_ptr<Image> image);
    int numberOfButtons() const { return static_cast<int>(buttons_.size()); }
    std::string buttonTitleAtIndex(int index) const;
    int cancelButtonIndex() const { return cancelIndex_; }
    int firstOtherButtonIndex() const;

    Style alertViewStyle() const { return style_; }
    void setAlertViewStyle(Style style);
    /// The text fields of the input styles (0, and 1 for the password); none otherwise.
    TextField* textFieldAtIndex(int index) const;

    void show();
    bool isVisible() const { return visible_; }
    /// Dismisses as if the button at `index` was chosen, without the click callback.
    void dismissWithClickedButtonIndex(int index, bool animated);
    /// Presses a button by title (tests and the runner); false when there is none.
    bool pressButton(const std::string& title);
    /// The alerts on screen, oldest first.
    static std::vector<std::shared_ptr<AlertView>> visibleAlerts();
    static std::shared_ptr<AlertView> topAlert();

    void layoutSubviews() override;
    std::optional<std::string> dumpText() const override { return title_; }

protected:
    /// The box that holds the title, message and buttons once the alert is shown (made
    /// again by every `show`); null before. Subclasses add their own rows to it.
    View* contentBox() const { return box_.get(); }

private:
    void build();
    void clicked(int index);

    std::string title_;
    std::string message_;
    std::weak_ptr<AlertViewDelegate> delegate_;
    std::function<void(AlertView&, int)> handler_;
    std::vector<std::string> buttons_;
    std::map<int, std::shared_ptr<Image>> buttonImages_;
    int cancelIndex_ = -1;
    Style style_ = Style::Default;
    std::vector<std::shared_ptr<TextField>> fields_;
    std::shared_ptr<View> box_;
    bool visible_ = false;
};

}  // namespace platform::ui
