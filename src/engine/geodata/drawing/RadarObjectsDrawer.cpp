/*
 * Shows radar sites as icon subviews of the map overlay and lets a tap choose a radar. Drawing
 * passes keep visibleObjects_ in step with the sites in view, while gestures, a timer and the
 * selector's callbacks change the icons' opacity, hiding and animation. The selected radar's icon
 * stays hidden unless it is animating. Views are touched on the main thread: notifications are
 * delivered to the main queue, and selector callbacks are passed on to it through onMain().
 */
#include "engine/geodata/drawing/RadarObjectsDrawer.hpp"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/foundation/layers/KZJLayer.hpp"
#include "engine/foundation/layers/KZJMultiLayer.hpp"
#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/geodata/callouts/GeoDrawingContext.hpp"
#include "engine/geodata/callouts/GeoObjectInfoCell.hpp"
#include "engine/geodata/families/GeoRadarObject.hpp"
#include "engine/geodata/managers/GeoFamilyTable.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/map/MapView.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/ImageView.hpp"

namespace engine {

// Observers are added after construction because weak_from_this() is empty until a shared_ptr owns
// the drawer.
std::shared_ptr<RadarObjectsDrawer> RadarObjectsDrawer::create() {
    std::shared_ptr<RadarObjectsDrawer> drawer(new RadarObjectsDrawer());
    drawer->observeGestures();
    return drawer;
}

// Ends all outside calls into the drawer. The selector is given the raw pointer, as
// shared_from_this() cannot be used once destruction has begun.
RadarObjectsDrawer::~RadarObjectsDrawer() {
    observers_.clear();
    if (selector_) selector_->removeListener(this);
    if (hideIconsTimer_) hideIconsTimer_->invalidate();
}

// Queues work for the main thread while holding the drawer only weakly, so a pending call neither
// prolongs its life nor runs after its end.
template <typename Work>
void RadarObjectsDrawer::onMain(Work&& work) {
    std::weak_ptr<RadarObjectsDrawer> weak = weak_from_this();
    platform::dispatchMain([weak, work = std::forward<Work>(work)]() mutable {
        if (auto drawer = weak.lock()) work(*drawer);
    });
}

void RadarObjectsDrawer::observeGestures() {
    auto& center = platform::NotificationCenter::defaultCenter();
    std::weak_ptr<RadarObjectsDrawer> weak = weak_from_this();
    // Only that a gesture on a map of this drawer's engine happened matters here, not where.
    auto on = [&](const platform::NotificationKind<KZJGestureTouches>& kind, void (*handler)(RadarObjectsDrawer&)) {
        observers_.push_back(platform::observeNotification(
            center, kind, nullptr,
            [weak, handler](const KZJGestureTouches&, const void* sender) {
                if (auto drawer = weak.lock(); drawer && drawer->isOwnEngine(sender)) handler(*drawer);
            },
            platform::NotificationCenter::Delivery::MainQueue));
    };
    // Zooming hides the icons at once, without a fade. The next drawing pass works out their
    // hidden state again, so they return at their new places.
    on(gDoubleTapZoomInEndedNotification, [](RadarObjectsDrawer& d) { d.hideVisibleObjects(); });
    on(gTwoFingerTapZoomOutEndedNotification, [](RadarObjectsDrawer& d) { d.hideVisibleObjects(); });
    // A tap brings the icons back to full opacity and restarts the countdown to dimming.
    on(gOneFingerTapEndedNotification, [](RadarObjectsDrawer& d) {
        d.showVisibleObjects();
        d.scheduleIconsToHide();
    });
    on(gPanBeganNotification, [](RadarObjectsDrawer& d) {
        // A pan can begin while a pinch is under way; the flag keeps it from showing icons that
        // the pinch has just hidden.
        if (!d.isPinch_) d.showVisibleObjects();
    });
    on(gPanEndedNotification, [](RadarObjectsDrawer& d) { d.scheduleIconsToHide(); });
    on(gPinchBeganNotification, [](RadarObjectsDrawer& d) {
        d.isPinch_ = true;
        d.hideVisibleObjects();
    });
    on(gPinchEndedNotification, [](RadarObjectsDrawer& d) { d.isPinch_ = false; });
    observers_.push_back(platform::observeNotification(
        center, gTileWasChanged, nullptr,
        [weak](bool, const void* sender) {
            if (auto drawer = weak.lock(); drawer && drawer->isOwnEngine(sender)) drawer->tileWasChanged();
        },
        platform::NotificationCenter::Delivery::MainQueue));
    // The sender is not compared with the engine here; geoObjectsWasRefreshed() filters by the
    // overlay's data type instead.
    observers_.push_back(platform::observeNotification(
        center, gGeoDataManagerDidRefreshByOverlayNotification, nullptr,
        [weak](const std::shared_ptr<KZJOverlay>& overlay) {
            if (auto drawer = weak.lock()) drawer->geoObjectsWasRefreshed(overlay);
        },
        platform::NotificationCenter::Delivery::MainQueue));
}

void RadarObjectsDrawer::setRadarSiteSelector(std::shared_ptr<RadarSiteSelector> selector) {
    // Setting the same selector again must not register the drawer as a listener twice.
    if (selector_ == selector) return;
    if (selector_) selector_->removeListener(this);
    selector_ = std::move(selector);
    if (selector_) selector_->addListener(shared_from_this());
}

// Identifies a site by position to six decimals, for example "-97.500000, 35.250000", longitude
// first. Sites that print alike share one key, and therefore one icon.
std::string RadarObjectsDrawer::keyForObject(const GeoObject& object) {
    char key[64];
    std::snprintf(key, sizeof key, "%f, %f", static_cast<double>(object.geoX()), static_cast<double>(object.geoY()));
    return key;
}

bool RadarObjectsDrawer::isActive(const GeoRadarObject& site) const {
    if (!selector_) return false;
    auto selected = selector_->selectedRadarID();
    return selected && *selected == site.radarID();
}

// Searches all the drawer's objects, not just those in view, so a radar outside the map can be
// found too. Answers null when no site has the ID.
std::shared_ptr<GeoRadarObject> RadarObjectsDrawer::radarObjectByID(const std::string& radarID) const {
    for (const auto& object : geoObjects())
        if (auto site = std::dynamic_pointer_cast<GeoRadarObject>(object); site && site->radarID() == radarID)
            return site;
    return nullptr;
}

// Handles a tap by selecting a radar rather than by offering cells: the operational site nearest
// the centre of the rectangle goes to the selector, and the answer is always empty.
std::optional<std::vector<std::shared_ptr<GeoObjectInfoCell>>> RadarObjectsDrawer::objectsInRect(
    const platform::ui::Rect& rect, const platform::map::MapView& mapView) {
    if (!selector_) return std::nullopt;
    const platform::ui::Point centre{rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2};
    std::shared_ptr<GeoRadarObject> nearest;
    double nearestDistance = std::numeric_limits<double>::infinity();
    for (const auto& object : geoObjects()) {
        auto site = std::dynamic_pointer_cast<GeoRadarObject>(object);
        if (!site || site->radarState() != GeoRadarObject::kOperational || !site->isInRect(rect, &mapView)) continue;
        const platform::ui::Point p = mapView.convertCoordinateToPoint({site->geoY(), site->geoX()}, &mapView);
        const double distance = std::hypot(p.x - centre.x, p.y - centre.y);
        // The strict comparison keeps the first of two equally distant sites.
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = site;
        }
    }
    if (nearest) selector_->displayRadar(nearest->radarID(), nearest->radarSite(), {nearest->geoY(), nearest->geoX()});
    return std::nullopt;
}

// Leaves the context unused: it brings the icon subviews up to date, then places each one centred
// on its site.
void RadarObjectsDrawer::drawInContext(GeoDrawingContext&, const platform::map::MapView& mapView,
                                       const platform::ui::View& drawerView) {
    // The drawer view is the geo overlay view that owns this drawer, drawn on the main
    // thread; the site icons become its subviews (the renderer draws subviews after the
    // view's own drawing, from a copy of the list).
    auto view = std::const_pointer_cast<platform::ui::View>(drawerView.shared_from_this());
    // No answer for the visible area counts as an empty list, which removes every icon.
    updateVisibleObjects(geoObjectsInMapView(mapView).value_or(GeoObjectList{}), *view);
    for (const auto& [key, site] : visibleObjects_) {
        auto icon = site->getView(stationResources());
        // Evaluated on each pass, as the selection or animation may have changed since the last
        // one.
        icon->setHidden(isActive(*site) && !site->isAnimating());
        const platform::ui::Point p = mapView.convertCoordinateToPoint({site->geoY(), site->geoX()}, view.get());
        const platform::ui::Size size = icon->frame().size;
        icon->setFrame({{std::round(p.x - size.width / 2), std::round(p.y - size.height / 2)}, size});
    }
}

// Compares the sites now in view with those already shown: icons that left are deleted, new ones
// are added, and the rest keep their view and its state.
void RadarObjectsDrawer::updateVisibleObjects(const GeoObjectList& sites, platform::ui::View& drawerView) {
    std::map<std::string, std::shared_ptr<GeoRadarObject>> fresh;
    for (const auto& object : sites)
        if (auto site = std::dynamic_pointer_cast<GeoRadarObject>(object)) fresh.emplace(keyForObject(*site), site);
    for (auto it = visibleObjects_.begin(); it != visibleObjects_.end();) {
        if (fresh.count(it->first)) {
            ++it;
            continue;
        }
        it->second->deleteView();
        // erase() answers the next valid iterator; advancing the erased one would be undefined.
        it = visibleObjects_.erase(it);
    }
    for (auto& [key, site] : fresh) {
        // A known key keeps the site object it was first shown with, even if the list now holds
        // another at that position. This is why a data refresh has to clear the map.
        if (visibleObjects_.count(key)) continue;
        auto icon = site->getView(stationResources());
        const bool animating = site->isAnimating();
        // A new icon normally takes the current shared opacity, so it appears dimmed among dimmed
        // icons. The selected site is fully opaque while animating; another animating site keeps
        // the opacity it has.
        if (animating && isActive(*site))
            icon->setAlpha(1.0);
        else if (!animating)
            icon->setAlpha(visibleObjectsAlpha_);
        drawerView.addSubview(icon);
        visibleObjects_.emplace(key, site);
    }
}

void RadarObjectsDrawer::showVisibleObjects() {
    // Stored as well as applied, so that icons added by later drawing passes match.
    visibleObjectsAlpha_ = 1.0;
    platform::ui::View::animate(kFadeDuration, [this] {
        for (const auto& [key, site] : visibleObjects_) {
            auto icon = site->getView(stationResources());
            icon->setAlpha(visibleObjectsAlpha_);
            icon->setHidden(isActive(*site) && !site->isAnimating());
        }
    });
}

// Dims the icons without hiding them. Animating icons are skipped so that a radar being loaded
// stands out.
void RadarObjectsDrawer::obscureVisibleObjects() {
    cancelIconsFromHiding();
    visibleObjectsAlpha_ = kObscuredAlpha;
    platform::ui::View::animate(kFadeDuration, [this] {
        for (const auto& [key, site] : visibleObjects_)
            if (!site->isAnimating()) site->getView(stationResources())->setAlpha(visibleObjectsAlpha_);
    });
}

// Restarts the countdown after which the icons are dimmed. With no radar selected, or an empty ID,
// the old countdown is still cancelled and the icons stay bright.
void RadarObjectsDrawer::scheduleIconsToHide() {
    cancelIconsFromHiding();
    auto selected = selector_ ? selector_->selectedRadarID() : std::nullopt;
    if (!selected || selected->empty()) return;
    std::weak_ptr<RadarObjectsDrawer> weak = weak_from_this();
    hideIconsTimer_ = platform::Timer::scheduled(kHideIconsDelay, false, [weak](platform::Timer&) {
        if (auto drawer = weak.lock()) drawer->obscureVisibleObjects();
    });
}

void RadarObjectsDrawer::cancelIconsFromHiding() {
    if (hideIconsTimer_) hideIconsTimer_->invalidate();
    hideIconsTimer_.reset();
}

void RadarObjectsDrawer::hideVisibleObjects() {
    for (const auto& [key, site] : visibleObjects_) site->getView(stationResources())->setHidden(true);
}

// Drops all icons when the radar site data is replaced; the next drawing pass builds them from the
// new objects. Other overlays' refreshes are ignored.
void RadarObjectsDrawer::geoObjectsWasRefreshed(const std::shared_ptr<KZJOverlay>& overlay) {
    if (!overlay || overlay->getDataType() != kRadarSitesDataType) return;
    for (const auto& [key, site] : visibleObjects_) site->deleteView();
    visibleObjects_.clear();
}

void RadarObjectsDrawer::tileWasChanged() {
    const KZJSettings* engineSettings = settings();
    if (!engineSettings) return;
    auto layer = engineSettings->mapLayerAtIndex(engineSettings->activeLayer());
    // Changes just the stored opacity. Icons already on screen keep theirs until they are next
    // shown or dimmed.
    if (layer && layer->additionalOverlayAtType(kRadarSitesDataType)) visibleObjectsAlpha_ = 1.0;
}

// The animation starts before the dimming, because obscureVisibleObjects() passes over animating
// icons; in the other order the chosen radar would be dimmed with the rest.
void RadarObjectsDrawer::radarWillChange(const std::string& radarID) {
    onMain([radarID](RadarObjectsDrawer& drawer) {
        drawer.cancelIconsFromHiding();
        if (auto site = drawer.radarObjectByID(radarID)) site->setIconAnimation(true, drawer.stationResources());
        drawer.obscureVisibleObjects();
    });
}

// The animation stops before the icons are shown, so that showVisibleObjects() finds the selected
// site at rest and hides its icon.
void RadarObjectsDrawer::radarDidChange() {
    onMain([](RadarObjectsDrawer& drawer) {
        auto selected = drawer.selector_ ? drawer.selector_->selectedRadarID() : std::nullopt;
        if (selected)
            if (auto site = drawer.radarObjectByID(*selected)) site->setIconAnimation(false, drawer.stationResources());
        drawer.showVisibleObjects();
        drawer.scheduleIconsToHide();
    });
}

// Uses the ID passed in rather than the selected one, since the cancelled radar need not be the
// selection.
void RadarObjectsDrawer::radarChangeCanceled(const std::string& radarID) {
    onMain([radarID](RadarObjectsDrawer& drawer) {
        if (auto site = drawer.radarObjectByID(radarID)) site->setIconAnimation(false, drawer.stationResources());
        drawer.showVisibleObjects();
        drawer.scheduleIconsToHide();
    });
}

// Brings out the selected radar's icon, normally hidden, to animate during the update. It is made
// visible and opaque first, as it may also have been dimmed.
void RadarObjectsDrawer::radarSettingsWillUpdate() {
    onMain([](RadarObjectsDrawer& drawer) {
        auto selected = drawer.selector_ ? drawer.selector_->selectedRadarID() : std::nullopt;
        if (!selected) return;
        if (auto site = drawer.radarObjectByID(*selected)) {
            auto icon = site->getView(drawer.stationResources());
            icon->setHidden(false);
            icon->setAlpha(1.0);
            site->setIconAnimation(true, drawer.stationResources());
        }
    });
}

// Undoes radarSettingsWillUpdate(): the icon is hidden again at once and its animation ends. With
// no selection, or a site not in the list, nothing changes.
void RadarObjectsDrawer::radarSettingsDidUpdate() {
    onMain([](RadarObjectsDrawer& drawer) {
        auto selected = drawer.selector_ ? drawer.selector_->selectedRadarID() : std::nullopt;
        if (!selected) return;
        if (auto site = drawer.radarObjectByID(*selected)) {
            site->getView(drawer.stationResources())->setHidden(true);
            site->setIconAnimation(false, drawer.stationResources());
        }
    });
}

}  // namespace engine
