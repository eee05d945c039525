#pragma once

#include <memory>
#include <string>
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
/// The delegate is also the delegate of the facade's map view, so it may override the map's
/// own callbacks (`KZJMapViewDelegate`). The facade's optional reports are the interfaces
/// below: a delegate takes one by implementing it, and a report the delegate does not
/// implement becomes error 6.
class KZJSDKDelegate : public KZJMapViewDelegate {
public:
    /// "mapSDK:error:": every facade error.
    virtual void mapSDKError(KZJSDK& sdk, const platform::Error& error) = 0;
};

/// "mapSDK:layersList:": the answer to `requestForLayersList`.
class KZJSDKLayersListDelegate {
public:
    virtual ~KZJSDKLayersListDelegate() = default;
    virtual void mapSDKLayersList(KZJSDK& sdk, const std::shared_ptr<KZJLayerAdapterList>& list) = 0;
};

/// "mapSDK:layerTime:": the map's loop shows a new frame time.
class KZJSDKLayerTimeDelegate {
public:
    virtual ~KZJSDKLayerTimeDelegate() = default;
    virtual void mapSDKLayerTime(KZJSDK& sdk, const std::string& time) = 0;
};

/// "mapSDK:overlaysList:": the answer to `requestForOverlaysList`.
class KZJSDKOverlaysListDelegate {
public:
    virtual ~KZJSDKOverlaysListDelegate() = default;
    virtual void mapSDKOverlaysList(KZJSDK& sdk, const std::shared_ptr<KZJOverlayAdapterList>& list) = 0;
};

/// "mapSDK:categoriesList:": the answer to `requestForCategoriesList`.
class KZJSDKCategoriesListDelegate {
public:
    virtual ~KZJSDKCategoriesListDelegate() = default;
    virtual void mapSDKCategoriesList(KZJSDK& sdk, const std::shared_ptr<KZJCategoryAdapterList>& list) = 0;
};

/// "gotInrixRouteData:": the routes of a route request (none when the reply had none).
class KZJSDKRouteDataDelegate {
public:
    virtual ~KZJSDKRouteDataDelegate() = default;
    virtual void gotInrixRouteData(const std::optional<KZJInrixRouteList>& routes) = 0;
};

/// "onInrixRouteFailure:": a route request failed (domain "KZJSDK", the failure's code).
class KZJSDKRouteFailureDelegate {
public:
    virtual ~KZJSDKRouteFailureDelegate() = default;
    virtual void onInrixRouteFailure(const platform::Error& error) = 0;
};

}  // namespace engine
