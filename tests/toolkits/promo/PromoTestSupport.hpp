#pragma once

#include "platform/foundation/UserDefaults.hpp"
#include "platform/net/HttpClient.hpp"
#include "toolkits/promo/VNQDataStore.hpp"
#include "toolkits/promo/VNQPushNotificationService.hpp"
#include "toolkits/promo/VNQStudioWebService.hpp"

namespace promo_test {

/// The toolkit's shared record and form and push services as a host's assembly makes them:
/// the record over a client of the test's own and the user defaults it is given (none:
/// nothing is kept), each service handed the record. Members go in the reverse order, the
/// record (which ends its requests) after the services and before the client.
struct PromoToolkit {
    explicit PromoToolkit(platform::UserDefaults* defaults) : store(http, defaults) {}

    platform::net::HttpClient http{nullptr};
    promo::VNQDataStore store;
    promo::VNQStudioWebService studio{store};
    promo::VNQPushNotificationService push{store, studio};
};

}  // namespace promo_test
