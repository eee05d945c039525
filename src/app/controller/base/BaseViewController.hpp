#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/context/AppContext.hpp"
#include "app/model/UIMode.hpp"
#include "platform/ads/AdRequest.hpp"
#include "platform/ads/BannerView.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/ui/AlertView.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/GestureRecognizer.hpp"
#include "platform/ui/ViewController.hpp"

namespace app {

class AdConfiguration;
class Provider;
class SettingsManager;

/// The base of the app's screens: a full-screen view in the current theme, the theme
/// re-applied whenever the mode changes (also while the screen is not visible), plain
/// alerts, and at most one banner at the foot of the screen. A screen works over the app's
/// context it is made with (its store, news client and picture loader) and makes the
/// screens it opens over the same one.
///
/// The mode-change observer is registered when the view loads and is held by a token that
/// unregisters it when the screen is destroyed, so a post never reaches a dead screen.
class BaseViewController : public platform::ui::ViewController, public platform::ui::AlertViewDelegate {
public:
    /// The ad-network parameter carrying the audience segments, joined with ",".
    static constexpr const char* kAudienceSegmentsParameter = "audience_segments";
    /// The banner size every screen's foot banner has.
    static constexpr double kBannerWidth = 320;
    static constexpr double kBannerHeight = 50;

    /// A new screen of class `Screen` over `context`.
    template <class Screen = BaseViewController>
    static std::shared_ptr<Screen> baseViewController(AppContextPtr context) {
        return std::make_shared<Screen>(std::move(context));
    }

    explicit BaseViewController(AppContextPtr context);

    const AppContextPtr& context() const { return context_; }
    /// The context's settings store.
    SettingsManager& store() const;

    void viewDidLoad() override;

    /// The theme changed to `mode` (the store's mode from now on): applies it by `updateUI`.
    virtual void onUIModeChanged(const std::shared_ptr<const UIMode>& mode);
    /// Applies the current mode: the view's background and the navigation bar's colours and
    /// title font. Screens extend it to colour their own views.
    virtual void updateUI();

    /// Places the screen's banner, centred, at `frame`'s y with the banner size (the first
    /// call creates it; later calls keep its frame), sets its ad unit and loads a request.
    void createBannerAdWithFrame(platform::ui::Rect frame, const std::string& adUnitID);
    /// Places the banner of `configuration` at the foot of the screen, `bottomInset` above
    /// its bottom edge, with `delegate`, hidden until an ad arrives; it stays there, centred,
    /// when the view changes size. Nothing when the configuration names no banner unit.
    /// Answers whether it placed one.
    bool createFootBannerAd(const std::shared_ptr<AdConfiguration>& configuration,
                            std::weak_ptr<platform::ads::BannerViewDelegate> delegate, double bottomInset = 0);
    /// The station record's ad configuration for a screen (`&Provider::trafficAdConfiguration`,
    /// …), else the station's default one; none without a station record.
    std::shared_ptr<AdConfiguration> stationAdConfiguration(
        std::shared_ptr<AdConfiguration> (Provider::*screenConfiguration)() const) const;
    /// Shows or hides the banner when there is one, then re-applies the look.
    void showBannerAd(bool show);
    /// The action of the banner's tap recognizer; the banner itself opens its click-through.
    virtual void onBannerAdClick(platform::ui::GestureRecognizer& recognizer);

    /// Shows an alert with the title, the message and the single cancel button "OK"; the
    /// screen is its delegate.
    void showAlertWithTitle(const std::string& title, const std::string& message);

    const std::shared_ptr<platform::ads::BannerView>& bannerAdView() const { return bannerAdView_; }
    void setBannerAdView(std::shared_ptr<platform::ads::BannerView> view) { bannerAdView_ = std::move(view); }

    /// The request every banner loads: this device as the only test device, the audience
    /// segments as one parameter, the last known location (0, 0 when there is none), from
    /// the targeting of the screen's context.
    platform::ads::AdRequest bannerAdRequest() const;

    /// The theme in force now in this screen's store.
    UIModePtr uiMode() const;

private:
    AppContextPtr context_;
    platform::ObserverToken uiModeObserver_;
    std::shared_ptr<platform::ads::BannerView> bannerAdView_;
};

}  // namespace app
