/*
 * Draws geographic features over a map and runs the callout that opens when one is tapped. Setup
 * turns the family table into slots sorted by drawing position; a slot's drawer is made on first
 * request, and objects are routed to drawers by class. Map gestures arrive as notifications and
 * lead to a blank draw pass, a hit test, or a callout being opened or closed. `drawersMutex_`
 * guards the slots' drawers; drawing, hit tests and clearing copy the drawer pointers under it and
 * work on them after its release.
 */
#include "engine/geodata/overlay/KZJGeoOverlayView.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>

#include <cairo.h>

#include "engine/foundation/geometry/KZJMapSettingsProtocol.hpp"
#include "engine/foundation/images/KZJImage.hpp"
#include "engine/foundation/layers/KZJMultiLayer.hpp"
#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/geodata/callouts/GeoCalloutView.hpp"
#include "engine/geodata/callouts/GeoDrawingContext.hpp"
#include "engine/geodata/callouts/GeoObjectInfoCell.hpp"
#include "engine/geodata/drawing/GeoAreasDrawer.hpp"
#include "engine/geodata/drawing/GeoDrawingStyle.hpp"
#include "engine/geodata/drawing/GeoObjectsDrawer.hpp"
#include "engine/geodata/managers/GeoFamilyTable.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/map/MapView.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/ImageView.hpp"

namespace engine {

namespace {

/// The last touch point of a gesture.
std::optional<platform::ui::Point> lastTapPoint(const KZJGestureTouches& touches) {
    if (touches.points.empty()) return std::nullopt;
    return touches.points.back();
}

}  // namespace

// Setup is a separate step because it calls `shared_from_this()`, which needs a shared pointer
// that already owns the view and so cannot work inside the constructor.
std::shared_ptr<KZJGeoOverlayView> KZJGeoOverlayView::create(platform::ui::Rect frame,
                                                             std::span<const GeoFamily> families) {
    std::shared_ptr<KZJGeoOverlayView> view(new KZJGeoOverlayView(frame));
    view->setupGeoOverlayView(families);
    return view;
}

KZJGeoOverlayView::KZJGeoOverlayView(platform::ui::Rect frame) : View(frame) {}

// The observers go first because the style handlers hold a bare `this`. The callout and its arrow
// are subviews of the map, not of this view, so they would stay on the map unless removed here.
KZJGeoOverlayView::~KZJGeoOverlayView() {
    observers_.clear();
    if (calloutView_) calloutView_->removeFromSuperview();
    if (calloutArrow_) calloutArrow_->removeFromSuperview();
}

// Slots keep pointers to the families and their rows instead of copies, so the table behind
// `families` must outlive the view.
void KZJGeoOverlayView::setupGeoOverlayView(std::span<const GeoFamily> families) {
    setBackgroundColor(platform::ui::Color{});
    for (const auto& family : families)
        for (const auto& row : family.classes)
            sortedGeoDrawers_.push_back({std::type_index(*row.objectClass), &row, &family, nullptr});
    // Ascending order serves two readers: `hitTestCells` walks it forwards and `drawRect`
    // backwards. Positions 1, 2, 3 are thus painted 3, 2, 1, which leaves 1 on top and also first
    // among the hits. The stable sort keeps rows of equal position in table order.
    std::stable_sort(sortedGeoDrawers_.begin(), sortedGeoDrawers_.end(), [](const KeyDrawer& a, const KeyDrawer& b) {
        return a.row->drawingPosition < b.row->drawingPosition;
    });
    auto& center = platform::NotificationCenter::defaultCenter();
    // Style requests come from the load threads; the styles guard their tables.
    observers_.push_back(platform::observeNotification(
        center, gAddStyleNameNotificationName, nullptr, [this](const GeoStyleChange& change) {
            // `drawerOf` makes the drawer if the slot has none yet, so a style can be requested
            // before the first object is added. The shared pointer keeps the drawer alive after
            // the lock inside `drawerOf` is released.
            auto drawer = change.object ? drawerOf(*change.object) : nullptr;
            if (drawer && drawer->style()) drawer->style()->addStyleName(change.styleName);
        }));
    observers_.push_back(platform::observeNotification(
        center, gReloadStylesNotificationName, nullptr, [this](const GeoStyleChange& change) {
            auto drawer = change.object ? drawerOf(*change.object) : nullptr;
            if (drawer && drawer->style()) drawer->style()->reloadStyles();
        }));
    // The gestures are posted by the map's gesture handling on the main thread, from the
    // settings of the map's engine, which the view is handed after it observes.
    using Handler = void (KZJGeoOverlayView::*)(const KZJGestureTouches&);
    const std::pair<platform::NotificationKind<KZJGestureTouches>, Handler> gestures[] = {
        {gDoubleTapZoomInEndedNotification, &KZJGeoOverlayView::onUserZoomedIn},
        {gTwoFingerTapZoomOutEndedNotification, &KZJGeoOverlayView::onUserZoomedOut},
        {gOneFingerTapEndedNotification, &KZJGeoOverlayView::onUserTapped},
        {gPanMovedNotification, &KZJGeoOverlayView::onPanAndZoom},
        {gPinchChangedNotification, &KZJGeoOverlayView::onPanAndZoom},
        {gPinchBeganNotification, &KZJGeoOverlayView::onUserPinchZoom},
    };
    // Handlers hold a weak pointer, so an observer neither keeps the view alive nor runs on a
    // destroyed one.
    std::weak_ptr<KZJGeoOverlayView> self = std::static_pointer_cast<KZJGeoOverlayView>(shared_from_this());
    for (const auto& [kind, gestureHandler] : gestures)
        observers_.push_back(platform::observeNotification(
            center, kind, nullptr,
            [self, handler = gestureHandler](const KZJGestureTouches& touches, const void* sender) {
                auto view = self.lock();
                // The main-thread test precedes the reads of `settings_` and the map. Comparing
                // the sender at delivery follows later calls of `setSettings` without observing
                // again, and drops gestures posted for another engine's settings.
                if (view && platform::isMainThread() && sender == view->settings_ && view->mapIsOnScreen())
                    (view.get()->*handler)(touches);
            }));
    observers_.push_back(center.addObserver(
        gOrientationWasChangedBroadcastNotification, nullptr,
        [self](const platform::Notification&) {
            if (auto view = self.lock()) view->orientationWasChanged();
        },
        platform::NotificationCenter::Delivery::MainQueue));
}

KeyDrawer* KZJGeoOverlayView::slotOf(const std::type_info& objectClass) {
    const std::type_index key(objectClass);
    for (auto& slot : sortedGeoDrawers_)
        if (slot.key == key) return &slot;
    return nullptr;
}

// Callers hold `drawersMutex_`, so two threads cannot both make a drawer for one slot. A new
// drawer gets the current settings and client here; drawers that exist already get later changes
// from the setters. A row without a factory gives null, and a factory that returns null is asked
// again next time.
std::shared_ptr<GeoObjectsDrawer> KZJGeoOverlayView::drawerOfSlot(KeyDrawer& slot) {
    if (!slot.drawer && slot.row->makeDrawer) {
        slot.drawer = slot.row->makeDrawer();
        if (slot.drawer) {
            slot.drawer->setSettings(settings_);
            slot.drawer->setHttpClient(http_);
        }
    }
    return slot.drawer;
}

// The view keeps a bare pointer, so the settings must outlive their use here or be replaced first.
// The inner block releases the lock before observing begins.
void KZJGeoOverlayView::setSettings(KZJSettings* settings) {
    {
        std::lock_guard lock(drawersMutex_);
        settings_ = settings;
        for (const auto& slot : sortedGeoDrawers_)
            if (slot.drawer) slot.drawer->setSettings(settings);
    }
    observeEngine();
}

void KZJGeoOverlayView::observeEngine() {
    // Clearing first drops the observers bound to the previous settings object; with null settings
    // none replace them.
    engineObservers_.clear();
    if (!settings_) return;
    auto& center = platform::NotificationCenter::defaultCenter();
    std::weak_ptr<KZJGeoOverlayView> self = std::static_pointer_cast<KZJGeoOverlayView>(shared_from_this());
    engineObservers_.push_back(center.addObserver(
        gRedrawGeoObjectsNotificationName, settings_,
        [self](const platform::Notification&) {
            if (auto view = self.lock()) view->setNeedsDisplay();
        },
        platform::NotificationCenter::Delivery::MainQueue));
    // Closing may be asked from any thread; the callout lives on the main thread.
    engineObservers_.push_back(
        center.addObserver(gCloseCalloutNotificationName, settings_, [self](const platform::Notification&) {
            // On the main thread the callout is gone by the time the poster continues. From
            // another thread the close is queued, and the weak pointer is locked again when it
            // runs because the view may have died meanwhile.
            if (platform::isMainThread()) {
                if (auto view = self.lock()) view->closeCalloutView();
                return;
            }
            platform::dispatchMain([self] {
                if (auto view = self.lock()) view->closeCalloutView();
            });
        }));
}

void KZJGeoOverlayView::setHttpClient(std::shared_ptr<platform::net::HttpClient> http) {
    std::lock_guard lock(drawersMutex_);
    http_ = std::move(http);
    for (const auto& slot : sortedGeoDrawers_)
        if (slot.drawer) slot.drawer->setHttpClient(http_);
}

KeyDrawer* KZJGeoOverlayView::slotOf(const GeoObject& object) {
    if (auto* slot = slotOf(object.classType())) return slot;
    // A class no family names (a subclass, a stand-in) is drawn in the slot of the class it
    // names itself.
    const auto* named = classNamed(object.className());
    return named ? slotOf(*named) : nullptr;
}

// Reads just the slots' rows, which stay fixed after setup, and not the drawers. That is why it is
// called both with the lock held (from `slotOf`) and without it (from `getGeoDrawerForKey`, which
// reaches the lock later).
const std::type_info* KZJGeoOverlayView::classNamed(const std::string& objectClass) const {
    for (const auto& slot : sortedGeoDrawers_)
        if (objectClass == slot.row->className()) return slot.row->objectClass;
    return nullptr;
}

std::shared_ptr<GeoObjectsDrawer> KZJGeoOverlayView::getGeoDrawerForClass(const std::type_info& objectClass) {
    std::lock_guard lock(drawersMutex_);
    auto* slot = slotOf(objectClass);
    return slot ? drawerOfSlot(*slot) : nullptr;
}

std::shared_ptr<GeoObjectsDrawer> KZJGeoOverlayView::drawerOf(const GeoObject& object) {
    std::lock_guard lock(drawersMutex_);
    auto* slot = slotOf(object);
    return slot ? drawerOfSlot(*slot) : nullptr;
}

std::shared_ptr<GeoObjectsDrawer> KZJGeoOverlayView::getGeoDrawerForKey(const std::string& objectClass) {
    const auto* type = classNamed(objectClass);
    return type ? getGeoDrawerForClass(*type) : nullptr;
}

// In a family with `clearsClassesTogether`, naming one class empties the drawers of all its
// classes: with classes A and B, clearing A also clears B. Otherwise just the named class is
// cleared.
void KZJGeoOverlayView::clearObjectsOfClass(const std::type_info& objectClass) {
    std::vector<std::shared_ptr<GeoObjectsDrawer>> drawers;
    {
        std::lock_guard lock(drawersMutex_);
        auto* slot = slotOf(objectClass);
        if (!slot) return;
        if (!slot->family->clearsClassesTogether) {
            drawers.push_back(drawerOfSlot(*slot));
        } else {
            for (auto& other : sortedGeoDrawers_)
                if (other.family == slot->family) drawers.push_back(drawerOfSlot(other));
        }
    }
    // Runs after the lock is released, so other threads can look up drawers while the clearing
    // goes on.
    for (const auto& drawer : drawers)
        if (drawer) drawer->clearGeoObjects();
}

void KZJGeoOverlayView::clearObjectsOfClass(const std::string& objectClass) {
    if (const auto* type = classNamed(objectClass)) clearObjectsOfClass(*type);
}

// The last object stands for the whole list: its family decides how the list is split, and a null
// last entry drops the list.
void KZJGeoOverlayView::addVisibleObjects(const GeoObjectList& objects) {
    if (objects.empty() || !objects.back()) return;
    const GeoObject& last = *objects.back();
    bool severalClasses = false;
    {
        // The lock covers just this look-up, since `drawerOf` takes the same mutex again below.
        std::lock_guard lock(drawersMutex_);
        const auto* slot = slotOf(last);
        severalClasses = slot && slot->family->clearsClassesTogether;
    }
    // A family's objects share their data type, so its configured overlay is looked up once
    // per type met.
    std::optional<std::pair<std::int32_t, std::shared_ptr<KZJOverlay>>> configured;
    // Remembers the latest type alone: types 4, 4, 9, 4 cause three look-ups. The optional tells
    // "not looked up yet" from a look-up that found no overlay, in which case `isVisible` receives
    // null.
    auto shown = [&](const GeoObject& object) {
        if (!configured || configured->first != object.type())
            configured.emplace(object.type(), settings_ ? settings_->overlayAtType(object.type()) : nullptr);
        return object.isVisible(configured->second.get());
    };
    // One overlay of such a family holds objects of several classes, each drawn by its own.
    if (severalClasses) {
        for (const auto& object : objects)
            if (object && shown(*object))
                if (auto drawer = drawerOf(*object)) drawer->addGeoObject(object);
        return;
    }
    auto drawer = drawerOf(last);
    if (!drawer) return;
    // Here the objects all go to the drawer of the last one, whatever their own class, and in a
    // single call. That call is made even when none is visible.
    GeoObjectList visible;
    for (const auto& object : objects)
        if (object && shown(*object)) visible.push_back(object);
    drawer->addGeoObjects(visible);
}

// Makes the next `drawRect` paint no features. The flag lasts for one pass, so the redraw after it
// shows them again.
void KZJGeoOverlayView::setClearFlag() {
    clearFlag_ = true;
    setNeedsDisplay();
}

void KZJGeoOverlayView::updateFrame() {
    auto* parent = superview();
    if (!parent) return;
    const auto size = frame().size;
    const auto outer = parent->frame().size;
    // Centres the view in its parent, also when it is larger: 400 x 600 in a parent of 320 x 480
    // gets the origin (-40, -60). Rounding keeps the origin on whole units.
    setFrame({std::round((outer.width - size.width) / 2), std::round((outer.height - size.height) / 2), size.width,
              size.height});
}

void KZJGeoOverlayView::drawRect(_cairo* cr, platform::ui::Rect) {
    updateFrame();
    if (clearFlag_) {
        clearFlag_ = false;
        return;
    }
    auto map = mapView_.lock();
    if (!map) return;
    std::vector<std::shared_ptr<GeoObjectsDrawer>> drawers;
    {
        std::lock_guard lock(drawersMutex_);
        // Walks the slots backwards so that the lowest drawing position is painted last, on top.
        // Slots without a drawer are skipped; drawing does not make one.
        for (auto it = sortedGeoDrawers_.rbegin(); it != sortedGeoDrawers_.rend(); ++it)
            if (it->drawer) drawers.push_back(it->drawer);
    }
    GeoDrawingContext context(cr);
    for (const auto& drawer : drawers) drawer->drawInContext(context, *map, *this);
}

bool KZJGeoOverlayView::distanceToolIsOn() const {
    return settings_ && settings_->runtimeState().distanceToolIsON;
}

bool KZJGeoOverlayView::mapIsOnScreen() const {
    auto map = mapView_.lock();
    return map && map->window();
}

// Tests a square of side `kTapSquareSide` centred on the point, so a near miss still counts. Each
// section holds one drawer's cells, lowest drawing position first. Drawers without hits add no
// section, so an empty result means that nothing was hit.
KZJGeoOverlayView::CellSections KZJGeoOverlayView::hitTestCells(platform::ui::Point point) {
    CellSections sections;
    auto map = mapView_.lock();
    if (!map) return sections;
    const double half = kTapSquareSide / 2;
    const platform::ui::Rect square{point.x - half, point.y - half, kTapSquareSide, kTapSquareSide};
    std::vector<std::shared_ptr<GeoObjectsDrawer>> drawers;
    {
        std::lock_guard lock(drawersMutex_);
        for (const auto& entry : sortedGeoDrawers_)
            if (entry.drawer) drawers.push_back(entry.drawer);
    }
    for (const auto& drawer : drawers)
        if (auto cells = drawer->objectsInRect(square, *map); cells && !cells->empty())
            sections.push_back(std::move(*cells));
    return sections;
}

// One touch point inside the callout is enough, so a two-finger gesture with one finger on it is
// left to the callout. `onUserTapped` looks at the last point alone.
bool KZJGeoOverlayView::tapOnTopOfCallout(const KZJGestureTouches& touches) const {
    if (!calloutView_) return false;
    const platform::ui::Rect frame = calloutView_->frame();
    return std::any_of(touches.points.begin(), touches.points.end(),
                       [&](platform::ui::Point point) { return frame.contains(point); });
}

void KZJGeoOverlayView::onUserTapped(const KZJGestureTouches& touches) {
    if (distanceToolIsOn() || isHidden()) return;
    const auto point = lastTapPoint(touches);
    if (!point) return;
    if (calloutView_ && calloutView_->frame().contains(*point)) return;
    const CellSections sections = hitTestCells(*point);
    if (sections.empty()) {
        closeCalloutView();
        return;
    }
    // Closing before opening makes observers see "closed" for the old callout before "opened" for
    // the new one, and keeps the reset of `tapLocation_` from wiping the new tap.
    closeCalloutView();
    openCallout(sections, *point, true);
}

// `post` is true for a user's tap and false when `updateGeoCalloutFrame` rebuilds a callout, which
// must not be announced as newly opened.
void KZJGeoOverlayView::openCallout(const CellSections& sections, platform::ui::Point point, bool post) {
    auto map = mapView_.lock();
    if (!map) return;
    const auto resources = settings_ ? settings_->stationResources() : KZJStationResources{};
    std::shared_ptr<platform::ui::View> callout;
    // The application's settings may supply their own callout view; the engine's `GeoCalloutView`
    // is the fallback. Without settings neither is made and the call ends with nothing opened.
    if (settings_ && settings_->appSettings()) {
        std::vector<std::vector<std::shared_ptr<platform::ui::View>>> views;
        for (const auto& section : sections) views.emplace_back(section.begin(), section.end());
        callout = settings_->appSettings()->newCalloutViewForMapView(*map, views);
    }
    if (!callout && settings_) callout = GeoCalloutView::create(*map, sections, *settings_);
    if (!callout) return;
    calloutView_ = callout;
    calloutArrow_ =
        std::make_shared<platform::ui::ImageView>(KZJImage::imageNamed("VRDN_Callout_arrow.png", resources));
    // Both members must be set by now, since the positioning returns at once if either is null.
    updateCalloutToPosition(point);
    const unsigned margins =
        platform::ui::AutoresizingFlexibleLeftMargin | platform::ui::AutoresizingFlexibleRightMargin;
    calloutView_->setAutoresizingMask(margins);
    calloutArrow_->setAutoresizingMask(margins);
    map->addSubview(calloutView_);
    map->addSubview(calloutArrow_);
    if (post) platform::NotificationCenter::defaultCenter().post(gCalloutWasOpenedNotificationName, settings_);
    tapLocation_ = map->convertPointToCoordinate(point);
    // The cast gives null for a callout supplied by the application, which therefore keeps the
    // frame it came with.
    auto* engineCallout = dynamic_cast<GeoCalloutView*>(calloutView_.get());
    // One drawer's cells (or a rebuilt callout) are refitted to the map.
    if (engineCallout && (sections.size() == 1 || !post)) engineCallout->updateFrameWithMapView(*map);
}

// While the active layer shows a loop or has a radar sites overlay, at least 55 is kept free at
// the top: a reserved inset of 20 becomes 55, one of 70 stays 70.
double KZJGeoOverlayView::calloutTopInset() const {
    if (!settings_) return reservedTopInset_;
    auto layer = settings_->mapLayerAtIndex(settings_->activeLayer());
    if (layer && (layer->isShowLoop() || layer->additionalOverlayAtType(kRadarSitesDataType)))
        return std::max(55.0, reservedTopInset_);
    return reservedTopInset_;
}

// Puts the callout beside the tap, on the side towards the map's centre, and shifts the map when
// it would not fit. Three quarters of its height lie towards the vertical centre and one quarter
// away from it. With height 200 and a tap at y 300 in the lower half, q is 50, the callout spans
// 150 to 350 and its centre is at 250.
void KZJGeoOverlayView::updateCalloutToPosition(platform::ui::Point point) {
    auto map = mapView_.lock();
    if (!map || !calloutView_ || !calloutArrow_) return;
    const platform::ui::Point c = map->center();
    const platform::ui::Rect f = map->frame();
    const double H = calloutView_->frame().height(), Wc = calloutView_->frame().width();
    const double Wa = calloutArrow_->frame().width();
    const double q = H / 4, u = Wc + Wa + 12;
    const bool leftSide = point.x > c.x;
    const bool lowerHalf = point.y > c.y;
    const double top = lowerHalf ? point.y - 3 * q : point.y - q;
    const double bottom = lowerHalf ? point.y + q : point.y + 3 * q;
    const double farEnd = leftSide ? point.x - u : point.x + u;
    const double inset = calloutTopInset();
    // The height is chosen so that the lower edge lands on `f.height()`, the limit that the bottom
    // overflow is measured against further down.
    const platform::ui::Rect free{f.x(), f.y() + inset, f.width(), f.height() - (f.y() + inset)};

    double X = point.x, Y = point.y;
    // Two opposite corners, at the tap's x and at the far end, are enough to tell whether the
    // whole block fits.
    if (!(free.contains(platform::ui::Point{point.x, top}) && free.contains(platform::ui::Point{farEnd, bottom}))) {
        // `n` is the new map centre in present view coordinates. Moving the centre one way moves
        // the content the other way, so each overflow changes `n` and the callout's position with
        // opposite signs. With the inset edge at 55 and `top` at 15, d is 40: the centre goes up
        // 40 and the callout is placed 40 lower.
        platform::ui::Point n = c;
        if (!free.contains(platform::ui::Point{point.x, top})) {
            const double d = f.y() + inset - top;
            if (d > 0) n.y -= d, Y = point.y + d;
        } else {
            const double d = bottom - f.height();
            // The test for d > 0 is needed because this branch is also reached when the overflow
            // is purely horizontal.
            if (d > 0) n.y += d, Y = point.y - d;
        }
        // Just the far end is checked, as the callout grows from the tap towards it. A far end at
        // -30 moves the centre 30 to the left and the callout 30 to the right.
        if (leftSide && farEnd < 0) {
            const double d = -farEnd;
            n.x -= d, X = point.x + d;
        } else if (!leftSide && farEnd > f.width()) {
            const double d = farEnd - f.width();
            n.x += d, X = point.x - d;
        }
        moveMapToCenter(n);
    }
    calloutView_->setCenter({leftSide ? X - Wc / 2 - 24 : X + Wc / 2 + 24, lowerHalf ? Y - q : Y + q});
    // The arrow's edge on the callout's side lies 25 from X and the callout's near edge 24, so the
    // two overlap by one unit whatever the arrow's width. The half turn below makes one image
    // serve both sides.
    calloutArrow_->setCenter({leftSide ? X - 25 + Wa / 2 : X + 25 - Wa / 2, Y});
    calloutArrow_->setTransform(leftSide ? platform::ui::AffineTransform::rotation(std::numbers::pi)
                                         : platform::ui::AffineTransform::identity());
}

// Each axis is checked separately: one that cannot move at this zoom keeps its current coordinate,
// while the map still slides along the other.
void KZJGeoOverlayView::moveMapToCenter(platform::ui::Point point) {
    auto map = mapView_.lock();
    if (!map) return;
    platform::map::LocationCoordinate2D place = map->convertPointToCoordinate(point);
    const unsigned zoom = GeoAreasDrawer::zoomLevelOfMap(*map);
    const auto current = map->centerCoordinate();
    if (!GeoAreasDrawer::canMoveMapToLongitude(place.longitude, zoom)) place.longitude = current.longitude;
    if (!GeoAreasDrawer::canMoveMapToLatitude(place.latitude, zoom)) place.latitude = current.latitude;
    map->setCenterCoordinate(place, true);
}

// Takes the views away silently: no notification is posted and `tapLocation_` stays, which lets
// `updateGeoCalloutFrame` rebuild the callout at the same place.
void KZJGeoOverlayView::removeCalloutViews() {
    if (calloutArrow_) {
        calloutArrow_->setHidden(true);
        calloutArrow_->removeFromSuperview();
        calloutArrow_.reset();
    }
    if (calloutView_) {
        calloutView_->setHidden(true);
        calloutView_->removeFromSuperview();
        calloutView_.reset();
    }
}

void KZJGeoOverlayView::closeCalloutView() {
    tapLocation_ = {kNoTap, kNoTap};
    // Must be read before the removal, which resets the pointer. It keeps a close without an open
    // callout, as on each pan movement, from posting a notification.
    const bool wasOpen = calloutView_ != nullptr;
    removeCalloutViews();
    if (wasOpen) platform::NotificationCenter::defaultCenter().post(gCalloutWasClosedNotificationName, settings_);
}

void KZJGeoOverlayView::onUserZoomedInOrZoomedOut() {
    auto map = mapView_.lock();
    const auto* settings = dynamic_cast<const KZJMapSettingsProtocol*>(map.get());
    // A map that implements `KZJMapSettingsProtocol` answers for itself; otherwise its plain zoom
    // flag counts. A map that is gone counts as not zoomable, so no blank pass is requested.
    const bool zoomEnabled = settings ? settings->mapZoomEnabled() : map && map->isZoomEnabled();
    if (zoomEnabled) setClearFlag();
}

void KZJGeoOverlayView::onUserZoomedIn(const KZJGestureTouches& touches) {
    if (distanceToolIsOn() || tapOnTopOfCallout(touches)) return;
    onUserZoomedInOrZoomedOut();
    closeCalloutView();
}

void KZJGeoOverlayView::onUserZoomedOut(const KZJGestureTouches& touches) {
    if (distanceToolIsOn() || tapOnTopOfCallout(touches)) return;
    auto map = mapView_.lock();
    // At level 3 and below the features stay painted and just the callout closes; from level 4 the
    // blank pass is requested too.
    if (map && GeoAreasDrawer::zoomLevelOfMap(*map) > 3) onUserZoomedInOrZoomedOut();
    closeCalloutView();
}

void KZJGeoOverlayView::onUserPinchZoom(const KZJGestureTouches& touches) {
    if (distanceToolIsOn() || tapOnTopOfCallout(touches)) return;
    setClearFlag();
    closeCalloutView();
}

// Unlike the zoom handlers, this one also acts while the distance tool is on, and it leaves the
// features painted.
void KZJGeoOverlayView::onPanAndZoom(const KZJGestureTouches& touches) {
    if (tapOnTopOfCallout(touches)) return;
    closeCalloutView();
}

void KZJGeoOverlayView::orientationWasChanged() {
    auto map = mapView_.lock();
    if (!map) return;
    // Without a tap the location holds `kNoTap`, so it is checked against the ranges of latitude
    // and longitude before being converted.
    const bool valid = std::fabs(tapLocation_.latitude) <= 90 && std::fabs(tapLocation_.longitude) <= 180;
    if (valid) updateCalloutToPosition(map->convertCoordinateToPoint(tapLocation_));
    if (calloutView_) updateGeoCalloutFrame();
}

void KZJGeoOverlayView::updateGeoCalloutFrame() {
    auto map = mapView_.lock();
    if (!map) return;
    // Converted afresh because the repositioning just before may have moved the map. It has to
    // precede `closeCalloutView`, which overwrites `tapLocation_`.
    const platform::ui::Point point = map->convertCoordinateToPoint(tapLocation_);
    removeCalloutViews();
    const CellSections sections = hitTestCells(point);
    // The features may be gone since the tap (a reload); then the callout closes.
    if (sections.empty()) {
        closeCalloutView();
        // The views were already removed above, so `closeCalloutView` sees no open callout and
        // posts nothing; this post tells observers of the closing.
        platform::NotificationCenter::defaultCenter().post(gCalloutWasClosedNotificationName, settings_);
        return;
    }
    openCallout(sections, point, false);
}

}  // namespace engine
