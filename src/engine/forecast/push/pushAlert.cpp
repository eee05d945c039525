/*
 * Registers a device token for push alerts at a web service and withdraws it again, using
 * multipart form posts. A registration queues one post per alert type, then a closing operation
 * that reads their results and passes the outcome to the main thread. Only there, after full
 * success, are token and location id saved in the settings, and that saved pair lets a repeated
 * call finish without a request. Withdrawing queues its posts and clears the pair at once, without
 * waiting for replies.
 */
#include "engine/forecast/push/pushAlert.hpp"

#include <vector>

#include "engine/forecast/ForecastText.hpp"
#include "engine/forecast/push/formPOST.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/net/HttpClient.hpp"

namespace engine {

namespace {

constexpr const char* kErrorDomain = "engine.pushAlert";
// The check for an empty selection uses the mask 7, the sum of these bits; a new bit has to be
// added there and in typeIdOfBit too.
constexpr unsigned kTypeBits[] = {1, 2, 4};

const char* typeIdOfBit(unsigned bit) {
    // Any value other than 1 or 2 gives "5", so callers pass single bits out of kTypeBits only.
    return bit == 1 ? "2" : bit == 2 ? "3" : "5";
}

/// A location entry as text: a text as it is, a number in its shortest form.
std::optional<std::string> entryText(const nlohmann::json& location, const char* key) {
    if (!location.is_object()) return std::nullopt;
    const auto it = location.find(key);
    if (it == location.end() || it->is_null()) return std::nullopt;
    // A text is returned directly because dump would put it in quotes; the number 12 becomes "12".
    if (it->is_string()) return it->get<std::string>();
    return it->dump();
}

platform::Error error(long code, std::string description) {
    return platform::Error{kErrorDomain, code, std::move(description)};
}

}  // namespace

// The settings are held by reference and must outlive this object. The closing operation of a
// registration reads the results of the posts queued before it, so the queue has to run them in
// order, one at a time.
pushAlert::pushAlert(KZJSettings& settings, std::shared_ptr<platform::net::HttpClient> http)
    : settings_(settings), http_(std::move(http)), postOperations_("pushAlert", 1) {}

// The flag is cleared first, so a result block still waiting on the main thread finds it and
// leaves the object alone. Then the queue is drained, because its operations hold a plain pointer
// to this object.
pushAlert::~pushAlert() {
    *alive_ = false;
    postOperations_.cancelAllOperations();
    postOperations_.waitUntilAllOperationsAreFinished();
}

std::string pushAlert::formBoundary() {
    // The leading line break ends the value before it, and the two hyphens mark the boundary as a
    // delimiter.
    return std::string("\r\n--") + gFormBoundary + "\r\n";
}

std::string pushAlert::formField(const std::string& name, const std::string& value) {
    // The empty line separates the part's header from its value.
    return "Content-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value;
}

std::string pushAlert::addressText(const std::string& token) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(token.size() * 2);
    // Read as unsigned, since a negative char would give a negative index into kHex. The bytes 10
    // and 255 become "0aff".
    for (unsigned char byte : token) {
        out += kHex[byte >> 4];
        out += kHex[byte & 15];
    }
    return out;
}

std::string pushAlert::registrationBody(const std::string& typeId, const nlohmann::json& location, int frequency,
                                        float radius, const std::string& token) {
    const std::string d = formBoundary();
    std::string body = d;
    // The body opens with one delimiter and every part adds one behind itself, so two neighboring
    // parts share a single delimiter.
    auto part = [&](const std::string& name, const std::string& value) { body += formField(name, value) + d; };
    part("typeId", typeId);
    // A missing location entry is sent as an empty field, whereas a frequency or radius of 0 or
    // less leaves its field out.
    part("locationId", entryText(location, "Id").value_or(""));
    part("latitude", entryText(location, gLatitudeName).value_or(""));
    part("longitude", entryText(location, gLongitudeName).value_or(""));
    if (frequency > 0) part("frequency", std::to_string(frequency));
    if (radius > 0) part("maxRange", forecast_text::fixed(radius, 6));
    part("protocolId", "2");
    part("address", addressText(token));
    return body;
}

std::string pushAlert::unregistrationBody(const std::string& typeId, const std::optional<std::string>& token) {
    const std::string d = formBoundary();
    std::string body = d + formField("typeId", typeId) + d + formField("protocolId", "2") + d;
    // Without a token the address field is left out rather than sent empty.
    if (token) body += formField("address", addressText(*token)) + d;
    return body;
}

std::string pushAlert::serviceURL(const std::string& base) const {
    // The site code comes from a downloaded document: it may name one path segment only.
    return base + "/" + platform::net::escapeUnreserved(settings_.configValues().siteCode);
}

bool pushAlert::alreadyRegisteredWithLocation(const std::string& token, const nlohmann::json& location) const {
    if (settings_.preferences().pushToken != token) return false;
    const auto id = entryText(location, "Id");
    // A location without an id matches on the token alone; otherwise the saved id has to be the
    // same as well.
    return !id || settings_.preferences().pushLocation == id;
}

platform::Result<void> pushAlert::registerPushNotificationWithLocation(const std::string& token,
                                                                       const nlohmann::json& location,
                                                                       Completion completion) {
    // The defaults select type bit 1, which is sent as type id "2", and leave out frequency and
    // range.
    return registerPushNotificationWithLocationForTypesWithFrequencyWithRadius(token, location, 1, 0, 0,
                                                                               std::move(completion));
}

// Success as the return value means only that the work was queued or was already done; how the
// service answered comes through the completion. When an error is returned here, the completion is
// not called.
platform::Result<void> pushAlert::registerPushNotificationWithLocationForTypesWithFrequencyWithRadius(
    const std::string& token, const nlohmann::json& location, unsigned types, int frequency, float radius,
    Completion completion) {
    const auto locationId = entryText(location, "Id");
    if (!token.empty() && alreadyRegisteredWithLocation(token, location)) {
        platform::log("ALREADY registered PUSH to");
        platform::log("   locationID:" + locationId.value_or(""));
        platform::log("   token:(" + std::to_string(token.size()) + " bytes)");
        if (completion) platform::dispatchMain([completion] { completion(platform::Result<void>()); });
        return {};
    }
    if (token.empty()) return error(1, "No device token to register");
    if (!locationId) return error(2, "The location has no id");
    if (settings_.configValues().pushRegisterURL.empty())
        return error(3, "No push-alert registration service is configured");
    // Bits outside the mask are ignored, so a types value of 8 counts as no type. A value of 5
    // passes and queues two posts, with the ids "2" and "5".
    if ((types & 7u) == 0) return error(4, "No alert type to register");

    std::vector<std::shared_ptr<platform::Operation>> sent;
    for (unsigned bit : kTypeBits)
        if (types & bit)
            sent.push_back(registerPushNotificationForType(token, location, typeIdOfBit(bit), frequency, radius));

    // The pair is remembered only once the service has taken every registration, so a
    // failed attempt is made again next time instead of being taken for done.
    std::weak_ptr<bool> alive = alive_;
    // Holds the posts by shared pointer, so their results can still be read after the queue is
    // done with them.
    postOperations_.addOperation([this, sent, token, id = *locationId, completion, alive] {
        // Negative stands for no failure; 0 can't, because it is the status of a request that got
        // no response.
        long failedStatus = -1;
        for (const auto& operation : sent) {
            // The cast holds because the list is filled only from registerPushNotificationForType,
            // which returns form posts.
            const auto& request = static_cast<const httpRequestOperation&>(*operation);
            if (!request.succeeded()) {
                failedStatus = request.statusCode();
                break;
            }
        }
        platform::dispatchMain([this, token, id, completion, alive, failedStatus] {
            // Has to come before any use of a member, as the object may be gone by the time this
            // block runs.
            if (!alive.lock() || !*alive.lock()) return;
            if (failedStatus < 0) {
                settings_.preferences().pushToken = token;
                settings_.preferences().pushLocation = id;
                settings_.save();
                if (completion) completion(platform::Result<void>());
                return;
            }
            if (completion)
                completion(error(5, failedStatus == 0 ? "The push-alert service did not answer"
                                                      : "The push-alert service refused the registration (HTTP " +
                                                            std::to_string(failedStatus) + ")"));
        });
    });
    return {};
}

std::shared_ptr<platform::Operation> pushAlert::registerPushNotificationForType(const std::string& token,
                                                                                const nlohmann::json& location,
                                                                                const std::string& typeId,
                                                                                int frequency, float radius) {
    // A different saved token is withdrawn first, and its post is queued ahead of the new
    // registration. This also clears the saved token, so the next type of the same call does not
    // withdraw it again.
    if (settings_.preferences().pushToken && *settings_.preferences().pushToken != token)
        unregisterPushNotification(settings_.preferences().pushToken);
    const std::string url = serviceURL(settings_.configValues().pushRegisterURL);
    auto operation =
        std::make_shared<formPOST>(url, registrationBody(typeId, location, frequency, radius, token), http_);
    postOperations_.addOperation(operation);
    platform::log("Submitted push registration to :" + url);
    platform::log("   LocationID:" + entryText(location, "Id").value_or(""));
    platform::log("   Type:" + typeId);
    platform::log("   Address:(" + std::to_string(token.size()) + " bytes)");
    // Returned so that the caller can read the outcome once the operation has run.
    return operation;
}

void pushAlert::unregisterPushNotification(const std::optional<std::string>& token) {
    unregisterPushNotificationForTypes(token, 1);
}

void pushAlert::unregisterPushNotificationForTypes(const std::optional<std::string>& token, unsigned types) {
    for (unsigned bit : kTypeBits)
        if (types & bit) unregisterPushNotificationForType(token, typeIdOfBit(bit));
    // Must stay behind the loop: the token parameter may refer to this very setting, and clearing
    // it earlier would empty the address of the posts. It is cleared even when no service is
    // configured, so the next registration is sent anew.
    settings_.preferences().pushToken = std::nullopt;
    settings_.preferences().pushLocation = std::nullopt;
    settings_.save();
}

void pushAlert::unregisterPushNotificationForType(const std::optional<std::string>& token, const std::string& typeId) {
    if (settings_.configValues().pushUnregisterURL.empty()) {
        platform::log("No push-alert unregistration service is configured");
        return;
    }
    const std::string url = serviceURL(settings_.configValues().pushUnregisterURL);
    postOperations_.addOperation(std::make_shared<formPOST>(url, unregistrationBody(typeId, token), http_));
    platform::log("Submitted push unregistration to :" + url);
    platform::log("   Type:" + typeId);
    // Logs the token's length only, not the token.
    platform::log("   Address:(" + std::to_string(token ? token->size() : 0) + " bytes)");
}

}  // namespace engine
