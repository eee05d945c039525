#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/datasources/KZJDataProviderProtocol.hpp"
#include "engine/datasources/KZJInrixRouteDataSource.hpp"
#include "engine/mapview/KZJSDKMapView.hpp"
#include "engine/sdk/KZJSDKDelegate.hpp"
#include "platform/foundation/Error.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/ui/Geometry.hpp"

namespace engine {

class KZJEngineContext;
class KZJOverlay;
class KZJSettings;
struct KZJLocationServices;
struct KZJLoopTimes;

/// The public face of the weather-map engine. The host makes one facade per embedded map,
/// sets the tile-service account with `setMemberID` (which loads the engine's
/// configuration), asks for the lists of layers, overlays and overlay categories (they
/// arrive later through the delegate as adapters) and drives the map through the facade.
/// A facade works over one engine context (settings, connection manager, tile cache, data
/// providers): facades made over one context share its settings, so a layer chosen through
/// one is the active layer of the other; facades over two contexts are configured apart.
/// A facade hears only its own context's providers.
///
/// Main thread only. The tile-service provider announces new data on its own thread; the
/// facade builds and delivers the lists on the main thread, and every delegate call arrives
/// there.
class KZJSDK : public std::enable_shared_from_this<KZJSDK>, public KZJInrixRouteDataDelegate {
public:
    enum ErrorCode : long {
        kErrorDataUnavailable = 1,
        kErrorServer = 2,
        kErrorAuthentication = 3,
        kErrorInvalidVendor = 4,
        kErrorUnavailableMethod = 5,
        kErrorMissingDelegateMethod = 6,
    };

    /// `initWithFrame:withDelegate:`: clears the active layer, makes the map view (when the
    /// map-view library has installed its factory) with the frame and the hybrid map type,
    /// installs the map's gestures, starts the connection manager (a synchronous
    /// reachability check) and installs a fresh built-in settings delegate. The delegate is
    /// not owned: the host keeps it alive as long as the facade. The facade works over
    /// `context` and keeps it alive.
    static std::shared_ptr<KZJSDK> create(const platform::ui::Rect& frame, std::weak_ptr<KZJSDKDelegate> delegate,
                                          std::shared_ptr<KZJEngineContext> context);
    /// The look-ups of the saved-locations store of an engine: the weather-data service on
    /// the context's addresses and connection manager, that manager's state, and the station
    /// skin's default locations. `create` installs them into the store of the context's
    /// settings. They hold the context weakly (the store lives in it): once it is gone they
    /// find nothing.
    static KZJLocationServices locationServicesFor(const std::shared_ptr<KZJEngineContext>& context);
    ~KZJSDK() override;
    KZJSDK(const KZJSDK&) = delete;
    KZJSDK& operator=(const KZJSDK&) = delete;

    std::shared_ptr<KZJSDKDelegate> delegate() const { return delegate_.lock(); }
    /// The delegate when it implements that optional report.
    template <class Report>
    std::shared_ptr<Report> delegateAs() const {
        return std::dynamic_pointer_cast<Report>(delegate_.lock());
    }
    const std::shared_ptr<KZJEngineContext>& context() const { return context_; }
    void setDelegate(std::weak_ptr<KZJSDKDelegate> delegate);

    /// Stores the account, loads the whole configuration (again, on a second call), copies
    /// the ids into the tile-service section, sets the world bound of world-wide overlay
    /// requests and switches the network on.
    void setMemberID(const std::string& memberID, const std::string& mapID);
    const std::optional<std::string>& memberID() const { return memberID_; }
    const std::optional<std::string>& mapID() const { return mapID_; }
    /// Registers a local radar layer; only before `setMemberID` (a later call is a
    /// programming error and stops the program).
    void addLocalRadarLayer(const std::string& layerTilvexID, const std::string& layerID, double locationLatitude,
                            double locationLongitude, float sweepRadiusMiles, float sweepSpeedSeconds,
                            float sweepOpacity);
    void setInrixVendorID(const std::string& vendorID);
    const std::optional<std::string>& inrixVendorID() const { return inrixVendorID_; }

    // Lists: each request is answered once, through the delegate.
    void requestForLayersList();
    void requestForOverlaysList();
    void requestForCategoriesList();

    // Map control.
    /// The app's road to the active layer: marks the old layer inactive and the chosen one
    /// active, takes any entry (the first too; null for none) and posts "tileWasChanged" alone,
    /// also when nothing changed. The layer model's `KZJLayer::enableByIndex` is a second road
    /// with other rules and a second notification ("RasterLayerChanged"); the two are kept
    /// apart on purpose, so what each announces stays what its callers were promised.
    void selectActiveLayer(const std::shared_ptr<KZJLayerAdapter>& adapter);
    void setStateForOverlay(const std::shared_ptr<KZJOverlayAdapter>& adapter, bool turnedOn);
    void selectActiveCategory(const std::shared_ptr<KZJCategoryAdapter>& adapter);
    /// Percent 0..100 (0 opaque); a larger value is ignored.
    void setTransparencyForActiveLayer(std::uint32_t transparency);
    void startLoopingForActiveLayer();
    void stopLoopingForActiveLayer();
    /// The last frame time the map's loop reported; nothing before the first.
    std::optional<std::string> getTimeForActiveLayer() const;
    /// 0 imperial, 1 metric, for every unit; nothing is saved or announced.
    void switchToUnits(int units);
    void setPreferredUnits(int units);
    std::shared_ptr<platform::ui::View> getLegendViewForLayer(const std::shared_ptr<KZJLayerAdapter>& adapter);
    std::shared_ptr<platform::ui::View> getLegendViewForLayerUnitPreferences(
        const std::shared_ptr<KZJLayerAdapter>& adapter, int units);
    void refreshMapView();
    void switchToFuture();
    void switchToPast();
    void setRegion(const KZJMapRegion& region, bool animated);
    void setCenterCoordinate(double latitude, double longitude, bool animated);
    /// The map's view for the host's view tree; null while no map-view library is present.
    std::shared_ptr<platform::ui::View> mapSDKView() const;
    const std::shared_ptr<KZJSDKMapView>& mapView() const { return mapView_; }
    /// Asks the traffic service for routes between the waypoints (latitude, longitude);
    /// metric when `units` is 1. The answer comes through the delegate's
    /// "gotInrixRouteData:" or "onInrixRouteFailure:". Nothing before `setMemberID`.
    void getRoutesForWaypointsAsynchronous(const std::vector<KZJDataProviderProtocol::Waypoint>& waypoints,
                                           int maxRoutes, double departureTimeSecondsFromNow,
                                           double arrivalTimeSecondsFromNow, int units);
    const std::shared_ptr<KZJInrixRouteDataSource>& inrixDataSource() const { return inrixDataSource_; }

    // The route data source's callbacks.
    void onInrixRouteDataReceived(const std::optional<KZJInrixRouteList>& routes) override;
    void onInrixRouteFailure(const platform::Error& error) override;

    /// Not offered by this engine: reports error 5.
    void setMapHeadingDegrees(double degrees);
    static double degreesToRadians(double degrees);

    /// The lists built so far (null until built).
    const std::shared_ptr<KZJLayerAdapterList>& layersList() const { return layersList_; }
    const std::shared_ptr<KZJOverlayAdapterList>& overlaysList() const { return overlaysList_; }
    const std::shared_ptr<KZJCategoryAdapterList>& categoriesList() const { return categoriesList_; }

    /// "dataProviderWasUpdated": builds the lists still owed (main thread).
    void dataProviderWasUpdated();

private:
    KZJSDK(std::shared_ptr<KZJEngineContext> context, std::weak_ptr<KZJSDKDelegate> delegate);
    void start(const platform::ui::Rect& frame);
    void observeEngine();
    void setupGestureRecognizers();
    bool hasCredentials() const;
    void dataProviderWasUpdatedForLayers();
    void dataProviderWasUpdatedForOverlays();
    void returnLayersList();
    void returnOverlaysList();
    void returnCategoriesList();
    void handleCategoryNotifications(const std::shared_ptr<KZJOverlay>& overlay);
    void updateTimesOnUI(const KZJLoopTimes& times);
    /// Reports error `code` with `description` to the delegate on the main thread;
    /// `userInfo` carries what caused it (an underlying error) when the facade knows.
    void sendErrorWithDescription(const std::string& description, long code, platform::ErrorInfo userInfo = {});
    void missingDelegateError(const std::string& method);

    std::shared_ptr<KZJEngineContext> context_;
    KZJSettings& settings_;
    std::weak_ptr<KZJSDKDelegate> delegate_;
    std::shared_ptr<KZJSDKMapView> mapView_;
    std::shared_ptr<KZJMapGestureTarget> tapGestureDelegate_;
    std::shared_ptr<KZJLayerAdapterList> layersList_;
    std::shared_ptr<KZJOverlayAdapterList> overlaysList_;
    std::shared_ptr<KZJCategoryAdapterList> categoriesList_;
    bool layersListWasRequested_ = false;
    bool overlaysListWasRequested_ = false;
    bool categoriesListWasRequested_ = false;
    mutable std::mutex loopTimeMutex_;
    std::optional<std::string> loopTime_;
    std::optional<std::string> memberID_, mapID_;
    std::optional<std::string> inrixVendorID_;
    std::shared_ptr<KZJInrixRouteDataSource> inrixDataSource_;
    platform::ObserverToken dataProviderObserver_, timesObserver_, serverErrorObserver_, vendorErrorObserver_;
};

}  // namespace engine
