#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "app/context/AppContext.hpp"
#include "app/controller/menu/MenuViewController.hpp"
#include "app/controller/menu/SideMenuViewController.hpp"
#include "app/controller/splash/SplashViewController.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/location/LocationManager.hpp"
#include "platform/net/Reachability.hpp"
#include "platform/ui/AlertView.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Window.hpp"

namespace app {

class UIMode;

/// The application delegate: starts the app under its splash screen, configures the
/// outside services, builds the side-panel container with the side menu, loads the station
/// record and its navigation, slides the splash away once both have arrived, registers for
/// push notifications and routes their payloads to screens, restarts for another station,
/// and decides the allowed orientations. Main thread only.
///
/// Station load: the station answer starts the navigation request and, 2.5 s later, the
/// first readiness check; checks repeat every 0.25 s until the navigation has arrived, then
/// the splash slides down in 0.4 s. A failed request shows one alert whose "Retry" repeats
/// what failed: the whole load when the station itself was not loaded, else the navigation.
class AppDelegate : public platform::ui::ApplicationDelegate,
                    public platform::ui::AlertViewDelegate,
                    public platform::location::LocationManagerDelegate,
                    public std::enable_shared_from_this<AppDelegate> {
public:
    static constexpr double kFirstReadinessCheckDelay = 2.5;
    static constexpr double kReadinessCheckInterval = 0.25;
    static constexpr double kSplashSlideDuration = 0.4;
    /// Orientation masks: all but upside-down over the video and web-page screens.
    static constexpr unsigned kMaskAllButUpsideDown = 26;
    static constexpr unsigned kMaskPortrait = 2;

    // Information-dictionary keys of the outside services.
    static constexpr const char* kPushListIDKey = "PushListID";
    static constexpr const char* kPushServiceHostKey = "PushServiceHost";
    static constexpr const char* kAudienceCustomerIDKey = "AudienceMeasurementCustomerID";
    static constexpr const char* kAudiencePublisherSecretKey = "AudienceMeasurementPublisherSecret";
    static constexpr const char* kAdNetworkSiteIDKey = "AdNetworkSiteID";
    static constexpr const char* kBeaconServiceKey = "BeaconServiceKey";
    static constexpr const char* kCrashFeedbackAppIDKey = "CrashFeedbackAppID";

    /// The delegate of a run over `context`, whose store and news client it loads the
    /// station with and whose screens it builds.
    explicit AppDelegate(AppContextPtr context);
    ~AppDelegate() override;

    // Application delegate.
    bool applicationDidFinishLaunchingWithOptions(platform::ui::Application& application,
                                                  const nlohmann::json& launchOptions) override;
    void applicationWillEnterForeground(platform::ui::Application& application) override;
    /// Lets the weather-map engines go while the process's shared services still stand.
    void applicationWillTerminate(platform::ui::Application& application) override;
    bool applicationOpenURLSourceApplicationAnnotation(platform::ui::Application& application, const std::string& url,
                                                       const std::string& sourceApplication,
                                                       const nlohmann::json& annotation) override;
    void applicationDidRegisterForRemoteNotificationsWithDeviceToken(platform::ui::Application& application,
                                                                     const std::string& deviceToken) override;
    void applicationDidReceiveRemoteNotification(platform::ui::Application& application,
                                                 const nlohmann::json& payload) override;
    /// Handles the watch extension's request as a push payload; the reply is never sent.
    void applicationHandleWatchKitExtensionRequestReply(
        platform::ui::Application& application, const nlohmann::json& request,
        const std::function<void(const nlohmann::json&)>& reply) override;
    unsigned applicationSupportedInterfaceOrientationsForWindow(platform::ui::Application& application,
                                                                platform::ui::Window* window) override;
    std::shared_ptr<platform::ui::Window> window() const override { return window_; }

    // Station load.
    void getProviderInfo();
    void getNavigationInfo();
    void checkNavReady();
    void appInitialized();

    // Push.
    void processRemoteNotification(const nlohmann::json& payload);
    void handlePushNotificationWithData(const nlohmann::json& data);
    /// The token bytes as the service wants them: lower-case hexadecimal, nothing between.
    static std::string deviceTokenText(const std::string& tokenBytes);

    // Alerts.
    void showConnectionErrorAlert();
    void showAlertWithTitle(const std::string& title, const std::string& message, const std::string& cancelButton);
    void showEnterStationAlert();
    void alertViewClickedButtonAtIndex(platform::ui::AlertView& alertView, int buttonIndex) override;

    // Notification handlers.
    void uiModeChanged(const std::shared_ptr<const UIMode>& mode);
    /// Opens the side menu to `width` points, or shows the centre panel at 0.
    void sideMenuSizeUpdate(double width);
    void onCenterPanelShowComplete(const platform::Notification& notification);
    void setCenterViewController(std::int32_t menuType);
    void onTutorialDone(const platform::Notification& notification);
    /// Starts over on the station with the call letters `station`.
    void restartApp(const std::string& station);

    /// Applies the current theme to the window, the status bar and every navigation bar.
    void customizeUI();
    /// The screen the orientation rule looks at: the root's last presented screen, or the
    /// top of it when that is one of the app's navigation stacks.
    platform::ui::ViewController* topMostController() const;

    const AppContextPtr& context() const { return context_; }
    const std::shared_ptr<MenuViewController>& menuViewController() const { return menuViewController_; }
    const std::shared_ptr<SideMenuViewController>& sideMenuViewController() const { return sideMenuViewController_; }
    const std::shared_ptr<SplashViewController>& splashViewController() const { return splashViewController_; }
    const std::shared_ptr<platform::location::LocationManager>& locationManager() const { return locationManager_; }
    bool navigationLoaded() const { return navigationLoaded_; }
    const std::optional<nlohmann::json>& pushDataDictionary() const { return pushDataDictionary_; }
    bool pushDismissed() const { return pushDismissed_; }
    bool shouldRotate() const { return shouldRotate_; }
    void setShouldRotate(bool rotate) { shouldRotate_ = rotate; }

private:
    void startOutsideServices();
    void registerObservers();
    void registerForPush(platform::ui::Application& application);
    void onStationAnswer(bool failed);
    void showSponsorImage();
    /// Starts the native-ads service with the station's key and fills the native-ad pool.
    void startNativeAds();
    /// Closes every screen presented over the container, so the centre is what shows.
    void closePresentedScreens();
    std::weak_ptr<AppDelegate> weakSelf() { return weak_from_this(); }
    SettingsManager& store() const;

    AppContextPtr context_;

    std::shared_ptr<platform::ui::Window> window_;
    std::shared_ptr<MenuViewController> menuViewController_;
    std::shared_ptr<SideMenuViewController> sideMenuViewController_;
    std::shared_ptr<SplashViewController> splashViewController_;
    std::shared_ptr<platform::location::LocationManager> locationManager_;
    std::shared_ptr<platform::net::Reachability> networkReachability_;
    bool navigationLoaded_ = false;
    /// Whether the station record of the current load has arrived (a failed station
    /// request makes "Retry" repeat the whole load).
    bool providerLoaded_ = false;
    std::optional<nlohmann::json> pushDataDictionary_;
    bool pushDismissed_ = false;
    bool shouldRotate_ = false;
    std::vector<platform::ObserverToken> observers_;
};

/// The app's delegate as the runner launches it, over the runner's context.
std::shared_ptr<platform::ui::ApplicationDelegate> makeAppDelegate(AppContextPtr context);

}  // namespace app
