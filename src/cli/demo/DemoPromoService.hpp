#pragma once

#include <string>

namespace demo {

class DemoService;

/// The demo station's promotions toolkit back ends, on the routes of a `DemoService`:
///   POST /internal/webservice/push.php        the push back end's form methods (subscribe,
///        unsubscribe, subscriberPreferences, updatePreferences, getNotification, recordAction)
///   GET  /v2/(KEY)/configuration/pushPreferences        promo/pushPreferences.json
///   GET  /v2/(KEY)/apikey/activeConfigs/configuration   promo/configurations.json
///   POST /v2/(KEY)/event/mobileSdkAnalytics    usage events (form), kept in memory
///   GET  /promo/events                         the usage events received, as JSON
/// Keys must be "demo-client" or "demo-push" (others: 401); the push back end keeps each
/// subscriber's preference values in memory.
class DemoPromoService {
public:
    static constexpr const char* kClientKey = "demo-client";
    static constexpr const char* kPushKey = "demo-push";

    static void install(DemoService& service);
};

}  // namespace demo
