/*
 * Turns registration calls and delivered payloads into handler calls posted to the main run loop.
 * Registration loads or makes the token on the calling thread, then posts either its bytes or an
 * error. Payloads go through a queue that is emptied once a payload handler exists, so delivering
 * first and setting the handler first both work. One mutex guards the handlers, the queue and the
 * flags.
 */
#include "platform/push/PushCenter.hpp"

#include <fstream>
#include <sstream>

#include "platform/foundation/Device.hpp"
#include "platform/foundation/Error.hpp"
#include "platform/foundation/Json.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/UnderlyingError.hpp"
#include "platform/push/DeviceToken.hpp"

namespace platform::push {

namespace {

constexpr const char* kErrorDomain = "platform.push";
// 1,048,576 bytes; a file of exactly this size is still accepted.
constexpr std::uintmax_t kMaxPayloadFileSize = 1 << 20;

// Gives an empty string when "data" is absent or not an object, so `deliver` can record a payload
// of whatever shape.
std::string notificationTypeOf(const nlohmann::json& payload) {
    const auto data = payload.find("data");
    if (data == payload.end() || !data->is_object()) return {};
    return platform::json::stringOr(*data, "notification_type", "");
}

}  // namespace

PushCenter& PushCenter::shared() {
    return Device::current().facility<PushCenter>([] { return std::unique_ptr<PushCenter>(new PushCenter); });
}

std::filesystem::path PushCenter::tokenPath() {
    return platform::Device::current().dataDirectory() / "push-device-token";
}

void PushCenter::setRegistrationHandlers(RegistrationHandler registered, FailureHandler failed) {
    std::lock_guard lock(mutex_);
    registered_ = std::move(registered);
    failed_ = std::move(failed);
}

void PushCenter::setPayloadHandler(PayloadHandler handler) {
    {
        // The inner scope must end before `flushPending`, which takes the same non-recursive
        // mutex; calling it with the lock held would deadlock.
        std::lock_guard lock(mutex_);
        payloadHandler_ = std::move(handler);
    }
    flushPending();
}

void PushCenter::registerUserNotificationSettings(unsigned types) {
    {
        std::lock_guard lock(mutex_);
        types_ = types;
    }
    record_.append("registerUserNotificationSettings", {{"types", types}});
}

unsigned PushCenter::userNotificationTypes() const {
    std::lock_guard lock(mutex_);
    return types_;
}

void PushCenter::registerForRemoteNotifications() {
    record_.append("registerForRemoteNotifications");
    // File work is done before the lock is taken, so other callers do not wait on the disk.
    auto token = DeviceToken::loadOrCreate(tokenPath());
    RegistrationHandler registered;
    FailureHandler failed;
    {
        std::lock_guard lock(mutex_);
        // Follows the latest attempt: a failure clears the flag even after an earlier success.
        registeredForRemote_ = token.ok();
        registered = registered_;
        failed = failed_;
    }
    if (token && registered) {
        // The handler and the token bytes are copied into the closure, so replacing the handlers
        // later does not change a call already posted.
        platform::RunLoop::main().post([registered, bytes = *token] { registered(bytes); });
    } else if (!token) {
        platform::log("Push: cannot store the device token: " + token.error().description);
        if (!failed) return;
        platform::Error error{kErrorDomain,
                              1,
                              "The device token cannot be stored",
                              {{platform::kUnderlyingErrorKey, platform::errorToJson(token.error())}}};
        platform::RunLoop::main().post([failed, error] { failed(error); });
    }
}

void PushCenter::registerForRemoteNotificationTypes(unsigned types) {
    registerUserNotificationSettings(types);
    registerForRemoteNotifications();
}

bool PushCenter::isRegisteredForRemoteNotifications() const {
    std::lock_guard lock(mutex_);
    return registeredForRemote_;
}

void PushCenter::cancelAllLocalNotifications() {
    record_.append("cancelAllLocalNotifications");
}

void PushCenter::deliver(nlohmann::json payload) {
    // The type must be read here, before the payload is moved into the queue.
    record_.append("deliver", {{"notificationType", notificationTypeOf(payload)}});
    {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(payload));
    }
    flushPending();
}

// Posts the queued payloads in arrival order, each with its own copy of the current handler;
// without a handler the queue is left as it is.
void PushCenter::flushPending() {
    std::lock_guard lock(mutex_);
    if (!payloadHandler_) return;
    while (!pending_.empty()) {
        platform::RunLoop::main().post(
            [handler = payloadHandler_, payload = std::move(pending_.front())] { handler(payload); });
        pending_.pop_front();
    }
}

platform::Result<nlohmann::json> PushCenter::readPayloadFile(const std::filesystem::path& file) {
    auto fail = [&](long code, const std::string& text) -> platform::Result<nlohmann::json> {
        return platform::Error{kErrorDomain, code, text + ": " + file.string()};
    };
    std::error_code sizeError;
    const auto size = std::filesystem::file_size(file, sizeError);
    if (sizeError) return fail(2, "Cannot read the push payload");
    if (size > kMaxPayloadFileSize) return fail(3, "The push payload is too large");
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // An unopened file leaves `in` failed. An empty one marks only `text` as failed, so it passes
    // here and is left to the parser.
    if (!in) return fail(2, "Cannot read the push payload");
    auto payload = platform::json::parse(text.str());
    if (!payload || !payload->is_object()) return fail(4, "The push payload is not a JSON object");
    return payload;
}

}  // namespace platform::push
