/*
 * Gives a screen its themed look, one reusable banner, alerts and ad requests, taking both the
 * settings store and the ad targeting from the shared context. Loading the view paints its
 * background and starts observing mode changes; a change runs through `onUIModeChanged` into the
 * virtual `updateUI`, which reads the theme afresh from the store. For a foot banner, the result
 * of `stationAdConfiguration` can go straight to `createFootBannerAd`, which leaves the banner
 * hidden until `showBannerAd(true)`. Banner placement reads the view's bounds, so the view has to
 * have its size by then.
 */
#include "app/controller/base/BaseViewController.hpp"

#include "app/model/AdConfiguration.hpp"
#include "app/store/SettingsManager.hpp"
#include "app/store/UserPreferences.hpp"
#include "app/util/AppNotifications.hpp"
#include "platform/ui/Font.hpp"
#include "platform/ui/NavigationBar.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/View.hpp"

namespace app {
namespace {

// The separator goes in only once the text is non-empty: {"a", "b"} gives "a,b", and an empty
// first part leaves no leading comma.
std::string joined(const std::vector<std::string>& parts, const char* separator) {
    std::string text;
    for (const auto& part : parts) {
        if (!text.empty()) text += separator;
        text += part;
    }
    return text;
}

}  // namespace

BaseViewController::BaseViewController(AppContextPtr context) : context_(std::move(context)) {}

SettingsManager& BaseViewController::store() const {
    return context_->store();
}

UIModePtr BaseViewController::uiMode() const {
    return store().preferences().uiMode();
}

void BaseViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    // The size its container made the view at: under a page turned to landscape the screen has
    // the turned shape, which a screen that cannot turn must not lay itself out for.
    const auto size = view()->bounds().size;
    view()->setFrame(platform::ui::Rect(0, 0, size.width, size.height));
    uiModeObserver_ = notifications::observe(
        notifications::kUIModeChanged, [this](const std::shared_ptr<const UIMode>& mode) { onUIModeChanged(mode); });
    view()->setBackgroundColor(uiMode()->windowBackgroundColor());
}

// The posted mode is ignored and `updateUI` asks the store instead, so the store must already hold
// the new mode when the notification is posted.
void BaseViewController::onUIModeChanged(const std::shared_ptr<const UIMode>&) {
    updateUI();
}

void BaseViewController::updateUI() {
    const auto theme = uiMode();
    view()->setBackgroundColor(theme->windowBackgroundColor());
    // A screen outside a navigation stack has no bar to style and gets just its background.
    if (auto* navigation = navigationController()) {
        auto& bar = navigation->navigationBar();
        bar.setBarTintColor(theme->navBarBgColor());
        bar.setTintColor(theme->navBarButtonTint());
        bar.setTitleTextAttributes({platform::ui::Font("Oswald-Bold", 20), theme->navBarTextColor()});
    }
}

void BaseViewController::createBannerAdWithFrame(platform::ui::Rect frame, const std::string& adUnitID) {
    const double screenWidth = view()->bounds().width();
    // Only the y of `frame` decides where the banner ends up; x is worked out from the screen: at
    // a width of 375 it is (375 - 320) / 2 = 27.5.
    const platform::ui::Rect placed((screenWidth - kBannerWidth) / 2, frame.y(), frame.width(), frame.height());
    if (!bannerAdView_) {
        bannerAdView_ = std::make_shared<platform::ads::BannerView>(placed);
        bannerAdView_->setAdSize(platform::ads::kAdSizeBanner);
        // Replaces the caller's width and height with the banner size, keeping the centred origin.
        // Without it a full-width `frame` would start at the centred x and run past the right
        // edge.
        bannerAdView_->setFrame(platform::ui::Rect(placed.origin, {kBannerWidth, kBannerHeight}));
        bannerAdView_->setBackgroundColor(platform::ui::Color::black());
        // The screen owns the banner and the banner its recognizer, so a strong capture here would
        // keep the screen alive in a cycle.
        auto weak = std::weak_ptr<ViewController>(weak_from_this());
        bannerAdView_->addGestureRecognizer(
            std::make_shared<platform::ui::TapGestureRecognizer>([weak](platform::ui::GestureRecognizer& recognizer) {
                if (auto self = std::static_pointer_cast<BaseViewController>(weak.lock())) {
                    self->onBannerAdClick(recognizer);
                }
            }));
        view()->addSubview(bannerAdView_);
    }
    // Runs on every call, so an existing banner can be switched to another ad unit without adding
    // a second view.
    bannerAdView_->setAdUnitID(adUnitID);
    bannerAdView_->setRootViewController(weak_from_this());
    bannerAdView_->loadRequest(bannerAdRequest());
}

bool BaseViewController::createFootBannerAd(const std::shared_ptr<AdConfiguration>& configuration,
                                            std::weak_ptr<platform::ads::BannerViewDelegate> delegate,
                                            double bottomInset) {
    // Leaves any banner already there untouched when there is no unit to load.
    if (!configuration || !configuration->banner() || configuration->banner()->empty()) return false;
    const platform::ui::Rect bounds = view()->bounds();
    // With a height of 667 and an inset of 49, y is 667 - 49 - 50 = 568. This position counts only
    // when the banner is created; a later call with another inset does not move it.
    createBannerAdWithFrame({0, bounds.height() - bottomInset - kBannerHeight, bounds.width(), kBannerHeight},
                            *configuration->banner());
    // A screen made while the device lies on its side keeps its foot banner at the bottom,
    // centred, when it turns back; not every screen lays its banner out again on a turn.
    bannerAdView_->setAutoresizingMask(platform::ui::AutoresizingFlexibleTopMargin |
                                       platform::ui::AutoresizingFlexibleLeftMargin |
                                       platform::ui::AutoresizingFlexibleRightMargin);
    bannerAdView_->setDelegate(std::move(delegate));
    showBannerAd(false);
    return true;
}

std::shared_ptr<AdConfiguration> BaseViewController::stationAdConfiguration(
    std::shared_ptr<AdConfiguration> (Provider::*screenConfiguration)() const) const {
    const auto provider = store().provider();
    if (!provider) return nullptr;
    // The member pointer is applied to the dereferenced provider because a shared pointer has no
    // `->*` operator.
    auto configuration = ((*provider).*screenConfiguration)();
    return configuration ? configuration : provider->adConfiguration();
}

// The look is re-applied even without a banner; as `updateUI` is virtual, a screen's override also
// runs whenever the banner is shown or hidden.
void BaseViewController::showBannerAd(bool show) {
    if (bannerAdView_) bannerAdView_->setHidden(!show);
    updateUI();
}

void BaseViewController::onBannerAdClick(platform::ui::GestureRecognizer& recognizer) {
    (void)recognizer;
}

void BaseViewController::showAlertWithTitle(const std::string& title, const std::string& message) {
    std::weak_ptr<platform::ui::AlertViewDelegate> delegate;
    // `weak_from_this` yields the platform's base type, which is not an alert delegate, hence the
    // cast. A screen not held by a shared pointer shows its alert with an empty delegate.
    if (auto self = weak_from_this().lock()) delegate = std::static_pointer_cast<BaseViewController>(self);
    platform::ui::AlertView::create(title, message, delegate, "OK")->show();
}

platform::ads::AdRequest BaseViewController::bannerAdRequest() const {
    auto request = platform::ads::AdRequest::request();
    request.setTestDevices({platform::ads::kSimulatorDeviceID});
    const auto& source = context_->adTargeting();
    // Both targeting sources are optional and are tested before being called. Without segments the
    // parameter is left out rather than sent empty.
    if (source.audienceSegments) {
        auto segments = source.audienceSegments();
        if (!segments.empty()) request.setExtra(kAudienceSegmentsParameter, joined(segments, ","));
    }
    auto location = source.lastLocation ? source.lastLocation() : std::nullopt;
    if (!location) location = platform::ads::AdLocation{};
    request.setLocation(location->latitude, location->longitude, location->accuracy);
    return request;
}

}  // namespace app
