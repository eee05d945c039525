#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/controller/weather/RadarMenu.hpp"
#include "engine/sdk/KZJSDK.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/ScrollView.hpp"

namespace app {

class SettingsManager;

/// The weather screen's radar page: the weather engine's map centred on the weather
/// location, a horizontal menu of up to five layer buttons with two paging arrows under it,
/// the chosen layer's legend in the map's top right corner and, for a layer with past frames,
/// a button in the map's top left corner that pauses and plays its loop. It drives the engine only
/// through the weather facade. The menu finds its layers by id in the settings store's
/// layer list and is rebuilt when that list arrives. Main thread only.
class RadarView : public platform::ui::View, public platform::ui::ScrollViewDelegate {
public:
    static constexpr int kPositions = 5;
    static constexpr double kMenuHeight = 60;
    static constexpr double kArrowWidth = 18;
    static constexpr double kRegionMetres = 200000;
    static constexpr double kLoopButtonWidth = 64;
    static constexpr double kLoopButtonHeight = 32;
    static constexpr double kLoopButtonMargin = 8;
    static constexpr double kLegendWidth = 240;
    static constexpr double kLegendHeight = 51;

    /// The layer id, the fixed title and the picture of each menu position.
    struct Position {
        const char* layerID;
        const char* title;
        const char* picture;
    };
    static const Position kPositionTable[kPositions];

    /// A page over `store`'s weather location and engines.
    static std::shared_ptr<RadarView> create(platform::ui::Rect frame, std::shared_ptr<SettingsManager> store);
    RadarView(platform::ui::Rect frame, std::shared_ptr<SettingsManager> store);
    ~RadarView() override;

    /// Takes the weather facade (creating the engines first when needed), lays its map in
    /// the page, centres it on the weather location and shows the chosen layer again.
    void refreshView();
    /// Shows the page's region around the weather location on the map.
    void centreMap(bool animated);
    /// Lays the page out again in its current frame and re-applies the theme.
    void updateView();
    /// Builds the menu from the settings store's layer list and chooses a button.
    void setupMenuScrollView();
    void menuClicked(RadarMenu& button);
    /// Makes the layer the engine's active layer and loops its past frames, if it has any.
    void showLayer(const std::shared_ptr<engine::KZJLayerAdapter>& layer);
    /// Pauses a playing loop (the map keeps its newest frame and the map's features show
    /// and take taps) or plays a paused one again.
    void loopClicked();
    /// Whether the map's loop is switched on, whoever switched it (the page, the map, a
    /// layer change).
    bool isLooping() const;
    void updateActiveLayer();
    void clearLegendsSubview();
    /// The layer of the store's list with that id, if any.
    std::shared_ptr<engine::KZJLayerAdapter> getWrapperWithID(const std::string& layerID) const;
    void previousClicked();
    void nextClicked();
    /// Scrolls the menu to `x`, at most to its end.
    void scrollMenuTo(double x);
    /// Widens the buttons that fit in the strip's last page to share its `width`; answers
    /// where the strip then ends.
    double fillLastPage(double width);
    void updateForecastButton();
    /// Whether the weather map has nothing to show: the engine reported an error, or its
    /// layer list arrived without any weather layer (only traffic, or nothing at all).
    bool isWeatherMapUnavailable() const;
    /// Shows or hides the message over the map that tells so.
    void updateUnavailableMessage();
    void scrollViewDidScroll(platform::ui::ScrollView& scrollView) override;

    const std::shared_ptr<engine::KZJSDK>& kzjSDK() const { return kzjSDK_; }
    const std::vector<std::shared_ptr<RadarMenu>>& menuViews() const { return menuViews_; }
    const std::shared_ptr<engine::KZJLayerAdapter>& activeLayer() const { return activeLayer_; }
    int numPages() const { return numPages_; }
    const std::shared_ptr<platform::ui::View>& mapView() const { return mapView_; }
    const std::shared_ptr<platform::ui::ScrollView>& menuScrollView() const { return menuScrollView_; }
    const std::shared_ptr<platform::ui::View>& legendView() const { return legendView_; }
    const std::shared_ptr<platform::ui::Button>& previousButton() const { return previousButton_; }
    const std::shared_ptr<platform::ui::Button>& nextButton() const { return nextButton_; }
    const std::shared_ptr<platform::ui::Button>& loopButton() const { return loopButton_; }
    const std::shared_ptr<platform::ui::Label>& unavailableLabel() const { return unavailableLabel_; }

private:
    /// Follows the weather engine's map and saved locations.
    void observeEngine();
    void build();
    void applyTheme();
    /// Chooses the button's layer; `reveal` scrolls the strip to show the button whole.
    void chooseMenu(RadarMenu& button, bool reveal);
    void updateLoopButton();
    std::shared_ptr<RadarView> self();

    std::shared_ptr<SettingsManager> store_;
    std::shared_ptr<engine::KZJSDK> kzjSDK_;
    std::vector<std::shared_ptr<RadarMenu>> menuViews_;
    std::shared_ptr<engine::KZJLayerAdapter> activeLayer_;
    /// The menu position last chosen, kept across rebuilds of the menu.
    std::optional<int> chosenPosition_;
    int numPages_ = 1;
    float lastMenuItemWidth_ = 0;
    bool hasBeenInitialized_ = false;
    /// Whether the menu's buttons were made from the engine's list (not the placeholders).
    bool menuFromList_ = false;
    std::shared_ptr<platform::ui::View> mapView_;
    std::shared_ptr<platform::ui::ScrollView> menuScrollView_;
    std::shared_ptr<platform::ui::View> legendView_;
    std::shared_ptr<platform::ui::Button> previousButton_, nextButton_;
    /// In the map's top left corner, in the legend's band, which the map's callouts keep
    /// clear of; shown only for a layer with past frames. Its title follows the map's loop.
    std::shared_ptr<platform::ui::Button> loopButton_;
    /// Over the map's middle while the weather map is unavailable.
    std::shared_ptr<platform::ui::Label> unavailableLabel_;
    platform::ObserverToken layersObserver_, loopObserver_, errorObserver_, engineLocationObserver_;
};

}  // namespace app
