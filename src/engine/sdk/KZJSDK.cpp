/*
 * Gives the host app one object that drives an engine map: it sets up the map, its gestures and
 * the observers, takes the account, and offers layers, overlays and categories as adapters. A list
 * request is answered from a kept list or, after a reload, when the provider's update arrives on
 * the main thread. Selections write the settings, publish a snapshot and then post a notification
 * to the maps. Local radars must be added before setMemberID, and lists and routes requested after
 * it. Results and errors go to a delegate that is held weakly.
 */
#include "engine/sdk/KZJSDK.hpp"

#include <cmath>
#include <cstdlib>

#include "engine/connectivity/ConnectionDelegate.hpp"
#include "engine/connectivity/KZJConnectionManager.hpp"
#include "engine/context/KZJEngineContext.hpp"
#include "engine/datasources/KZJDataProvider.hpp"
#include "engine/datasources/KZJDataService.hpp"
#include "engine/datasources/KZJInrixRouteDataSource.hpp"
#include "engine/forecast/KZJSkinManager.hpp"
#include "engine/foundation/layers/KZJMultiLayer.hpp"
#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/foundation/locations/KZJLocationsStorage.hpp"
#include "engine/foundation/settings/InrixSettings.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/settings/SettingsDelegate.hpp"
#include "engine/foundation/settings/TilvexSettings.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/radar/KZJSweepingRadarAccessory.hpp"
#include "engine/sdk/KZJCategoryAdapter.hpp"
#include "engine/sdk/KZJLayerAdapter.hpp"
#include "engine/sdk/KZJOverlayAdapter.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/MainThread.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/UnderlyingError.hpp"
#include "platform/ui/GestureRecognizer.hpp"
#include "platform/ui/Touch.hpp"

namespace engine {

namespace {

constexpr const char* kSdkCredentialsMessage =
    "Data is unavailable. Make sure you call setMemberID:mapID: with valid credentials!";
constexpr const char* kAuthenticationMessage =
    "Authentication error. Make sure you call setMemberID:mapID: with valid credentials!";
constexpr const char* kInvalidVendorMessage = "Invalid Inrix VendorID. Did you call setVendorID: with an invalid ID?";

// The bound of world-wide overlay requests: left, right, top, bottom.
constexpr KZJSettings::WorldBound kWorldBound{-180.0f, 0.0f, 79.171333f, -40.979897f};

// The engine's notifications carry the context's settings as sender: only this context's
// maps hear them.
template <class Payload, class Arg>
void post(const KZJSettings& settings, const platform::NotificationKind<Payload>& kind, Arg&& payload) {
    platform::postNotification(platform::NotificationCenter::defaultCenter(), kind, &settings,
                               std::forward<Arg>(payload));
}

}  // namespace

// Builds the callbacks through which the location storage reaches the engine. They hold the
// context weakly and lock it for each call, so storing them does not keep the engine alive. Once
// it is gone, a look-up answers with an error, the connection counts as disabled, and the default
// location is empty with no additional ones.
KZJLocationServices KZJSDK::locationServicesFor(const std::shared_ptr<KZJEngineContext>& context) {
    const std::weak_ptr<KZJEngineContext> weak = context;
    return {[weak](const std::string& query) -> platform::Result<std::string> {
                const auto context = weak.lock();
                if (!context)
                    return platform::Error{kLocationReplyErrorDomain, kLocationReplyNoLookUp,
                                           "The engine that looks \"" + query + "\" up is gone"};
                return KZJDataService::requestLocationID(query, context->connectionManager(),
                                                         context->settings().serviceAddresses());
            },
            [weak] {
                const auto context = weak.lock();
                return context && context->connectionManager().isEnabled();
            },
            [weak]() -> std::pair<std::optional<std::string>, std::vector<std::string>> {
                const auto context = weak.lock();
                if (!context) return {};
                const auto skin = KZJSkinManager::stationSkin(context->settings());
                return {skin->defaultLocation().zipCode, skin->defaultLocation().additionalLocations};
            },
            &context->connectionManager()};
}

std::shared_ptr<KZJSDK> KZJSDK::create(const platform::ui::Rect& frame, std::weak_ptr<KZJSDKDelegate> delegate,
                                       std::shared_ptr<KZJEngineContext> context) {
    // Installed before the context is moved into the facade. A context without a location storage
    // skips this step.
    if (const auto& storage = context->settings().locationStorage())
        storage->setLocationServices(locationServicesFor(context));
    // Construction takes two steps because start registers weak references to the facade, and
    // weak_from_this yields an empty pointer until a shared_ptr owns the object. Called from the
    // constructor, it would leave observers whose lock always fails.
    std::shared_ptr<KZJSDK> sdk(new KZJSDK(std::move(context), std::move(delegate)));
    sdk->start(frame);
    return sdk;
}

// The argument has been moved from by the time settings_ is set, so the settings are reached
// through context_. Members are initialized in declaration order, so context_ has to stay declared
// before settings_.
KZJSDK::KZJSDK(std::shared_ptr<KZJEngineContext> context, std::weak_ptr<KZJSDKDelegate> delegate)
    : context_(std::move(context)), settings_(context_->settings()), delegate_(std::move(delegate)) {}

KZJSDK::~KZJSDK() = default;

void KZJSDK::start(const platform::ui::Rect& frame) {
    platform::checkMainThread("KZJSDK::start");
    // -1 stands for no active layer; selectActiveLayer tests for a value of 0 or more before it
    // touches a previous layer.
    settings_.setActiveLayer(-1);
    // Every engine map gets its sweeping radar (and the arm and range rings).
    KZJSweepingRadarAccessory::registerWithMapViews(*context_);
    mapView_ = makeKZJSDKMapView(context_);
    if (mapView_) {
        if (auto view = mapView_->view()) view->setFrame(frame);
        mapView_->setMapType(kKZJMapTypeHybrid);
    }
    // The constructor stored the delegate before there was a map view. Setting it again hands it
    // to the map; the parameter is a copy, so moving it back into the same member is harmless.
    setDelegate(delegate_);
    setupGestureRecognizers();
    observeEngine();
    // The probe may wait 5 s and its alert for the user: the facade is made on the main
    // thread, which never waits on the network.
    context_->connectionManager().enableAsynchronously(true);
    // addLocalRadarLayer looks for this object by its type, so it has to be in place before the
    // host adds its radars.
    settings_.setAppSettings(std::make_shared<SettingsDelegate>());
}

// The facade and the map view share one delegate, so a replacement has to reach both. Callbacks
// already queued look the delegate up when they run and therefore go to the new one.
void KZJSDK::setDelegate(std::weak_ptr<KZJSDKDelegate> delegate) {
    platform::checkMainThread("KZJSDK::setDelegate");
    delegate_ = std::move(delegate);
    if (mapView_) mapView_->setDelegate(delegate_);
}

void KZJSDK::observeEngine() {
    auto& center = platform::NotificationCenter::defaultCenter();
    // The handlers capture the facade weakly: one that runs after the facade is gone finds nothing
    // to lock and returns.
    const std::weak_ptr<KZJSDK> weak = weak_from_this();
    // The provider announces new data on its loading thread; the lists are built from the
    // engine's live settings, which the main thread owns, and delivered there. Another
    // context's provider says nothing about this facade's lists.
    dataProviderObserver_ = platform::observeNotification(
        center, gDataProviderWasUpdated, nullptr,
        [weak](const void* sender) {
            auto self = weak.lock();
            if (self && self->context_->dataProvider().isOwnProvider(sender)) self->dataProviderWasUpdated();
        },
        platform::NotificationCenter::Delivery::MainQueue);
    // Naming the settings as sender limits this to times posted by the facade's own context, so no
    // further check is needed in the handler.
    timesObserver_ = platform::observeNotification(
        center, gUpdateTimesOnUI, &settings_,
        [weak](const KZJLoopTimes& times) {
            if (auto self = weak.lock()) self->updateTimesOnUI(times);
        },
        platform::NotificationCenter::Delivery::MainQueue);
    // Observed from any sender and then narrowed to the context's own provider. No main queue
    // delivery is asked for, since sendErrorWithDescription moves the report to the main thread
    // itself.
    serverErrorObserver_ = platform::observeNotification(
        center, gTilvexServerError, nullptr, [weak](const KZJTileServiceError& report, const void* sender) {
            auto self = weak.lock();
            if (!self || !self->context_->dataProvider().isOwnProvider(sender)) return;
            // The provider's text is what the host shows; the refusal or parse failure
            // behind it travels along for the host's log and its tests.
            platform::ErrorInfo userInfo;
            userInfo[platform::kUnderlyingErrorKey] = platform::errorToJson(report.cause);
            self->sendErrorWithDescription(report.message, kErrorServer, std::move(userInfo));
        });
    vendorErrorObserver_ = center.addObserver(
        std::string(gInvalidInrixVendorErrorNotification), &settings_, [weak](const platform::Notification&) {
            if (auto self = weak.lock()) self->sendErrorWithDescription(kInvalidVendorMessage, kErrorInvalidVendor);
        });
}

// Connects the map's gestures to the map view's gesture target. Taps the view already recognizes
// gain an extra action; a view without recognizers gets its own set of taps. Pinch and pan are
// added in both cases. Without a map view, a view or a target, nothing is connected.
void KZJSDK::setupGestureRecognizers() {
    if (!mapView_) return;
    auto view = mapView_->view();
    if (!view) return;
    using platform::ui::GestureRecognizer;
    using platform::ui::TapGestureRecognizer;
    tapGestureDelegate_ = mapView_->makeGestureTarget();
    if (!tapGestureDelegate_) return;
    const std::weak_ptr<KZJMapGestureTarget> target = tapGestureDelegate_;
    // Turns a method of the target into a recognizer action. The recognizers hold the target only
    // weakly; tapGestureDelegate_ is the reference that keeps it from this side, and without it
    // the actions do nothing.
    auto action = [target](void (KZJMapGestureTarget::*method)(GestureRecognizer&)) {
        return [target, method](GestureRecognizer& recognizer) {
            if (auto strong = target.lock()) ((*strong).*method)(recognizer);
        };
    };

    // The gesture target is the delegate of the map's taps and of its own recognizers:
    // buttons on the map keep their touches, and the map's own gestures still work meanwhile.
    const auto becomeDelegate = [target](GestureRecognizer& recognizer) {
        recognizer.shouldReceiveTouch = [target](GestureRecognizer&, const platform::ui::Touch& touch) {
            auto strong = target.lock();
            // With the target gone the touch is accepted, so the map's own recognizers go on
            // working.
            return !strong || strong->shouldReceiveTouch(touch.view);
        };
        recognizer.shouldRecognizeSimultaneously = [](GestureRecognizer&, GestureRecognizer&) { return true; };
    };

    // A copy of the list as it was found. The additions below do not change it, so the later test
    // for an empty list still tells whether the view came with recognizers of its own.
    const auto existing = view->gestureRecognizers();
    std::shared_ptr<TapGestureRecognizer> mapDoubleTap;
    // The double tap is sought in a pass of its own, because a single tap may stand before it in
    // the list and needs it below. With several double taps the last one is used.
    for (const auto& recognizer : existing) {
        auto tap = std::dynamic_pointer_cast<TapGestureRecognizer>(recognizer);
        if (tap && tap->numberOfTapsRequired == 2) mapDoubleTap = tap;
    }
    for (const auto& recognizer : existing) {
        auto tap = std::dynamic_pointer_cast<TapGestureRecognizer>(recognizer);
        if (!tap) continue;
        becomeDelegate(*tap);
        // Sorted by taps and fingers: one tap with two fingers, two taps with any number of
        // fingers, one tap with one finger. A tap of another kind, such as a triple tap, gets the
        // delegate rules but no action.
        if (tap->numberOfTapsRequired == 1 && tap->numberOfTouchesRequired == 2) {
            tap->addTarget(action(&KZJMapGestureTarget::on2FingerTapped));
        } else if (tap->numberOfTapsRequired == 2) {
            tap->addTarget(action(&KZJMapGestureTarget::onDoubleTapped));
        } else if (tap->numberOfTapsRequired == 1 && tap->numberOfTouchesRequired == 1) {
            tap->addTarget(action(&KZJMapGestureTarget::onFingerTapped));
            // The single tap waits until the double tap has failed; otherwise the first touch of a
            // double tap would also count as a finger tap.
            if (mapDoubleTap) tap->requireGestureRecognizerToFail(mapDoubleTap);
        }
    }

    auto pinch = std::make_shared<platform::ui::PinchGestureRecognizer>(action(&KZJMapGestureTarget::onPinch));
    if (existing.empty()) {
        auto twoFingerTap = std::make_shared<TapGestureRecognizer>(action(&KZJMapGestureTarget::on2FingerTapped));
        twoFingerTap->numberOfTouchesRequired = 2;
        // Two fingers touching down may be the start of a pinch, so the tap is recognized only
        // once the pinch has failed. The single tap below waits for the double tap in the same
        // way.
        twoFingerTap->requireGestureRecognizerToFail(pinch);
        auto doubleTap = std::make_shared<TapGestureRecognizer>(action(&KZJMapGestureTarget::onDoubleTapped));
        doubleTap->numberOfTapsRequired = 2;
        auto singleTap = std::make_shared<TapGestureRecognizer>(action(&KZJMapGestureTarget::onFingerTapped));
        singleTap->requireGestureRecognizerToFail(doubleTap);
        for (const auto& tap : {twoFingerTap, doubleTap, singleTap}) {
            becomeDelegate(*tap);
            view->addGestureRecognizer(tap);
        }
    }
    auto pan = std::make_shared<platform::ui::PanGestureRecognizer>(action(&KZJMapGestureTarget::onPan));
    pan->minimumNumberOfTouches = 1;
    pan->maximumNumberOfTouches = 2;
    // Both recognizers are kept from cancelling touches, so the view below still receives the
    // touches that a pinch or pan is following.
    for (const std::shared_ptr<GestureRecognizer>& recognizer :
         {std::shared_ptr<GestureRecognizer>(pinch), std::shared_ptr<GestureRecognizer>(pan)}) {
        becomeDelegate(*recognizer);
        recognizer->setCancelsTouchesInView(false);
        view->addGestureRecognizer(recognizer);
    }
}

// ---------------------------------------------------------------------------------------
// Account

void KZJSDK::setMemberID(const std::string& memberID, const std::string& mapID) {
    // Records the account, loads the settings and then writes the account into them, sets up the
    // route source and starts the connection check again. The recorded ids are what the list
    // requests test, and a recorded member id closes the door to further local radars.
    platform::checkMainThread("KZJSDK::setMemberID");
    memberID_ = memberID;
    mapID_ = mapID;
    settings_.load();
    if (auto tilvex = settings_.tilvexSettings()) {
        tilvex->setMemberID(memberID);
        tilvex->setMapID(mapID);
    }
    settings_.setWorldBound(kWorldBound);
    // The facade passes itself as the receiver of route results. shared_from_this needs a
    // shared_ptr owner, which create provides.
    inrixDataSource_ = KZJInrixRouteDataSource::initWithDelegate(
        std::static_pointer_cast<KZJInrixRouteDataDelegate>(shared_from_this()),
        context_->dataProvider().providerForType(KZJDataProvider::kTrafficService), context_->httpHandle(), context_);
    auto& connection = context_->connectionManager();
    // Set before the connection is enabled, so the check that starts next already has the delegate
    // made for this account's settings and cache.
    connection.setDataRequestDelegate(std::make_shared<ConnectionDelegate>(settings_, context_->cache()));
    connection.enableAsynchronously(true);
    // Workers see the account and the reloaded lists from here on.
    settings_.publishSnapshot();
}

void KZJSDK::addLocalRadarLayer(const std::string& layerTilvexID, const std::string& layerID, double locationLatitude,
                                double locationLongitude, float sweepRadiusMiles, float sweepSpeedSeconds,
                                float sweepOpacity) {
    if (memberID_) {
        // The built-in documents that carry local radars are generated by the load that
        // setMemberID runs; a radar added afterwards would silently never appear.
        platform::log("addLocalRadarLayerID:... must be called *before* setMemberID!");
        std::abort();
    }
    // Only a SettingsDelegate can take the radar; with other app settings in place the call has no
    // effect.
    if (auto delegate = std::dynamic_pointer_cast<SettingsDelegate>(settings_.appSettings()))
        delegate->addLocalRadarLayer(layerTilvexID, layerID, locationLatitude, locationLongitude, sweepRadiusMiles,
                                     sweepSpeedSeconds, sweepOpacity);
}

void KZJSDK::setInrixVendorID(const std::string& vendorID) {
    platform::checkMainThread("KZJSDK::setInrixVendorID");
    inrixVendorID_ = vendorID;
    if (auto inrix = settings_.inrixSettings()) inrix->setVendorID(vendorID);
    // The traffic provider reads the vendor id on worker threads.
    settings_.publishSnapshot();
}

// ---------------------------------------------------------------------------------------
// Routes

void KZJSDK::getRoutesForWaypointsAsynchronous(const std::vector<KZJDataProviderProtocol::Waypoint>& waypoints,
                                               int maxRoutes, double departureTimeSecondsFromNow,
                                               double arrivalTimeSecondsFromNow, int units) {
    // The route source exists from setMemberID on. An earlier request ends here, and the delegate
    // hears nothing of it.
    if (!inrixDataSource_) return;
    // The units become a flag: 1 gives true, while 0, 2 and other values all give false.
    inrixDataSource_->requestRouteWithWayPoints(waypoints, maxRoutes, departureTimeSecondsFromNow,
                                                arrivalTimeSecondsFromNow, units == 1);
}

void KZJSDK::onInrixRouteDataReceived(const std::optional<KZJInrixRouteList>& routes) {
    // delegateAs gives null when the delegate lacks this callback, and the host is then told which
    // method is missing. The list callbacks and the time callback below work the same way.
    if (auto delegate = delegateAs<KZJSDKRouteDataDelegate>())
        delegate->gotInrixRouteData(routes);
    else
        missingDelegateError("gotInrixRouteData:");
}

void KZJSDK::onInrixRouteFailure(const platform::Error& error) {
    const std::weak_ptr<KZJSDK> weak = weak_from_this();
    // The failure keeps its code, text and details but takes the facade's error domain, so the
    // host can recognize it by the same domain as the facade's other errors.
    platform::Error failure{kKZJSDKErrorDomain, error.code, error.description, error.userInfo};
    // The delegate is looked up inside the queued block, not here, so one set in the meantime
    // receives the failure, and a facade destroyed before then sends none.
    platform::dispatchMain([weak, failure] {
        auto self = weak.lock();
        if (!self) return;
        if (auto delegate = self->delegateAs<KZJSDKRouteFailureDelegate>())
            delegate->onInrixRouteFailure(failure);
        else
            self->missingDelegateError("onInrixRouteFailure:");
    });
}

// ---------------------------------------------------------------------------------------
// Lists

bool KZJSDK::hasCredentials() const {
    // Tests only that setMemberID was called with two non-empty ids. Whether the service accepts
    // them shows later, through a server error or an empty list.
    return memberID_ && !memberID_->empty() && mapID_ && !mapID_->empty();
}

void KZJSDK::requestForLayersList() {
    platform::checkMainThread("KZJSDK::requestForLayersList");
    if (!hasCredentials()) return sendErrorWithDescription(kAuthenticationMessage, kErrorAuthentication);
    // A kept list is delivered at once, so the delegate may be called before this method returns.
    // Otherwise the answer comes from dataProviderWasUpdated after the reload.
    if (layersList_) return returnLayersList();
    // Marked before the reload starts, because an update that arrives with no request marked is
    // ignored.
    layersListWasRequested_ = true;
    context_->dataProvider().reloadAllData();
}

void KZJSDK::requestForOverlaysList() {
    platform::checkMainThread("KZJSDK::requestForOverlaysList");
    if (!hasCredentials()) return sendErrorWithDescription(kAuthenticationMessage, kErrorAuthentication);
    // The pointer is tested, not the contents: an overlay list that was built but is empty still
    // counts as an answer.
    if (overlaysList_) return returnOverlaysList();
    // Overlays and categories come from one pass: asking for both in a row reloads once.
    const bool reloadPending = overlaysListWasRequested_ || categoriesListWasRequested_;
    overlaysListWasRequested_ = true;
    if (!reloadPending) context_->dataProvider().reloadAllData();
}

void KZJSDK::requestForCategoriesList() {
    platform::checkMainThread("KZJSDK::requestForCategoriesList");
    if (!hasCredentials()) return sendErrorWithDescription(kAuthenticationMessage, kErrorAuthentication);
    if (categoriesList_) return returnCategoriesList();
    // The same pair of flags as in requestForOverlaysList, so the order in which the host asks for
    // the two lists makes no difference.
    const bool reloadPending = overlaysListWasRequested_ || categoriesListWasRequested_;
    categoriesListWasRequested_ = true;
    if (!reloadPending) context_->dataProvider().reloadAllData();
}

void KZJSDK::returnLayersList() {
    if (auto delegate = delegateAs<KZJSDKLayersListDelegate>())
        delegate->mapSDKLayersList(*this, layersList_);
    else
        missingDelegateError("mapSDK:layersList:");
}

void KZJSDK::returnOverlaysList() {
    if (auto delegate = delegateAs<KZJSDKOverlaysListDelegate>())
        delegate->mapSDKOverlaysList(*this, overlaysList_);
    else
        missingDelegateError("mapSDK:overlaysList:");
}

void KZJSDK::returnCategoriesList() {
    if (auto delegate = delegateAs<KZJSDKCategoriesListDelegate>())
        delegate->mapSDKCategoriesList(*this, categoriesList_);
    else
        missingDelegateError("mapSDK:categoriesList:");
}

// Updates arrive for reloads of any origin, so only lists with an open request are built. One
// update can serve layers, overlays and categories together.
void KZJSDK::dataProviderWasUpdated() {
    platform::checkMainThread("KZJSDK::dataProviderWasUpdated");
    if (layersListWasRequested_) dataProviderWasUpdatedForLayers();
    if (overlaysListWasRequested_ || categoriesListWasRequested_) dataProviderWasUpdatedForOverlays();
}

// Offers the layers whose sublayers can all be loaded. Each sublayer needs at least one supporting
// provider, not necessarily the same one. Of two sublayers, one supported and one not, the whole
// layer is left out; a null sublayer has the same effect, while a layer without sublayers passes.
void KZJSDK::dataProviderWasUpdatedForLayers() {
    const auto providers = context_->dataProvider().getDataProvidersList();
    auto qualifies = [&](const KZJMultiLayer& layer) {
        for (const auto& sublayer : layer.layers()) {
            bool supported = false;
            for (const auto& provider : providers)
                if (sublayer && provider->isLayerSupported(*sublayer)) supported = true;
            if (!supported) return false;
        }
        return true;
    };
    auto built = std::make_shared<KZJLayerAdapterList>();
    for (const auto& layer : settings_.layersArray())
        if (layer && qualifies(*layer)) built->push_back(std::make_shared<KZJLayerAdapter>(layer, settings_));
    // When no layer qualifies, the host gets an error instead of an empty list. The request stays
    // marked, so a later update tries again.
    if (layersList_ || built->empty()) return sendErrorWithDescription(kSdkCredentialsMessage, kErrorDataUnavailable);
    // Stored before the callback, so a delegate that asks for the layers again from inside it gets
    // this list without another reload.
    layersList_ = std::move(built);
    returnLayersList();
    layersListWasRequested_ = false;
}

// Builds the overlay and category lists in one pass over the overlays that at least one provider
// supports. Both are kept, even if only one was asked for, so a later request for the other is
// answered without a reload.
void KZJSDK::dataProviderWasUpdatedForOverlays() {
    const auto providers = context_->dataProvider().getDataProvidersList();
    std::vector<std::shared_ptr<KZJOverlay>> qualifying;
    for (const auto& overlay : settings_.overlayArray()) {
        if (!overlay) continue;
        for (const auto& provider : providers) {
            if (provider->isOverlaySupported(*overlay)) {
                qualifying.push_back(overlay);
                // One supporting provider is enough; going on would enter an overlay once for each
                // provider that supports it.
                break;
            }
        }
    }
    if (overlaysList_ || categoriesList_ || qualifying.empty())
        return sendErrorWithDescription(kSdkCredentialsMessage, kErrorDataUnavailable);
    overlaysList_ = std::make_shared<KZJOverlayAdapterList>();
    categoriesList_ = std::make_shared<KZJCategoryAdapterList>();
    for (const auto& overlay : qualifying) {
        const auto& categories = overlay->categories();
        // Overlays without categories are offered as themselves. For example, one plain overlay
        // and one container with three categories give one entry in the overlay list and three in
        // the category list.
        if (!categories || categories->empty()) {
            overlaysList_->push_back(std::make_shared<KZJOverlayAdapter>(overlay, settings_));
            continue;
        }
        // A category container is offered only through its categories.
        for (const auto& category : *categories)
            categoriesList_->push_back(std::make_shared<KZJCategoryAdapter>(overlay, category, settings_));
    }
    // Each list goes only to a host that asked for it. If every qualifying overlay is a container,
    // the overlay list is delivered empty.
    if (overlaysListWasRequested_) {
        returnOverlaysList();
        overlaysListWasRequested_ = false;
    }
    if (categoriesListWasRequested_) {
        returnCategoriesList();
        categoriesListWasRequested_ = false;
    }
}

// ---------------------------------------------------------------------------------------
// Map control

void KZJSDK::selectActiveLayer(const std::shared_ptr<KZJLayerAdapter>& adapter) {
    // Makes the adapter's layer the active one; a null adapter leaves no layer active. The old
    // layer's flag is cleared before the new one is set, so choosing the current layer again
    // leaves it active. In the reverse order it would end up switched off.
    platform::checkMainThread("KZJSDK::selectActiveLayer");
    const int active = settings_.activeLayer();
    if (active >= 0)
        if (auto layer = settings_.mapLayerAtIndex(active)) layer->setIsObjectActive(false);
    if (adapter) {
        // The index counts in the settings' list, not in the list offered to the host. If the
        // settings hold A, B and C and B is not offered, C is second in the host's list but has
        // index 2 here.
        const int index = adapter->index();
        if (index != KZJMapObjectWrapper::kNotFound) {
            settings_.setActiveLayer(index);
            if (auto layer = settings_.mapLayerAtIndex(index)) layer->setIsObjectActive(true);
        }
    } else {
        settings_.setActiveLayer(-1);
    }
    // Published before the notification goes out, so that work started by a listener on another
    // thread already finds the new selection.
    settings_.publishSnapshot();
    post(settings_, gTileWasChanged, false);
}

void KZJSDK::setStateForOverlay(const std::shared_ptr<KZJOverlayAdapter>& adapter, bool turnedOn) {
    platform::checkMainThread("KZJSDK::setStateForOverlay");
    if (!adapter) return;
    const int index = adapter->index();
    const auto overlays = settings_.overlayArray();
    if (index < 0 || index >= static_cast<int>(overlays.size())) return;
    const auto& overlay = overlays[static_cast<std::size_t>(index)];
    // switchOverlay flips the state, so a call for the state the overlay already has must stop
    // here or it would do the opposite.
    if (overlay->isActive() == turnedOn) return;
    overlay->switchOverlay();
    settings_.publishSnapshot();
    post(settings_, gUpdateOverlay, overlay);
}

void KZJSDK::selectActiveCategory(const std::shared_ptr<KZJCategoryAdapter>& adapter) {
    platform::checkMainThread("KZJSDK::selectActiveCategory");
    if (!categoriesList_ || categoriesList_->empty()) return;
    // Any entry could give the container's position, since the categories of one container share
    // its index. The last one is used, and the container is then read from the live settings.
    const int index = categoriesList_->back()->index();
    const auto overlays = settings_.overlayArray();
    if (index < 0 || index >= static_cast<int>(overlays.size())) return;
    const auto& container = overlays[static_cast<std::size_t>(index)];
    if (!adapter) {
        // A null adapter clears the selection and switches the container off. If it is off
        // already, nothing is changed or posted.
        if (!container->isActive()) return;
        container->selectCategory(-1);
        container->switchOverlay();
        settings_.publishSnapshot();
        post(settings_, gUpdateOverlay, container);
        return;
    }
    const auto& categories = container->categories();
    if (!categories) return;
    const auto id = adapter->getID();
    for (std::size_t position = 0; position < categories->size(); ++position) {
        // The category is found by its raw name in the container's current list, so the adapter
        // only has to carry a matching id. An id that is not there changes nothing.
        if ((*categories)[position]->name() != id) continue;
        container->setSelectedCategory(static_cast<std::int32_t>(position));
        handleCategoryNotifications(container);
        return;
    }
}

void KZJSDK::handleCategoryNotifications(const std::shared_ptr<KZJOverlay>& overlay) {
    // A container that is on must not be flipped, as that would switch it off; its objects are
    // refreshed for the new category instead. One that is off is switched on and announced like
    // any other overlay.
    if (overlay->isActive()) {
        settings_.publishSnapshot();
        post(settings_, gGeoObjectForceRefresh, overlay);
        return;
    }
    overlay->switchOverlay();
    settings_.publishSnapshot();
    post(settings_, gUpdateOverlay, overlay);
}

void KZJSDK::setTransparencyForActiveLayer(std::uint32_t transparency) {
    platform::checkMainThread("KZJSDK::setTransparencyForActiveLayer");
    // Accepts 0 to 100 inclusive. A larger value is dropped without an error, and no notification
    // is sent.
    if (transparency > 100) return;
    if (auto layer = settings_.mapLayerAtIndex(settings_.activeLayer())) layer->setTransparency(transparency);
    settings_.publishSnapshot();
    platform::NotificationCenter::defaultCenter().post(gChangeTileTransparencyNotificationName, &settings_);
}

void KZJSDK::startLoopingForActiveLayer() {
    platform::checkMainThread("KZJSDK::startLoopingForActiveLayer");
    // The flag is written before the notification, so a listener that reads the runtime state sees
    // the same value as the payload.
    settings_.runtimeState().isLoopingPlay = true;
    post(settings_, gSwitchLoopNotificationName, true);
}

void KZJSDK::stopLoopingForActiveLayer() {
    platform::checkMainThread("KZJSDK::stopLoopingForActiveLayer");
    settings_.runtimeState().isLoopingPlay = false;
    post(settings_, gSwitchLoopNotificationName, false);
}

std::optional<std::string> KZJSDK::getTimeForActiveLayer() const {
    // The text is copied out under the lock, so threads other than the main one may ask while
    // updateTimesOnUI replaces it.
    std::lock_guard lock(loopTimeMutex_);
    return loopTime_;
}

void KZJSDK::updateTimesOnUI(const KZJLoopTimes& times) {
    const std::optional<std::string> current = times.currentTime;
    {
        // The lock covers the store alone and is released before the delegate is called. A
        // delegate that calls getTimeForActiveLayer from its callback would otherwise find it
        // held.
        std::lock_guard lock(loopTimeMutex_);
        loopTime_ = current;
    }
    if (auto delegate = delegateAs<KZJSDKLayerTimeDelegate>())
        delegate->mapSDKLayerTime(*this, current.value_or(""));
    else
        missingDelegateError("mapSDK:layerTime:");
}

void KZJSDK::switchToUnits(int units) {
    platform::checkMainThread("KZJSDK::switchToUnits");
    // One number sets the temperature, wind, pressure and both distance preferences, so units the
    // host wants to mix cannot be set through this call.
    settings_.preferences().temperatureUnit = units;
    settings_.preferences().windUnit = units;
    settings_.preferences().pressureUnit = units;
    settings_.preferences().distanceFMUnit = units;
    settings_.preferences().distanceMKmUnit = units;
}

void KZJSDK::setPreferredUnits(int units) {
    platform::checkMainThread("KZJSDK::setPreferredUnits");
    switchToUnits(units);
}

std::shared_ptr<platform::ui::View> KZJSDK::getLegendViewForLayer(const std::shared_ptr<KZJLayerAdapter>& adapter) {
    platform::checkMainThread("KZJSDK::getLegendViewForLayer");
    if (!adapter || !mapView_) return nullptr;
    auto config = adapter->mapLegendConfig();
    return config ? mapView_->legendViewWithConfig(*config) : nullptr;
}

std::shared_ptr<platform::ui::View> KZJSDK::getLegendViewForLayerUnitPreferences(
    const std::shared_ptr<KZJLayerAdapter>& adapter, int units) {
    // The change applies to the shared preferences, not just to this legend, and remains after the
    // call. It is made even when the adapter is null and no view is returned.
    switchToUnits(units);
    return getLegendViewForLayer(adapter);
}

void KZJSDK::refreshMapView() {
    platform::checkMainThread("KZJSDK::refreshMapView");
    if (mapView_) mapView_->refresh();
}

void KZJSDK::switchToFuture() {
    platform::checkMainThread("KZJSDK::switchToFuture");
    // The payload tells the two directions apart: true for the future, false for the past.
    // selectActiveLayer also posts false, so a newly chosen layer starts with the past.
    post(settings_, gTileWasChanged, true);
}

void KZJSDK::switchToPast() {
    platform::checkMainThread("KZJSDK::switchToPast");
    post(settings_, gTileWasChanged, false);
}

void KZJSDK::setRegion(const KZJMapRegion& region, bool animated) {
    platform::checkMainThread("KZJSDK::setRegion");
    if (mapView_) mapView_->setRegion(region, animated);
}

void KZJSDK::setCenterCoordinate(double latitude, double longitude, bool animated) {
    platform::checkMainThread("KZJSDK::setCenterCoordinate");
    if (mapView_) mapView_->setCenterCoordinate(latitude, longitude, animated);
}

std::shared_ptr<platform::ui::View> KZJSDK::mapSDKView() const {
    return mapView_ ? mapView_->view() : nullptr;
}

void KZJSDK::setMapHeadingDegrees(double) {
    platform::checkMainThread("KZJSDK::setMapHeadingDegrees");
    // The heading is ignored and the map stays as it is; the host learns of it through the
    // delegate's error callback.
    sendErrorWithDescription("Method -[KZJSDK setMapHeadingDegrees:] is unavailable in the KZJ Full SDK!",
                             kErrorUnavailableMethod);
}

double KZJSDK::degreesToRadians(double degrees) {
    // A half turn is pi, so 90 degrees give 0.5 times pi, about 1.5708. Angles beyond a full turn
    // are not reduced: 720 gives four times pi.
    return degrees / 180.0 * M_PI;
}

// ---------------------------------------------------------------------------------------
// Errors

void KZJSDK::sendErrorWithDescription(const std::string& description, long code, platform::ErrorInfo userInfo) {
    platform::Error error{kKZJSDKErrorDomain, code, description, std::move(userInfo)};
    // The block holds a copy of the error and only a weak reference to the facade. Because the
    // call is queued, a method that reports an error returns before the delegate hears of it. With
    // no delegate at that time the error is dropped.
    const std::weak_ptr<KZJSDK> weak = weak_from_this();
    // Errors reach the delegate later, on the main thread, whichever thread raised them.
    platform::dispatchMain([weak, error] {
        auto self = weak.lock();
        if (!self) return;
        if (auto delegate = self->delegate_.lock()) delegate->mapSDKError(*self, error);
    });
}

void KZJSDK::missingDelegateError(const std::string& method) {
    // This goes to the delegate's general error callback, so a delegate lacking one optional
    // callback still learns its name. If there is no delegate at all, the report ends unseen.
    sendErrorWithDescription("Method '" + method + "' not found on delegate!", kErrorMissingDelegateMethod);
}

}  // namespace engine
