/*
 * Keeps a shared list of geo objects and turns it into map icons and callout cells. Both drawing
 * and hit tests first pick the objects that lie in a rectangle while the mutex is held, then work
 * on that private selection with the lock released. The settings pointer and the HTTP client are
 * read without the mutex, so they must not be changed while another thread draws or builds cells.
 * Without settings, lookups fall back to empty defaults.
 */
#include "engine/geodata/drawing/GeoObjectsDrawer.hpp"

#include <cairo.h>

#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/geodata/callouts/GeoDrawingContext.hpp"
#include "engine/geodata/callouts/GeoObjectInfoCell.hpp"
#include "platform/map/MapView.hpp"
#include "platform/ui/Image.hpp"

namespace engine {

void GeoObjectsDrawer::addGeoObject(std::shared_ptr<GeoObject> object) {
    std::lock_guard lock(mutex_);
    geoObjects_.push_back(std::move(object));
}

void GeoObjectsDrawer::addGeoObjects(const GeoObjectList& objects) {
    std::lock_guard lock(mutex_);
    geoObjects_.insert(geoObjects_.end(), objects.begin(), objects.end());
}

void GeoObjectsDrawer::clearGeoObjects() {
    std::lock_guard lock(mutex_);
    geoObjects_.clear();
}

GeoObjectList GeoObjectsDrawer::geoObjects() const {
    std::lock_guard lock(mutex_);
    // The copy is made before the lock is released, so a caller can iterate while other threads
    // add or clear. Only the list is copied; the objects themselves stay shared.
    return geoObjects_;
}

KZJStationResources GeoObjectsDrawer::stationResources() const {
    return settings_ ? settings_->stationResources() : KZJStationResources{};
}

std::shared_ptr<KZJOverlay> GeoObjectsDrawer::configuredOverlay(std::int32_t type) const {
    return settings_ ? settings_->overlayAtType(type) : nullptr;
}

GeoCalloutSettings GeoObjectsDrawer::calloutSettingsFor(const GeoObject& object) const {
    GeoCalloutSettings callout;
    if (!settings_) return callout;
    callout.units = {settings_->preferences().temperatureUnit, settings_->preferences().windUnit,
                     settings_->preferences().pressureUnit, settings_->preferences().distanceMKmUnit,
                     settings_->preferences().distanceFMUnit};
    callout.addresses = settings_->serviceAddresses();
    callout.http = http_;
    // The overlay is looked up by the object's own type, so two objects from one drawer can get
    // different callout creators; with no overlay the creator keeps its default.
    if (auto overlay = configuredOverlay(object.type())) callout.calloutCreator = overlay->delegate();
    callout.appSettings = settings_->appSettings();
    callout.resources = settings_->stationResources();
    return callout;
}

// Call with `mutex_` held: this walks `geoObjects_` directly, and taking the non-recursive mutex
// here would deadlock both callers.
GeoObjectList GeoObjectsDrawer::objectsInRectLocked(const platform::ui::Rect& rect,
                                                    const platform::map::MapView& mapView) const {
    GeoObjectList found;
    for (const auto& object : geoObjects_)
        if (object->isInRect(rect, &mapView)) found.push_back(object);
    return found;
}

std::optional<GeoObjectList> GeoObjectsDrawer::geoObjectsInMapView(const platform::map::MapView& mapView) const {
    const platform::ui::Rect bounds = mapView.bounds();
    // The margin keeps an icon whose centre is just off the map but whose edge still shows. Bounds
    // 500 wide from 0 give dx = 100, so the search runs from -100 to 600.
    const double dx = bounds.size.width / 5, dy = bounds.size.height / 5;
    const platform::ui::Rect grown{{bounds.origin.x - dx, bounds.origin.y - dy},
                                   {bounds.size.width + 2 * dx, bounds.size.height + 2 * dy}};
    std::lock_guard lock(mutex_);
    GeoObjectList found = objectsInRectLocked(grown, mapView);
    if (found.empty()) return std::nullopt;
    return found;
}

std::optional<std::vector<std::shared_ptr<GeoObjectInfoCell>>> GeoObjectsDrawer::objectsInRect(
    const platform::ui::Rect& rect, const platform::map::MapView& mapView) {
    GeoObjectList hit;
    {
        // The lock ends with this block, so cells are created without blocking the load threads.
        // The shared pointers in `hit` keep the objects alive even if the list is cleared
        // meanwhile.
        std::lock_guard lock(mutex_);
        hit = objectsInRectLocked(rect, mapView);
    }
    std::vector<std::shared_ptr<GeoObjectInfoCell>> cells;
    for (const auto& object : hit)
        if (auto cell = object->createCalloutViewCell(calloutSettingsFor(*object))) cells.push_back(std::move(cell));
    if (cells.empty()) return std::nullopt;
    return cells;
}

void GeoObjectsDrawer::drawInContext(GeoDrawingContext& context, const platform::map::MapView& mapView,
                                     const platform::ui::View& drawerView) {
    context.saveGState();
    const auto visible = geoObjectsInMapView(mapView);
    for (const auto& object : visible.value_or(GeoObjectList{})) {
        auto image = object->formatedImage(stationResources());
        if (!image || !context.cairo()) continue;
        // The coordinate takes latitude first, hence geoY before geoX.
        const platform::ui::Point point =
            mapView.convertCoordinateToPoint({object->geoY(), object->geoX()}, &drawerView);
        const platform::ui::Size size = image->size();
        cairo_t* cr = context.cairo();
        cairo_save(cr);
        // The shift comes before the scaling, so it is in view units. A 32-wide image at scale 2
        // moves left by 16, and its surface is then drawn at half size, centred on the point.
        cairo_translate(cr, point.x - size.width / 2, point.y - size.height / 2);
        cairo_scale(cr, 1 / image->scale(), 1 / image->scale());
        cairo_set_source_surface(cr, image->surface(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    context.restoreGState();
}

}  // namespace engine
