#pragma once

#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/geodata/managers/GeoFamilyTable.hpp"
#include "engine/geodata/objects/GeoObject.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/map/MapGeometry.hpp"
#include "platform/ui/View.hpp"

namespace platform::map {
class MapView;
}
namespace platform::net {
class HttpClient;
}
namespace platform::ui {
class ImageView;
}

namespace engine {

class GeoObjectInfoCell;
class GeoObjectsDrawer;
class KZJSettings;

/// A geo-object class, the family row that draws it, and its drawer, made on first need.
struct KeyDrawer {
    std::type_index key;
    const GeoFamilyClass* row;
    const GeoFamily* family;
    std::shared_ptr<GeoObjectsDrawer> drawer;
};

/// The transparent view over the map in which the geo features are drawn: one drawer per
/// geo-object class, in a fixed order that is the drawing order (the first lies on top) and
/// the order of hit-testing; the families' descriptors (`geoFamilies`) give the classes,
/// their order and their drawers. The overlay controller hands it each family's objects
/// (`clearObjectsOfClass` on any thread, `addVisibleObjects` on the main thread: the drawers
/// guard their lists);
/// it redraws on "redrawGeoObjectsNotificationName", on the main thread, and passes the
/// managers' style notifications to the drawers' styles.
///
/// A tap (the map's gesture notifications, in map-view points) asks every drawer, top first,
/// for the info cells of its objects in the 24-point square around the tap and opens a
/// callout of them on the map with an arrow towards the tap, panning the map when the callout
/// would not fit. Pans, pinches and tap zooms outside the callout close it, as does
/// "closeCalloutNotificationName". Taps, gestures and callouts run on the main thread; only
/// the map that is on screen (in a window) answers the gesture notifications, since every
/// engine map hears them.
class KZJGeoOverlayView : public platform::ui::View {
public:
    /// A view drawing the object classes of `families` (every family by default).
    static std::shared_ptr<KZJGeoOverlayView> create(platform::ui::Rect frame = {},
                                                     std::span<const GeoFamily> families = geoFamilies());
    ~KZJGeoOverlayView() override;

    /// The map is held weakly: the map holds this view among its subviews.
    std::shared_ptr<platform::map::MapView> mapView() const { return mapView_.lock(); }
    void setMapView(const std::shared_ptr<platform::map::MapView>& map) { mapView_ = map; }

    /// The drawer of an object class, made when first asked; null for a class no family
    /// draws.
    std::shared_ptr<GeoObjectsDrawer> getGeoDrawerForClass(const std::type_info& objectClass);
    template <class Object>
    std::shared_ptr<GeoObjectsDrawer> getGeoDrawerFor() {
        return getGeoDrawerForClass(typeid(Object));
    }
    /// The same, by the class's name (`GeoObject::className`).
    std::shared_ptr<GeoObjectsDrawer> getGeoDrawerForKey(const std::string& objectClass);
    /// Empties the drawer of the class, or of every class of its family when the family
    /// draws several classes for one overlay (the four hurricane classes).
    void clearObjectsOfClass(const std::type_info& objectClass);
    /// The same, by the class's name.
    void clearObjectsOfClass(const std::string& objectClass);
    /// Adds the objects of one family that are visible by the configured overlay of their
    /// type in the view's settings (`GeoObject::isVisible`) to their class's drawer (main
    /// thread: it reads the settings).
    void addVisibleObjects(const GeoObjectList& objects);
    void setClearFlag();
    /// The settings of the engine whose map this is: asked for the distance tool, the active
    /// layer and the callout factory, and handed to every drawer, whose families read their
    /// configured overlays, units and callout creators there (and `addVisibleObjects` their
    /// selected categories); not owned, they outlive the view. None: no top inset, the
    /// engine's callout, and features drawn as for an engine with nothing configured.
    void setSettings(KZJSettings* settings);
    /// The engine's client, handed to every drawer for the callout cells that fetch details;
    /// none: they fetch nothing.
    void setHttpClient(std::shared_ptr<platform::net::HttpClient> http);
    /// The band along the map's top edge that the host covers with its own controls: callouts
    /// keep below it (and below the engine's own band for looped layers).
    void setReservedTopInset(double points) { reservedTopInset_ = points; }
    double reservedTopInset() const { return reservedTopInset_; }

    using CellSections = std::vector<std::vector<std::shared_ptr<GeoObjectInfoCell>>>;
    /// The side of the square around a tap in which features are hit.
    static constexpr double kTapSquareSide = 24;
    /// The info cells of the features around `point` (map-view points), one list per drawer
    /// that answered, top drawer first.
    CellSections hitTestCells(platform::ui::Point point);

    // Gesture handlers, with the gesture's touch points.
    void onUserTapped(const KZJGestureTouches& touches);
    void onUserZoomedIn(const KZJGestureTouches& touches);
    void onUserZoomedOut(const KZJGestureTouches& touches);
    void onUserPinchZoom(const KZJGestureTouches& touches);
    void onPanAndZoom(const KZJGestureTouches& touches);
    void orientationWasChanged();
    /// Whether a touch point of the gesture lies inside the open callout.
    bool tapOnTopOfCallout(const KZJGestureTouches& touches) const;
    void closeCalloutView();

    /// Places the callout and its arrow beside `point`, panning when it would not fit.
    void updateCalloutToPosition(platform::ui::Point point);
    /// Centres the map on `point` as far as the move limits of its zoom level allow.
    void moveMapToCenter(platform::ui::Point point);
    /// Rebuilds the callout for the stored tap (after a rotation).
    void updateGeoCalloutFrame();
    /// Keeps the size and centres the view in its superview.
    void updateFrame();

    const std::shared_ptr<platform::ui::View>& calloutView() const { return calloutView_; }
    const std::shared_ptr<platform::ui::ImageView>& calloutArrow() const { return calloutArrow_; }
    /// The place of the tap that opened the callout; the largest float in both fields when
    /// none is open.
    platform::map::LocationCoordinate2D tapLocation() const { return tapLocation_; }
    bool clearFlag() const { return clearFlag_; }

    void drawRect(_cairo* cr, platform::ui::Rect rect) override;

private:
    explicit KZJGeoOverlayView(platform::ui::Rect frame);
    void setupGeoOverlayView(std::span<const GeoFamily> families);
    /// The slot of a class; null for a class no family draws. Hold `drawersMutex_`.
    KeyDrawer* slotOf(const std::type_info& objectClass);
    KeyDrawer* slotOf(const GeoObject& object);
    /// The drawer of an object's class, made when first needed.
    std::shared_ptr<GeoObjectsDrawer> drawerOf(const GeoObject& object);
    const std::type_info* classNamed(const std::string& objectClass) const;
    std::shared_ptr<GeoObjectsDrawer> drawerOfSlot(KeyDrawer& slot);
    static constexpr double kNoTap = 3.4028234663852886e38;
    bool distanceToolIsOn() const;
    bool mapIsOnScreen() const;
    void onUserZoomedInOrZoomedOut();
    /// Opens a callout for the sections at `point` (none: closes); `post` tells whether the
    /// opening is announced.
    void openCallout(const CellSections& sections, platform::ui::Point point, bool post);
    void removeCalloutViews();
    double calloutTopInset() const;
    void observeEngine();

    KZJSettings* settings_ = nullptr;
    std::shared_ptr<platform::net::HttpClient> http_;
    double reservedTopInset_ = 0;
    std::shared_ptr<platform::ui::View> calloutView_;
    std::shared_ptr<platform::ui::ImageView> calloutArrow_;
    platform::map::LocationCoordinate2D tapLocation_{kNoTap, kNoTap};
    std::weak_ptr<platform::map::MapView> mapView_;
    std::mutex drawersMutex_;
    std::vector<KeyDrawer> sortedGeoDrawers_;
    bool clearFlag_ = false;
    std::vector<platform::ObserverToken> observers_;
    /// What the view hears from its engine (the settings' sender): redraws and close requests.
    std::vector<platform::ObserverToken> engineObservers_;
};

}  // namespace engine
