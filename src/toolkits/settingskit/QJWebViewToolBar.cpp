/*
 * Builds a row of button items for a web view that is held weakly, and rebuilds it whenever the
 * spacing or the reload slot changes. setup() has to run first, because the later methods use the
 * items it makes. Each layout or loading change replaces its own items and then goes through
 * refreshToolBarItems(), which lays out the row, sets the enabled states and applies the stored
 * colours. Button presses reach the web view through back(), forward() and refresh(), while
 * action() opens an alert whose answer comes back to the bar.
 */
#include "toolkits/settingskit/QJWebViewToolBar.hpp"

#include <nlohmann/json.hpp>

#include "platform/foundation/UserDefaults.hpp"
#include "platform/ui/ActivityIndicatorView.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/SystemIntents.hpp"
#include "toolkits/settingskit/MyLibrary.hpp"
#include "toolkits/settingskit/QJSettingsViewController.hpp"

namespace settingskit {

using platform::ui::BarButtonItem;

QJWebViewToolBar::QJWebViewToolBar(platform::ui::Rect frame, std::weak_ptr<platform::web::WebView> webView,
                                   const platform::UserDefaults& defaults)
    : platform::ui::Toolbar(frame), webView_(std::move(webView)), defaults_(&defaults) {}

void QJWebViewToolBar::setup() {
    // The bar owns the items and the items own these handlers, so a strong pointer here would keep
    // the bar alive for good. shared_from_this() throws when no shared pointer owns the bar yet.
    std::weak_ptr<QJWebViewToolBar> weak = std::static_pointer_cast<QJWebViewToolBar>(shared_from_this());
    auto act = [weak](void (QJWebViewToolBar::*method)()) {
        return [weak, method](BarButtonItem&) {
            if (auto bar = weak.lock()) ((*bar).*method)();
        };
    };
    itemBack_ = BarButtonItem::withImage(myLibraryImageNamed("back.png"), BarButtonItem::Style::Plain,
                                         act(&QJWebViewToolBar::back));
    itemForward_ = BarButtonItem::withImage(myLibraryImageNamed("forward.png"), BarButtonItem::Style::Plain,
                                            act(&QJWebViewToolBar::forward));
    itemAction_ = BarButtonItem::withSystemItem(BarButtonItem::SystemItem::Action, act(&QJWebViewToolBar::action));
    itemRefesh_ = BarButtonItem::withSystemItem(BarButtonItem::SystemItem::Refresh, act(&QJWebViewToolBar::refresh));
    setPortraitItems();
}

std::shared_ptr<BarButtonItem> QJWebViewToolBar::spacerWithWidth(double width) {
    return BarButtonItem::fixedSpace(width);
}

void QJWebViewToolBar::setPortraitItems() {
    spacer1_ = spacerWithWidth(20);
    // This gap is used three times in the row, so a change of 1 here moves the last button by 3.
    spacer2_ = spacerWithWidth(52);
    refreshToolBarItems();
}

void QJWebViewToolBar::setLandscapeItems() {
    spacer1_ = spacerWithWidth(20);
    spacer2_ = spacerWithWidth(104);
    refreshToolBarItems();
}

std::optional<platform::ui::Color> QJWebViewToolBar::storedColor(const platform::UserDefaults& defaults,
                                                                 const char* key) {
    return colorFromArchive(defaults.objectForKey(key));
}

std::optional<platform::ui::Color> QJWebViewToolBar::colorFromArchive(const nlohmann::json& value) {
    // The array [0.2, 0.4, 0.6, 1] gives a colour, while three numbers, a string or null give
    // none.
    if (!value.is_array() || value.size() != 4) return std::nullopt;
    platform::ui::Color color;
    double* parts[] = {&color.r, &color.g, &color.b, &color.a};
    for (std::size_t i = 0; i < 4; ++i) {
        if (!value[i].is_number()) return std::nullopt;
        const double part = value[i].get<double>();
        // Written as a negated range test so that NaN, which fails both comparisons, is turned
        // away as well.
        if (!(part >= 0 && part <= 1)) return std::nullopt;
        *parts[i] = part;
    }
    return color;
}

void QJWebViewToolBar::refreshToolBarItems() {
    setItems({spacer1_, itemBack_, spacer2_, itemForward_, spacer2_, itemRefesh_, spacer2_, itemAction_});
    refreshToolBarButtons();
    const auto tint = storedColor(*defaults_, QJSettingsViewController::kWebToolbarTintKey);
    const auto itemTint = storedColor(*defaults_, QJSettingsViewController::kWebToolbarItemTintKey);
    // Both colours must be stored and valid. With only one of them, neither is applied.
    if (tint && itemTint) {
        setBarTintColor(*tint);
        setTintColor(*itemTint);
    }
}

void QJWebViewToolBar::refreshToolBarButtons() {
    auto web = webView_.lock();
    // When the web view is gone both buttons are disabled, so an expired pointer needs no separate
    // case.
    itemForward_->setEnabled(web && web->canGoForward());
    itemBack_->setEnabled(web && web->canGoBack());
    // The bar makes its item views when given its items; give them again for the new states.
    setItems(items());
}

void QJWebViewToolBar::setLoadingRequest() {
    loading_ = true;
    auto indicator =
        std::make_shared<platform::ui::ActivityIndicatorView>(platform::ui::ActivityIndicatorView::Style::White);
    indicator->setFrame({0, 0, 18, 18});
    indicator->startAnimating();
    // The indicator takes the place of the button, so reload cannot be pressed from the bar until
    // setIdle() runs.
    itemRefesh_ = BarButtonItem::withCustomView(indicator);
    refreshToolBarItems();
}

void QJWebViewToolBar::setIdle() {
    loading_ = false;
    std::weak_ptr<QJWebViewToolBar> weak = std::static_pointer_cast<QJWebViewToolBar>(shared_from_this());
    // A new button is made because setLoadingRequest() has put the indicator's item in this slot.
    itemRefesh_ = BarButtonItem::withSystemItem(BarButtonItem::SystemItem::Refresh, [weak](BarButtonItem&) {
        if (auto bar = weak.lock()) bar->refresh();
    });
    refreshToolBarItems();
}

void QJWebViewToolBar::back() {
    if (auto web = webView_.lock()) web->goBack();
    refreshToolBarButtons();
}

void QJWebViewToolBar::forward() {
    if (auto web = webView_.lock()) web->goForward();
    refreshToolBarButtons();
}

// Leaves the reload slot as it is; the indicator appears only through setLoadingRequest().
void QJWebViewToolBar::refresh() {
    if (auto web = webView_.lock()) web->reload();
}

void QJWebViewToolBar::action() {
    auto web = webView_.lock();
    if (!web) return;
    // Kept from the moment of asking, so the address opened is the one the alert showed even if
    // the page moves on meanwhile.
    sharedAddress_ = web->url();
    platform::ui::AlertView::create(sharedAddress_, "", std::static_pointer_cast<QJWebViewToolBar>(shared_from_this()),
                                    "Cancel", {kOpenInBrowserTitle})
        ->show();
}

// The button is matched by its title and not its index, so "Cancel" does nothing.
void QJWebViewToolBar::alertViewClickedButtonAtIndex(platform::ui::AlertView& alert, int index) {
    // Only web addresses reach the browser; the system refuses anything else.
    if (alert.buttonTitleAtIndex(index) == kOpenInBrowserTitle)
        platform::ui::SystemIntents::shared().openURL(sharedAddress_);
}

}  // namespace settingskit
