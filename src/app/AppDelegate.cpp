/*
 * Runs the app from launch to termination: it builds the window and panels, starts the outside
 * services and loads the station behind a splash. The station request leads to the navigation
 * request, while a timer polls navigationLoaded_ and slides the splash away once it is set.
 * Pushes, alert buttons and notifications feed into the same side menu controller, which picks the
 * centre screen. providerLoaded_, navigationLoaded_, pushDataDictionary_ and pushDismissed_ carry
 * the state between these asynchronous steps and decide what a retry repeats and which screen is
 * shown afterwards. Callbacks that reach the delegate later hold it weakly and do nothing for it
 * once it is gone.
 */
#include "app/AppDelegate.hpp"

#include <algorithm>
#include <type_traits>

#include "app/ads/AdManager.hpp"
#include "app/context/AppContext.hpp"
#include "app/controller/article/ArticleBodyPages.hpp"
#include "app/controller/base/BaseNavigationController.hpp"
#include "app/enginehost/EngineHost.hpp"
#include "app/rest/APIManager.hpp"
#include "app/store/SettingsManager.hpp"
#include "app/store/UserPreferences.hpp"
#include "app/util/AnalyticsEvents.hpp"
#include "app/util/AppNotifications.hpp"
#include "platform/ads/AdRequest.hpp"
#include "platform/ads/NativeAdsService.hpp"
#include "platform/analytics/AdNetwork.hpp"
#include "platform/analytics/AnalyticsService.hpp"
#include "platform/analytics/AudienceMeasurement.hpp"
#include "platform/analytics/BeaconService.hpp"
#include "platform/analytics/CrashFeedback.hpp"
#include "platform/analytics/CrashReporter.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/Text.hpp"
#include "platform/foundation/UserDefaults.hpp"
#include "platform/map/BaseMap.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/net/UrlCache.hpp"
#include "platform/push/DeviceToken.hpp"
#include "platform/push/PushCenter.hpp"
#include "platform/ui/Font.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/NavigationBar.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/TextField.hpp"
#include "platform/web/WebPagePool.hpp"

namespace app {
namespace {

// Stored at launch and compared in startOutsideServices, where it separates live reporting from
// debug and dry-run modes.
constexpr int kProductionEnvironment = 2;

// Callers here treat an empty result as "not configured" and skip the service or pass no value.
std::string infoValue(const char* key) {
    return platform::Bundle::main().infoString(key);
}

platform::ui::Rect screenBounds() {
    return platform::ui::Screen::main().bounds();
}

// Gives nothing when the value is not an object, the key is absent or its value is not a string. A
// category_id sent as the number 12 therefore counts as missing, while "12" is returned.
std::optional<std::string> jsonText(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return std::nullopt;
    auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

}  // namespace

// The delegate has to be owned by a shared pointer, because launch hands out weak_from_this() to
// the alerts, the location manager and the ad callbacks.
std::shared_ptr<platform::ui::ApplicationDelegate> makeAppDelegate(AppContextPtr context) {
    return std::make_shared<AppDelegate>(std::move(context));
}

AppDelegate::AppDelegate(AppContextPtr context) : context_(std::move(context)) {}

SettingsManager& AppDelegate::store() const {
    return context_->store();
}
AppDelegate::~AppDelegate() = default;

// Launch.

bool AppDelegate::applicationDidFinishLaunchingWithOptions(platform::ui::Application& application,
                                                           const nlohmann::json& launchOptions) {
    // Points into launchOptions, so it is good for the length of this call; what must last is
    // copied by processRemoteNotification.
    const nlohmann::json* launchPayload = nullptr;
    if (launchOptions.is_object()) {
        auto found = launchOptions.find(platform::ui::kLaunchOptionsRemoteNotificationKey);
        if (found != launchOptions.end() && found->is_object()) launchPayload = &*found;
    }
    // Set before the payload is processed, because handlePushNotificationWithData drops a "text"
    // push unless the app was opened from one.
    if (launchPayload) store().setOpenedFromPush(true);
    store().setEnvironmentType(kProductionEnvironment);
    navigationLoaded_ = false;
    // The side menu does not exist yet, so no screen can be chosen here. The data stays in
    // pushDataDictionary_, and getNavigationInfo opens it once the navigation has loaded.
    if (launchPayload) processRemoteNotification(*launchPayload);

    window_ = std::make_shared<platform::ui::Window>(screenBounds());
    // With location services off the manager stays null, and the ad targeting below then reports
    // no position.
    if (platform::location::LocationManager::locationServicesEnabled(context_->defaults())) {
        locationManager_ = platform::location::LocationManager::create(context_->defaults());
        locationManager_->setDelegate(weak_from_this());
        locationManager_->requestAlwaysAuthorization();
    }
    startOutsideServices();
    // Comes after the window is made, since customizeUI colours the window as well as the bars.
    customizeUI();
    registerObservers();

    // Nothing listens to the monitor's changes; its notifier only runs when the app starts offline.
    networkReachability_ = platform::net::Reachability::reachabilityForInternetConnection();
    if (networkReachability_->currentReachabilityStatus() == platform::net::NotReachable)
        networkReachability_->startNotifier();

    store().setNewsFeedNeedsRefresh(true);

    menuViewController_ = std::make_shared<MenuViewController>();
    menuViewController_->setShouldDelegateAutorotateToVisiblePanel(false);
    menuViewController_->setMaximumAnimationDuration(0.25);
    menuViewController_->setBounceOnCenterPanelChange(false);
    sideMenuViewController_ = std::make_shared<SideMenuViewController>(context_);
    sideMenuViewController_->setContainer(menuViewController_);
    menuViewController_->setLeftPanel(sideMenuViewController_);
    // Puts the news feed in the centre before the station has answered; getNavigationInfo chooses
    // the screen again when the navigation arrives.
    sideMenuViewController_->setViewController(MenuType::MyNewsFeed);

    splashViewController_ = BaseViewController::baseViewController<SplashViewController>(context_);
    // Added after the panels are set up, so the splash covers them until appInitialized slides it
    // away.
    menuViewController_->view()->addSubview(splashViewController_->view());

    getProviderInfo();
    // The web engine and the first article bodies get ready while the station loads, so the
    // reader's first tap on a story does not wait for them.
    context_->articlePages().keepReady();

    window_->setRootViewController(menuViewController_);
    window_->makeKeyAndVisible();
    registerForPush(application);
    return true;
}

// Reads the environment type, so it must run after launch has stored it. The services are
// configured first and started afterwards, and a missing key in the bundle's information leaves
// the beacon and the crash feedback unstarted.
void AppDelegate::startOutsideServices() {
    const bool production = store().environmentType() == kProductionEnvironment;
    if (auto key = infoValue(kBeaconServiceKey); !key.empty()) {
        auto& beacon = platform::analytics::BeaconService::shared();
        beacon.setup(key);
        beacon.setDebugMode(!production);
        beacon.start();
    }
    if (production) {
        platform::analytics::AudienceMeasurement::shared().configure(infoValue(kAudienceCustomerIDKey),
                                                                     infoValue(kAudiencePublisherSecretKey), 60, true);
    }
    if (store().isAnalyticsEnabled()) {
        auto& analytics = platform::analytics::AnalyticsService::shared();
        analytics.setTrackUncaughtExceptions(true);
        analytics.setDispatchInterval(20);
        analytics.setDefaultTracker(analytics.trackerWithTrackingID(store().preferences().analyticsTrackingID()));
        analytics.setLogLevel(platform::analytics::AnalyticsLogLevel::Verbose);
        // Outside production the tracker runs dry, so test sessions do not count in the reports.
        analytics.setDryRun(!production);
    }
    // An empty site ID is turned into "no value", so the ad network is told that there is none
    // instead of being given an empty one.
    auto siteID = infoValue(kAdNetworkSiteIDKey);
    platform::analytics::AdNetwork::shared().initialize(siteID.empty() ? std::nullopt
                                                                       : std::optional<std::string>(siteID));
    if (auto appID = infoValue(kCrashFeedbackAppIDKey); !appID.empty()) {
        auto& crash = platform::analytics::CrashFeedback::shared();
        crash.configure(appID);
        crash.start();
        crash.authenticateInstallation();
        crash.setSendCrashReportsAutomatically(true, context_->defaults());
    }
    auto& reporter = platform::analytics::CrashReporter::shared();
    reporter.setDebugMode(!production);
    if (!production) platform::analytics::AdNetwork::shared().setLogLevel(15);
    reporter.start();

    // The delegate holds the context, and the context is given these callbacks. A strong capture
    // could keep both alive for good, so the position callback locks a weak pointer when it is
    // asked.
    std::weak_ptr<AppDelegate> weak = weak_from_this();
    context_->setAdTargeting({[store = context_->storePointer()] {
                                  return platform::analytics::BeaconService::shared().audienceSegments(
                                      store->defaults());
                              },
                              [weak]() -> std::optional<platform::ads::AdLocation> {
                                  auto self = weak.lock();
                                  if (!self || !self->locationManager_) return std::nullopt;
                                  // Read at the time of the request, so an ad gets the latest fix.
                                  // Before the first fix the answer is "no position", not a zero
                                  // coordinate.
                                  auto fix = self->locationManager_->location();
                                  if (!fix) return std::nullopt;
                                  return platform::ads::AdLocation{fix->coordinate.latitude, fix->coordinate.longitude,
                                                                   self->locationManager_->desiredAccuracy()};
                              }});
}

void AppDelegate::registerObservers() {
    auto weak = weakSelf();
    // Turns a member function into a callback. The lock also keeps the delegate alive while the
    // handler runs.
    auto bind = [weak](void (AppDelegate::*handler)(const platform::Notification&)) {
        return [weak, handler](const platform::Notification& notification) {
            if (auto self = weak.lock()) ((*self).*handler)(notification);
        };
    };
    // A typed notification's handler takes its payload.
    auto bindPayload = [weak]<class Payload>(void (AppDelegate::*handler)(Payload)) {
        // Payload is deduced from the handler's parameter: double for sideMenuSizeUpdate, a const
        // reference to a shared pointer for uiModeChanged. Stripping the reference and const gives
        // the plain type, which the callback then takes by const reference.
        return [weak, handler](const std::remove_cvref_t<Payload>& payload) {
            if (auto self = weak.lock()) ((*self).*handler)(payload);
        };
    };
    // The list is rebuilt from empty, so calling this again does not pile up a second set of
    // entries.
    observers_.clear();
    observers_.push_back(
        notifications::observe(notifications::kUIModeChanged, bindPayload(&AppDelegate::uiModeChanged)));
    observers_.push_back(
        notifications::observe(notifications::kSideMenuSizeUpdate, bindPayload(&AppDelegate::sideMenuSizeUpdate)));
    observers_.push_back(
        notifications::observe(notifications::kCenterPanelShowComplete, bind(&AppDelegate::onCenterPanelShowComplete)));
    observers_.push_back(notifications::observe(notifications::kSetCenterViewController,
                                                bindPayload(&AppDelegate::setCenterViewController)));
    observers_.push_back(notifications::observe(notifications::kTutorialDone, bind(&AppDelegate::onTutorialDone)));
    observers_.push_back(notifications::observe(notifications::kRestartApp, bindPayload(&AppDelegate::restartApp)));
}

void AppDelegate::registerForPush(platform::ui::Application& application) {
    // Without a list ID there is nothing to register with, so the user is not asked for permission
    // and the badge is left as it is.
    if (infoValue(kPushListIDKey).empty()) return;
    application.setApplicationIconBadgeNumber(0);
    application.cancelAllLocalNotifications();
    application.registerUserNotificationSettings(platform::push::UserNotificationTypeBadge |
                                                 platform::push::UserNotificationTypeSound |
                                                 platform::push::UserNotificationTypeAlert);
    application.registerForRemoteNotifications();
}

void AppDelegate::applicationWillEnterForeground(platform::ui::Application&) {
    platform::analytics::BeaconService::shared().restart();
}

void AppDelegate::applicationWillTerminate(platform::ui::Application&) {
    // The settings store lives until static destruction, which tears down the HTTP client
    // and URL cache that the engines' load threads use; they stop here instead.
    store().engines().releaseEngines();
    context_->webPages()->clear();
}

bool AppDelegate::applicationOpenURLSourceApplicationAnnotation(platform::ui::Application&, const std::string& url,
                                                                const std::string& sourceApplication,
                                                                const nlohmann::json&) {
    return platform::analytics::CrashFeedback::shared().handleOpenURL(url, sourceApplication);
}

// Station load.

void AppDelegate::getProviderInfo() {
    // First step of the load, used at launch, by a changed station, and by a retry when the
    // station itself has to be fetched again. onStationAnswer carries on from here.
    platform::ui::Application::shared().setNetworkActivityIndicatorVisible(true);
    // Cleared until the answer comes. If the request fails it stays false, which tells the alert
    // handler to repeat the station request and not the navigation alone.
    providerLoaded_ = false;
    auto weak = weakSelf();
    context_->api().getProvider(store().providerName(), [weak](platform::Result<ProviderPtr> station) {
        if (auto self = weak.lock()) self->onStationAnswer(!station);
    });
}

void AppDelegate::onStationAnswer(bool failed) {
    if (failed) {
        auto weak = weakSelf();
        // The alert is queued on the main thread instead of being shown inside the reply.
        // Returning here starts neither the navigation request nor the readiness check, so the
        // splash stays up.
        platform::dispatchMain([weak] {
            if (auto self = weak.lock()) self->showConnectionErrorAlert();
        });
        return;
    }
    // Set before the navigation is requested, so that a failure there is retried without fetching
    // the station again.
    providerLoaded_ = true;
    getNavigationInfo();
    showSponsorImage();
    auto weak = weakSelf();
    // The check runs on its own timer, apart from the request. A fast answer therefore still
    // leaves the splash up for at least this delay, and a slow one is polled for.
    platform::dispatchAfter(kFirstReadinessCheckDelay, [weak] {
        if (auto self = weak.lock()) self->checkNavReady();
    });
    startNativeAds();
}

void AppDelegate::startNativeAds() {
    auto provider = store().provider();
    // A station without a key, or no station at all, passes an empty string. The key is handed
    // over before the ad manager is asked for.
    platform::ads::NativeAdsService::shared().startWithKey(provider ? provider->geminiAPIKey().value_or("") : "");
    context_->adManager();
}

void AppDelegate::showSponsorImage() {
    auto provider = store().provider();
    // Clearing the view matters after a change of station, when the picture of the previous one
    // could still be there. Past this test the image text can be dereferenced.
    if (!provider || provider->splashAdImage().isBlank()) {
        if (splashViewController_) splashViewController_->sponsorAdImageView()->setImage(nullptr);
        return;
    }
    platform::net::Request request;
    request.url = *provider->splashAdImage().text();
    // Fetched beside the navigation request, never on the main thread: a server that
    // accepts and never answers would otherwise hold the splash for the whole time-out
    // before the navigation's failure could even be shown.
    auto weak = weakSelf();
    // Held weakly because the reply may outlive the client; without the client the cache step is
    // skipped.
    const std::weak_ptr<platform::net::HttpClient> client = context_->httpHandle();
    context_->http().send(request, [weak, client, url = request.url](platform::net::Reply reply) {
        // Stays null when the request fails, the status is not a success or the data does not
        // decode. In these cases the cached reply is removed and the sponsor view is emptied.
        std::shared_ptr<platform::ui::Image> image;
        // Shown full-screen at most: decoded no larger than the screen.
        if (reply && reply->isSuccess()) image = platform::ui::Image::fromDataForDisplay(reply->body).valueOr(nullptr);
        // A picture that does not decode must not be answered again from the URL cache.
        if (auto sender = client.lock(); !image && sender && sender->urlCache())
            sender->urlCache()->removeCachedResponse(url);
        // Locked after the cache step, so a bad picture leaves the cache even when the delegate is
        // already gone.
        auto self = weak.lock();
        if (self && self->splashViewController_) self->splashViewController_->sponsorAdImageView()->setImage(image);
    });
}

// Second step of the load. Success sets the flag that checkNavReady polls, fills the menu and
// chooses the centre screen; failure shows the retry alert and leaves the poll running.
void AppDelegate::getNavigationInfo() {
    auto weak = weakSelf();
    context_->api().getNavigationForProvider(store().providerName(), [weak](platform::Result<void> loaded) {
        auto self = weak.lock();
        if (!self) return;
        if (!loaded) {
            platform::dispatchMain([weak] {
                if (auto again = weak.lock()) again->showConnectionErrorAlert();
            });
            return;
        }
        self->navigationLoaded_ = true;
        self->sideMenuViewController_->setupMenu();
        // A waiting push decides the screen, so the default feed is not shown first and
        // pushDismissed_ is left alone. This is also where a push that launched the app gets its
        // screen.
        if (self->pushDataDictionary_) {
            self->handlePushNotificationWithData(*self->pushDataDictionary_);
            return;
        }
        // A dismissed push (or a "Retry") leaves the screen the user was on. A feed that could
        // fetch nothing before the navigation came is no such screen: left alone it would stay
        // a blank page until pulled.
        const bool keepCenter = self->pushDismissed_ && !self->sideMenuViewController_->centerPanelAwaitsFeed();
        // Used up by this load, so a later one goes back to the news feed unless another alert is
        // dismissed.
        self->pushDismissed_ = false;
        if (!keepCenter) self->sideMenuViewController_->setViewController(MenuType::MyNewsFeed);
    });
}

// Reschedules itself until the navigation has loaded or the delegate is gone. It goes on through a
// failed navigation request, so a successful retry is noticed without starting a second check.
void AppDelegate::checkNavReady() {
    if (navigationLoaded_) {
        appInitialized();
        return;
    }
    auto weak = weakSelf();
    platform::dispatchAfter(kReadinessCheckInterval, [weak] {
        if (auto self = weak.lock()) self->checkNavReady();
    });
}

void AppDelegate::appInitialized() {
    auto splashView = splashViewController_->view();
    platform::ui::Rect frame = splashView->frame();
    // Moves the splash down by one screen height: on a screen 800 high its top goes from 0 to 800.
    // restartApp has to undo this before showing it again.
    frame.origin.y += screenBounds().height();
    // Both callbacks copy the view pointer instead of going through the delegate. The completion
    // ignores its argument, so the splash is removed even if the animation was cut short.
    platform::ui::View::animate(
        kSplashSlideDuration, [splashView, frame] { splashView->setFrame(frame); },
        [splashView](bool) { splashView->removeFromSuperview(); });
    platform::ui::Application::shared().setNetworkActivityIndicatorVisible(false);
    // Replaces the centre screen chosen by getNavigationInfo. onTutorialDone records the viewing
    // and returns to the last known screen.
    if (!store().preferences().userHasViewedTutorial()) sideMenuViewController_->setViewController(MenuType::Tutorial);
    // Web pages (the menu's, the privacy policy, the team's) open in pages started now, once
    // the station has loaded, rather than beside the article pages prepared during the splash.
    context_->webPages()->keepReady();
    // The maps' base map is read now, off the main thread, rather than when the first map
    // screen is opened.
    platform::map::BaseMap::prepareShared();
}

// Alerts.

void AppDelegate::showConnectionErrorAlert() {
    // The load has stopped at this point, so the activity indicator goes off. "Retry" has no
    // branch of its own in the alert handler and is served by the final one.
    platform::ui::Application::shared().setNetworkActivityIndicatorVisible(false);
    showAlertWithTitle(
        "", platform::localized("error_retrieving_data") + " " + platform::localized("error_no_internet_connection"),
        "Retry");
}

void AppDelegate::showAlertWithTitle(const std::string& title, const std::string& message,
                                     const std::string& cancelButton) {
    platform::ui::AlertView::create(title, message, weak_from_this(), cancelButton)->show();
}

void AppDelegate::showEnterStationAlert() {
    auto alert = platform::ui::AlertView::create("Enter Station Call Letters", "", weak_from_this(), "Go");
    alert->setAlertViewStyle(platform::ui::AlertView::Style::PlainTextInput);
    auto stored = context_->defaults().stringForKey(keys::kDefaultStation);
    // Offers the station entered last time, so the user can correct it instead of typing it again.
    if (stored && !stored->empty()) alert->textFieldAtIndex(0)->setText(*stored);
    alert->show();
}

// Serves the alerts created with this delegate and tells them apart by the button's title, not its
// index. The titles are compared as literal text, so changing or translating one where the alert
// is made sends it to the final branch unless it is changed here too.
void AppDelegate::alertViewClickedButtonAtIndex(platform::ui::AlertView& alertView, int buttonIndex) {
    const auto title = alertView.buttonTitleAtIndex(buttonIndex);
    if (title == "View") {
        if (pushDataDictionary_) handlePushNotificationWithData(*pushDataDictionary_);
    } else if (title == "Settings") {
        platform::ui::Application::shared().openSettings();
    } else if (title == "Go") {
        const auto* field = alertView.textFieldAtIndex(0);
        // A missing text field is read as an empty station name. The text is saved as the default
        // station before the load starts, so the next prompt offers it.
        const std::string station = field ? field->text() : std::string();
        context_->defaults().setObject(keys::kDefaultStation, station);
        store().setProviderName(station);
        getProviderInfo();
    } else if (title == "Ok") {
        showEnterStationAlert();
    } else {
        // Reached by "Dismiss" and "Retry". Forgetting the data keeps the next navigation load
        // from opening the push, and the flag asks that load to keep the current screen.
        pushDataDictionary_.reset();
        pushDismissed_ = true;
        // A failed station request left no readiness check behind, so only the whole load
        // can bring the app past the splash.
        if (navigationLoaded_ || !providerLoaded_)
            getProviderInfo();
        else
            getNavigationInfo();
    }
}

// Push.

std::string AppDelegate::deviceTokenText(const std::string& tokenBytes) {
    // Takes the angle brackets off the ends here and the spaces out below: a printed form of
    // "<01ab 23cd>" becomes "01ab23cd".
    std::string text(platform::trimmed(platform::push::DeviceToken::printedForm(tokenBytes), "<>"));
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

void AppDelegate::applicationDidRegisterForRemoteNotificationsWithDeviceToken(platform::ui::Application&,
                                                                              const std::string& deviceToken) {
    const auto token = deviceTokenText(deviceToken);
    platform::net::Request request;
    request.url = infoValue(kPushServiceHostKey) +
                  "/register.php?platform=apple&token=" + platform::net::escapeUnreserved(token) +
                  "&list_id=" + platform::net::escapeUnreserved(infoValue(kPushListIDKey));
    // The address is the same for an unchanged token, so a cached reply could otherwise stand in
    // for the registration.
    request.cachePolicy = platform::net::CachePolicy::ReloadIgnoringLocalCacheData;
    request.timeoutSeconds = 60;
    // The reply is ignored: the token is saved below whether or not the server accepts it, and
    // registration is not repeated from here.
    context_->http().send(request, [](const platform::net::Reply&) {});
    context_->defaults().setObject(keys::kDeviceToken, token);
}

void AppDelegate::applicationDidReceiveRemoteNotification(platform::ui::Application& application,
                                                          const nlohmann::json& payload) {
    application.setApplicationIconBadgeNumber(0);
    processRemoteNotification(payload);
}

void AppDelegate::applicationHandleWatchKitExtensionRequestReply(platform::ui::Application&,
                                                                 const nlohmann::json& request,
                                                                 const std::function<void(const nlohmann::json&)>&) {
    // A watch request takes the same path as a push, so it must have the same shape, with its
    // content under "data".
    processRemoteNotification(request);
}

// Splits a payload into the text to show and the data to act on. The data is kept both in the
// defaults and in pushDataDictionary_, and either opened at once or offered in an alert.
void AppDelegate::processRemoteNotification(const nlohmann::json& payload) {
    std::optional<std::string> text;
    if (payload.is_object() && payload.contains("aps") && payload["aps"].is_object()) {
        const auto& aps = payload["aps"];
        if (auto alert = aps.find("alert"); alert != aps.end()) {
            // The alert may be plain text or an object: both "Storm" and {"body": "Storm"} give
            // "Storm". Other shapes leave the text empty.
            if (alert->is_string())
                text = alert->get<std::string>();
            else if (alert->is_object())
                text = jsonText(*alert, "body");
        }
    }
    std::optional<nlohmann::json> data;
    // A null "data" counts as absent, so the code below does not have to tell the two apart.
    if (payload.is_object() && payload.contains("data") && !payload["data"].is_null()) data = payload["data"];
    auto& defaults = context_->defaults();
    if (data)
        defaults.setObject(keys::kPushNotificationDictionary, *data);
    else
        defaults.removeObjectForKey(keys::kPushNotificationDictionary);
    defaults.synchronize();
    // Assigned even when there is no data, so an older push cannot be opened in place of this one.
    pushDataDictionary_ = data;
    if (!data) return;
    // A user who is in the middle of something is asked first, and "View" then leads to the same
    // handler. If the app is not active, the push is opened straight away.
    if (platform::ui::Application::shared().applicationState() != platform::ui::ApplicationState::Active) {
        handlePushNotificationWithData(*data);
    } else {
        platform::ui::AlertView::create("", text.value_or(""), weak_from_this(), "", {"Dismiss", "View"})->show();
    }
}

// Reports the push and moves the centre to what it names. It can run before the menu exists, at
// launch, so the controllers are tested before use.
void AppDelegate::handlePushNotificationWithData(const nlohmann::json& data) {
    if (data.is_null()) return;
    // Cleared before the early return below, so a mark left by an earlier push does not stick to
    // this one.
    store().setArticleFromPush(false);
    analytics::sendEvent("Push", "Open", data.dump());
    const auto type = jsonText(data, "notification_type").value_or("");
    // A "text" push is counted in the analytics but changes no screen unless the app was opened
    // from a push. Being above closePresentedScreens, the return also leaves a running video
    // alone.
    if (type == "text" && !store().openedFromPush()) return;
    // What the push names comes to the front: a video, the live stream, a web page or the
    // playlist's tutorial presented over the centre would otherwise hide it until closed.
    closePresentedScreens();
    auto show = [this](MenuType menuType) {
        if (sideMenuViewController_) sideMenuViewController_->setViewController(menuType);
    };
    if (type == "text") {
        store().setArticleFromPush(true);
        show(MenuType::MyNewsFeed);
    } else if (type == "weather") {
        show(MenuType::Weather);
    } else if (type == "traffic") {
        show(MenuType::Traffic);
    } else if (type == "category" || type == "sub_category") {
        store().setArticleFromPush(true);
        // Either ID may be absent, and is then passed on as "no value" instead of an empty string.
        if (sideMenuViewController_)
            sideMenuViewController_->showNewsFeedWithCategoryId(jsonText(data, "category_id"),
                                                                jsonText(data, "sub_category_id"));
    } else {
        // A missing or unknown type falls back to the news feed, so a new kind of push still opens
        // something.
        store().setArticleFromPush(true);
        show(MenuType::MyNewsFeed);
    }
}

void AppDelegate::closePresentedScreens() {
    // The container closes the first one, and with it whatever was presented over it since, as
    // a video screen's own close does.
    if (menuViewController_ && menuViewController_->presentedViewController())
        menuViewController_->dismissViewController(true);
}

// Orientation.

platform::ui::ViewController* AppDelegate::topMostController() const {
    // Follows the chain of presented controllers from the root to the last one, then looks inside
    // a navigation controller for the page it shows. Gives null when there is no key window or it
    // has no root.
    auto* window = platform::ui::Window::keyWindow();
    if (!window || !window->rootViewController()) return nullptr;
    platform::ui::ViewController* top = window->rootViewController().get();
    while (top->presentedViewController()) top = top->presentedViewController();
    // The cast is not checked at run time, so this name must belong to a class derived from
    // NavigationController.
    if (top->className() == "BaseNavigationController") {
        auto* navigation = static_cast<platform::ui::NavigationController*>(top);
        if (navigation->topViewController()) top = navigation->topViewController();
    }
    return top;
}

// Video and web screens may turn while they are on top; otherwise, and also when no top screen is
// found, the app stays upright. The test goes by class name, so renaming one of these classes
// means changing it here.
unsigned AppDelegate::applicationSupportedInterfaceOrientationsForWindow(platform::ui::Application&,
                                                                         platform::ui::Window*) {
    const auto* top = topMostController();
    if (top && (top->className() == "VideoViewController" || top->className() == "WebViewViewController"))
        return kMaskAllButUpsideDown;
    return kMaskPortrait;
}

// Notification handlers.

void AppDelegate::customizeUI() {
    // Reads the mode from the preferences at each call, so it serves both the launch and a later
    // change of mode.
    const auto mode = store().preferences().uiMode();
    if (window_) window_->setBackgroundColor(mode->windowBackgroundColor());
    platform::ui::StatusBar::shared().setStyle(platform::ui::StatusBarStyle::LightContent);
    auto& appearance = platform::ui::NavigationBar::appearance();
    appearance.barTintColor = mode->navBarBgColor();
    appearance.tintColor = mode->navBarTintColor();
    appearance.titleTextAttributes = {platform::ui::Font("Oswald-Bold", 20), mode->navBarTextColor()};
}

void AppDelegate::uiModeChanged(const std::shared_ptr<const UIMode>&) {
    // The payload is not used: the mode comes from the preferences, which must hold the new one
    // before the notification is sent.
    customizeUI();
}

void AppDelegate::sideMenuSizeUpdate(double width) {
    // A positive width opens the side menu at that width; zero or less means close it and show the
    // centre.
    if (width > 0) {
        menuViewController_->setLeftFixedWidth(width);
        menuViewController_->showLeftPanelAnimated(true);
    } else {
        menuViewController_->showCenterPanelAnimated(true);
    }
}

void AppDelegate::onCenterPanelShowComplete(const platform::Notification&) {
    // An article opened from the search results also brings the centre forward. Leaving here keeps
    // the results and the menu's mode for when the user goes back to them.
    if (store().articleDetailPresentedFromSearchResults()) return;
    sideMenuViewController_->setMenuMode(SideMenuViewController::kModeNavigation, std::nullopt);
    sideMenuViewController_->clearSearchResults();
    // Half the side panels' width, which is upright while a turned video still lies over them.
    menuViewController_->setLeftFixedWidth(menuViewController_->view()->bounds().width() / 2);
}

void AppDelegate::setCenterViewController(std::int32_t menuType) {
    sideMenuViewController_->setViewController(menuType);
}

void AppDelegate::onTutorialDone(const platform::Notification&) {
    // Recorded before the screen changes, so appInitialized does not bring the tutorial up again
    // after a later load.
    store().preferences().setUserHasViewedTutorial(true);
    sideMenuViewController_->setViewController(sideMenuViewController_->lastKnownViewController());
}

// Switches to another station without a new launch: the splash covers the panels again and the
// load runs from its first step.
void AppDelegate::restartApp(const std::string& station) {
    store().reset();
    // Comes after the reset, so the reset cannot undo the new name; getProviderInfo reads it back
    // from the store.
    store().setProviderName(station);
    // Left true, the first readiness check would slide the splash away before the new station's
    // navigation had arrived.
    navigationLoaded_ = false;
    splashViewController_->sponsorAdImageView()->setImage(nullptr);
    const auto screen = screenBounds();
    // appInitialized left the splash one screen height down, so its frame is set back before it is
    // added again.
    splashViewController_->view()->setFrame(platform::ui::Rect(0, 0, screen.width(), screen.height()));
    menuViewController_->view()->addSubview(splashViewController_->view());
    platform::ui::Application::shared().setNetworkActivityIndicatorVisible(true);
    getProviderInfo();
}

}  // namespace app
