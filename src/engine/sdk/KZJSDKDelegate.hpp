#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/datasources/KZJInrixRouteDataSource.hpp"
#include "engine/mapview/KZJSDKMapView.hpp"
#include "platform/foundation/Error.hpp"

namespace engine {

class KZJSDK;
class KZJLayerAdapter;
class KZJOverlayAdapter;
class KZJCategoryAdapter;

using KZJLayerAdapterList = std::vector<std::shared_ptr<KZJLayerAdapter>>;
using KZJOverlayAdapterList = std::vector<std::shared_ptr<KZJOverlayAdapter>>;
using KZJCategoryAdapterList = std::vector<std::shared_ptr<KZJCategoryAdapter>>;

/// The error domain of everything the facade reports.
inline constexpr const char* kKZJSDKErrorDomain = "KZJSDK";

/// What the engine facade reports to its host. Every call arrives on the main thread.
/// The delegate is also the delegate of the facade's map view, so it may answer the map's
/// own callbacks (`KZJMapViewDelegate`). The optional calls are made only when `answers`
/// names them ("mapSDK:layersList:", "mapSDK:layerTime:", "mapSDK:overlaysList:",
/// "mapSDK:categoriesList:", "gotInrixRouteData:", "onInrixRouteFailure:"); otherwise the
/// facade reports error 6.
class KZJSDKDelegate : public KZJMapViewDelegate {
public:
    /// "mapSDK:error:": every facade error.
    virtual void mapSDKError(KZJSDK& sdk, const platform::Error& error) = 0;
    /// "mapSDK:layersList:": the answer to `requestForLayersList`.
    virtual void mapSDKLayersList(KZJSDK& sdk, const std::shared_ptr<KZJLayerAdapterList>& list) {
        (void)sdk;
        (void)list;
    }
    /// "mapSDK:layerTime:": the map's loop shows a new frame time.
    virtual void mapSDKLayerTime(KZJSDK& sdk, const std::string& time) {
        (void)sdk;
        (void)time;
    }
    /// "mapSDK:overlaysList:": the answer to `requestForOverlaysList`.
    virtual void mapSDKOverlaysList(KZJSDK& sdk, const std::shared_ptr<KZJOverlayAdapterList>& list) {
        (void)sdk;
        (void)list;
    }
    /// "mapSDK:categoriesList:": the answer to `requestForCategoriesList`.
    virtual void mapSDKCategoriesList(KZJSDK& sdk, const std::shared_ptr<KZJCategoryAdapterList>& list) {
        (void)sdk;
        (void)list;
    }
    /// "gotInrixRouteData:": the routes of a route request (none when the reply had none).
    virtual void gotInrixRouteData(const std::optional<KZJInrixRouteList>& routes) { (void)routes; }
    /// "onInrixRouteFailure:": a route request failed (domain "KZJSDK", the failure's code).
    virtual void onInrixRouteFailure(const platform::Error& error) { (void)error; }
};

}  // namespace engine
