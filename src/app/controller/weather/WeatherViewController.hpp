#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/controller/base/BaseViewController.hpp"
#include "app/controller/base/ScreenTabStrip.hpp"
#include "app/controller/weather/ConditionView.hpp"
#include "app/model/Article.hpp"
#include "platform/ads/BannerView.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/location/Geocoder.hpp"
#include "platform/location/LocationManager.hpp"
#include "platform/ui/ScrollView.hpp"

namespace app {

class RadarView;

/// The weather screen (menu type 1, and the target of a weather push): a strip of two tabs
/// under the navigation bar, the conditions panel (tab 0) or the radar page (tab 1, made the
/// first time it is chosen with the internet reachable) in a content scroll view, a "Watch"
/// button that plays the station's weather video, and the screen's banner. Its location
/// manager finds the device once per load and asks for the weather of its postal code.
class WeatherViewController : public BaseViewController,
                              public platform::location::LocationManagerDelegate,
                              public platform::ads::BannerViewDelegate,
                              public ConditionViewDelegate {
public:
    using BaseViewController::BaseViewController;
    static constexpr unsigned kNumTabs = 2;
    static constexpr double kTabHeight = 60;
    static constexpr double kActiveBarHeight = 4;
    /// A fix older than this is not the device's position any more.
    static constexpr double kMaximumFixAgeSeconds = 15;
    static constexpr const char* kVideoUnavailableMessage =
        "The Weather Video could not be displayed at this time. Try again later.";

    /// Makes the screen that plays the weather video; the video area installs it. Without
    /// one, the video's address is handed to the system, which plays it outside the app.
    using VideoScreenFactory = std::function<std::shared_ptr<platform::ui::ViewController>(const ArticlePtr&)>;
    void setVideoScreenFactory(VideoScreenFactory factory) { videoScreenFactory_ = std::move(factory); }

    ~WeatherViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void updateUI() override;

    // Tabs.
    void onTabClick(long tag);
    void setActiveView(long index);
    void setActiveTab(long index);
    void conditionClicked();
    void mapClicked();
    void resetContentView();
    /// The content scrolls over the panel on show only: the conditions may be taller than the
    /// content area, the radar page fits it (its map takes drags of its own).
    void fitContentToShownPanel();

    // Geometry.
    platform::ui::Rect frameForTab(long index);
    platform::ui::Rect activeTabBarFrame() const;
    platform::ui::Rect contentViewFrame();
    platform::ui::Rect conditionViewFrame() const;
    platform::ui::Rect radarViewFrame() const;

    /// The weather of a place text; without one, of the station's town.
    void downloadWeatherData(const std::optional<std::string>& location);
    void weatherButtonAction();
    void dismissView();

    // LocationManagerDelegate.
    void locationManagerDidUpdateLocations(platform::location::LocationManager& manager,
                                           const std::vector<platform::location::Location>& locations) override;
    void locationManagerDidFailWithError(platform::location::LocationManager& manager,
                                         const platform::Error& error) override;

    // BannerViewDelegate.
    void adViewDidReceiveAd(platform::ads::BannerView& bannerView) override;
    void adViewDidFailToReceiveAd(platform::ads::BannerView& bannerView, const platform::Error& error) override;

    // ConditionViewDelegate.
    void beganInteraction() override;
    void endedInteraction() override;
    /// Fetches the place's weather; the panel shows loading until it arrives, or the
    /// "Error" alert when it has not after `kLocationChangeTimeoutSeconds`.
    void changeLocation(const std::string& place) override;
    void reloadWeather() override;

    static constexpr double kLocationChangeTimeoutSeconds = 30;

    long selectedMenu() const { return selectedMenu_; }
    double activeBarX() const { return activeBarX_; }
    double tabWidth() const { return tabWidth_; }
    const std::shared_ptr<platform::ui::View>& tabsView() const { return tabStrip_.row(); }
    const std::vector<std::shared_ptr<platform::ui::View>>& tabs() const { return tabStrip_.tabs(); }
    const std::shared_ptr<platform::ui::View>& activeTabBar() const { return tabStrip_.activeBar(); }
    const std::shared_ptr<platform::ui::ScrollView>& contentView() const { return contentView_; }
    const std::shared_ptr<ConditionView>& conditionView() const { return conditionView_; }
    const std::shared_ptr<RadarView>& radarView() const { return radarView_; }
    const std::shared_ptr<platform::location::LocationManager>& locationManager() const { return locationManager_; }
    const ArticlePtr& weatherForecastArticle() const { return weatherForecastArticle_; }

private:
    VideoScreenFactory videoScreenFactory_;
    std::shared_ptr<WeatherViewController> self();
    void requestForecastVideo();
    void addWatchButton();
    void startLocating();
    void createTabs(double top);
    bool bannerIsShown() const;
    void restartLocationTimeout();
    void cancelLocationTimeout();

    double tabWidth_ = 0;
    double activeBarX_ = -1;
    long selectedMenu_ = -1;
    ScreenTabStrip tabStrip_;
    std::shared_ptr<platform::ui::ScrollView> contentView_;
    std::shared_ptr<ConditionView> conditionView_;
    std::shared_ptr<RadarView> radarView_;
    std::shared_ptr<platform::location::LocationManager> locationManager_;
    std::shared_ptr<platform::location::Geocoder> reverseGeocoder_;
    platform::TimerId locationTimeout_ = 0;
    ArticlePtr weatherForecastArticle_;
};

}  // namespace app
