#pragma once

#include <memory>
#include <string>

namespace platform {
class UserDefaults;
}

namespace runner {

/// Opens the promotions toolkit's screens, which no menu of the app reaches, over the key
/// window's topmost screen so a script can see and shoot them (`promo page KEY`, `promo
/// push-preferences`). Each first runs the toolkit's own requests, on the demo station's
/// keys (`demo::DemoPromoService`): the promotion configurations for the page; the device's
/// subscription and the preference tree for the preferences screen. The screens' close
/// buttons dismiss them. The toolkit's objects are made on the first opening, over the
/// process's HTTP client and the app's user defaults (`defaults`; none keeps their ids and
/// events in memory only), and installed for the toolkit's class accessors
/// while this lives. Main thread only.
class PromoScreens {
public:
    /// An opening under way: `done` once the screen is presented or the toolkit failed, and
    /// then `failure` says why it did not open ("" when it did).
    struct Opening {
        bool done = false;
        std::string failure;
    };

    explicit PromoScreens(std::shared_ptr<platform::UserDefaults> defaults);
    ~PromoScreens();
    PromoScreens(const PromoScreens&) = delete;
    PromoScreens& operator=(const PromoScreens&) = delete;

    /// The page of the promotion configuration `key`, with its tracking parameters.
    std::shared_ptr<const Opening> openPage(const std::string& key);
    /// The push preferences of this device's subscription.
    std::shared_ptr<const Opening> openPushPreferences();

private:
    class Host;
    class Toolkit;
    Toolkit& toolkit();

    std::shared_ptr<platform::UserDefaults> defaults_;
    std::shared_ptr<Host> host_;
    std::unique_ptr<Toolkit> toolkit_;
};

}  // namespace runner
