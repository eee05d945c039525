#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/controller/base/BaseViewController.hpp"
#include "app/controller/base/ScreenTabStrip.hpp"
#include "engine/sdk/KZJSDK.hpp"
#include "platform/ads/BannerView.hpp"
#include "platform/location/LocationManager.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/PickerView.hpp"
#include "platform/ui/SegmentedControl.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Switch.hpp"

namespace platform::ui {
class PanGestureRecognizer;
}

namespace engine {
class KZJLayerAdapter;
class KZJOverlayAdapter;
}  // namespace engine

namespace app {

/// The traffic screen (menu type 2, and the target of a traffic push): the traffic engine's
/// map under a row of three layer tabs (traffic flow; flow with precipitation radar; flow
/// with road weather), the chosen layer's legend along the bottom of the map, an incidents
/// overlay the user can switch on, and a settings panel that slides down from under the
/// navigation bar (the cog button) with a transparency slider, the incidents switch and a
/// map-type control. The map follows the user's position once, at the first fix, and then
/// stays where the user puts it. Made once by the side menu and kept. Main thread only.
class TrafficViewController : public BaseViewController,
                              public platform::location::LocationManagerDelegate,
                              public platform::ads::BannerViewDelegate,
                              public platform::ui::PickerViewDataSource,
                              public platform::ui::PickerViewDelegate {
public:
    using BaseViewController::BaseViewController;
    static constexpr int kNumTabs = 3;
    static constexpr double kPanelHiddenHeight = 200;
    static constexpr double kPanelAnimationSeconds = 0.6;
    /// The incidents centre moves only in steps longer than this.
    static constexpr double kIncidentsStepMetres = 100;
    static constexpr double kMaximumFixAgeSeconds = 15;
    static constexpr double kNoIncidentsLocation = 99999.9;
    /// Map modes: follow the user at the next fix, or leave the map alone.
    enum MapMode : std::int32_t { kMapModeNone = 0, kMapModeFollowOnce = 2 };

    ~TrafficViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void updateUI() override;

    // Geometry.
    platform::ui::Rect frameForTab(int tab);
    platform::ui::Rect activeTabBarFrame() const;
    platform::ui::Rect mapContainerFrame();

    // Layers and legend.
    void onTabClick(int tag);
    void setActiveTab(int index);
    void updateActiveLayer();
    void clearLegendsSubview();
    void updateLegendView();

    // Transparency and map type.
    void transparencySliderChanged();
    void setTransparencyValue(std::uint32_t transparency);
    /// 100 − (slider value × 100, rounded up): the slider is an opacity control.
    std::uint32_t transparencyFromSlider() const;
    void mapTypeControlChanged();
    void setMapType(std::uint32_t mapType);
    /// The platform map type of a segment (or picker row): 0 standard, 1 hybrid, 2 satellite.
    static std::uint32_t mapTypeForSegment(int segment);

    // The answers to a map-type picker a layout may give the screen (its own code makes
    // none): the three map types as white rows, a chosen row setting its map type.
    static constexpr double kMapTypePickerRowHeight = 26;
    static constexpr double kMapTypePickerComponentWidth = 140;
    int numberOfComponentsInPickerView(platform::ui::PickerView& picker) override;
    int pickerViewNumberOfRowsInComponent(platform::ui::PickerView& picker, int component) override;
    double pickerViewRowHeightForComponent(platform::ui::PickerView& picker, int component) override;
    double pickerViewWidthForComponent(platform::ui::PickerView& picker, int component) override;
    std::shared_ptr<platform::ui::View> pickerViewViewForRowForComponentReusingView(
        platform::ui::PickerView& picker, int row, int component, std::shared_ptr<platform::ui::View> reusing) override;
    void pickerViewDidSelectRowInComponent(platform::ui::PickerView& picker, int row, int component) override;

    // Settings panel.
    void openMapSettings();
    void closeMapSettings();
    void accidentsSwitchChanged();

    // Incidents and location.
    void setupOverlays();
    void setTrafficIncidentsLocation(double latitude, double longitude);
    void zoomToUserLocation();
    void receiveUserLocation(const platform::location::Coordinate& position);
    void didDragMap();
    void cancelFollowMe();
    void setMapMode(std::int32_t mode);
    void updateMapMode();
    /// The longitude span that shows zoom level 14 across the map container.
    double zoomSpan() const;

    // LocationManagerDelegate.
    void locationManagerDidUpdateLocations(platform::location::LocationManager& manager,
                                           const std::vector<platform::location::Location>& locations) override;
    void locationManagerDidFailWithError(platform::location::LocationManager& manager,
                                         const platform::Error& error) override;

    // BannerViewDelegate.
    void adViewDidReceiveAd(platform::ads::BannerView& bannerView) override;
    void adViewDidFailToReceiveAd(platform::ads::BannerView& bannerView, const platform::Error& error) override;

    const std::shared_ptr<engine::KZJSDK>& kzjSDK() const { return kzjSDK_; }
    int activeLayerType() const { return activeLayerType_; }
    std::int32_t mapMode() const { return mapMode_; }
    std::uint32_t mapType() const { return mapType_; }
    bool accidentsSwitchOn() const { return accidentsSwitchOn_; }
    double tabWidth() const { return tabWidth_; }
    const std::shared_ptr<engine::KZJLayerAdapter>& activeLayer() const { return activeLayer_; }
    const std::shared_ptr<engine::KZJLayerAdapter>& trafficLayer() const { return trafficLayer_; }
    const std::shared_ptr<engine::KZJLayerAdapter>& trafficRadarLayer() const { return trafficRadarLayer_; }
    const std::shared_ptr<engine::KZJLayerAdapter>& trafficWeatherLayer() const { return trafficWeatherLayer_; }
    const std::shared_ptr<engine::KZJOverlayAdapter>& trafficIncidentsOverlay() const {
        return trafficIncidentsOverlay_;
    }
    std::pair<double, double> lastTrafficIncidentsLocation() const { return lastTrafficIncidentsLocation_; }
    const std::shared_ptr<platform::ui::View>& tabsView() const { return tabStrip_.row(); }
    const std::vector<std::shared_ptr<platform::ui::View>>& tabs() const { return tabStrip_.tabs(); }
    const std::shared_ptr<platform::ui::View>& activeTabBar() const { return tabStrip_.activeBar(); }
    const std::shared_ptr<platform::ui::View>& mapContainerView() const { return mapContainerView_; }
    const std::shared_ptr<platform::ui::View>& legendView() const { return legendView_; }
    const std::shared_ptr<platform::ui::View>& mapSettings() const { return mapSettings_; }
    const std::shared_ptr<platform::ui::Slider>& transparencySlider() const { return transparencySlider_; }
    const std::shared_ptr<platform::ui::Switch>& accidentsSwitch() const { return accidentsSwitch_; }
    const std::shared_ptr<platform::ui::SegmentedControl>& mapTypeControl() const { return mapTypeControl_; }

private:
    std::shared_ptr<TrafficViewController> self();
    void buildTabs(double top);
    void buildSettingsPanel();
    /// Takes the settings store's lists again (they arrive after the engines are made).
    void takeLists();
    /// The incidents overlay on or off as the switch reads, once the engine has listed it.
    void showIncidentsAsSwitched();
    void slidePanelTo(double y);
    std::shared_ptr<engine::KZJSDKMapView> engineMap() const;

    std::shared_ptr<engine::KZJSDK> kzjSDK_;
    bool currentLayerHasPast_ = false, currentLayerHasFuture_ = false;
    bool futureSelected_ = false, isLooping_ = false, alertActive_ = false;
    std::int32_t currentUnits_ = 0;
    std::int32_t mapMode_ = kMapModeFollowOnce;
    std::uint32_t mapType_ = 0;
    std::shared_ptr<engine::KZJLayerAdapter> activeLayer_;
    std::shared_ptr<engine::KZJOverlayAdapter> trafficIncidentsOverlay_;
    std::pair<double, double> lastTrafficIncidentsLocation_{kNoIncidentsLocation, kNoIncidentsLocation};
    std::shared_ptr<platform::ui::PanGestureRecognizer> panGestureRecognizer_;
    std::shared_ptr<engine::KZJLayerAdapter> trafficLayer_, trafficRadarLayer_, trafficWeatherLayer_;
    double tabHeight_ = 60, tabWidth_ = 0, activeBarHeight_ = 4, legendHeight_ = 60;
    int activeLayerType_ = -1;
    bool accidentsSwitchOn_ = false;
    ScreenTabStrip tabStrip_;
    std::shared_ptr<platform::ui::View> mapContainerView_, legendView_;
    std::shared_ptr<platform::ui::Label> transparencyLabel_, accidentsLabel_, mapTypeLabel_;
    std::shared_ptr<platform::ui::Slider> transparencySlider_;
    std::shared_ptr<platform::ui::Switch> accidentsSwitch_;
    std::shared_ptr<platform::ui::SegmentedControl> mapTypeControl_;
    std::shared_ptr<platform::ui::View> mapSettings_;
    std::shared_ptr<platform::location::LocationManager> locationManager_;
    platform::ObserverToken userLocationObserver_, listsObserver_, engineLocationObserver_;
};

}  // namespace app
