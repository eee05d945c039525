#include "engine/mapview/KZJMapView.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/mapview/KZJMapArea.hpp"
#include "engine/mapview/KZJTileView.hpp"
#include "engine/mapview/KZJTilesOverlay.hpp"
#include "engine/mapview/KZJTilesOverlayView.hpp"
#include "engine/services/KZJConstants.hpp"
#include "engine/services/KZJMultiLayer.hpp"
#include "engine/services/KZJOverlay.hpp"
#include "engine/services/settings/KZJSettings.hpp"

namespace engine {

using platform::map::MapRect;

namespace {

bool boolObject(const platform::Notification& note) {
    if (const bool* value = std::any_cast<bool>(&note.object)) return *value;
    if (const int* value = std::any_cast<int>(&note.object)) return *value != 0;
    return false;
}

void postOverlay(const std::shared_ptr<KZJOverlay>& overlay) {
    platform::Notification note{gUpdateOverlay};
    note.object = overlay;
    platform::NotificationCenter::defaultCenter().post(note);
}

}  // namespace

std::shared_ptr<KZJMapView> KZJMapView::create(platform::ui::Rect frame, KZJSettings& settings,
                                               std::optional<KZJTilesDataSource::Environment> tiles) {
    std::shared_ptr<KZJMapView> map(new KZJMapView(frame, settings, std::move(tiles)));
    map->internalInit();
    return map;
}

KZJMapView::KZJMapView(platform::ui::Rect frame, KZJSettings& settings,
                       std::optional<KZJTilesDataSource::Environment> tiles)
    : MapView(frame), settings_(settings), tilesEnvironment_(std::move(tiles)) {}

KZJMapView::~KZJMapView() {
    if (tileOverlay_) removeOverlay(tileOverlay_);
}

void KZJMapView::internalInit() {
    publishedRegion_ = region();
    setRotateEnabled(false);
    setPitchEnabled(false);
    std::weak_ptr<KZJMapView> weak = std::static_pointer_cast<KZJMapView>(shared_from_this());
    // Posters on other threads reach the map on the main thread.
    tileWasChanged_ = platform::NotificationCenter::defaultCenter().addObserver(
        gTileWasChanged, nullptr,
        [weak](const platform::Notification& note) {
            if (auto self = weak.lock()) self->tileTypeWasChanged(boolObject(note));
        },
        platform::NotificationCenter::Delivery::MainQueue);
}

void KZJMapView::registerComponents() {
    std::weak_ptr<KZJMapView> weak = std::static_pointer_cast<KZJMapView>(shared_from_this());
    auto& center = platform::NotificationCenter::defaultCenter();
    switchLoop_ = center.addObserver(gSwitchLoopNotificationName, nullptr, [weak](const platform::Notification& note) {
        if (auto self = weak.lock()) self->switchLooping(boolObject(note));
    });
    moveToDefault_ = center.addObserver(gMoveMapToDefaultCoordinates, nullptr, [weak](const platform::Notification&) {
        if (auto self = weak.lock()) self->moveMapToDefaultCoordinates();
    });
}

MapRect KZJMapView::visibleMapRect() const {
    MapRect rect = MapView::visibleMapRect();
    if (platform::map::kMapSizeWorldSide - rect.origin.x < 100) rect.origin.x = 0;
    return rect;
}

float KZJMapView::mapSize() const {
    const double width = visibleMapRect().size.width;
    if (width <= 0) return 0;
    return static_cast<float>(frame().size.width * platform::map::kMapSizeWorldSide / width);
}

int KZJMapView::zoomLevel(float worldSizeInPoints) {
    if (worldSizeInPoints <= 0) return 0;
    return static_cast<int>(std::lround(std::log2(worldSizeInPoints / 256.0)));
}

MapRect KZJMapView::getMKMapRectForDistanceWithCenterPoint(platform::map::LocationCoordinate2D center, double dLatM,
                                                           double dLongM) const {
    const auto p = platform::map::mapPointForCoordinate(center);
    const double k = platform::map::mapPointsPerMeterAtLatitude(center.latitude);
    return {{p.x - k * dLongM, p.y - k * dLatM}, {2 * k * dLongM, 2 * k * dLatM}};
}

void KZJMapView::enableScreenshotMode() {
    if (tilesOverlayView_ && !settings_.isLoopingPlay()) tilesOverlayView_->enableScreenshotMode();
}

void KZJMapView::disableScreenshotMode() {
    if (tilesOverlayView_ && !settings_.isLoopingPlay()) tilesOverlayView_->disableScreenshotMode();
}

platform::map::CoordinateRegion KZJMapView::mapViewRegion() const {
    std::lock_guard lock(regionMutex_);
    return publishedRegion_;
}

void KZJMapView::refresh() {
    {
        std::lock_guard lock(regionMutex_);
        publishedRegion_ = region();
    }
    // The pass is cheap (it only marks tiles and lays views), so it runs here on the main
    // thread, where the views it changes live.
    if (tilesOverlayView_) tilesOverlayView_->updateVisibleArea(KZJMapArea{visibleMapRect(), float(currentZoom())});
    platform::NotificationCenter::defaultCenter().post(gMapViewNotificationNameWasRefreshed);
}

void KZJMapView::tileTypeWasChanged(bool future) {
    settings_.prepareLayerToShowBaseMap(settings_.activeBasemapIndex());
    for (const auto& overlay : settings_.overlayArray()) {
        if (overlay && overlay->isAdditional() && overlay->isActive()) {
            overlay->switchOverlay();
            postOverlay(overlay);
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
                postOverlay(overlay);
            }
        }
    }
    if (tileOverlay_) {
        if (tilesOverlayView_) tilesOverlayView_->stopLoopAnimation();
        removeOverlay(tileOverlay_);
        tileOverlay_.reset();
        tilesOverlayView_.reset();
    }
    tileOverlay_ = KZJTilesOverlay::create(layer);
    if (tileOverlay_) addOverlay(tileOverlay_);
    settings_.setIsLoopingPlay(false);
    platform::Notification stop{gSwitchLoopNotificationName};
    stop.object = false;
    platform::NotificationCenter::defaultCenter().post(stop);
}

std::shared_ptr<KZJTilesOverlayView> KZJMapView::makeTilesOverlayView(
    const std::shared_ptr<platform::map::Overlay>& overlay) {
    auto tiles = std::dynamic_pointer_cast<KZJTilesOverlay>(overlay);
    if (!tiles) return nullptr;
    auto self = std::static_pointer_cast<KZJMapView>(shared_from_this());
    tilesOverlayView_ = KZJTilesOverlayView::create(
        tiles, self, tilesEnvironment_ ? *tilesEnvironment_ : KZJTilesDataSource::Environment::defaults());
    return tilesOverlayView_;
}

void KZJMapView::switchLooping(bool on) {
    if (!tilesOverlayView_) {
        if (!on) platform::NotificationCenter::defaultCenter().post(gStopMapIndicator, this);
        return;
    }
    if (on) {
        tilesOverlayView_->startLoopAnimation();
        return;
    }
    tilesOverlayView_->stopLoopAnimation();
    platform::NotificationCenter::defaultCenter().post(gStopMapIndicator, this);
}

void KZJMapView::addTileView(const std::shared_ptr<KZJTileView>& view) {
    insertSubview(view, 0);
}

void KZJMapView::moveMapToDefaultCoordinates() {
    MapRect rect = visibleMapRect();
    rect.origin.x = 0;
    setVisibleMapRect(rect);
}

std::string KZJMapView::unitFilename(const std::string& name, int windUnit, int temperatureUnit) {
    if (name.find('_') == std::string::npos) return name;
    const auto dot = name.rfind('.');
    const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
    const auto underscore = stem.find('_');
    const std::string base = stem.substr(0, underscore);
    std::string suffix = stem.substr(underscore + 1);
    std::string lower = suffix;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    static const char* const windSuffixes[] = {"_MPH", "_KMH", "_MPH"};
    static const char* const temperatureSuffixes[] = {"_F", "_C"};
    if ((lower == "mph" || lower == "kmh" || lower == "kts") && windUnit >= 0 && windUnit < 3) {
        suffix = windSuffixes[windUnit];
    } else if ((lower == "f" || lower == "c") && temperatureUnit >= 0 && temperatureUnit < 2) {
        suffix = temperatureSuffixes[temperatureUnit];
    }
    return base + suffix + "." + extension;
}

}  // namespace engine
