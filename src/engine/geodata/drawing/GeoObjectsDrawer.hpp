#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/foundation/images/KZJStationResources.hpp"
#include "engine/geodata/objects/GeoCalloutSettings.hpp"
#include "engine/geodata/objects/GeoObject.hpp"
#include "platform/ui/Geometry.hpp"

namespace platform::map {
class MapView;
}
namespace platform::net {
class HttpClient;
}
namespace platform::ui {
class View;
}

namespace engine {

class GeoDrawingContext;
class GeoDrawingStyle;
class GeoObjectInfoCell;
class KZJOverlay;
class KZJSettings;

/// Holds the objects of one geo-object class that the geo overlay view shows, draws them and
/// answers hit tests. By itself it draws point features as their icons, centred on their
/// position; the family drawers replace drawing or hit-testing for their shapes and set their
/// style when made. The object list is changed from load threads and read on the main thread,
/// always under the drawer's lock; drawing holds it only while it takes the visible objects.
///
/// What the families follow of their engine's settings (the configured overlays' state, name
/// and categories, the active layer, the callouts' units and creators) is read from the
/// settings the drawer is given (`setSettings`): the geo overlay view hands over those of
/// the engine whose map it draws on, so two engines' maps each show their own choices.
class GeoObjectsDrawer {
public:
    /// The longitude beyond which a jump between consecutive polygon points is taken as a
    /// crossing of the 180th meridian.
    static constexpr double kMapEdgeLongitudeValue = 160.0;

    GeoObjectsDrawer() = default;
    explicit GeoObjectsDrawer(std::shared_ptr<GeoDrawingStyle> style) : style_(std::move(style)) {}
    virtual ~GeoObjectsDrawer() = default;
    GeoObjectsDrawer(const GeoObjectsDrawer&) = delete;
    GeoObjectsDrawer& operator=(const GeoObjectsDrawer&) = delete;

    void addGeoObject(std::shared_ptr<GeoObject> object);
    void addGeoObjects(const GeoObjectList& objects);
    void clearGeoObjects();
    GeoObjectList geoObjects() const;

    /// The objects whose position lies in the map view's bounds grown by a fifth of its size
    /// on every side; none when there is none.
    virtual std::optional<GeoObjectList> geoObjectsInMapView(const platform::map::MapView& mapView) const;
    /// The callout cells of the objects in `rect` (map-view coordinates); none when no object
    /// there has one.
    virtual std::optional<std::vector<std::shared_ptr<GeoObjectInfoCell>>> objectsInRect(
        const platform::ui::Rect& rect, const platform::map::MapView& mapView);
    /// Draws the visible objects' icons into `context`, in the coordinates of `drawerView`.
    virtual void drawInContext(GeoDrawingContext& context, const platform::map::MapView& mapView,
                               const platform::ui::View& drawerView);

    /// The settings of the engine whose map the drawer draws on; not owned, they outlive the
    /// drawer. Null (the default): an engine with nothing configured. Main thread.
    void setSettings(const KZJSettings* settings) { settings_ = settings; }
    const KZJSettings* settings() const { return settings_; }
    /// The settings' station resources, which the drawer's icons are found in; without settings,
    /// those of an engine with no station.
    KZJStationResources stationResources() const;
    /// The client of the engine whose map the drawer draws on, handed to the callout cells
    /// that fetch details; null (the default): they fetch nothing. Main thread.
    void setHttpClient(std::shared_ptr<platform::net::HttpClient> http) { http_ = std::move(http); }
    /// The settings' configured overlay of a data type; null without one (or without settings).
    std::shared_ptr<KZJOverlay> configuredOverlay(std::int32_t type) const;
    /// What a callout cell of `object` shows of the settings: their units, the callout creator
    /// of the configured overlay of the object's type, the settings delegate (main thread).
    GeoCalloutSettings calloutSettingsFor(const GeoObject& object) const;

    double mapEdgeLongitudeValue() const { return kMapEdgeLongitudeValue; }
    const std::shared_ptr<GeoDrawingStyle>& style() const { return style_; }

private:
    GeoObjectList objectsInRectLocked(const platform::ui::Rect& rect, const platform::map::MapView& mapView) const;

    mutable std::mutex mutex_;
    GeoObjectList geoObjects_;
    std::shared_ptr<GeoDrawingStyle> style_;
    const KZJSettings* settings_ = nullptr;
    std::shared_ptr<platform::net::HttpClient> http_;
};

}  // namespace engine
