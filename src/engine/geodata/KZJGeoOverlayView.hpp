#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/geodata/GeoObject.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/ui/View.hpp"

namespace platform::map {
class MapView;
}

namespace engine {

class GeoObjectsDrawer;

/// A geo-object class name and its drawer, made on first need.
struct KeyDrawer {
    std::string key;
    std::shared_ptr<GeoObjectsDrawer> drawer;
};

/// The transparent view over the map in which the geo features are drawn: one drawer per
/// geo-object class, in a fixed order that is the drawing order (the first lies on top) and
/// the order of hit-testing. The overlay controller hands it each family's objects
/// (`clearObjectsOfClass`, `addVisibleObjects`, on any thread: the drawers guard their lists);
/// it redraws on "redrawGeoObjectsNotificationName", on the main thread, and passes the
/// managers' style notifications to the drawers' styles.
class KZJGeoOverlayView : public platform::ui::View {
public:
    /// The drawer factory of a class; classes whose drawer is not built have none.
    using DrawerFactory = std::shared_ptr<GeoObjectsDrawer> (*)();
    struct DrawerRow {
        const char* objectClass;
        DrawerFactory make;
    };
    /// The classes in drawing order (position 1 first).
    static const std::vector<DrawerRow>& drawerTable();

    static std::shared_ptr<KZJGeoOverlayView> create(platform::ui::Rect frame = {});
    ~KZJGeoOverlayView() override;

    /// The map is held weakly: the map holds this view among its subviews.
    std::shared_ptr<platform::map::MapView> mapView() const { return mapView_.lock(); }
    void setMapView(const std::shared_ptr<platform::map::MapView>& map) { mapView_ = map; }

    /// The drawer of a class, made when first asked; null for a class without one.
    std::shared_ptr<GeoObjectsDrawer> getGeoDrawerForKey(const std::string& objectClass);
    /// Empties the drawer of the class (the four hurricane classes together).
    void clearObjectsOfClass(const std::string& objectClass);
    /// Adds the visible objects of one family to their class's drawer.
    void addVisibleObjects(const GeoObjectList& objects);
    void setClearFlag();

    void drawRect(_cairo* cr, platform::ui::Rect rect) override;

private:
    explicit KZJGeoOverlayView(platform::ui::Rect frame);
    void setupGeoOverlayView();
    static bool isHurricaneClass(const std::string& objectClass);

    std::weak_ptr<platform::map::MapView> mapView_;
    std::mutex drawersMutex_;
    std::vector<KeyDrawer> sortedGeoDrawers_;
    bool clearFlag_ = false;
    std::vector<platform::ObserverToken> observers_;
};

}  // namespace engine
