/*
 * Collects an alert's texts, buttons and fields, and turns them into a box of views each time the
 * alert is shown. `show` puts the alert over the key window and on the application's list of shown
 * alerts. A tap or `pressButton` goes through `clicked`, which tells the delegate, then the
 * handler, then dismisses, taking the alert off both. Button indexes are positions in `buttons_`,
 * whatever order the buttons are drawn in. The object must be owned by a `shared_ptr` before it is
 * shown, since it takes references to itself.
 */
#include "platform/ui/AlertView.hpp"

#include <algorithm>

#include "platform/foundation/Log.hpp"
#include "platform/foundation/MainThread.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/TextField.hpp"
#include "platform/ui/Window.hpp"

namespace platform::ui {

namespace {

constexpr double kBoxWidth = 270;
constexpr double kButtonHeight = 44;
constexpr double kPadding = 16;
constexpr double kButtonImageGap = 8;

/// The alert box: a plain view whose dump names it, holding labels, fields and buttons.
class AlertBox : public View {
public:
    using View::View;
};

}  // namespace

AlertView::AlertView(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate,
                     const std::string& cancelButtonTitle, const std::vector<std::string>& otherButtonTitles)
    : View(Screen::main().bounds()),
      title_(std::move(title)),
      message_(std::move(message)),
      delegate_(std::move(delegate)) {
    // The cancel title goes in first, which gives it index 0; with an empty title `cancelIndex_`
    // stays -1 and the other buttons start at 0.
    if (!cancelButtonTitle.empty()) {
        buttons_.push_back(cancelButtonTitle);
        cancelIndex_ = 0;
    }
    for (const auto& t : otherButtonTitles) buttons_.push_back(t);
    setBackgroundColor(Color::withWhite(0, 0.4));
    setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
}

std::shared_ptr<AlertView> AlertView::create(std::string title, std::string message,
                                             std::weak_ptr<AlertViewDelegate> delegate,
                                             const std::string& cancelButtonTitle,
                                             const std::vector<std::string>& otherButtonTitles) {
    return std::make_shared<AlertView>(std::move(title), std::move(message), std::move(delegate), cancelButtonTitle,
                                       otherButtonTitles);
}

// Returns the new button's index. The box is built only by `show`, so a button added while the
// alert is up is drawn from the next `show` on.
int AlertView::addButtonWithTitle(const std::string& title) {
    buttons_.push_back(title);
    return static_cast<int>(buttons_.size()) - 1;
}

void AlertView::setButtonImage(int index, std::shared_ptr<Image> image) {
    if (image)
        buttonImages_[index] = std::move(image);
    else
        buttonImages_.erase(index);
}

std::string AlertView::buttonTitleAtIndex(int index) const {
    if (index < 0 || index >= numberOfButtons()) return {};
    return buttons_[static_cast<size_t>(index)];
}

int AlertView::firstOtherButtonIndex() const {
    // With only a cancel button, `first` is 1 but the count is also 1, so the result is -1.
    int first = cancelIndex_ == 0 ? 1 : 0;
    return first < numberOfButtons() ? first : -1;
}

void AlertView::setAlertViewStyle(Style style) {
    style_ = style;
    // The old fields are dropped with whatever was typed in them, even when the same style is set
    // again.
    fields_.clear();
    if (style == Style::Default) return;
    const int count = style == Style::LoginAndPasswordInput ? 2 : 1;
    for (int i = 0; i < count; ++i) {
        auto field = std::make_shared<TextField>(Rect{0, 0, kBoxWidth - 2 * kPadding, 28});
        field->setBorderStyle(TextField::BorderStyle::Line);
        // Index 1 exists only in the login style, where it is the password.
        field->setSecureTextEntry(style == Style::SecureTextInput || i == 1);
        fields_.push_back(field);
    }
}

// The pointer is borrowed from `fields_`; do not keep it across `setAlertViewStyle`.
TextField* AlertView::textFieldAtIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(fields_.size())) return nullptr;
    return fields_[static_cast<size_t>(index)].get();
}

// Lays the rows out from top to bottom with `y` as the running position, since the box's height is
// known only at the end. With no texts, one field and three buttons, `y` goes 20, 54, 70 and ends
// at 202.
void AlertView::build() {
    // An alert can be shown again after a dismissal, so the box of the previous showing is taken
    // off first.
    if (box_) box_->removeFromSuperview();
    box_ = std::make_shared<AlertBox>(Rect{0, 0, kBoxWidth, 0});
    box_->setBackgroundColor(Color::withWhite(0.97, 0.98));
    box_->layer().setCornerRadius(12);
    box_->setClipsToBounds(true);
    double y = kPadding + 4;
    const double textWidth = kBoxWidth - 2 * kPadding;
    auto addLabel = [&](const std::string& text, const Font& font) {
        // An empty title or message takes no space, not even the gap below it.
        if (text.empty()) return;
        auto label = std::make_shared<Label>();
        label->setText(text);
        label->setFont(font);
        label->setNumberOfLines(0);
        label->setTextAlignment(TextAlignment::Center);
        Size fit = label->sizeThatFits({textWidth, 0});
        label->setFrame({kPadding, y, textWidth, fit.height});
        box_->addSubview(label);
        y += fit.height + 4;
    };
    addLabel(title_, Font::boldSystemFont(17));
    addLabel(message_, Font::systemFont(13));
    for (auto& field : fields_) {
        y += 6;
        field->setFrame({kPadding, y, textWidth, 28});
        box_->addSubview(field);
        y += 28;
    }
    y += kPadding;
    // Two buttons sit side by side (cancel on the left); otherwise they stack, cancel last.
    std::vector<int> order;
    // `order` holds button indexes in drawing order. Cancel 0 with others 1 and 2 gives 1, 2, 0;
    // cancel 0 with only 1 gives 0, 1.
    for (int i = 0; i < numberOfButtons(); ++i) {
        if (i != cancelIndex_) order.push_back(i);
    }
    const bool sideBySide = numberOfButtons() == 2;
    if (cancelIndex_ >= 0) {
        if (sideBySide) {
            order.insert(order.begin(), cancelIndex_);
        } else {
            order.push_back(cancelIndex_);
        }
    }
    // Weak, because the alert owns the box, which holds the buttons and their closures; a strong
    // pointer here would close a cycle and keep the alert alive.
    std::weak_ptr<AlertView> weak = std::static_pointer_cast<AlertView>(shared_from_this());
    for (size_t k = 0; k < order.size(); ++k) {
        // `k` is the place on screen, `index` the number that the delegate and the handler hear.
        const int index = order[k];
        auto button = Button::create(Button::Type::System);
        button->setTitle(buttonTitleAtIndex(index));
        button->titleLabel().setFont(index == cancelIndex_ && !sideBySide ? Font::boldSystemFont(17)
                                                                          : Font::systemFont(17));
        if (auto image = buttonImages_.find(index); image != buttonImages_.end()) {
            // Picture and title stay centred together, with a gap between them.
            button->setImage(image->second);
            // Opposite insets of 4 move the picture and the title apart by half the gap each
            // without changing the total inset.
            button->setImageEdgeInsets({0, -kButtonImageGap / 2, 0, kButtonImageGap / 2});
            button->setTitleEdgeInsets({0, kButtonImageGap / 2, 0, -kButtonImageGap / 2});
        }
        if (sideBySide) {
            button->setFrame({k * kBoxWidth / 2, y, kBoxWidth / 2, kButtonHeight});
        } else {
            button->setFrame({0, y + k * kButtonHeight, kBoxWidth, kButtonHeight});
        }
        button->layer().setBorderWidth(0.25);
        button->layer().setBorderColor(Color::withWhite(0, 0.25));
        button->addTarget(
            [weak, index](Control&) {
                if (auto self = weak.lock()) self->clicked(index);
            },
            ControlEventTouchUpInside);
        box_->addSubview(button);
    }
    y += sideBySide ? kButtonHeight : kButtonHeight * order.size();
    box_->setFrame({0, 0, kBoxWidth, y});
    addSubview(box_);
    // The box still sits at the origin here; the layout pass centres it.
    setNeedsLayout();
}

void AlertView::layoutSubviews() {
    if (!box_) return;
    const Rect b = bounds();
    Rect f = box_->frame();
    // Only the origin changes: in bounds 320 wide, the 270-wide box gets x = 25.
    box_->setFrame({b.midX() - f.width() / 2, b.midY() - f.height() / 2, f.width(), f.height()});
}

void AlertView::show() {
    platform::checkMainThread("AlertView::show");
    if (visible_) return;
    Window* window = Window::keyWindow();
    if (!window) {
        platform::log("Cannot show an alert without a key window");
        return;
    }
    auto self = std::static_pointer_cast<AlertView>(shared_from_this());
    // Told before `build`, so titles, buttons or fields that the delegate changes here still reach
    // the box.
    if (auto d = delegate_.lock()) d->willPresentAlertView(*this);
    build();
    setFrame(window->bounds());
    window->addSubview(self);
    visible_ = true;
    // This list holds a strong reference, so the caller may let go of a shown alert.
    Application::shared().shownAlerts_.push_back(self);
    if (auto d = delegate_.lock()) d->didPresentAlertView(*this);
}

void AlertView::clicked(int index) {
    // A callback may release the last outside reference; `keep` holds the alert until this method
    // returns. If a callback has already dismissed it, the dismissal below does nothing.
    auto keep = shared_from_this();
    if (auto d = delegate_.lock()) d->alertViewClickedButtonAtIndex(*this, index);
    if (handler_) handler_(*this, index);
    dismissWithClickedButtonIndex(index, true);
}

void AlertView::dismissWithClickedButtonIndex(int index, bool) {
    platform::checkMainThread("AlertView::dismissWithClickedButtonIndex");
    if (!visible_) return;
    auto keep = std::static_pointer_cast<AlertView>(shared_from_this());
    if (auto d = delegate_.lock()) d->alertViewWillDismissWithButtonIndex(*this, index);
    // Cleared before the last delegate call, so the delegate may show this alert again from there.
    visible_ = false;
    removeFromSuperview();
    auto& alerts = Application::shared().shownAlerts_;
    alerts.erase(std::remove(alerts.begin(), alerts.end(), keep), alerts.end());
    if (auto d = delegate_.lock()) d->alertViewDidDismissWithButtonIndex(*this, index);
}

bool AlertView::pressButton(const std::string& title) {
    if (!visible_) return false;
    for (int i = 0; i < numberOfButtons(); ++i) {
        // When titles repeat, the one with the lowest index is pressed.
        if (buttons_[static_cast<size_t>(i)] == title) {
            clicked(i);
            return true;
        }
    }
    return false;
}

std::vector<std::shared_ptr<AlertView>> AlertView::visibleAlerts() {
    // Returned as a copy, so a caller can dismiss alerts while going through the result.
    return Application::shared().shownAlerts_;
}

std::shared_ptr<AlertView> AlertView::topAlert() {
    const auto& alerts = Application::shared().shownAlerts_;
    return alerts.empty() ? nullptr : alerts.back();
}

}  // namespace platform::ui
