/*
 * Turns the engine's overlay notifications into work for two partners: the data source, which
 * loads the active overlays, and the overlay view, whose drawers receive the loaded objects.
 * Switching an overlay on registers it and asks for a load; its features reach the view later,
 * when a manager's refresh notification leads to addObjectsForOverlay. The update handlers finish
 * by posting a redraw, since the view repaints on that notification. The data source is made in
 * viewDidLoad, so the view must be loaded before any method that uses it. Wind animation overlays
 * bypass both partners and are only announced by notification.
 */
#include "engine/geodata/overlay/KZJGeoOverlayViewController.hpp"

#include "engine/foundation/geometry/KZJMapSettingsProtocol.hpp"
#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/geodata/drawing/RadarObjectsDrawer.hpp"
#include "engine/geodata/families/GeoRadarObject.hpp"
#include "engine/geodata/managers/GeoFamilyTable.hpp"
#include "engine/geodata/managers/KZJGeoObjectManager.hpp"
#include "engine/geodata/overlay/KZJGeoOverlayView.hpp"
#include "platform/map/MapView.hpp"

namespace engine {

namespace {}  // namespace

KZJGeoOverlayViewController::KZJGeoOverlayViewController(KZJSettings& settings,
                                                         KZJGeoOverlaysDataSource::Environment environment)
    : settings_(settings), environment_(std::move(environment)) {}

KZJGeoOverlayViewController::~KZJGeoOverlayViewController() {
    // The handlers capture this and reach through the data source, so they are unsubscribed before
    // it is destroyed. Its destructor then waits for the loads still running.
    observers_.clear();
    dataSource_.reset();
}

std::shared_ptr<KZJGeoOverlayView> KZJGeoOverlayViewController::geoOverlayView() {
    // The cast is unchecked and relies on loadView having set a KZJGeoOverlayView as the view.
    return std::static_pointer_cast<KZJGeoOverlayView>(view());
}

void KZJGeoOverlayViewController::setMapView(std::shared_ptr<platform::map::MapView> map,
                                             std::weak_ptr<KZJMapSettingsProtocol> mapSettings) {
    geoOverlayView()->setMapView(map);
    // Must come before the overlays are activated below: activating one starts a load, and the
    // load's address is built from the map's zoom level.
    dataSource_->setMapSettings(std::move(mapSettings));
    // The overlays the user left on show again on a new map: their state persists across
    // launches, but no overlay update is posted for them.
    for (const auto& overlay : settings_.overlayArray())
        if (overlay && overlay->isActive()) activateOverlay(overlay);
}

void KZJGeoOverlayViewController::loadView() {
    auto view = KZJGeoOverlayView::create();
    view->setSettings(&settings_);
    view->setHttpClient(environment_.http);
    setView(view);
}

void KZJGeoOverlayViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    dataSource_ = std::make_unique<KZJGeoOverlaysDataSource>(settings_, environment_);
    auto& center = platform::NotificationCenter::defaultCenter();
    const auto main = platform::NotificationCenter::Delivery::MainQueue;
    observers_.push_back(platform::observeNotification(
        center, gSwitchLoopNotificationName, &settings_, [this](bool on) { switchLooping(on); }, main));
    observers_.push_back(platform::observeNotification(
        center, gUpdateOverlay, &settings_,
        [this](const std::shared_ptr<KZJOverlay>& overlay) { updateOverlay(overlay); }, main));
    observers_.push_back(center.addObserver(
        gUpdateOverlays, &settings_, [this](const platform::Notification&) { updateOverlays(); }, main));
    observers_.push_back(center.addObserver(
        gUpdateGeoViewNotification, &settings_, [this](const platform::Notification&) { updateGeoView(); }, main));
    // Names no sender, unlike the observers above; the overlay carried by the notification tells
    // whose objects changed.
    observers_.push_back(platform::observeNotification(
        center, gGeoDataManagerDidRefreshByOverlayNotification, nullptr,
        [this](const std::shared_ptr<KZJOverlay>& overlay) { updateGeoViewForOverlay(overlay); }, main));
}

void KZJGeoOverlayViewController::postRedraw() {
    platform::NotificationCenter::defaultCenter().post(gRedrawGeoObjectsNotificationName, &settings_);
}

// Only hides the view. The drawers keep their objects and loads go on, so the features are there
// again as soon as looping ends.
void KZJGeoOverlayViewController::switchLooping(bool looping) {
    geoOverlayView()->setHidden(looping);
}

void KZJGeoOverlayViewController::activateOverlay(const std::shared_ptr<KZJOverlay>& overlay) {
    if (!overlay) return;
    if (overlay->getDataType() == kWindAnimationDataType) {
        // Set before the post, so that whoever answers the notification reads category 0 instead
        // of -1.
        if (overlay->selectedCategory() == -1) overlay->setSelectedCategory(0);
        platform::NotificationCenter::defaultCenter().post(gAddWindAnimationIntoMap, &settings_);
        return;
    }
    if (overlay->getDataType() == kRadarSitesDataType) attachRadarSiteSelector();
    // addOverlay appends without looking for duplicates and starts a load at once, so an update
    // for an overlay that is already on must stop here.
    if (!dataSource_->containsActiveOverlay(overlay)) dataSource_->addOverlay(overlay);
}

// The selector may arrive before or after the radar overlay is switched on: it is stored for
// activateOverlay and also attached right away, which makes the radar drawer if there is none yet.
void KZJGeoOverlayViewController::setRadarSiteSelector(std::shared_ptr<RadarSiteSelector> selector) {
    radarSiteSelector_ = std::move(selector);
    attachRadarSiteSelector();
}

void KZJGeoOverlayViewController::attachRadarSiteSelector() {
    if (!radarSiteSelector_) return;
    auto drawer = std::dynamic_pointer_cast<RadarObjectsDrawer>(geoOverlayView()->getGeoDrawerFor<GeoRadarObject>());
    if (drawer) drawer->setRadarSiteSelector(radarSiteSelector_);
}

void KZJGeoOverlayViewController::deactivateOverlay(const std::shared_ptr<KZJOverlay>& overlay) {
    if (!overlay) return;
    if (overlay->getDataType() == kWindAnimationDataType) {
        platform::NotificationCenter::defaultCenter().post(gRemoveWindAnimationFromMap, &settings_);
        return;
    }
    // updateOverlays passes every inactive overlay through here, including those that were never
    // on; they have nothing to remove.
    if (!dataSource_->containsActiveOverlay(overlay)) return;
    if (overlay->getDataType() == kRadarSitesDataType && radarSiteSelector_) radarSiteSelector_->removeRadar();
    dataSource_->removeOverlay(overlay);
    // Still works after removeOverlay, because the data source keeps the overlay's manager and its
    // objects when the overlay leaves the active list.
    removeObjectsForOverlay(overlay);
}

void KZJGeoOverlayViewController::updateOverlay(const std::shared_ptr<KZJOverlay>& overlay) {
    if (!overlay) return;
    if (overlay->isActive())
        activateOverlay(overlay);
    else
        deactivateOverlay(overlay);
    postRedraw();
}

void KZJGeoOverlayViewController::updateOverlays() {
    for (const auto& overlay : settings_.overlayArray()) {
        if (overlay->isActive())
            activateOverlay(overlay);
        else
            deactivateOverlay(overlay);
    }
    postRedraw();
}

void KZJGeoOverlayViewController::updateGeoView() {
    // Walks a copy of the active list. An overlay can be in that list and yet be inactive already,
    // until its own update arrives, so the flag is checked again.
    for (const auto& overlay : dataSource_->activeOverlays())
        if (overlay->isActive()) addObjectsForOverlay(overlay);
    postRedraw();
}

// A load may end after its overlay was switched off; the drawer is then emptied instead of filled.
void KZJGeoOverlayViewController::updateGeoViewForOverlay(const std::shared_ptr<KZJOverlay>& overlay) {
    if (!overlay) return;
    if (overlay->isActive())
        addObjectsForOverlay(overlay);
    else
        clearClassOfManager(overlay);
    postRedraw();
}

void KZJGeoOverlayViewController::clearClassOfManager(const std::shared_ptr<KZJOverlay>& overlay) {
    auto manager = dataSource_->objectManagerForOverlay(overlay);
    if (!manager) return;
    // The parser object is made only to learn which class the manager's family produces, and is
    // then dropped. This names the drawer even when the manager holds no objects.
    if (auto object = manager->createParserObject()) geoOverlayView()->clearObjectsOfClass(object->classType());
}

void KZJGeoOverlayViewController::addObjectsForOverlay(const std::shared_ptr<KZJOverlay>& overlay) {
    auto manager = dataSource_->objectManagerForOverlay(overlay);
    if (!manager) return;
    const int zoom = dataSource_->mapZoomLevel();
    GeoObjectList objects;
    {
        // The manager's lock covers only the taking of the list. It is released before the view is
        // called, so the drawers' own locks are not taken under it.
        std::lock_guard lock(manager->mutex());
        objects = dataSource_->objectsForOverlay(overlay, zoom).value_or(GeoObjectList{});
    }
    auto view = geoOverlayView();
    if (!objects.empty()) {
        // The last object stands for the whole list: clearing by its class empties all drawers of
        // a family that draws several classes for one overlay. Without the clear, each refresh
        // would add the same features again.
        view->clearObjectsOfClass(objects.back()->classType());
        view->addVisibleObjects(objects);
    } else if (auto object = manager->createParserObject()) {
        // An empty list must clear too. A decluttered overlay in offline mode yields no list,
        // which becomes an empty one, and its old features leave the map.
        view->clearObjectsOfClass(object->classType());
    }
}

void KZJGeoOverlayViewController::removeObjectsForOverlay(const std::shared_ptr<KZJOverlay>& overlay) {
    auto manager = dataSource_->objectManagerForOverlay(overlay);
    if (manager) {
        GeoObjectList objects;
        {
            std::lock_guard lock(manager->mutex());
            objects = dataSource_->objectsForOverlay(overlay, dataSource_->mapZoomLevel()).value_or(GeoObjectList{});
        }
        // With nothing at this zoom the family's class still names the drawer: the view may
        // hold objects handed over at another zoom.
        if (!objects.empty())
            geoOverlayView()->clearObjectsOfClass(objects.back()->classType());
        else
            clearClassOfManager(overlay);
    }
    postRedraw();
}

}  // namespace engine
