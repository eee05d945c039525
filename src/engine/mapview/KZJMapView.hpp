#pragma once

#include <any>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/foundation/geometry/KZJMapSettingsProtocol.hpp"
#include "engine/mapview/KZJTilesDataSource.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/location/LocationManager.hpp"
#include "platform/map/MapView.hpp"
#include "platform/ui/Geometry.hpp"

namespace engine {

class KZJSettings;
class KZJTileView;
class KZJTilesOverlay;
class KZJTilesOverlayView;
class KZJEngineContext;

/// The engine's map: the platform map carrying the raster overlay of the active layer,
/// replaced on every active-layer change, with the loop animation switched by
/// "SwitchLoopNotificationName". It answers the map questions of the engine parts that work
/// for it, from its own settings object. Main thread only.
class KZJMapView : public platform::map::MapView,
                   public KZJMapSettingsProtocol,
                   public platform::location::LocationManagerDelegate {
public:
    /// A map over the context's settings whose tile overlays read through the context's
    /// parts (or through `tiles`, in tests); the map keeps the context alive.
    static std::shared_ptr<KZJMapView> create(platform::ui::Rect frame,
                                              const std::shared_ptr<KZJEngineContext>& context,
                                              std::optional<KZJTilesDataSource::Environment> tiles = std::nullopt);
    ~KZJMapView() override;

    KZJSettings& settings() const { return settings_; }
    /// The engine context the map was made over. The map holds it: its settings and registry
    /// live as long as the map does.
    const std::shared_ptr<KZJEngineContext>& engineContext() const { return context_; }
    /// The data provider of a type from the registry of the map's engine; null when there is
    /// none.
    std::shared_ptr<KZJDataProviderProtocol> providerForType(int type) const;

    /// Adds the engine's observers of locations, the heading display and the loop switch.
    void registerComponents();

    /// The geo overlay view riding on the map (in the carrier annotation's view); none until
    /// a geo overlay controller gives one.
    const std::shared_ptr<platform::ui::View>& geoView() const { return geoView_; }
    void setGeoView(std::shared_ptr<platform::ui::View> view) { geoView_ = std::move(view); }

    // Geometry and zoom. The visible rect starting at the eastern seam of the world
    // (within 100 map points) is reported from the western edge.
    platform::map::MapRect visibleMapRect() const;
    float mapSize() const override;
    static int zoomLevel(float worldSizeInPoints);
    int currentZoom() const { return zoomLevel(mapSize()); }
    platform::map::MapRect getMKMapRectForDistanceWithCenterPoint(platform::map::LocationCoordinate2D center,
                                                                  double dLatM, double dLongM) const;
    /// The region of the centre and distances (metres) in window coordinates.
    platform::ui::Rect getRectForDistanceWithCenterPoint(platform::map::LocationCoordinate2D center, double dLatM,
                                                         double dLongM) const;

    // KZJMapSettingsProtocol.
    int mapZoomLevel() const override { return currentZoom(); }
    bool mapZoomEnabled() const override { return isZoomEnabled(); }
    /// The region as of the last refresh, for readers on any thread.
    platform::map::CoordinateRegion mapViewRegion() const override;
    bool isScreenshotQueried() const override { return isScreenshotQueried_; }
    void setIsScreenshotQueried(bool queried) override { isScreenshotQueried_ = queried; }
    void enableScreenshotMode() override;
    void disableScreenshotMode() override;

    // Tiles.
    /// Hands the visible area to the tiles overlay view and posts
    /// "mapViewNotificationNameWasRefreshed"; nothing of it while the settings' `tabType` is
    /// the one whose tab shows no map (12).
    void refresh();
    /// Replaces the raster overlay with the active layer's (forecast frames when `future`).
    void tileTypeWasChanged(bool future);
    /// Starts or stops the loop animation; a map in no window starts it once it is shown,
    /// and one taken out of its window pauses it until it is shown again. A change of the
    /// switch posts "LoopStateDidChangeNotificationName".
    void switchLooping(bool on);
    /// Whether the loop is switched on: playing, or paused only until the map is shown.
    bool isLooping() const { return loopOn_; }
    void didMoveToWindow() override;
    const std::shared_ptr<KZJTilesOverlay>& tileOverlay() const { return tileOverlay_; }
    const std::shared_ptr<KZJTilesOverlayView>& tilesOverlayView() const { return tilesOverlayView_; }
    /// Makes (and keeps) the view of the map's tiles overlay; none for another overlay.
    std::shared_ptr<KZJTilesOverlayView> makeTilesOverlayView(const std::shared_ptr<platform::map::Overlay>& overlay);
    /// Lays a frame's tile view over the map's tiles, under the annotations.
    void addTileView(const std::shared_ptr<KZJTileView>& view);

    void moveMapToDefaultCoordinates();

    // Location and region.
    /// The selected saved location changed: closes callouts, recentres, and asks the weather
    /// panels and the user-location marker to follow.
    void locationDidChanged();
    /// Centres on the selected location, 1.5 degrees of longitude wide (3 on a tablet).
    void recenterLocation();
    /// Centres on a fix (`platform::location::Location` or `Coordinate`); nothing for another object.
    void changeUserLocation(const platform::location::Coordinate& coordinate);

    // The device's heading. A map on a device with a compass keeps a location manager as its
    // heading source; the user-location marker turns its cone to the heading.
    const std::shared_ptr<platform::location::LocationManager>& locationManager() const { return locationManager_; }
    /// Starts heading updates while the settings show the direction, stops them otherwise.
    void updateLocationManager();
    /// The last heading in degrees from north; none before the first.
    std::optional<double> userHeading() const { return userHeading_; }
    void locationManagerDidUpdateHeading(platform::location::LocationManager& manager,
                                         const platform::location::Heading& heading) override;
    bool hideObjectsOnLooping() const { return hideObjectsOnLooping_; }
    void setHideObjectsOnLooping(bool hide) { hideObjectsOnLooping_ = hide; }

    // Small operations for a map host.
    void openSettings();
    void turnOnNetworkIndicator();
    void turnOffNetworkIndicator();
    static void refreshControlUIFrame(platform::ui::View& view, platform::ui::Rect frame, double dx, double dy);
    /// Portrait (1, 2): the rectangle; otherwise the screen turned sideways, less the status bar.
    static platform::ui::Rect updateFrameByOrientation(platform::ui::Rect frame, int orientation);
    void layoutSubviews() override;
    /// legend_kts.png with wind unit 2 gives legend_MPH.png; names without "_" stay.
    static std::string unitFilename(const std::string& name, int windUnit, int temperatureUnit);

private:
    using TilesEnvironmentMaker = std::function<KZJTilesDataSource::Environment()>;
    KZJMapView(platform::ui::Rect frame, KZJSettings& settings, TilesEnvironmentMaker tiles,
               std::shared_ptr<KZJEngineContext> context);
    void internalInit();
    void playLoop(bool on);

    KZJSettings& settings_;
    /// Asked when a tile overlay view is made: by then the account's request hooks are set.
    TilesEnvironmentMaker tilesEnvironment_;
    std::shared_ptr<KZJEngineContext> context_;
    std::shared_ptr<KZJTilesOverlay> tileOverlay_;
    std::shared_ptr<KZJTilesOverlayView> tilesOverlayView_;
    bool isScreenshotQueried_ = false;
    bool loopWaitsForWindow_ = false;
    bool loopOn_ = false;
    std::shared_ptr<platform::ui::View> geoView_;
    std::optional<platform::ui::Rect> observedFrame_;
    mutable std::mutex regionMutex_;
    platform::map::CoordinateRegion publishedRegion_;
    std::shared_ptr<platform::location::LocationManager> locationManager_;
    std::optional<double> userHeading_;
    bool hideObjectsOnLooping_ = true;
    platform::ObserverToken tileWasChanged_, switchLoop_, moveToDefault_, changeUserLocation_, locationDidChanged_,
        recenter_, updateLocationManager_;
};

}  // namespace engine
