/*
 * Opens a promotion page or the push preferences over whatever the app is showing. Each request
 * gives its caller a shared `Opening` at once; the toolkit's callbacks finish that record later,
 * either by presenting a screen or by writing a failure. The toolkit is built on first use and
 * kept, so later openings work on the same store and services. One host object serves as delegate
 * of the screens and dismisses them when they ask to be closed.
 */
#include "cli/runner/PromoScreens.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/demo/DemoPromoService.hpp"
#include "platform/foundation/Result.hpp"
#include "platform/foundation/UserDefaults.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/push/DeviceToken.hpp"
#include "platform/push/PushCenter.hpp"
#include "platform/ui/ViewController.hpp"
#include "platform/ui/Window.hpp"
#include "toolkits/promo/VNQAnalyticsService.hpp"
#include "toolkits/promo/VNQDataStore.hpp"
#include "toolkits/promo/VNQInstalled.hpp"
#include "toolkits/promo/VNQPromoLibrary.hpp"
#include "toolkits/promo/VNQPromoWebViewController.hpp"
#include "toolkits/promo/VNQPushNotificationService.hpp"
#include "toolkits/promo/VNQPushPreferenceItem.hpp"
#include "toolkits/promo/VNQPushPreferencesViewController.hpp"
#include "toolkits/promo/VNQStudioWebService.hpp"

namespace runner {

// Closing the screens is their host's task: the close buttons dismiss them.
class PromoScreens::Host : public promo::VNQPromoWebViewControllerDelegate,
                           public promo::VNQPushPreferencesViewControllerDelegate {
public:
    void closePromoWebView(promo::VNQPromoWebViewController& screen) override { screen.dismissViewController(false); }
    void closePushPreferencesView(promo::VNQPushPreferencesViewController& screen) override {
        screen.dismissViewController(false);
    }
};

// The promotions toolkit as the app would start it: the shared record over the process's
// client and the app's user defaults, each service handed the record (and the push service
// the form service), the library its record and usage events; each installed for the class
// accessor its interface names while it lives. Made on the first opening, as the library
// queues its launch events when it is made.
class PromoScreens::Toolkit {
public:
    explicit Toolkit(platform::UserDefaults* defaults)
        : store_(platform::net::HttpClient::shared(), defaults),
          studio_(store_),
          analytics_(store_),
          push_(store_, studio_),
          library_(store_, analytics_) {}

    promo::VNQPromoLibrary& library() { return library_; }
    promo::VNQPushNotificationService& push() { return push_; }

private:
    // Declared first because the services below are built with references to it: members are made
    // in this order and destroyed in reverse, so the store outlives its users. The same holds for
    // `studio_` before `push_` and `analytics_` before `library_`.
    promo::VNQDataStore store_;
    promo::VNQStudioWebService studio_;
    promo::VNQAnalyticsService analytics_;
    promo::VNQPushNotificationService push_;
    promo::VNQPromoLibrary library_;
    // The guards come after all the objects they install, so they are destroyed before them and no
    // class accessor is left naming a dead service.
    promo::VNQInstalled<promo::VNQDataStore>::Guard storeInstalled_{store_};
    promo::VNQInstalled<promo::VNQStudioWebService>::Guard studioInstalled_{studio_};
    promo::VNQInstalled<promo::VNQAnalyticsService>::Guard analyticsInstalled_{analytics_};
    promo::VNQInstalled<promo::VNQPushNotificationService>::Guard pushInstalled_{push_};
    promo::VNQInstalled<promo::VNQPromoLibrary>::Guard libraryInstalled_{library_};
};

namespace {

using Opening = PromoScreens::Opening;

// Writes the reason before setting `done`, so a finished record already has its text, such as
// "promo: the app has no window".
void fail(Opening& opening, std::string reason) {
    opening.failure = "promo: " + std::move(reason);
    opening.done = true;
}

// Finishes the opening on both paths. The screen goes on the topmost presented controller, so it
// lands above a screen that is already up; a missing window and a window with no controller end in
// the same failure.
void present(Opening& opening, const std::shared_ptr<platform::ui::ViewController>& screen) {
    auto* window = platform::ui::Window::keyWindow();
    auto* top = window ? window->topmostPresentedController() : nullptr;
    if (!top) return fail(opening, "the app has no window");
    top->presentViewController(screen, false);
    opening.done = true;
}

// Two keys "a" and "b" give "a, b"; an empty list gives "none", so the failure message still reads
// as a sentence.
std::string joined(const std::vector<std::string>& keys) {
    std::string text;
    for (const auto& key : keys) text += (text.empty() ? "" : ", ") + key;
    return text.empty() ? "none" : text;
}

// The device's push token, as the platform's push registration hands it to an app.
std::optional<std::vector<std::uint8_t>> deviceToken() {
    auto bytes = platform::push::DeviceToken::loadOrCreate(platform::push::PushCenter::tokenPath());
    // The cause of the error is dropped here; the caller reports only that there is no token.
    if (!bytes) return std::nullopt;
    return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
}

}  // namespace

PromoScreens::PromoScreens(std::shared_ptr<platform::UserDefaults> defaults)
    : defaults_(std::move(defaults)), host_(std::make_shared<Host>()) {}

// Defined here, where `Host` and `Toolkit` are complete types, as deleting the toolkit needs its
// full definition.
PromoScreens::~PromoScreens() = default;

PromoScreens::Toolkit& PromoScreens::toolkit() {
    // The toolkit gets a bare pointer to the defaults; `defaults_` holds the share that keeps them
    // alive, so it must not be reset while the toolkit exists.
    if (!toolkit_) toolkit_ = std::make_unique<Toolkit>(defaults_.get());
    return *toolkit_;
}

std::shared_ptr<const Opening> PromoScreens::openPage(const std::string& key) {
    auto opening = std::make_shared<Opening>();
    auto& library = toolkit().library();
    library.setClientKey(demo::DemoPromoService::kClientKey);
    // The callback holds its own shares of the record and the host, but the library only by
    // reference: this object must live until the callback has run.
    library.fetchPromotionConfigurations(
        [opening, key, host = host_, &library](platform::Result<std::vector<std::string>> keys) {
            if (!keys) return fail(*opening, "no promotion configurations: " + keys.error().description);
            // The key is checked before any screen is made. Asking for "x" where "a" and "b" exist
            // fails with: promo: no promotion "x" (there are: a, b).
            if (std::find(keys->begin(), keys->end(), key) == keys->end())
                return fail(*opening, "no promotion \"" + key + "\" (there are: " + joined(*keys) + ")");
            auto screen = promo::VNQPromoWebViewController::promoWebViewControllerWithPromoConfigKey(library, key);
            screen->setDelegate(host);
            present(*opening, screen);
        });
    return opening;
}

// Runs as a chain: token, subscription, preferences, screen. Each request starts in the callback
// of the one before, and the first failure finishes the record and stops the rest.
std::shared_ptr<const Opening> PromoScreens::openPushPreferences() {
    auto opening = std::make_shared<Opening>();
    auto token = deviceToken();
    if (!token) {
        fail(*opening, "the device has no push token");
        // This record is already finished when the caller gets it, and the toolkit has not been
        // touched.
        return opening;
    }
    toolkit().library().setClientKey(demo::DemoPromoService::kClientKey);
    auto& service = toolkit().push();
    service.setPushKey(demo::DemoPromoService::kPushKey);
    // The preferences are a subscriber's: the device subscribes first.
    service.subscribeUserWithDeviceToken(*token, [opening, host = host_, &service](platform::Result<void> subscribed) {
        if (!subscribed) return fail(*opening, "cannot subscribe: " + subscribed.error().description);
        service.fetchPushNotificationPreferences(
            [opening, host, &service](platform::Result<std::vector<promo::VNQPushPreferenceItemPtr>> preferences) {
                if (!preferences) return fail(*opening, "no push preferences: " + preferences.error().description);
                auto screen =
                    promo::VNQPushPreferencesViewController::pushPreferencesViewControllerWithOptions(service);
                screen->setDelegate(host);
                present(*opening, screen);
            });
    });
    return opening;
}

}  // namespace runner
