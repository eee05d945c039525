/*
 * Keeps a device's push subscription and its tree of push preferences in step with a server. Calls
 * first check the stored keys and token, then send a form through post(), or a plain request for
 * the preference document, and judge the answer before touching local state. Fetching takes two
 * stages: the document builds the tree, then fetchSubscriberPreferences() fills in the
 * subscriber's values. topLevel_ and singleLevel_ share the same nodes, so a value changed through
 * one is seen through the other and is what a save sends. Late replies are dropped by testing a
 * weak reference to alive_.
 */
#include "toolkits/promo/VNQPushNotificationService.hpp"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>

#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Json.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/UserDefaults.hpp"
#include "platform/net/HttpClient.hpp"
#include "toolkits/promo/VNQDataStore.hpp"
#include "toolkits/promo/VNQInstalled.hpp"
#include "toolkits/promo/VNQPromoLibrary.hpp"
#include "toolkits/promo/VNQString.hpp"
#include "toolkits/promo/VNQStudioWebService.hpp"

namespace promo {

namespace {

// Applies to the request for the preference document; the form posts do not use it.
constexpr double kPushTimeoutSeconds = 10;

using platform::Error;
using Json = nlohmann::json;

// A form answer judged: "result" 1 is success; 0 a failure described by "message"; any
// other value a failure without description (never reported as success).
std::optional<Error> answerError(const Json& reply) {
    const auto& result = platform::json::at(reply, "result");
    // Stays -1 when "result" is missing or is neither number nor string, such as true, so such an
    // answer counts as a failure. The string "1" and the number 1 both mean success.
    long value = -1;
    if (result.is_number()) value = result.get<long>();
    if (result.is_string()) value = std::atol(result.get<std::string>().c_str());
    if (value == 1) return std::nullopt;
    const auto& message = platform::json::at(reply, "message");
    if (value == 0 && message.is_string()) return VNQDataStore::customErrorWithMessage(message.get<std::string>());
    return VNQDataStore::customErrorWithMessage(std::nullopt);
}

// Hands `error` to `done` on the main thread, unless the service (`alive`) is gone by then.
template <class Done>
void failLater(const std::weak_ptr<bool>& alive, Done done, Error error) {
    // Going through the main queue means a failed precheck is reported after the calling method
    // has returned, not from inside it.
    platform::dispatchMain([alive, done = std::move(done), error = std::move(error)] {
        if (alive.lock()) done(error);
    });
}

// Indexes the nodes by id at any depth. For
// {"pushPreferences":[{"id":"a","preferences":[{"id":"b"}]}]} the outer object has no id, so its
// values are walked; "b" is entered first, then "a". In an object with an id, "preferences" is the
// one member searched further. When an id occurs twice, the node entered last wins.
void walk(const Json& value, std::map<std::string, VNQPushPreferenceItemPtr>& map) {
    if (value.is_object() && value.contains("id")) {
        if (value.contains("preferences")) walk(value["preferences"], map);
        auto item = VNQPushPreferenceItem::pushPreferenceItemWithData(value);
        map[item->preferenceID()] = item;
    } else if (value.is_object() || value.is_array()) {
        for (const auto& element : value) walk(element, map);
    }
}

}  // namespace

VNQPushNotificationService& VNQPushNotificationService::sharedService() {
    return VNQInstalled<VNQPushNotificationService>::object("VNQPushNotificationService::sharedService");
}

VNQPushNotificationService::VNQPushNotificationService(VNQDataStore& store, VNQStudioWebService& studio)
    : store_(store), studio_(studio) {}

void VNQPushNotificationService::setPushKey(std::string key) {
    // This copy serves pushKey(); the checks and requests below read the key from the store.
    pushKey_ = key;
    store_.setPushKey(std::move(key));
}

std::string VNQPushNotificationService::deviceToken() const {
    auto stored = store_.deviceToken();
    auto* defaults = store_.defaults();
    // The store comes first; the user defaults are consulted when it has no token, and may
    // themselves be absent.
    if (!stored.empty() || !defaults) return stored;
    return defaults->stringForKey(kDeviceTokenDefaultsKey).value_or("");
}

// Run before each request; the first missing value decides the message. A token found only in the
// user defaults is enough, since deviceToken() is asked.
std::optional<Error> VNQPushNotificationService::requiredValuesError() const {
    if (store_.clientKey().empty()) return VNQDataStore::customErrorWithMessage("No Client Key Set");
    if (deviceToken().empty()) return VNQDataStore::customErrorWithMessage("No Device Token Set");
    if (store_.pushKey().empty()) return VNQDataStore::customErrorWithMessage("No Push Key Set");
    return std::nullopt;
}

VNQPushPreferenceItemPtr VNQPushNotificationService::pushPreferenceItemForKey(const std::string& id) const {
    auto it = singleLevel_.find(id);
    return it == singleLevel_.end() ? nullptr : it->second;
}

// Both places have to be cleared, or deviceToken() would fall back to the copy in the user
// defaults.
void VNQPushNotificationService::resetStoredDeviceToken() {
    store_.setDeviceToken({});
    auto* defaults = store_.defaults();
    if (!defaults) return;
    defaults->removeObjectForKey(kDeviceTokenDefaultsKey);
    (void)defaults->synchronize();
}

// Both containers are cleared together, as they refer to the same nodes.
void VNQPushNotificationService::resetPushNotificationPreferences() {
    topLevel_.clear();
    singleLevel_.clear();
}

void VNQPushNotificationService::post(std::vector<std::pair<std::string, std::string>> fields,
                                      std::function<void(platform::Result<Json>)> done) {
    // Fields end at the first absent value.
    FormFields form;
    // The order of the fields therefore matters: in a subscription an empty appId also drops
    // platform, deviceMake and deviceModel. A field that may be empty belongs at the end.
    for (auto& [key, value] : fields) {
        if (value.empty()) break;
        form.emplace_back(std::move(key), std::move(value));
    }
    // done is not called once the service is gone, which is what lets the reply handlers below
    // capture a plain this.
    studio_.postWithData(form,
                         [alive = std::weak_ptr<bool>(alive_), done = std::move(done)](platform::Result<Json> reply) {
                             if (alive.lock()) done(std::move(reply));
                         });
}

void VNQPushNotificationService::subscribeUserWithDeviceToken(const std::vector<std::uint8_t>& token, Done done) {
    std::string text;
    for (auto byte : token) {
        // Two digits and the terminating zero. The bytes 0x0a 0xff become "0aff"; without the
        // padding, 0x0a would give a single digit.
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", byte);
        text += hex;
    }
    // Stored before the check, because requiredValuesError() reads the token back from there. An
    // empty token thus fails with "No Device Token Set", and any failed check clears the token
    // again.
    store_.setDeviceToken(text);
    if (auto* defaults = store_.defaults()) {
        defaults->setObject(kDeviceTokenDefaultsKey, text);
        (void)defaults->synchronize();
    }
    if (auto error = requiredValuesError()) {
        resetStoredDeviceToken();
        failLater(alive_, done, *error);
        return;
    }
    // The form field "clientKey" carries the push key, here and in the other forms; the store's
    // own client key is just checked for presence.
    post({{"method", "subscribe"},
          {"deviceToken", text},
          {"clientKey", store_.pushKey()},
          {"appId", store_.appID()},
          {"platform", "apple"},
          {"deviceMake", "Apple"},
          {"deviceModel", VNQDataStore::deviceModel()}},
         [this, done](platform::Result<Json> reply) {
             if (!reply) return done(reply.error());  // a transport failure keeps the token
             if (auto error = answerError(*reply)) {
                 // Cleared before done runs, so the completion already sees userIsSubscribed() as
                 // false.
                 resetStoredDeviceToken();
                 return done(*error);
             }
             done({});
         });
}

void VNQPushNotificationService::unsubscribeUser(Done done) {
    if (auto error = requiredValuesError()) return failLater(alive_, done, *error);
    post({{"method", "unsubscribe"}, {"deviceToken", deviceToken()}, {"clientKey", store_.pushKey()}},
         [this, done](platform::Result<Json> reply) {
             // On either kind of failure the token and the preferences stay, so the call can be
             // repeated. They are cleared once the server has confirmed.
             if (!reply) return done(reply.error());
             if (auto error = answerError(*reply)) return done(*error);
             resetPushNotificationPreferences();
             resetStoredDeviceToken();
             done({});
         });
}

VNQPushNotificationService::Tree VNQPushNotificationService::readPreferenceDocument(const Json& document) {
    Tree tree;
    // The first pass makes the nodes; the loop below then picks the top-level ones out of that map
    // instead of making new ones, so both views share them.
    walk(document, tree.singleLevel);
    const auto& top = platform::json::at(document, "pushPreferences");
    if (!top.is_array() && !top.is_object()) return tree;
    auto lookup = [&](const std::string& id) -> VNQPushPreferenceItemPtr {
        auto it = tree.singleLevel.find(id);
        return it == tree.singleLevel.end() ? nullptr : it->second;
    };
    // From here an empty list means that "pushPreferences" held nothing usable, while an unset one
    // means the document had no such list. The fetch treats the two differently.
    tree.topLevel.emplace();
    for (const auto& element : top) {
        const auto& id = platform::json::at(element, "id");
        auto node = id.is_string() ? lookup(id.get<std::string>()) : nullptr;
        // Elements without a string id, or whose id is not in the map, are left out.
        if (!node) continue;
        node->setItemPreferences(platform::json::at(element, "preferences"), lookup);
        tree.topLevel->push_back(node);
    }
    return tree;
}

void VNQPushNotificationService::fetchPushNotificationPreferences(PreferencesDone done) {
    if (auto error = requiredValuesError()) return failLater(alive_, done, *error);
    const std::string key = store_.pushKey();
    platform::net::Request request;
    // The parentheses are part of the path. The key is encoded here but goes unencoded into the
    // X-Public-Key header.
    request.url = platform::Bundle::main().infoString(VNQPromoLibrary::kServiceAddressKey) + "/v2/(" +
                  VNQString::encodedString(key) + ")/configuration/pushPreferences";
    request.setHeader("Content-Type", "application/json");
    request.setHeader("Accept", "application/json");
    request.setHeader("X-Public-Key", key);
    request.timeoutSeconds = kPushTimeoutSeconds;
    request.cachePolicy = platform::net::CachePolicy::ReloadIgnoringLocalCacheData;
    // Read now and captured by value, so the reply handler need not go back to the store.
    const bool logging = store_.debug();
    // The handler leaves the members alone until it is on the main thread and alive_ has been
    // tested there; readPreferenceDocument() is static and needs no service.
    store_.send(
        std::move(request), [this, done, logging, alive = std::weak_ptr<bool>(alive_)](platform::net::Reply reply) {
            auto fail = [done, alive](Error error) { failLater(alive, done, std::move(error)); };
            // The status is checked before the body, so the body of an error answer is not parsed
            // as a preference document.
            if (reply && !reply->isSuccess()) {
                if (logging)
                    platform::log("Error Fetching Push Notification Preferences. Status Code: " +
                                  std::to_string(reply->status));
                return fail(
                    VNQDataStore::customErrorWithMessage("Invalid response received from push preference retrieval."));
            }
            if (!reply || reply->body.empty()) {
                // Two cases meet here: a successful reply with an empty body gets the general
                // message, a failed transfer its own error.
                auto error = reply ? VNQDataStore::customErrorWithMessage(
                                         "Invalid response received from push preference retrieval.")
                                   : reply.error();
                if (logging) platform::log("Error Fetching Push Notification Preferences: " + error.description);
                return fail(error);
            }
            auto document = platform::json::parse(reply->body);
            if (!document) {
                if (logging)
                    platform::log("Error Fetching Push Notification Preferences: " + document.error().description);
                return fail(document.error());
            }
            // Held by a shared_ptr because captures of a non-mutable lambda are const: the tree
            // could not be moved out of one captured by value.
            auto tree = std::make_shared<Tree>(readPreferenceDocument(*document));
            platform::dispatchMain([this, done, tree, alive] {
                if (!alive.lock()) return;
                singleLevel_ = std::move(tree->singleLevel);
                topLevel_.clear();
                // A document without "pushPreferences" leaves the tree empty and reports nothing.
                if (!tree->topLevel) return;
                topLevel_ = std::move(*tree->topLevel);
                fetchSubscriberPreferences(done);
            });
        });
}

void VNQPushNotificationService::fetchSubscriberPreferences(PreferencesDone done) {
    // Checked again, since the token or a key may have been reset while the document was on its
    // way. This already runs from the main queue, so done is called directly.
    if (auto error = requiredValuesError()) return done(*error);
    post({{"method", "subscriberPreferences"}, {"deviceToken", deviceToken()}, {"clientKey", store_.pushKey()}},
         [this, done](platform::Result<Json> reply) {
             // On failure the new tree stays in place with the values it got from the document.
             if (!reply) return done(reply.error());
             if (auto error = answerError(*reply)) return done(*error);
             const auto& response = platform::json::at(*reply, "response");
             if (response.is_array())
                 for (const auto& element : response) {
                     const auto& id = platform::json::at(element, "id");
                     if (!id.is_string()) continue;
                     // The string "1" sets a node to true, anything else to false. Ids unknown to
                     // the tree are skipped, and nodes the answer does not mention keep their
                     // value.
                     if (auto node = pushPreferenceItemForKey(id.get<std::string>()))
                         node->updateValue(platform::json::at(element, "value") == "1");
                 }
             // The list holds pointers to the service's own nodes, so values the host changes on
             // them are sent by the next save.
             done(topLevel_);
         });
}

void VNQPushNotificationService::savePushNotificationPreferences(Done done) {
    auto fail = [this, done](Error error) { failLater(alive_, done, std::move(error)); };
    if (auto error = requiredValuesError()) return fail(*error);
    if (topLevel_.empty()) return fail(VNQDataStore::customErrorWithMessage("No push preference values found."));
    Json values = Json::array();
    // Sends the whole tree, nested nodes included and changed or not, in order of id. The field
    // holds JSON text such as [{"id":"a","value":"1"},{"id":"b","value":"0"}].
    for (const auto& [id, node] : singleLevel_)
        values.push_back({{"id", node->preferenceID()}, {"value", node->preferenceValue() ? "1" : "0"}});
    post({{"method", "updatePreferences"},
          {"deviceToken", deviceToken()},
          {"clientKey", store_.pushKey()},
          {"preferences", values.dump()}},
         [done](platform::Result<Json> reply) {
             if (!reply) return done(reply.error());
             if (auto error = answerError(*reply)) return done(*error);
             const auto& response = platform::json::at(*reply, "response");
             // The answer as a whole may succeed while single preferences fail. The first entry
             // whose result is not 1 or "1" ends the loop and is reported; the text "false" counts
             // as no description.
             if (response.is_array())
                 for (const auto& element : response) {
                     const auto& result = platform::json::at(element, "result");
                     if (result == 1 || result == "1") continue;
                     const auto& message = platform::json::at(element, "message");
                     const bool described = message.is_string() && message != "false";
                     return done(VNQDataStore::customErrorWithMessage(
                         described ? message.get<std::string>() : "Error saving user push preferences."));
                 }
             done({});
         });
}

void VNQPushNotificationService::fetchAdditionalNotificationDataForPayloadID(const std::string& payloadID,
                                                                             ResponseDone done) {
    if (auto error = requiredValuesError()) return failLater(alive_, done, *error);
    post({{"method", "getNotification"},
          {"deviceToken", deviceToken()},
          {"clientKey", store_.pushKey()},
          {"remotePayloadId", payloadID}},
         [done](platform::Result<Json> reply) {
             if (!reply) return done(reply.error());
             if (auto error = answerError(*reply)) return done(*error);
             done(platform::json::at(*reply, "response"));
         });
}

void VNQPushNotificationService::recordActionForPushNotificationID(const std::string& payloadID,
                                                                   const std::string& value, const std::string& action,
                                                                   ResponseDone done) {
    if (auto error = requiredValuesError()) return failLater(alive_, done, *error);
    // The action goes before its value although the parameters come the other way round. As post()
    // stops at an empty field, an empty action drops the value too, while an empty value drops
    // just itself.
    post({{"method", "recordAction"},
          {"deviceToken", deviceToken()},
          {"clientKey", store_.pushKey()},
          {"remotePayloadId", payloadID},
          {"action", action},
          {"actionValue", value}},
         [done](platform::Result<Json> reply) {
             if (!reply) return done(reply.error());
             if (auto error = answerError(*reply)) return done(*error);
             done(platform::json::at(*reply, "response"));
         });
}

}  // namespace promo
