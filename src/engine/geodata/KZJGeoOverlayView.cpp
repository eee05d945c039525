/*
 * Routes geo objects and style notifications to one drawer per class name and paints those drawers
 * over the map. The drawer table fixes the order; setup copies its class names into
 * sortedGeoDrawers_, and a drawer is filled in the first time its class is asked for. Objects come
 * in through clearObjectsOfClass and addVisibleObjects, and a redraw notification then leads to
 * drawRect, which paints the drawers made so far. Lookups can come from several threads, so after
 * setup sortedGeoDrawers_ is read and filled under drawersMutex_.
 */
#include "engine/geodata/KZJGeoOverlayView.hpp"

#include <algorithm>

#include <cairo.h>

#include "engine/geodata/GeoAreaFamilyDrawers.hpp"
#include "engine/geodata/GeoAviationAreaDrawers.hpp"
#include "engine/geodata/GeoAviationDrawingStyles.hpp"
#include "engine/geodata/GeoDrawingContext.hpp"
#include "engine/geodata/GeoDrawingStyle.hpp"
#include "engine/geodata/GeoObjectsDrawer.hpp"
#include "engine/geodata/GeoTrackDrawers.hpp"
#include "engine/geodata/HurricaneTracksDrawer.hpp"
#include "engine/geodata/LightningStrikeDrawer.hpp"
#include "engine/geodata/METARsDrawer.hpp"
#include "engine/geodata/RadarObjectsDrawer.hpp"
#include "engine/geodata/StormCellsDrawer.hpp"
#include "engine/geodata/TAPSDrawer.hpp"
#include "engine/geodata/TropicalModelDrawer.hpp"
#include "engine/services/KZJConstants.hpp"
#include "platform/map/MapView.hpp"

namespace engine {

namespace {

std::shared_ptr<GeoObjectsDrawer> iconDrawer() {
    return std::make_shared<GeoObjectsDrawer>();
}

template <typename Drawer>
std::shared_ptr<GeoObjectsDrawer> familyDrawer() {
    return std::make_shared<Drawer>();
}

// These classes differ only in their style, so a table row names the style type and shares
// GeoStyledAreasDrawer. Each instantiation has the plain signature that DrawerFactory needs.
template <typename Style>
std::shared_ptr<GeoObjectsDrawer> styledAreasDrawer() {
    return std::make_shared<GeoStyledAreasDrawer>(std::make_shared<Style>());
}

// One list can mix these classes, so they are cleared together and addVisibleObjects sorts their
// objects one by one.
constexpr const char* kHurricaneClasses[] = {"GeoHurricanePositionObject", "GeoHurricaneConeObject",
                                             "GeoHurricaneTrackObject", "GeoHurricaneWindObject"};

// The pointer form of any_cast gives null unless the notification holds exactly a
// shared_ptr<GeoObject>; a shared_ptr to a derived class does not count. The empty name returned
// then matches no table row, so the notification has no effect.
std::string classOf(const platform::Notification& note) {
    if (auto* object = std::any_cast<std::shared_ptr<GeoObject>>(&note.object); object && *object)
        return (*object)->className();
    return {};
}

}  // namespace

// Row order matters twice: drawRect paints from the last row to the first, and getGeoDrawerForKey
// uses a position in sortedGeoDrawers_ as an index into this table. The radar row wraps its
// factory in a lambda to convert the result to the base pointer, because a function pointer must
// match DrawerFactory exactly.
const std::vector<KZJGeoOverlayView::DrawerRow>& KZJGeoOverlayView::drawerTable() {
    // The shape drawers of the other families join here as they are built; a class without
    // a drawer is neither drawn nor hit.
    static const std::vector<DrawerRow> table = {
        {"GeoEarthquakeObject", &iconDrawer},
        {"GeoRadarObject", [] { return std::shared_ptr<GeoObjectsDrawer>(RadarObjectsDrawer::create()); }},
        {"GeoTrafficIncidentsObject", &iconDrawer},
        {"GeoBuoyObject", &iconDrawer},
        {"GeoHurricanePositionObject", &iconDrawer},
        {"GeoHurricaneConeObject", nullptr},
        {"GeoHurricaneTrackObject", &HurricaneTracksDrawer::create},
        {"GeoHurricaneWindObject", nullptr},
        {"GeoStormCellObject", &StormCellsDrawer::create},
        {"GeoFlightRoutePositionObject", &familyDrawer<FlightRouteDrawer>},
        {"GeoSIGMETsObject", &styledAreasDrawer<SIGMETsDrawingStyle>},
        {"GeoEnrouteHazardObject", &styledAreasDrawer<EnrouteHazardDrawingStyle>},
        {"GeoAirmetObject", &familyDrawer<AirmetsDrawer>},
        {"GeoMETARsObject", &familyDrawer<METARsDrawer>},
        {"GeoCorvaneSIGMETObject", &familyDrawer<CorvaneSIGMETDrawer>},
        {"GeoTFRsObject", &familyDrawer<TFRsDrawer>},
        {"GeoTideObject", &iconDrawer},
        {"GeoTAPSObject", &familyDrawer<TAPSDrawer>},
        {"GeoLightningStrikeObject", &familyDrawer<LightningStrikeDrawer>},
        {"GeoOceanTrackObject", &familyDrawer<OceanTrackDrawer>},
        {"GeoVRDNCellObject", &VRDNCellsDrawer::create},
        {"GeoLightningObject", &iconDrawer},
        {"GeoMarineForecastCoastalObject", &MarineForecastDrawer::create},
        {"GeoMarineForecastOffshoreObject", &MarineForecastDrawer::create},
        {"GeoWatchesAndWarningsObject", nullptr},
        {"GeoWatchesAndWarningsTropicalObject", nullptr},
        {"GeoWatchesAndWarningsSevereObject", nullptr},
        {"GeoWatchesAndWarningsFloodObject", nullptr},
        {"GeoWatchesAndWarningsWinterObject", nullptr},
        {"GeoWatchesAndWarningsMarineObject", nullptr},
        {"GeoWatchesAndWarningsOtherObject", nullptr},
        {"GeoTAPSAreasObject", &styledAreasDrawer<TAPSAreasDrawingStyle>},
        {"GeoTropicalModelObject", &TropicalModelDrawer::create},
    };
    return table;
}

std::shared_ptr<KZJGeoOverlayView> KZJGeoOverlayView::create(platform::ui::Rect frame) {
    std::shared_ptr<KZJGeoOverlayView> view(new KZJGeoOverlayView(frame));
    // Setup calls shared_from_this, which works only once a shared_ptr owns the view, so it cannot
    // move into the constructor.
    view->setupGeoOverlayView();
    return view;
}

KZJGeoOverlayView::KZJGeoOverlayView(platform::ui::Rect frame) : View(frame) {}

KZJGeoOverlayView::~KZJGeoOverlayView() {
    // The style callbacks hold a bare `this`, so their tokens are released while the drawers and
    // the mutex they use still exist.
    observers_.clear();
}

void KZJGeoOverlayView::setupGeoOverlayView() {
    setBackgroundColor(platform::ui::Color{});
    // One entry per table row, in the same order; getGeoDrawerForKey relies on the equal
    // positions.
    for (const auto& row : drawerTable()) sortedGeoDrawers_.push_back({row.objectClass, nullptr});
    auto& center = platform::NotificationCenter::defaultCenter();
    // A redraw queued for the main thread may arrive after the view has gone; the weak pointer
    // then makes it do nothing.
    std::weak_ptr<View> weak = shared_from_this();
    observers_.push_back(center.addObserver(
        gRedrawGeoObjectsNotificationName, nullptr,
        [weak](const platform::Notification&) {
            if (auto view = weak.lock()) view->setNeedsDisplay();
        },
        platform::NotificationCenter::Delivery::MainQueue));
    // Style requests come from the load threads; the styles guard their tables.
    observers_.push_back(
        center.addObserver(gAddStyleNameNotificationName, nullptr, [this](const platform::Notification& note) {
            // The lookup makes the drawer if needed, so a style name can arrive before the first
            // object of its class.
            auto drawer = getGeoDrawerForKey(classOf(note));
            if (drawer && drawer->style() && note.userInfo.contains("styleName") &&
                note.userInfo["styleName"].is_string())
                drawer->style()->addStyleName(note.userInfo["styleName"].get<std::string>());
        }));
    observers_.push_back(
        center.addObserver(gReloadStylesNotificationName, nullptr, [this](const platform::Notification& note) {
            auto drawer = getGeoDrawerForKey(classOf(note));
            if (drawer && drawer->style()) drawer->style()->reloadStyles();
        }));
}

std::shared_ptr<GeoObjectsDrawer> KZJGeoOverlayView::getGeoDrawerForKey(const std::string& objectClass) {
    // The lock also covers making the drawer, so two threads asking at once for a new class share
    // one instance.
    std::lock_guard lock(drawersMutex_);
    const auto& table = drawerTable();
    for (std::size_t i = 0; i < sortedGeoDrawers_.size(); ++i) {
        auto& entry = sortedGeoDrawers_[i];
        if (entry.key != objectClass) continue;
        if (!entry.drawer && table[i].make) entry.drawer = table[i].make();
        return entry.drawer;
    }
    return nullptr;
}

bool KZJGeoOverlayView::isHurricaneClass(const std::string& objectClass) {
    return std::find(std::begin(kHurricaneClasses), std::end(kHurricaneClasses), objectClass) !=
           std::end(kHurricaneClasses);
}

void KZJGeoOverlayView::clearObjectsOfClass(const std::string& objectClass) {
    if (isHurricaneClass(objectClass)) {
        for (const char* name : kHurricaneClasses)
            if (auto drawer = getGeoDrawerForKey(name)) drawer->clearGeoObjects();
        return;
    }
    if (auto drawer = getGeoDrawerForKey(objectClass)) drawer->clearGeoObjects();
}

void KZJGeoOverlayView::addVisibleObjects(const GeoObjectList& objects) {
    // The last object speaks for the whole list: if it is null, nothing is added.
    if (objects.empty() || !objects.back()) return;
    const std::string last = objects.back()->className();
    if (isHurricaneClass(last)) {
        for (const auto& object : objects)
            if (object && object->isVisible())
                if (auto drawer = getGeoDrawerForKey(object->className())) drawer->addGeoObject(object);
        return;
    }
    auto drawer = getGeoDrawerForKey(last);
    if (!drawer) return;
    // The drawer of the last object's class takes these without a check of their own classes, so a
    // list outside the hurricane family must hold one class. Five objects with two hidden arrive
    // as one call with three.
    GeoObjectList visible;
    for (const auto& object : objects)
        if (object && object->isVisible()) visible.push_back(object);
    drawer->addGeoObjects(visible);
}

void KZJGeoOverlayView::setClearFlag() {
    // Makes the next drawRect paint nothing. The drawers keep their objects, so the pass after
    // that shows them again.
    clearFlag_ = true;
    setNeedsDisplay();
}

void KZJGeoOverlayView::drawRect(_cairo* cr, platform::ui::Rect) {
    if (clearFlag_) {
        clearFlag_ = false;
        return;
    }
    auto map = mapView_.lock();
    if (!map) return;
    std::vector<std::shared_ptr<GeoObjectsDrawer>> drawers;
    {
        // The pointers are copied under the lock and drawn after it is released, so a long paint
        // does not hold up threads looking up drawers. Going backwards puts GeoEarthquakeObject,
        // the first row, on top.
        std::lock_guard lock(drawersMutex_);
        for (auto it = sortedGeoDrawers_.rbegin(); it != sortedGeoDrawers_.rend(); ++it)
            if (it->drawer) drawers.push_back(it->drawer);
    }
    GeoDrawingContext context(cr);
    for (const auto& drawer : drawers) drawer->drawInContext(context, *map, *this);
}

}  // namespace engine
