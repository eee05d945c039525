/*
 * Moves the app through its inactive, active and background states, telling the delegate at each
 * step, and forwards badge, settings and URL calls to SystemIntents and push calls to the
 * installed service. The push handlers are bound to the delegate held when launch runs, so the
 * service has to be installed before launch for its events to arrive. Rotation works on the key
 * window: the wanted orientation is checked against the mask that the delegate and the window both
 * allow, then the main screen and the window swap their sides.
 */
#include "platform/ui/Application.hpp"

#include <nlohmann/json.hpp>

#include "platform/foundation/Device.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/SystemIntents.hpp"
#include "platform/ui/ViewController.hpp"
#include "platform/ui/Window.hpp"

namespace platform::ui {

// By default the window alone decides, so a delegate that does not override this adds no limit of
// its own when the two masks are combined. Without a window only portrait is allowed.
unsigned ApplicationDelegate::applicationSupportedInterfaceOrientationsForWindow(Application&, Window* window) {
    return window ? window->supportedInterfaceOrientations() : InterfaceOrientationMaskPortrait;
}

Application& Application::shared() {
    // The constructor is private, so std::make_unique could not call it; the lambda can, because
    // it is written inside a member.
    return Device::current().facility<Application>([] { return std::unique_ptr<Application>(new Application); });
}

bool Application::launch(std::shared_ptr<ApplicationDelegate> delegate) {
    return launch(std::move(delegate), nlohmann::json::object());
}

bool Application::launch(std::shared_ptr<ApplicationDelegate> delegate, const nlohmann::json& launchOptions) {
    delegate_ = std::move(delegate);
    state_ = ApplicationState::Inactive;
    // A null delegate fails the launch, but the previous delegate is already gone by then and the
    // state stays inactive.
    if (!delegate_) return false;
    // Connected before the delegate's launch method runs, so a registration made inside that
    // method already has handlers to answer it.
    connectPush();
    // Anything but a JSON object, such as null or an array, is replaced by an empty object, so the
    // delegate can look up keys without checking the type first.
    const auto options = launchOptions.is_object() ? launchOptions : nlohmann::json::object();
    const bool answer = delegate_->applicationDidFinishLaunchingWithOptions(*this, options);
    // The app becomes active even when the delegate answered false; the answer is only passed back
    // to the caller.
    state_ = ApplicationState::Active;
    delegate_->applicationDidBecomeActive(*this);
    return answer;
}

void Application::connectPush() {
    if (!push_) return;
    auto& center = *push_;
    // The handlers stay with the service, so they hold the delegate weakly: they neither keep it
    // alive nor reach it after it is gone, and a late event is dropped.
    std::weak_ptr<ApplicationDelegate> weakDelegate = delegate_;
    center.setRegistrationHandlers(
        [weakDelegate](const std::string& token) {
            if (auto delegate = weakDelegate.lock()) {
                delegate->applicationDidRegisterForRemoteNotificationsWithDeviceToken(Application::shared(), token);
            }
        },
        [weakDelegate](const platform::Error& error) {
            if (auto delegate = weakDelegate.lock()) {
                delegate->applicationDidFailToRegisterForRemoteNotificationsWithError(Application::shared(), error);
            }
        });
    center.setPayloadHandler([weakDelegate](const nlohmann::json& payload) {
        if (auto delegate = weakDelegate.lock()) {
            delegate->applicationDidReceiveRemoteNotification(Application::shared(), payload);
        }
    });
}

void Application::enterBackground() {
    // Also ignores a call made before launch or after reset, when there is no delegate.
    if (!delegate_ || state_ == ApplicationState::Background) return;
    // The delegate hears this while the old state still stands; the state changes before the next
    // call, so applicationDidEnterBackground already reads Background.
    delegate_->applicationWillResignActive(*this);
    state_ = ApplicationState::Background;
    delegate_->applicationDidEnterBackground(*this);
    NotificationCenter::defaultCenter().post(kApplicationDidEnterBackgroundNotification, this);
}

void Application::enterForeground() {
    if (!delegate_ || state_ != ApplicationState::Background) return;
    // Inactive is the step between: observers and applicationWillEnterForeground read it, and
    // Active is set only just before applicationDidBecomeActive.
    state_ = ApplicationState::Inactive;
    NotificationCenter::defaultCenter().post(kApplicationWillEnterForegroundNotification, this);
    delegate_->applicationWillEnterForeground(*this);
    state_ = ApplicationState::Active;
    delegate_->applicationDidBecomeActive(*this);
}

void Application::terminate() {
    if (delegate_) delegate_->applicationWillTerminate(*this);
}

int Application::applicationIconBadgeNumber() const {
    return SystemIntents::shared().applicationIconBadgeNumber();
}

void Application::setApplicationIconBadgeNumber(int number) {
    SystemIntents::shared().setApplicationIconBadgeNumber(number);
}

bool Application::isNetworkActivityIndicatorVisible() const {
    return SystemIntents::shared().isNetworkActivityIndicatorVisible();
}

void Application::setNetworkActivityIndicatorVisible(bool visible) {
    SystemIntents::shared().setNetworkActivityIndicatorVisible(visible);
}

void Application::openSettings() {
    SystemIntents::shared().openSettings();
}

bool Application::openURL(const std::string& url) {
    return SystemIntents::shared().openURL(url);
}

void Application::registerUserNotificationSettings(unsigned types) {
    if (push_) push_->registerUserNotificationSettings(types);
}

void Application::registerForRemoteNotifications() {
    if (push_) {
        push_->registerForRemoteNotifications();
        return;
    }
    failRegistrationWithoutService();
}

void Application::registerForRemoteNotificationTypes(unsigned types) {
    if (push_) {
        push_->registerForRemoteNotificationTypes(types);
        return;
    }
    failRegistrationWithoutService();
}

bool Application::isRegisteredForRemoteNotifications() const {
    return push_ && push_->isRegisteredForRemoteNotifications();
}

void Application::cancelAllLocalNotifications() {
    if (push_) push_->cancelAllLocalNotifications();
}

void Application::failRegistrationWithoutService() {
    // Like a push service's failure: later, on the main run loop.
    std::weak_ptr<ApplicationDelegate> weakDelegate = delegate_;
    // Deferred so that the caller's registration call returns before the failure is heard. The
    // delegate is the one held at the time of the call, and if it has gone by then nothing is
    // reported.
    platform::dispatchMain([weakDelegate] {
        if (auto delegate = weakDelegate.lock())
            delegate->applicationDidFailToRegisterForRemoteNotificationsWithError(
                Application::shared(), platform::Error{"platform.push", 1, "No push service is available."});
    });
}

unsigned Application::supportedInterfaceOrientations() const {
    Window* window = keyWindow();
    if (!window) return InterfaceOrientationMaskPortrait;
    // The delegate's method takes a mutable application, while this query is const.
    const unsigned app = delegate_ ? delegate_->applicationSupportedInterfaceOrientationsForWindow(
                                         const_cast<Application&>(*this), window)
                                   : InterfaceOrientationMaskAll;
    // Only orientations in both masks remain: portrait and landscape left from the delegate with
    // portrait from the window gives portrait. Masks with nothing in common give 0, and then each
    // rotation is refused.
    return app & window->supportedInterfaceOrientations();
}

namespace {
unsigned maskOf(InterfaceOrientation orientation) {
    switch (orientation) {
        case InterfaceOrientation::LandscapeLeft:
            return InterfaceOrientationMaskLandscapeLeft;
        case InterfaceOrientation::LandscapeRight:
            return InterfaceOrientationMaskLandscapeRight;
        case InterfaceOrientation::Portrait:
            break;
    }
    return InterfaceOrientationMaskPortrait;
}

bool isLandscape(InterfaceOrientation orientation) {
    return orientation != InterfaceOrientation::Portrait;
}

// The screen swaps its sides and the window follows.
void turnScreen(Window& window) {
    const Rect screen = Screen::main().bounds();
    const Size size{screen.height(), screen.width()};
    // The origin is kept and the sides are swapped, so 320 by 480 becomes 480 by 320. The screen
    // changes first, so that code run by the window's transition reads the new bounds.
    Screen::main().setBounds({screen.x(), screen.y(), size.width, size.height});
    window.transitionToSize(size);
}
}  // namespace

bool Application::rotateToInterfaceOrientation(InterfaceOrientation orientation) {
    Window* window = keyWindow();
    if (!window || !(supportedInterfaceOrientations() & maskOf(orientation))) return false;
    // Only a change between portrait and landscape swaps the sides. Going from LandscapeLeft to
    // LandscapeRight records the new orientation but leaves a 480 by 320 screen as it is.
    const bool turns = isLandscape(orientation) != isLandscape(orientation_);
    // Stored before the turn, so code that runs during the transition reads the new orientation.
    orientation_ = orientation;
    if (turns) turnScreen(*window);
    return true;
}

void Application::attemptRotationToDeviceOrientation() {
    if (orientation_ == InterfaceOrientation::Portrait || !keyWindow()) return;
    if (!(supportedInterfaceOrientations() & maskOf(orientation_))) {
        // Portrait is where every screen can be; the turn back is not asked.
        orientation_ = InterfaceOrientation::Portrait;
        // The orientation left behind was a landscape one, so a single swap brings the portrait
        // size back.
        turnScreen(*keyWindow());
    }
}

// With no delegate, enterBackground and enterForeground do nothing until the next launch. The push
// handlers stay installed but fall silent once the last owner lets the delegate go.
void Application::reset() {
    delegate_.reset();
    state_ = ApplicationState::Inactive;
    orientation_ = InterfaceOrientation::Portrait;
}

}  // namespace platform::ui
