#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/foundation/Error.hpp"
#include "platform/foundation/RemoteNotificationService.hpp"

namespace platform::ui {

class AlertView;
class Application;
struct AnimationGroup;
class Window;

enum class ApplicationState { Active, Inactive, Background };
enum class InterfaceOrientation { Portrait, LandscapeLeft, LandscapeRight };

/// The launch-options key that holds the remote-notification payload the app was opened from.
inline constexpr const char* kLaunchOptionsRemoteNotificationKey = "remoteNotification";
/// Posted (the application as sender) after the delegate heard that the app went to the
/// background, and before it hears that the app comes back.
inline constexpr const char* kApplicationDidEnterBackgroundNotification = "UIApplicationDidEnterBackgroundNotification";
inline constexpr const char* kApplicationWillEnterForegroundNotification =
    "UIApplicationWillEnterForegroundNotification";

/// What the application tells its delegate. Everything runs on the main run loop.
/// `applicationDidFinishLaunchingWithOptions` is the only required method.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;

    /// Launch options: an object, with the payload under `kLaunchOptionsRemoteNotificationKey`
    /// when the app was opened from a notification.
    virtual bool applicationDidFinishLaunchingWithOptions(Application& application,
                                                          const nlohmann::json& launchOptions) = 0;
    virtual void applicationWillResignActive(Application&) {}
    virtual void applicationDidEnterBackground(Application&) {}
    virtual void applicationWillEnterForeground(Application&) {}
    virtual void applicationDidBecomeActive(Application&) {}
    virtual void applicationWillTerminate(Application&) {}

    /// A URL handed over by another app; answers whether it was handled.
    virtual bool applicationOpenURLSourceApplicationAnnotation(Application&, const std::string& /*url*/,
                                                               const std::string& /*sourceApplication*/,
                                                               const nlohmann::json& /*annotation*/) {
        return false;
    }
    /// The device token as raw bytes.
    virtual void applicationDidRegisterForRemoteNotificationsWithDeviceToken(Application&,
                                                                             const std::string& /*deviceToken*/) {}
    virtual void applicationDidFailToRegisterForRemoteNotificationsWithError(Application&, const platform::Error&) {}
    /// A payload ({"aps": ..., "data": ...}) arriving while the app runs.
    virtual void applicationDidReceiveRemoteNotification(Application&, const nlohmann::json& /*payload*/) {}
    /// A request (a dictionary) from the app's extension on a paired watch, with the reply to
    /// send back. A delegate that does not handle it sends none.
    virtual void applicationHandleWatchKitExtensionRequestReply(
        Application&, const nlohmann::json& /*request*/, const std::function<void(const nlohmann::json&)>& /*reply*/) {}
    /// Orientations allowed for `window` (an `InterfaceOrientationMask`).
    virtual unsigned applicationSupportedInterfaceOrientationsForWindow(Application&, Window*);

    /// The app's window, once the delegate made it.
    virtual std::shared_ptr<Window> window() const { return nullptr; }
};

/// The running app: its delegate, its state (active, inactive, background), the key window,
/// and what the app asks of the system around it — the app badge, the network-activity
/// indicator, the settings page, URLs for the browser (recorded by `SystemIntents`) and
/// push registration (handled by the installed `platform::RemoteNotificationService`, whose
/// token and payloads it hands to the delegate). Main thread only.
class Application {
public:
    static Application& shared();

    std::shared_ptr<ApplicationDelegate> delegate() const { return delegate_; }
    ApplicationState applicationState() const { return state_; }
    /// The key window, or none before the delegate made one key and visible.
    Window* keyWindow() const { return keyWindow_; }

    /// Starts the app: installs the delegate, connects push delivery and registration to it,
    /// and calls `applicationDidFinishLaunchingWithOptions` while the state is inactive; the
    /// app then becomes active. Returns the delegate's answer. Without options the delegate is
    /// given an empty object.
    bool launch(std::shared_ptr<ApplicationDelegate> delegate, const nlohmann::json& launchOptions);
    bool launch(std::shared_ptr<ApplicationDelegate> delegate);
    /// Leaves the foreground (resign active, enter background) and comes back (will enter
    /// foreground, become active); nothing when already there.
    void enterBackground();
    void enterForeground();
    /// Tells the delegate the app ends.
    void terminate();

    InterfaceOrientation interfaceOrientation() const { return orientation_; }
    /// The orientations the key window may take now: what the delegate allows for it and
    /// its front screen's `supportedInterfaceOrientations`, both.
    unsigned supportedInterfaceOrientations() const;
    /// Turns the device: when the orientation is allowed, the main screen and the key window
    /// take the turned size and the screens hear of it (`viewWillTransitionToSize`); false
    /// (and nothing changes) when it is not allowed.
    bool rotateToInterfaceOrientation(InterfaceOrientation orientation);
    /// Back to portrait when the front screen no longer allows the current orientation (a
    /// screen that allowed it has gone).
    void attemptRotationToDeviceOrientation();

    int applicationIconBadgeNumber() const;
    void setApplicationIconBadgeNumber(int number);
    bool isNetworkActivityIndicatorVisible() const;
    void setNetworkActivityIndicatorVisible(bool visible);
    /// Opens the app's own page of the system settings.
    void openSettings();
    /// Hands an http(s) URL to the system browser; false for any other URL.
    bool openURL(const std::string& url);

    void registerUserNotificationSettings(unsigned types);
    void registerForRemoteNotifications();
    void registerForRemoteNotificationTypes(unsigned types);
    bool isRegisteredForRemoteNotifications() const;
    void cancelAllLocalNotifications();

    /// The push service registration goes to; whoever starts the app installs it (the
    /// runner installs `platform::push::PushCenter`). It must outlive the app. Without one,
    /// registering for remote notifications fails to the delegate.
    void setRemoteNotificationService(platform::RemoteNotificationService* service) { push_ = service; }
    platform::RemoteNotificationService* remoteNotificationService() const { return push_; }

    /// Forgets the delegate and state, so the app's screens go while what they reach still
    /// stands (the runner's end of a run); keeps the push service.
    void reset();
    /// Its device ends (see `platform::Device`): the app goes as at the end of a run, before
    /// the device's other facilities, which the app's work writes to, end.
    void deviceWillEnd() { reset(); }

private:
    // The screen's state the toolkit's classes keep here: the key window, the alerts on
    // screen (oldest first), whether changes animate and the animations being written.
    friend class AlertView;
    friend class Animator;
    friend class View;
    friend class Window;

    Application() = default;
    void connectPush();
    void failRegistrationWithoutService();

    // Before the delegate, so they outlive the windows and views it lets go at exit.
    Window* keyWindow_ = nullptr;
    std::vector<std::shared_ptr<AlertView>> shownAlerts_;
    bool animationsEnabled_ = true;
    std::vector<std::shared_ptr<AnimationGroup>> animationCaptures_;
    std::shared_ptr<ApplicationDelegate> delegate_;
    ApplicationState state_ = ApplicationState::Inactive;
    InterfaceOrientation orientation_ = InterfaceOrientation::Portrait;
    platform::RemoteNotificationService* push_ = nullptr;
};

}  // namespace platform::ui
