#include "app/controller/weather/RadarView.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "app/controller/base/BaseViewController.hpp"
#include "app/controller/weather/WeatherText.hpp"
#include "app/enginehost/EngineHost.hpp"
#include "app/store/SettingsManager.hpp"
#include "app/store/UserPreferences.hpp"
#include "app/store/WeatherCache.hpp"
#include "app/util/AppNotifications.hpp"
#include "engine/context/KZJEngineContext.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/mapview/KZJSDKMapView.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/map/MapGeometry.hpp"
#include "platform/ui/Font.hpp"
#include "platform/ui/Image.hpp"

namespace app {

using platform::ui::Rect;

const RadarView::Position RadarView::kPositionTable[kPositions] = {
    {"kzjsdk_LayerRadarConus", "Precipitation", "maps_percip.jpg"},
    {"kzjsdk_LayerTemperatureConus", "Temperature", "maps_temp.jpg"},
    {"kzjsdk_LayerHDSatelliteNAmerica", "Satellite", "maps_satellite.jpg"},
    {"kzjsdk_LayerWindSpeed", "Wind", "maps_wind.jpg"},
    {"kzjsdk_LayerTrafficFlow", "Traffic", "maps_traffic.jpg"},
};

namespace {

// Beside the legend, in the band along the map's top that the map's callouts keep clear of:
// at the bottom a tall callout near the corner ran under the button.
Rect loopButtonFrame() {
    return Rect(RadarView::kLoopButtonMargin, RadarView::kLoopButtonMargin, RadarView::kLoopButtonWidth,
                RadarView::kLoopButtonHeight);
}

Rect legendFrame(double width) {
    return Rect(width - RadarView::kLegendWidth, 0, RadarView::kLegendWidth, RadarView::kLegendHeight);
}

/// A box across the middle of the map, clear of the legend's band.
Rect unavailableFrame(const Rect& map) {
    constexpr double kMargin = 24, kHeight = 72;
    return Rect(kMargin, std::max(0.0, (map.height() - kHeight) / 2), std::max(0.0, map.width() - 2 * kMargin),
                kHeight);
}

/// The band of the map's top edge that the page covers: the legend and the loop button.
double coveredTopBand() {
    return std::max(RadarView::kLegendHeight, RadarView::kLoopButtonMargin + RadarView::kLoopButtonHeight);
}

std::shared_ptr<platform::ui::Button> makeRadarArrow(Rect frame, const char* image) {
    auto button = platform::ui::Button::create(platform::ui::Button::Type::Custom, frame);
    if (auto picture = platform::ui::Image::named(image))
        button->setImage(picture->withRenderingMode(platform::ui::ImageRenderingMode::AlwaysTemplate));
    button->setEnabled(false);
    return button;
}

/// The weather location: the conditions' own coordinate when the reply has one, else the
/// coordinate of the last weather download.
platform::location::Coordinate weatherCentre(const SettingsManager& store) {
    const auto& conditions = store.weather().weatherCondition();
    const auto latitude = conditions ? conditions->latitude : std::nullopt;
    const auto longitude = conditions ? conditions->longitude : std::nullopt;
    if (latitude && longitude && (*latitude != 0 || *longitude != 0) && std::isfinite(*latitude) &&
        std::isfinite(*longitude))
        return {*latitude, *longitude};
    return store.weather().currentCoordinate();
}

}  // namespace

std::shared_ptr<RadarView> RadarView::create(Rect frame, std::shared_ptr<SettingsManager> store) {
    auto page = std::make_shared<RadarView>(frame, std::move(store));
    page->build();
    return page;
}

RadarView::RadarView(Rect frame, std::shared_ptr<SettingsManager> store) : View(frame), store_(std::move(store)) {}

RadarView::~RadarView() {
    if (menuScrollView_) menuScrollView_->setDelegate({});
}

std::shared_ptr<RadarView> RadarView::self() {
    return std::static_pointer_cast<RadarView>(shared_from_this());
}

void RadarView::build() {
    const double w = frame().width();
    const double h = frame().height();
    numPages_ = 1;
    lastMenuItemWidth_ = 0;
    mapView_ = std::make_shared<View>(Rect(0, 0, w, h - 68));
    mapView_->setClipsToBounds(true);
    std::weak_ptr<RadarView> weak = self();
    previousButton_ = makeRadarArrow(Rect(0, h - kMenuHeight, kArrowWidth, kMenuHeight), "arrow_left.png");
    previousButton_->addTarget(
        [weak](platform::ui::Control&) {
            if (auto page = weak.lock()) page->previousClicked();
        },
        platform::ui::ControlEventTouchUpInside);
    nextButton_ = makeRadarArrow(Rect(w - kArrowWidth, h - kMenuHeight, kArrowWidth, kMenuHeight), "arrow_right.png");
    nextButton_->addTarget(
        [weak](platform::ui::Control&) {
            if (auto page = weak.lock()) page->nextClicked();
        },
        platform::ui::ControlEventTouchUpInside);
    menuScrollView_ = std::make_shared<platform::ui::ScrollView>(
        Rect(kArrowWidth, h - kMenuHeight, w - 2 * kArrowWidth, kMenuHeight));
    menuScrollView_->setShowsHorizontalScrollIndicator(false);
    menuScrollView_->setDelegate(std::static_pointer_cast<platform::ui::ScrollViewDelegate>(self()));
    legendView_ = std::make_shared<View>(legendFrame(w));
    loopButton_ = platform::ui::Button::create(platform::ui::Button::Type::Custom, loopButtonFrame());
    loopButton_->layer().setCornerRadius(4);
    loopButton_->setHidden(true);
    loopButton_->addTarget(
        [weak](platform::ui::Control&) {
            if (auto page = weak.lock()) page->loopClicked();
        },
        platform::ui::ControlEventTouchUpInside);
    unavailableLabel_ = std::make_shared<platform::ui::Label>(unavailableFrame(mapView_->frame()));
    unavailableLabel_->setText(weather::localizedText("label_weather_map_unavailable"));
    unavailableLabel_->setFont(platform::ui::Font("OpenSans", 15));
    unavailableLabel_->setTextAlignment(platform::ui::TextAlignment::Center);
    unavailableLabel_->setNumberOfLines(0);
    unavailableLabel_->layer().setCornerRadius(4);
    unavailableLabel_->setHidden(true);
    applyTheme();

    addSubview(mapView_);
    addSubview(menuScrollView_);
    addSubview(previousButton_);
    addSubview(nextButton_);
    mapView_->addSubview(legendView_);
    mapView_->addSubview(loopButton_);
    addSubview(unavailableLabel_);

    refreshView();
    setupMenuScrollView();
    // The engine answers the layer list after the first request: the menu is built again
    // from it then.
    layersObserver_ = notifications::observe(notifications::kLayersListUpdated,
                                             [this](const platform::Notification&) { setupMenuScrollView(); });
    errorObserver_ = notifications::observe(notifications::kWeatherMapError,
                                            [this](const platform::Notification&) { updateUnavailableMessage(); });
    if (kzjSDK_) observeEngine();
    hasBeenInitialized_ = true;
}

void RadarView::observeEngine() {
    std::weak_ptr<RadarView> weak = self();
    // The loop also starts and stops without the page: a layer change, the other facade,
    // the map shown again. The button's title follows the map, not the page's own taps.
    loopObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
        engine::gLoopStateDidChangeNotificationName, kzjSDK_->mapSDKView().get(),
        [weak](const platform::Notification&) {
            if (auto page = weak.lock()) page->updateLoopButton();
        });
    // On a first run the engine selects the station's location once its look-up has
    // answered, often after the page has centred the map, and its map then jumps to that
    // location at its own zoom: the page takes its region back once the engine is done.
    engineLocationObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
        engine::gLocationDidChangedNotification, &kzjSDK_->context()->settings(),
        [weak](const platform::Notification&) {
            platform::dispatchMain([weak] {
                if (auto page = weak.lock()) page->centreMap(false);
            });
        },
        platform::NotificationCenter::Delivery::MainQueue);
}

void RadarView::applyTheme() {
    const auto mode = store_->preferences().uiMode();
    setBackgroundColor(mode->weatherBGColor());
    menuScrollView_->setBackgroundColor(mode->weatherBGColor());
    for (const auto& arrow : {previousButton_, nextButton_}) {
        arrow->setBackgroundColor(mode->weatherBGColor());
        arrow->setTintColor(mode->weatherArrowColor());
    }
    loopButton_->setBackgroundColor(mode->weatherBGColor().withAlpha(0.85));
    loopButton_->setTitleColor(mode->weatherArrowColor());
    unavailableLabel_->setBackgroundColor(mode->weatherBGColor().withAlpha(0.9));
    unavailableLabel_->setTextColor(mode->weatherArrowColor());
    for (const auto& button : menuViews_) button->updateUI();
}

void RadarView::refreshView() {
    kzjSDK_ = store_->engines().kzjSDKweather();
    if (!kzjSDK_) {
        store_->engines().setupKZJ();
        kzjSDK_ = store_->engines().kzjSDKweather();
    }
    if (!kzjSDK_) return;
    auto map = kzjSDK_->mapSDKView();
    if (map) map->setFrame(Rect(0, 0, mapView_->frame().width(), mapView_->frame().height()));
    if (const auto& engineMap = kzjSDK_->mapView()) {
        engineMap->setMapType(engine::kKZJMapTypeHybrid);
        engineMap->setCalloutTopInset(coveredTopBand());
    }
    // The chosen layer comes back with its own transparency: leaving the weather screen
    // cleared the engine's active layer, which is shared with the traffic screen.
    if (hasBeenInitialized_ && activeLayer_) {
        showLayer(activeLayer_);
        updateActiveLayer();
    }

    centreMap(true);
    if (!hasBeenInitialized_ && map) {
        mapView_->addSubview(map);
        mapView_->bringSubviewToFront(legendView_.get());
        mapView_->bringSubviewToFront(loopButton_.get());
    }
}

void RadarView::centreMap(bool animated) {
    if (!kzjSDK_) return;
    const auto centre = weatherCentre(*store_);
    const auto region = platform::map::coordinateRegionMakeWithDistance({centre.latitude, centre.longitude},
                                                                        kRegionMetres, kRegionMetres);
    kzjSDK_->setRegion(
        {region.center.latitude, region.center.longitude, region.span.latitudeDelta, region.span.longitudeDelta},
        animated);
}

void RadarView::updateView() {
    const double w = frame().width();
    const double h = frame().height();
    mapView_->setFrame(Rect(0, 0, w, h - 68));
    if (kzjSDK_) {
        if (auto map = kzjSDK_->mapSDKView()) map->setFrame(Rect(0, 0, w, h - 68));
    }
    // The menu stays between its arrows, as it was made.
    menuScrollView_->setFrame(Rect(kArrowWidth, h - kMenuHeight, w - 2 * kArrowWidth, kMenuHeight));
    previousButton_->setFrame(Rect(0, h - kMenuHeight, kArrowWidth, kMenuHeight));
    nextButton_->setFrame(Rect(w - kArrowWidth, h - kMenuHeight, kArrowWidth, kMenuHeight));
    legendView_->setFrame(legendFrame(w));
    loopButton_->setFrame(loopButtonFrame());
    unavailableLabel_->setFrame(unavailableFrame(mapView_->frame()));
    applyTheme();
    updateForecastButton();
}

std::shared_ptr<engine::KZJLayerAdapter> RadarView::getWrapperWithID(const std::string& layerID) const {
    for (const auto& layer : store_->engines().layersArray()) {
        if (layer && layer->getID() == layerID) return layer;
    }
    return nullptr;
}

bool RadarView::isWeatherMapUnavailable() const {
    for (const auto& position : kPositionTable) {
        if (std::string_view(position.layerID) != engine::gKZJSDK_LayerTrafficFlow &&
            getWrapperWithID(position.layerID))
            return false;
    }
    return store_->engines().weatherMapError().has_value() || !store_->engines().layersArray().empty();
}

void RadarView::updateUnavailableMessage() {
    const bool unavailable = isWeatherMapUnavailable();
    if (unavailable && unavailableLabel_->isHidden())
        platform::log("The weather map is unavailable: no weather layers");
    unavailableLabel_->setHidden(!unavailable);
}

void RadarView::setupMenuScrollView() {
    const double height = std::floor(menuScrollView_->frame().height());
    const double width = std::floor(menuScrollView_->frame().width());
    for (const auto& button : menuViews_) button->removeFromSuperview();
    menuViews_.clear();
    // While the engine has not answered yet every position shows its picture; once the
    // list is there, a position without its layer has no button.
    const bool listPending = store_->engines().layersArray().empty();
    std::vector<int> positions;
    double x = 0;
    numPages_ = 1;
    std::weak_ptr<RadarView> weak = self();
    for (int p = 0; p < kPositions; ++p) {
        const auto& position = kPositionTable[p];
        auto layer = listPending ? nullptr : getWrapperWithID(position.layerID);
        if (!listPending && !layer) continue;
        auto button = std::make_shared<RadarMenu>(store_, Rect(x, 0, RadarMenu::kWidth, height));
        if (layer) {
            button->titleLabel()->setText(position.title);
            button->autoSize();
            button->setGeoObject(layer);
        }
        button->image()->setImage(platform::ui::Image::named(position.picture));
        menuScrollView_->addSubview(button);
        std::weak_ptr<RadarMenu> weakButton = button;
        button->addTarget(
            [weak, weakButton](platform::ui::Control&) {
                auto page = weak.lock();
                auto tapped = weakButton.lock();
                if (page && tapped) page->menuClicked(*tapped);
            },
            platform::ui::ControlEventTouchUpInside);
        menuViews_.push_back(button);
        positions.push_back(p);
        lastMenuItemWidth_ = static_cast<float>(button->frame().width());
        if (width > 0) numPages_ = static_cast<int>(std::floor(button->frame().x() / width + 1));
        x = std::floor(x + button->frame().width());
    }
    // Buttons narrower together than the strip (a tablet's width) share the rest, so the
    // strip is filled rather than its left part.
    if (!menuViews_.empty() && x < width) {
        const double extra = std::floor((width - x) / static_cast<double>(menuViews_.size()));
        double left = 0;
        for (const auto& button : menuViews_) {
            button->setWidth(button->frame().width() + extra);
            auto frame = button->frame();
            frame.origin.x = left;
            button->setFrame(frame);
            left += frame.width();
        }
        x = left;
    }
    // The last page starts at a button's edge and ends with the last button: its buttons
    // share the strip's width, so paging never cuts a title at the left ("ipitation") nor
    // scrolls on into empty strip, and the next arrow is off there.
    if (x > width) x = fillLastPage(width);
    menuScrollView_->setContentSize({x, height});
    updateUnavailableMessage();

    std::size_t chosen = 0;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        if (chosenPosition_ && positions[i] == *chosenPosition_ && !listPending) chosen = i;
    }
    // Each facade answers the list, the second often while the user is paging through the
    // menu: the same choice again keeps the strip where the user left it.
    const bool sameChoiceAgain =
        menuFromList_ && !listPending && !menuViews_.empty() && chosenPosition_ == positions[chosen];
    menuFromList_ = !listPending;
    if (!menuViews_.empty()) {
        chosenPosition_ = positions[chosen];
        auto& button = *menuViews_[chosen];
        // A list that arrives while the page is off screen must not change the engine's
        // active layer, which the traffic screen shares: the choice is shown, and applied
        // when the page is shown again (`refreshView`). The other engine's answer naming
        // the layer already on the map is not applied again either: the map would drop its
        // loop and fetch the newest frame's tiles anew, and a paused loop would play.
        const bool onMap = sameChoiceAgain && button.geoObject() && button.geoObject()->isActive();
        if ((!hasBeenInitialized_ || window()) && !onMap) {
            chooseMenu(button, !sameChoiceAgain);
        } else {
            for (const auto& item : menuViews_) item->setChosen(false);
            button.setChosen(true);
            activeLayer_ = button.geoObject();
        }
    }
    updateForecastButton();
}

double RadarView::fillLastPage(double width) {
    double taken = 0;
    auto first = menuViews_.end();
    while (first != menuViews_.begin() && taken + (*std::prev(first))->frame().width() <= width) {
        --first;
        taken += (*first)->frame().width();
    }
    const auto count = static_cast<double>(std::distance(first, menuViews_.end()));
    if (count == 0) return menuViews_.back()->frame().maxX();
    const double extra = std::floor((width - taken) / count);
    double left = (*first)->frame().x();
    for (auto it = first; it != menuViews_.end(); ++it) {
        auto frame = (*it)->frame();
        // The last button takes what the whole points left over.
        const double grown =
            std::next(it) == menuViews_.end() ? (*first)->frame().x() + width - left : frame.width() + extra;
        (*it)->setWidth(grown);
        frame = (*it)->frame();
        frame.origin.x = left;
        (*it)->setFrame(frame);
        left += frame.width();
    }
    return left;
}

void RadarView::menuClicked(RadarMenu& button) {
    chooseMenu(button, true);
}

void RadarView::chooseMenu(RadarMenu& button, bool reveal) {
    for (const auto& item : menuViews_) item->setChosen(false);
    button.setChosen(true);
    // The chosen layer's title is read whole, never cut by the strip's edge.
    if (reveal) menuScrollView_->scrollRectToVisible(button.frame(), true);
    if (const auto& layer = button.geoObject()) {
        for (int p = 0; p < kPositions; ++p) {
            if (layer->getID() == kPositionTable[p].layerID) chosenPosition_ = p;
        }
        showLayer(layer);
        activeLayer_ = layer;
        updateActiveLayer();
    } else {
        activeLayer_ = nullptr;
    }
    updateLoopButton();
}

void RadarView::showLayer(const std::shared_ptr<engine::KZJLayerAdapter>& layer) {
    if (!kzjSDK_) return;
    kzjSDK_->selectActiveLayer(layer);
    // The page plays the past frames of a layer that has them, as a radar loop; choosing a
    // layer stops the loop of the one before.
    if (layer && layer->hasPast()) kzjSDK_->startLoopingForActiveLayer();
    updateLoopButton();
}

bool RadarView::isLooping() const {
    return kzjSDK_ && kzjSDK_->mapView() && kzjSDK_->mapView()->isLooping();
}

void RadarView::loopClicked() {
    if (!kzjSDK_ || !activeLayer_ || !activeLayer_->hasPast()) return;
    // While the loop plays the engine hides the map's features (storm cells, warnings ...):
    // a paused map is the one where they show and answer taps.
    if (isLooping())
        kzjSDK_->stopLoopingForActiveLayer();
    else
        kzjSDK_->startLoopingForActiveLayer();
    updateLoopButton();
}

void RadarView::updateLoopButton() {
    const bool loops = kzjSDK_ && activeLayer_ && activeLayer_->hasPast();
    loopButton_->setHidden(!loops);
    loopButton_->setTitle(isLooping() ? "Pause" : "Play");
}

void RadarView::clearLegendsSubview() {
    const auto subviews = legendView_->subviews();
    for (const auto& subview : subviews) subview->removeFromSuperview();
}

void RadarView::updateActiveLayer() {
    clearLegendsSubview();
    if (!kzjSDK_ || !activeLayer_) return;
    auto legend = kzjSDK_->getLegendViewForLayerUnitPreferences(activeLayer_, 0);
    if (!legend) return;
    const auto area = legendView_->frame().size;
    const auto size = legend->frame().size;
    legend->setFrame(Rect((area.width - size.width) * 0.5, (area.height - size.height) * 0.5, size.width, size.height));
    legendView_->addSubview(legend);
}

void RadarView::previousClicked() {
    const double x = menuScrollView_->contentOffset().x;
    const double width = std::floor(menuScrollView_->frame().width());
    if (width <= 0) return;
    // A page back, on to the next button's edge, so no title is cut at the left.
    double target = std::max(0.0, x - width);
    for (const auto& button : menuViews_) {
        if (button->frame().x() >= target - 0.5) {
            target = button->frame().x();
            break;
        }
    }
    scrollMenuTo(target);
}

void RadarView::nextClicked() {
    const double x = menuScrollView_->contentOffset().x;
    const double width = std::floor(menuScrollView_->frame().width());
    if (width <= 0) return;
    // The first button not wholly in view comes to the left edge.
    double target = x + width;
    for (const auto& button : menuViews_) {
        if (button->frame().maxX() > x + width + 0.5) {
            target = button->frame().x();
            break;
        }
    }
    scrollMenuTo(target);
}

void RadarView::scrollMenuTo(double x) {
    const double last = std::max(0.0, menuScrollView_->contentSize().width - menuScrollView_->frame().width());
    menuScrollView_->setContentOffset({std::min(x, last), menuScrollView_->contentOffset().y}, true);
}

void RadarView::updateForecastButton() {
    previousButton_->setEnabled(true);
    nextButton_->setEnabled(true);
    const double x = menuScrollView_->contentOffset().x;
    if (x < 1) previousButton_->setEnabled(false);
    if (menuScrollView_->frame().width() >= menuScrollView_->contentSize().width - x) nextButton_->setEnabled(false);
}

void RadarView::scrollViewDidScroll(platform::ui::ScrollView& scrollView) {
    if (&scrollView == menuScrollView_.get()) updateForecastButton();
}

}  // namespace app
