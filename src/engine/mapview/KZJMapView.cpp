/*
 * Shows the active raster layer on a map and keeps the map, the settings and the frame loop in
 * step through notifications. Creation builds the map and observes layer changes;
 * registerComponents, a separate call, adds the observers for looping, location and direction. A
 * layer change replaces the tile overlay and posts a loop switch of false, and
 * makeTilesOverlayView builds the view for the new overlay. A refresh hands the visible rect and
 * zoom to that view. These paths share the overlay, its view and the loop flags, so a change to
 * one has to keep the others consistent.
 */
#include "engine/mapview/KZJMapView.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/context/KZJEngineContext.hpp"
#include "engine/datasources/KZJDataProvider.hpp"
#include "engine/foundation/layers/KZJMultiLayer.hpp"
#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/foundation/locations/KZJLocationsStorage.hpp"
#include "engine/foundation/settings/KZJRuntimeState.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/mapview/KZJMapArea.hpp"
#include "engine/mapview/KZJTileView.hpp"
#include "engine/mapview/KZJTilesOverlay.hpp"
#include "engine/mapview/KZJTilesOverlayView.hpp"
#include "engine/mapview/KZJUserLocationView.hpp"
#include "platform/foundation/Device.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/location/LocationManager.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/Window.hpp"

namespace engine {

using platform::map::MapRect;

namespace {

void postOverlay(const KZJSettings& settings, const std::shared_ptr<KZJOverlay>& overlay) {
    platform::postNotification(platform::NotificationCenter::defaultCenter(), gUpdateOverlay, &settings, overlay);
}

}  // namespace

// The context must not be null even when an environment is given: its settings are read here, and
// providerForType goes through it later.
std::shared_ptr<KZJMapView> KZJMapView::create(platform::ui::Rect frame,
                                               const std::shared_ptr<KZJEngineContext>& context,
                                               std::optional<KZJTilesDataSource::Environment> tiles) {
    TilesEnvironmentMaker maker;
    // Each overlay view gets its environment from this maker. A given environment is captured and
    // handed out as a copy each time; otherwise one is made from the context when the view is
    // made.
    if (tiles)
        maker = [tiles = std::move(*tiles)] { return tiles; };
    else
        maker = [context] { return KZJTilesDataSource::Environment::forContext(context); };
    std::shared_ptr<KZJMapView> map(new KZJMapView(frame, context->settings(), std::move(maker), context));
    // Kept out of the constructor because shared_from_this works only once a shared_ptr owns the
    // map.
    map->internalInit();
    return map;
}

KZJMapView::KZJMapView(platform::ui::Rect frame, KZJSettings& settings, TilesEnvironmentMaker tiles,
                       std::shared_ptr<KZJEngineContext> context)
    : MapView(frame), settings_(settings), tilesEnvironment_(std::move(tiles)), context_(std::move(context)) {}

std::shared_ptr<KZJDataProviderProtocol> KZJMapView::providerForType(int type) const {
    return context_->dataProvider().providerForType(type);
}

KZJMapView::~KZJMapView() {
    if (tileOverlay_) removeOverlay(tileOverlay_);
    if (locationManager_) locationManager_->stopUpdatingHeading();
}

void KZJMapView::internalInit() {
    publishedRegion_ = region();
    // The loop places its tile views by upright rects, which would not line up with a turned or
    // tilted map.
    setRotateEnabled(false);
    setPitchEnabled(false);
    std::weak_ptr<KZJMapView> weak = std::static_pointer_cast<KZJMapView>(shared_from_this());
    const bool compass = platform::location::LocationManager::headingAvailable(settings_.defaults());
    settings_.runtimeState().isCompassAvailable = compass;
    if (compass) {
        locationManager_ = platform::location::LocationManager::create(settings_.defaults());
        // The map holds the manager, so the manager is given the map weakly; the delegate link
        // then does not keep the map alive.
        locationManager_->setDelegate(std::weak_ptr<platform::location::LocationManagerDelegate>(weak.lock()));
    }
    // A layer chosen on the main thread is on the map before the poster goes on (a loop
    // started right after the choice plays the new layer); posters on other threads reach
    // the map on the main thread.
    tileWasChanged_ = platform::observeNotification(platform::NotificationCenter::defaultCenter(), gTileWasChanged,
                                                    &settings_, [weak](bool future) {
                                                        if (platform::isMainThread()) {
                                                            if (auto self = weak.lock())
                                                                self->tileTypeWasChanged(future);
                                                            return;
                                                        }
                                                        platform::dispatchMain([weak, future] {
                                                            if (auto self = weak.lock())
                                                                self->tileTypeWasChanged(future);
                                                        });
                                                    });
}

// The callbacks capture the map weakly, because a shared pointer stored in an observer would keep
// the map alive for as long as it is observed. The map must already be owned by a shared_ptr when
// this is called.
void KZJMapView::registerComponents() {
    std::weak_ptr<KZJMapView> weak = std::static_pointer_cast<KZJMapView>(shared_from_this());
    auto& center = platform::NotificationCenter::defaultCenter();
    // Layer changes arrive here too, since tileTypeWasChanged posts this notification with false.
    // A map that has not registered yet still swaps its layer, but does not run switchLooping.
    switchLoop_ = platform::observeNotification(center, gSwitchLoopNotificationName, &settings_, [weak](bool on) {
        if (auto self = weak.lock()) self->switchLooping(on);
    });
    moveToDefault_ = center.addObserver(gMoveMapToDefaultCoordinates, nullptr, [weak](const platform::Notification&) {
        if (auto self = weak.lock()) self->moveMapToDefaultCoordinates();
    });
    changeUserLocation_ = platform::observeNotification(center, gChangeUserLocation, nullptr,
                                                        [weak](const platform::location::Coordinate& coordinate) {
                                                            if (auto self = weak.lock())
                                                                self->changeUserLocation(coordinate);
                                                        });
    // The saved-locations store may select a location from its own worker (a GPS fix).
    locationDidChanged_ = center.addObserver(
        gLocationDidChangedNotification, &settings_,
        [weak](const platform::Notification&) {
            if (auto self = weak.lock()) self->locationDidChanged();
        },
        platform::NotificationCenter::Delivery::MainQueue);
    recenter_ = center.addObserver(gRecenterLocationNotification, nullptr, [weak](const platform::Notification&) {
        if (auto self = weak.lock()) self->recenterLocation();
    });
    updateLocationManager_ = center.addObserver(
        gUpdateLocationManager, &settings_,
        [weak](const platform::Notification&) {
            if (auto self = weak.lock()) self->updateLocationManager();
        },
        platform::NotificationCenter::Delivery::MainQueue);
    // The direction may have been switched on before this map was made.
    updateLocationManager();
}

// Reads isShowDirection rather than taking a value, so the flag has to be set before
// gUpdateLocationManager is posted. Without an available heading there is no manager and the call
// does nothing.
void KZJMapView::updateLocationManager() {
    if (!locationManager_) return;
    if (settings_.runtimeState().isShowDirection)
        locationManager_->startUpdatingHeading();
    else
        locationManager_->stopUpdatingHeading();
}

void KZJMapView::locationManagerDidUpdateHeading(platform::location::LocationManager&,
                                                 const platform::location::Heading& heading) {
    // A negative true heading means it is not known, and the magnetic one stands in: true -1 with
    // magnetic 87 gives 87. The value is kept in userHeading_ as well as given to the markers.
    userHeading_ = heading.trueHeading >= 0 ? heading.trueHeading : heading.magneticHeading;
    for (const auto& annotation : annotations()) {
        // The annotation may have no view or one of another kind; the cast gives null for both, so
        // only user location markers are turned.
        auto marker = std::dynamic_pointer_cast<KZJUserLocationAnnotationView>(viewForAnnotation(annotation));
        if (marker && marker->locationView())
            marker->locationView()->setUserDirection(static_cast<float>(*userHeading_));
    }
    platform::NotificationCenter::defaultCenter().post(gRedrawDirectionNotificationName, &settings_);
}

// The callout is closed and the map moved before the panels hear of the change, so their observers
// find the map already at the new place. The panels get an empty ID when there is no storage or
// nothing is selected.
void KZJMapView::locationDidChanged() {
    auto& center = platform::NotificationCenter::defaultCenter();
    center.post(gCloseCalloutNotificationName, &settings_);
    recenterLocation();
    std::optional<std::string> selectedID;
    if (const auto& storage = settings_.locationStorage()) {
        if (auto info = storage->getSelectedLocationInfo()) selectedID = info->id;
    }
    platform::postNotification(center, gUpdateWeatherPanels, &settings_, std::move(selectedID));
    center.post(gUpdateUserLocationNotificationName, &settings_);
}

void KZJMapView::recenterLocation() {
    const auto coordinates = settings_.currentCoordinates();
    const bool tablet = platform::Device::current().userInterfaceIdiom() == platform::UserInterfaceIdiom::Pad;
    const double span = tablet ? 3.0 : 1.5;
    const auto size = frame().size;
    // The longitude span is fixed and the latitude span follows the frame's shape: a 768 by 1024
    // tablet frame gives 3.0 degrees across and 3.0 * 1.333 * 0.5 = 2.0 degrees down. A frame
    // without width, as before the first layout, counts as square.
    const double aspect = size.width > 0 ? size.height / size.width : 1.0;
    setRegion({{coordinates.latitude, coordinates.longitude}, {span * aspect * 0.5, span}}, false);
}

void KZJMapView::changeUserLocation(const platform::location::Coordinate& coordinate) {
    setCenterCoordinate({coordinate.latitude, coordinate.longitude}, false);
}

void KZJMapView::openSettings() {
    platform::NotificationCenter::defaultCenter().post(gOpenSettingsNotification, &settings_);
}

void KZJMapView::turnOnNetworkIndicator() {
    platform::ui::Application::shared().setNetworkActivityIndicatorVisible(true);
}

void KZJMapView::turnOffNetworkIndicator() {
    platform::ui::Application::shared().setNetworkActivityIndicatorVisible(false);
}

void KZJMapView::refreshControlUIFrame(platform::ui::View& view, platform::ui::Rect frame, double dx, double dy) {
    view.setFrame({frame.origin.x + dx, frame.origin.y + dy, frame.size.width, frame.size.height});
}

// Orientations 1 and 2 keep the frame. Any other gets the screen with its sides swapped, less the
// status bar: a 320 by 480 screen with a 320 by 20 bar gives 480 by 300. The bar's smaller side is
// taken, so it does not matter which way round its frame is reported.
platform::ui::Rect KZJMapView::updateFrameByOrientation(platform::ui::Rect frame, int orientation) {
    if (orientation == 1 || orientation == 2) return frame;
    const auto screen = platform::ui::Screen::main().bounds();
    const auto bar = platform::ui::StatusBar::shared().frame().size;
    return {screen.origin.x, screen.origin.y, screen.size.height, screen.size.width - std::min(bar.width, bar.height)};
}

void KZJMapView::layoutSubviews() {
    MapView::layoutSubviews();
    // The geo overlay follows the map's frame, and its carrier is put back on the centre.
    const auto current = frame();
    // The geo view is as large as the map from its first layout on (it was made before the
    // map had a size, and its carrier takes its size from it).
    const bool geoViewResized = geoView_ && geoView_->frame().size != current.size;
    if (geoViewResized) geoView_->setFrame({0, 0, current.size.width, current.size.height});
    // An unchanged frame ends the pass here, so repeated layouts do not post again. A geo view
    // that has just been resized goes on even then, as its carrier still has to be placed.
    if (observedFrame_ && *observedFrame_ == current && !geoViewResized) return;
    const bool first = !observedFrame_;
    observedFrame_ = current;
    // The first layout only records the frame, unless it also gave the geo view its size.
    if (first && !geoViewResized) return;
    platform::NotificationCenter::defaultCenter().post(gUpdateGeoViewScreenPosNotificationName, &settings_);
}

MapRect KZJMapView::visibleMapRect() const {
    MapRect rect = MapView::visibleMapRect();
    // An origin less than 100 map points from the world's far edge, or beyond it, is read as 0.
    // refresh, mapSize and moveMapToDefaultCoordinates all work with this adjusted rect.
    if (platform::map::kMapSizeWorldSide - rect.origin.x < 100) rect.origin.x = 0;
    return rect;
}

// Gives the width the whole world would have in view points at the current zoom: a 320 point frame
// showing a quarter of the world gives 1280. An empty visible rect gives 0, which zoomLevel turns
// into level 0.
float KZJMapView::mapSize() const {
    const double width = visibleMapRect().size.width;
    if (width <= 0) return 0;
    return static_cast<float>(frame().size.width * platform::map::kMapSizeWorldSide / width);
}

int KZJMapView::zoomLevel(float worldSizeInPoints) {
    if (worldSizeInPoints <= 0) return 0;
    // Level 0 is a world 256 points wide and each level doubles it. The result is rounded to the
    // nearest level: 1280 points is log2(5) = 2.32 and gives 2, while 1500 points is 2.55 and
    // gives 3.
    return static_cast<int>(std::lround(std::log2(worldSizeInPoints / 256.0)));
}

// The distances reach out from the centre to each side, so 1000 m of latitude makes a rect 2000 m
// high. The scale is taken at the centre's latitude and used for the whole rect.
MapRect KZJMapView::getMKMapRectForDistanceWithCenterPoint(platform::map::LocationCoordinate2D center, double dLatM,
                                                           double dLongM) const {
    const auto p = platform::map::mapPointForCoordinate(center);
    const double k = platform::map::mapPointsPerMeterAtLatitude(center.latitude);
    return {{p.x - k * dLongM, p.y - k * dLatM}, {2 * k * dLongM, 2 * k * dLatM}};
}

platform::ui::Rect KZJMapView::getRectForDistanceWithCenterPoint(platform::map::LocationCoordinate2D center,
                                                                 double dLatM, double dLongM) const {
    const auto region = platform::map::coordinateRegionMakeWithDistance(center, dLatM, dLongM);
    const auto rect = convertRegionToRect(region);
    const auto origin = convertPointTo(rect.origin, nullptr);
    return {origin.x, origin.y, rect.size.width, rect.size.height};
}

void KZJMapView::enableScreenshotMode() {
    // While the loop plays, the frames are in tile views and the looping controller answers the
    // map's screenshot query, so the overlay view's own mode is left alone.
    if (tilesOverlayView_ && !settings_.runtimeState().isLoopingPlay) tilesOverlayView_->enableScreenshotMode();
}

void KZJMapView::disableScreenshotMode() {
    if (tilesOverlayView_ && !settings_.runtimeState().isLoopingPlay) tilesOverlayView_->disableScreenshotMode();
}

// Gives the region as the last refresh published it, not the live one, so it can lag behind a move
// in progress. It is copied while the lock is held, so a caller never sees a half-written region.
platform::map::CoordinateRegion KZJMapView::mapViewRegion() const {
    std::lock_guard lock(regionMutex_);
    return publishedRegion_;
}

void KZJMapView::refresh() {
    {
        // The region is published before the tab check, so it stays current even on a tab that
        // skips the tile pass. The lock ends with this block, so an observer of the notification
        // below can call mapViewRegion without waiting on this pass.
        std::lock_guard lock(regionMutex_);
        publishedRegion_ = region();
    }
    if (settings_.runtimeState().tabType.load() == KZJRuntimeState::kTabTypeWithoutMapRefresh) return;
    // The pass is cheap (it only marks tiles and lays views), so it runs here on the main
    // thread, where the views it changes live.
    if (tilesOverlayView_) tilesOverlayView_->updateVisibleArea(KZJMapArea{visibleMapRect(), float(currentZoom())});
    platform::NotificationCenter::defaultCenter().post(gMapViewNotificationNameWasRefreshed, &settings_);
}

// Swaps the raster layer in a fixed order: base map, active additional overlays, the new layer's
// own overlays, then the tile overlay, and last the loop switch. The active layer in the settings
// must already be the new one, since it is read here.
void KZJMapView::tileTypeWasChanged(bool future) {
    settings_.prepareLayerToShowBaseMap(settings_.preferences().activeBasemapIndex);
    // This runs before the new layer's overlays are turned on below; the other way round, an
    // overlay just turned on could be switched again here.
    for (const auto& overlay : settings_.overlayArray()) {
        if (overlay && overlay->isAdditional() && overlay->isActive()) {
            overlay->switchOverlay();
            postOverlay(settings_, overlay);
        }
    }
    auto layer = settings_.mapLayerAtIndex(settings_.activeLayer());
    if (layer) {
        layer->setIsFutureActivated(future);
        for (const auto& sublayer : layer->layers()) {
            if (!sublayer || !sublayer->additionalOverlays()) continue;
            for (const auto& overlay : *sublayer->additionalOverlays()) {
                if (!overlay) continue;
                overlay->setIsTurnedON(KZJOverlay::kStateOn);
                postOverlay(settings_, overlay);
            }
        }
    }
    if (tileOverlay_) {
        // The loop is stopped while its view is still at hand. Both pointers are then cleared, so
        // nothing started later can reach the old layer's view.
        if (tilesOverlayView_) tilesOverlayView_->stopLoopAnimation();
        removeOverlay(tileOverlay_);
        tileOverlay_.reset();
        tilesOverlayView_.reset();
    }
    tileOverlay_ = KZJTilesOverlay::create(layer);
    // Without an overlay for the layer the map stays without one, and playLoop then has no view to
    // animate until a later layer brings one.
    if (tileOverlay_) addOverlay(tileOverlay_);
    // The flag is cleared before the switch is posted, so observers that read it already find the
    // loop off.
    settings_.runtimeState().isLoopingPlay = false;
    platform::postNotification(platform::NotificationCenter::defaultCenter(), gSwitchLoopNotificationName, &settings_,
                               false);
}

// Gives null for an overlay that is not a tiles overlay, and leaves the current view as it was.
// Otherwise the new view replaces the remembered one, and later refreshes and loop switches go to
// it.
std::shared_ptr<KZJTilesOverlayView> KZJMapView::makeTilesOverlayView(
    const std::shared_ptr<platform::map::Overlay>& overlay) {
    auto tiles = std::dynamic_pointer_cast<KZJTilesOverlay>(overlay);
    if (!tiles) return nullptr;
    auto self = std::static_pointer_cast<KZJMapView>(shared_from_this());
    tilesOverlayView_ = KZJTilesOverlayView::create(tiles, self, tilesEnvironment_());
    return tilesOverlayView_;
}

void KZJMapView::switchLooping(bool on) {
    // Run even when the state is the same, because the overlay view or the window may have changed
    // since the last switch. Only the notice to hosts depends on a change: two switches to on in a
    // row post it once.
    playLoop(on);
    if (loopOn_ == on) return;
    loopOn_ = on;
    // Hosts show the loop's state (a play/pause control): every switch reaches them, also
    // the ones they did not make themselves.
    platform::NotificationCenter::defaultCenter().post(gLoopStateDidChangeNotificationName,
                                                       static_cast<const platform::ui::View*>(this));
}

void KZJMapView::playLoop(bool on) {
    // Set anew at each switch, so switching off also cancels a start that was waiting for a
    // window.
    loopWaitsForWindow_ = on && !window();
    if (!tilesOverlayView_) {
        // With no view there is no loop to stop, but an activity indicator that is still on has to
        // end.
        if (!on) platform::NotificationCenter::defaultCenter().post(gStopMapIndicator, &settings_);
        return;
    }
    if (on) {
        // Every map hears the switch; one that no window shows (the other facade's) plays
        // its loop only once it is shown, rather than download frames nobody sees.
        if (!loopWaitsForWindow_) tilesOverlayView_->startLoopAnimation();
        return;
    }
    tilesOverlayView_->stopLoopAnimation();
    platform::NotificationCenter::defaultCenter().post(gStopMapIndicator, &settings_);
}

// Pauses the loop when the map leaves its window and starts it again when the map returns. loopOn_
// is not changed and no loop state notice is posted here, so to hosts this is not a switch.
void KZJMapView::didMoveToWindow() {
    MapView::didMoveToWindow();
    if (!tilesOverlayView_ || !settings_.runtimeState().isLoopingPlay) return;
    if (window() && loopWaitsForWindow_) {
        loopWaitsForWindow_ = false;
        tilesOverlayView_->startLoopAnimation();
    } else if (!window() && tilesOverlayView_->isLoopingMode()) {
        // The loop is marked as waiting after the stop, and the next move into a window finds the
        // mark and starts it again.
        tilesOverlayView_->stopLoopAnimation();
        loopWaitsForWindow_ = true;
    }
}

void KZJMapView::addTileView(const std::shared_ptr<KZJTileView>& view) {
    // Index 0 puts the tile view beneath the map's other subviews, so markers and controls among
    // them are not covered by it.
    insertSubview(view, 0);
}

// Moves the visible rect to the world's left edge; its size and vertical place stay, so the zoom
// and latitude do not change.
void KZJMapView::moveMapToDefaultCoordinates() {
    MapRect rect = visibleMapRect();
    rect.origin.x = 0;
    setVisibleMapRect(rect);
}

// Swaps the unit at the end of a file name for the chosen one: "legend_kts.png" with wind unit 1
// gives "legend_KMH.png", and "legend_f.png" with temperature unit 1 gives "legend_C.png". A name
// without an underscore carries no unit and comes back as it is.
std::string KZJMapView::unitFilename(const std::string& name, int windUnit, int temperatureUnit) {
    if (name.find('_') == std::string::npos) return name;
    const auto dot = name.rfind('.');
    const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
    const auto underscore = stem.find('_');
    const std::string base = stem.substr(0, underscore);
    std::string suffix = stem.substr(underscore + 1);
    std::string lower = suffix;
    // The character is taken as unsigned because tolower is undefined for negative values, which a
    // plain char can hold.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    static const char* const windSuffixes[] = {"_MPH", "_KMH", "_MPH"};
    static const char* const temperatureSuffixes[] = {"_F", "_C"};
    // The unit is checked against the table's size before it is used as an index. The entries
    // bring their own underscore, as the one in the name was cut off with the split.
    if ((lower == "mph" || lower == "kmh" || lower == "kts") && windUnit >= 0 && windUnit < 3) {
        suffix = windSuffixes[windUnit];
    } else if ((lower == "f" || lower == "c") && temperatureUnit >= 0 && temperatureUnit < 2) {
        suffix = temperatureSuffixes[temperatureUnit];
    }
    return base + suffix + "." + extension;
}

}  // namespace engine
