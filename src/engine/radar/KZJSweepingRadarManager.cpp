/*
 * Runs the sweeping radar of one map, from the choice of a site to the scan on screen.
 * displayRadar queues a download, whose callbacks hop to the main thread to add the overlay and
 * then fill it; the map asks for the overlay's view in between or later. Afterwards the data
 * controller reports new settings or newer scans, which are read and passed to the same view.
 * mutex_ guards the requested and selected site, the delegate list and the flags that hold the
 * animation, and blocks posted to the main thread hold the manager weakly.
 */
#include "engine/radar/KZJSweepingRadarManager.hpp"

#include <algorithm>
#include <any>

#include "engine/foundation/layers/KZJMultiLayer.hpp"
#include "engine/foundation/localization/KZJLocalization.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/foundation/util/KZJUtilString.hpp"
#include "engine/mapview/KZJMapView.hpp"
#include "engine/opengl/KZJGLTools.hpp"
#include "engine/radar/RadarOverlay.hpp"
#include "engine/radar/RadarOverlayView.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/AlertView.hpp"

namespace engine {

namespace {

constexpr int kRadarSitesOverlayType = 26;
constexpr const char* kOrientationWasChanged = "orientationWasChangedBroadcastNotification";

}  // namespace

std::shared_ptr<KZJSweepingRadarManager> KZJSweepingRadarManager::create(
    std::shared_ptr<KZJMapView> mapView, std::shared_ptr<RadarDataController> controller) {
    // weak_from_this works only once a shared_ptr owns the manager, so the delegate and the
    // observers are set up here and not in the constructor. The controller is copied in because it
    // is used again on the next line, and it must not be null.
    std::shared_ptr<KZJSweepingRadarManager> manager(new KZJSweepingRadarManager(std::move(mapView), controller));
    controller->setUpdateDelegate(manager);
    manager->registerNotifications();
    return manager;
}

KZJSweepingRadarManager::KZJSweepingRadarManager(std::shared_ptr<KZJMapView> mapView,
                                                 std::shared_ptr<RadarDataController> controller)
    : mapView_(mapView), radarDataController_(std::move(controller)) {}

KZJSweepingRadarManager::~KZJSweepingRadarManager() {
    // The order matters. Observers go first so that no notification starts new work, then the
    // downloads are cancelled and waited for, since they use the data controller too. The
    // controller loses its delegate before its radar object is cleared, so that change is not
    // reported to a manager being destroyed.
    observers_.clear();
    operationQueue_.cancelAllOperations();
    operationQueue_.waitUntilAllOperationsAreFinished();
    radarDataController_->setUpdateDelegate({});
    removeRadarOverlay();
    radarDataController_->setRadarObject(std::nullopt);
    clearUpdateDelegatesArray();
}

void KZJSweepingRadarManager::registerNotifications() {
    auto& center = platform::NotificationCenter::defaultCenter();
    // The observers are members of the manager, so their callbacks hold it weakly; a strong
    // reference would form a cycle and keep it alive for good.
    std::weak_ptr<KZJSweepingRadarManager> weak = weak_from_this();
    auto on = [&](const char* name, std::function<void(KZJSweepingRadarManager&, const platform::Notification&)> f,
                  const void* sender = nullptr) {
        observers_.push_back(center.addObserver(
            name, sender,
            [weak, f](const platform::Notification& n) {
                if (auto self = weak.lock()) f(*self, n);
            },
            platform::NotificationCenter::Delivery::MainQueue));
    };
    // The two tab notifications carry an int index and differ only in the method called, so they
    // share one loop. The pointer to the method is copied into each lambda, which outlives the
    // loop.
    for (auto [kind, handler] :
         {std::pair{&gPlaceholderWillChangeTabToIndexNotification, &KZJSweepingRadarManager::tabWillChange},
          std::pair{&gPlaceholderDidChangeTabToIndexNotification, &KZJSweepingRadarManager::tabDidChange}})
        observers_.push_back(platform::observeNotification(
            center, *kind, nullptr,
            [weak, handler = handler](int index) {
                if (auto self = weak.lock()) ((*self).*handler)(index);
            },
            platform::NotificationCenter::Delivery::MainQueue));
    on(kOrientationWasChanged, [](auto& m, const auto&) { m.orientationWasChanged(); });
    auto map = mapView();
    // With the map gone, only the tab and orientation observers are registered.
    if (!map) return;
    // The map's own changes and callouts, from its engine.
    const KZJSettings* engine = &map->settings();
    on(
        gChangeTileTransparencyNotificationName, [](auto& m, const auto&) { m.updateRadarTransparency(); }, engine);
    // Only slow machines stop the arm while the map moves or a callout is open. Each pausing
    // notification is paired with the one that lifts the pause.
    if (KZJGLTools::slowGLPlatform()) {
        on(
            gMapViewChangeStartedNotification, [](auto& m, const auto&) { m.onMapChangeBegan(); }, engine);
        on(
            gMapViewChangeEndedNotification, [](auto& m, const auto&) { m.onMapChangeEnded(); }, engine);
        on(
            gCalloutWasOpenedNotificationName, [](auto& m, const auto&) { m.pauseRadarAnimation(); }, engine);
        on(
            gCalloutWasClosedNotificationName, [](auto& m, const auto&) { m.resumeRadarAnimation(); }, engine);
    }
}

void KZJSweepingRadarManager::displayRadar(const RadarSite& site) {
    // selectedRadarID_ is set when a scan is shown, not when it is asked for, so this stops a
    // reload of the site on screen but lets a site still loading be requested again.
    if (selectedRadarID() == site.radarID) return;
    {
        std::lock_guard lock(mutex_);
        // Stored before the download is queued, because showScan and showRadarUnavailable compare
        // their site with it.
        requestedSite_ = site;
    }
    // Only the newest request counts. A result that is already on its way to the main thread
    // cannot be cancelled here; showScan drops it by comparing sites.
    operationQueue_.cancelAllOperations();
    auto download = std::make_shared<KZJRadarDataDownloadOperation>(site);
    download->setDelegate(weak_from_this());
    download->setRadarDataController(radarDataController_);
    operationQueue_.addOperation(download);
}

void KZJSweepingRadarManager::removeRadar() {
    // A download still running would put the sweep back: it goes too.
    operationQueue_.cancelAllOperations();
    removeRadarOverlay();
    radarDataController_->setRadarObject(std::nullopt);
    std::lock_guard lock(mutex_);
    selectedRadarID_.reset();
    // An empty request differs from every site, so a scan already queued for the main thread is
    // dropped in showScan too.
    requestedSite_.reset();
}

void KZJSweepingRadarManager::removeRadarOverlay() {
    if (!radarOverlay_) return;
    if (auto map = mapView()) map->removeOverlay(radarOverlay_);
    // With radarOverlay_ empty, the next downloadStarted makes and adds a new overlay.
    radarOverlay_.reset();
    radarOverlayView_.reset();
}

std::shared_ptr<platform::map::OverlayView> KZJSweepingRadarManager::viewForOverlay(
    const std::shared_ptr<platform::map::Overlay>& overlay) {
    // Only this manager's own overlay: a map may carry more than one manager.
    auto radar = std::dynamic_pointer_cast<RadarOverlay>(overlay);
    if (!radar || radar != radarOverlay_) return nullptr;
    radarOverlayView_ = std::make_shared<RadarOverlayView>(radar);
    // Has to follow the assignment above, because it works on radarOverlayView_ and does nothing
    // while that is empty.
    updateRadarTransparency();
    return radarOverlayView_;
}

bool KZJSweepingRadarManager::isRadarOverlay(const platform::map::Overlay& overlay) const {
    // Tests the type alone, so it is also true for the overlay of another manager, which
    // viewForOverlay would turn down.
    return dynamic_cast<const RadarOverlay*>(&overlay) != nullptr;
}

void KZJSweepingRadarManager::updateScreenPosition() {
    if (radarOverlayView_) radarOverlayView_->updateFrame();
}

void KZJSweepingRadarManager::setRadarOverlayVisibility(bool visible) {
    if (!radarOverlayView_) return;
    // Set before the animation is touched, because tryResumeAnimation does not start a hidden
    // view.
    radarOverlayView_->setHidden(!visible);
    if (visible) {
        tryResumeAnimation();
    } else {
        radarOverlayView_->pauseAnimation();
    }
}

void KZJSweepingRadarManager::updateRadarTransparency() {
    auto map = mapView();
    if (!map || !radarOverlayView_) return;
    auto& settings = map->settings();
    auto layer = settings.mapLayerAtIndex(settings.activeLayer());
    // The layer gives its transparency in percent and the view takes a fraction: 40 becomes 0.4.
    // An active layer without the radar sites overlay leaves the sweep's transparency as it is.
    if (layer && layer->additionalOverlayAtType(kRadarSitesOverlayType))
        radarOverlayView_->setRadarBGTransparency(static_cast<float>(layer->transparency()) / 100.0f);
}

void KZJSweepingRadarManager::addUpdateDelegate(const std::shared_ptr<RadarUpdateProtocol>& delegate) {
    std::lock_guard lock(mutex_);
    // A delegate added twice is kept once and so hears each change once.
    for (const auto& d : updateDelegates_)
        if (d.lock() == delegate) return;
    updateDelegates_.push_back(delegate);
}

void KZJSweepingRadarManager::removeUpdateDelegate(const RadarUpdateProtocol* delegate) {
    std::lock_guard lock(mutex_);
    std::erase_if(updateDelegates_, [delegate](const auto& d) {
        auto locked = d.lock();
        // Delegates that have been destroyed are cleared out on the same pass.
        return !locked || locked.get() == delegate;
    });
}

void KZJSweepingRadarManager::clearUpdateDelegatesArray() {
    std::lock_guard lock(mutex_);
    updateDelegates_.clear();
}

std::vector<std::shared_ptr<RadarUpdateProtocol>> KZJSweepingRadarManager::delegates() const {
    std::lock_guard lock(mutex_);
    // Strong references are collected under the lock, so the caller can use the delegates after it
    // is released without any of them being destroyed meanwhile.
    std::vector<std::shared_ptr<RadarUpdateProtocol>> list;
    for (const auto& d : updateDelegates_)
        if (auto locked = d.lock()) list.push_back(std::move(locked));
    return list;
}

std::optional<std::string> KZJSweepingRadarManager::selectedRadarID() const {
    std::lock_guard lock(mutex_);
    return selectedRadarID_;
}

void KZJSweepingRadarManager::tabWillChange(int index) {
    if (index != 1) pauseRadarAnimation();
}

void KZJSweepingRadarManager::tabDidChange(int index) {
    {
        // The block ends the lock before tryResumeAnimation, which takes mutex_ itself.
        std::lock_guard lock(mutex_);
        tabType_ = index;
    }
    tryResumeAnimation();
}

void KZJSweepingRadarManager::orientationWasChanged() {
    updateScreenPosition();
}

void KZJSweepingRadarManager::onMapChangeBegan() {
    {
        std::lock_guard lock(mutex_);
        // The flag does more than the pause below: it keeps other events, such as a callout
        // closing, from starting the arm again while the map still moves.
        mapIsChanging_ = true;
    }
    if (radarOverlayView_) radarOverlayView_->pauseAnimation();
}

void KZJSweepingRadarManager::onMapChangeEnded() {
    {
        std::lock_guard lock(mutex_);
        mapIsChanging_ = false;
    }
    tryResumeAnimation();
}

void KZJSweepingRadarManager::pauseRadarAnimation() {
    {
        std::lock_guard lock(mutex_);
        calloutIsActive_ = true;
    }
    if (radarOverlayView_) radarOverlayView_->pauseAnimation();
}

void KZJSweepingRadarManager::resumeRadarAnimation() {
    {
        std::lock_guard lock(mutex_);
        calloutIsActive_ = false;
    }
    tryResumeAnimation();
}

// Every event that lifts a pause comes through here, and the arm turns only when no reason to hold
// it is left. If a callout closes while the map is moving, mapIsChanging_ still blocks the
// restart, and onMapChangeEnded then brings it about.
void KZJSweepingRadarManager::tryResumeAnimation() {
    {
        std::lock_guard lock(mutex_);
        // A host that never announces tabs (this app) shows the map's tab all along; a
        // sweep paused by hiding the overlay must turn again when it is shown.
        const bool onMapTab = tabType_ == 1 || tabType_ == 0;
        if (!onMapTab || calloutIsActive_ || mapIsChanging_) return;
    }
    if (radarOverlayView_ && !radarOverlayView_->isHidden()) radarOverlayView_->resumeAnimation();
}

void KZJSweepingRadarManager::downloadStarted(const RadarSite& site) {
    tellDelegates([&](RadarUpdateProtocol& d) { d.radarWillChange(site); });
    std::weak_ptr<KZJSweepingRadarManager> weak = weak_from_this();
    // This runs on the download's thread, while the overlay belongs to the main one. Queued before
    // the scan of the same download, the block has the overlay in place when showScan needs it. An
    // overlay already there is reused for the next site.
    platform::dispatchMain([weak] {
        auto self = weak.lock();
        if (!self || self->radarOverlay_) return;
        auto map = self->mapView();
        if (!map) return;
        self->radarOverlay_ = std::make_shared<RadarOverlay>(map);
        map->addOverlay(self->radarOverlay_);
    });
}

void KZJSweepingRadarManager::downloadFinished(const RadarSite& site,
                                               platform::Result<std::shared_ptr<RadarData>> data) {
    if (!data) {
        platform::log("WARNING! No radar scan for radarSite: " + site.radarSite + ": " + data.error().description);
        // A site the tile service lists no frames for cannot be shown however often it is
        // tapped: the user hears why, not only the log.
        if (radarDataController_->radarLayerHasNoVersions()) {
            platform::log("WARNING! No versions of the radar layer " + site.radarID +
                          " for radarSite: " + site.radarSite);
            std::weak_ptr<KZJSweepingRadarManager> weak = weak_from_this();
            platform::dispatchMain([weak, site] {
                if (auto self = weak.lock()) self->showRadarUnavailable(site);
            });
        }
        // Delegates were told that the radar will change, so a failure is passed on to them as a
        // cancellation and does not leave them waiting.
        downloadCanceled(site);
        return;
    }
    std::weak_ptr<KZJSweepingRadarManager> weak = weak_from_this();
    // Held as shared and const from here on, so the block can carry the scan to the main thread
    // without copying it.
    std::shared_ptr<const RadarData> scan = std::move(*data);
    platform::dispatchMain([weak, site, scan] {
        if (auto self = weak.lock()) self->showScan(site, scan);
    });
}

void KZJSweepingRadarManager::showScan(const RadarSite& site, std::shared_ptr<const RadarData> data) {
    // Another site was chosen (or the sweep removed) since this scan was asked for.
    {
        std::lock_guard lock(mutex_);
        if (requestedSite_ != site) return;
    }
    // The overlay may have been removed, or never added because the map was gone; then there is
    // nothing to fill and the site does not become the selected one.
    if (!radarOverlay_) return;
    radarOverlay_->setRadarID(site.radarID);
    radarOverlay_->setRadarSite(site.radarSite);
    if (radarOverlayView_) {
        radarOverlayView_->setRadarData(data);
    } else {
        radarOverlay_->setRadarData(data);  // kept for the view the map makes later
    }
    {
        std::lock_guard lock(mutex_);
        // From here the site counts as shown: displayRadar ignores a repeated choice of it, and
        // settingsDidChange and dataDidChange begin to act.
        selectedRadarID_ = site.radarID;
    }
    auto map = mapView();
    if (map && map->settings().preferences().sweepingRadarAutoZoomEnabled) {
        // beamLength is the radius of the disc, so twice that spans all of it: a beam of 200000
        // gives a region 400000 across, centred on the radar.
        const double span = 2.0 * data->beamLength;
        map->setRegion(platform::map::coordinateRegionMakeWithDistance(data->centerPoint, span, span), true);
    }
    // Told last, so a delegate that asks for selectedRadarID now gets the new site.
    tellDelegates([](RadarUpdateProtocol& d) { d.radarDidChange(); });
}

void KZJSweepingRadarManager::showRadarUnavailable(const RadarSite& site) {
    {
        std::lock_guard lock(mutex_);
        if (requestedSite_ != site) return;  // the user has moved on
    }
    // One alert at a time: further failures while it is visible add no second one. The pointer is
    // weak, so it does not keep a closed alert alive.
    if (auto shown = unavailableAlert_.lock(); shown && shown->isVisible()) return;
    auto alert = platform::ui::AlertView::create(
        KZJLocalization::localizedString("radar_unavailable_title"),
        KZJUtilString::stringWithFormat(KZJLocalization::localizedString("radar_unavailable_message"),
                                        {site.radarSite}),
        {}, KZJLocalization::localizedString("button_ok"));
    alert->show();
    unavailableAlert_ = alert;
}

void KZJSweepingRadarManager::downloadCanceled(const RadarSite& site) {
    // requestedSite_ is left alone, because displayRadar stores the new site before it cancels the
    // old download; clearing it here would discard the newer request.
    tellDelegates([&](RadarUpdateProtocol& d) { d.radarChangeCanceled(site); });
}

void KZJSweepingRadarManager::setVisibilityOnMain(bool visible) {
    std::weak_ptr<KZJSweepingRadarManager> weak = weak_from_this();
    platform::dispatchMain([weak, visible] {
        if (auto self = weak.lock()) self->setRadarOverlayVisibility(visible);
    });
}

// Replaces the scan after a change of settings: the sweep is hidden, the scan fetched and parsed
// on the calling thread, then handed to the view and shown again.
void KZJSweepingRadarManager::settingsDidChange(std::optional<RadarMetaDataObject> scan) {
    if (!selectedRadarID() || !scan) return;
    setVisibilityOnMain(false);
    tellDelegates([](RadarUpdateProtocol& d) { d.radarSettingsWillUpdate(); });
    // Asked again after each slow step, since the controller may have moved to another scan
    // meanwhile; an outdated one must not reach the view.
    auto stillCurrent = [&] {
        auto current = radarDataController_->currentMetaDataObject();
        return current && current->isEqualTo(*scan);
    };
    if (!stillCurrent()) return;
    auto bytes = radarDataController_->radarDataJSONForMetaDataObject(scan);
    if (!stillCurrent()) return;
    auto read = RadarDataController::parseRadarDataReply(bytes);
    if (!stillCurrent()) return;
    // A scan that cannot be had leaves the sweep empty for this product, as before; the log
    // says why.
    if (!read) platform::log("WARNING! Radar scan of the new settings: " + read.error().description);
    std::shared_ptr<const RadarData> data = read ? *read : nullptr;
    std::weak_ptr<KZJSweepingRadarManager> weak = weak_from_this();
    platform::dispatchMain([weak, data] {
        auto self = weak.lock();
        if (self && self->radarOverlayView_) self->radarOverlayView_->setRadarData(data);
    });
    tellDelegates([](RadarUpdateProtocol& d) { d.radarSettingsDidUpdate(); });
    // Queued on the main thread after the block with the data, so the sweep reappears with the new
    // scan already set.
    setVisibilityOnMain(true);
}

void KZJSweepingRadarManager::metadataDidChange() {
    // No scan is fetched here; delegates are told only while a radar is selected.
    if (selectedRadarID()) tellDelegates([](RadarUpdateProtocol& d) { d.radarSettingsDidUpdate(); });
}

void KZJSweepingRadarManager::dataDidChange() {
    if (!selectedRadarID()) return;
    auto read = RadarDataController::parseRadarDataReply(radarDataController_->radarDataJSONForCurrentMetaDataObject());
    if (!read) platform::log("WARNING! Newer radar scan: " + read.error().description);
    // A newer scan that cannot be read leaves the previous one on screen, unlike a change of
    // settings, which empties the sweep.
    if (read) {
        std::shared_ptr<const RadarData> data = *read;
        std::weak_ptr<KZJSweepingRadarManager> weak = weak_from_this();
        platform::dispatchMain([weak, data] {
            auto self = weak.lock();
            if (self && self->radarOverlayView_) self->radarOverlayView_->updateWithNewRadarData(data);
        });
    }
    tellDelegates([](RadarUpdateProtocol& d) { d.radarDataDidUpdate(); });
}

}  // namespace engine
