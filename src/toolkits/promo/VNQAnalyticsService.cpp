/*
 * Collects named analytics events, adds device and app details, and posts them one at a time as
 * web forms. An event joins the back of a queue kept in user defaults and leaves the front only
 * after a successful reply, so a failed one holds back those behind it until a retry gets through.
 * Nothing is sent while the store has no client key. The queue and the sending flag have no lock,
 * so new events, key notifications and replies are all moved to the main thread first.
 */
#include "toolkits/promo/VNQAnalyticsService.hpp"

#include <cstdio>

#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/foundation/Device.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/UserDefaults.hpp"
#include "platform/net/HttpClient.hpp"
#include "toolkits/promo/VNQDataStore.hpp"
#include "toolkits/promo/VNQInstalled.hpp"
#include "toolkits/promo/VNQPromoLibrary.hpp"
#include "toolkits/promo/VNQString.hpp"

namespace promo {

namespace {

constexpr double kTimeoutSeconds = 10;

// Strings go out bare, since `dump` would wrap them in JSON quotes; other values use their JSON
// text, so 3 becomes "3" and true becomes "true".
std::string printed(const nlohmann::json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

}  // namespace

VNQAnalyticsService& VNQAnalyticsService::sharedService() {
    return VNQInstalled<VNQAnalyticsService>::object("VNQAnalyticsService::sharedService");
}

// Seconds to wait before a retry, indexed by `attempt_`.
const std::vector<double>& VNQAnalyticsService::failedQueueTimeIntervals() {
    static const std::vector<double> intervals{0, 5, 10, 15, 30, 60, 120, 300, 600};
    return intervals;
}

// Restores the events an earlier run left unsent. Records without a string "event" and an object
// "data" are dropped, because the sending code later indexes both without checking.
VNQAnalyticsService::VNQAnalyticsService(VNQDataStore& store) : store_(store) {
    auto* defaults = store_.defaults();
    auto kept = defaults ? defaults->arrayForKey(kQueueDefaultsKey) : nlohmann::json();
    if (kept.is_array())
        for (auto& record : kept)
            if (record.is_object() && record.value("event", nlohmann::json()).is_string() &&
                record.value("data", nlohmann::json()).is_object())
                queue_.push_back(record);
    clientKeyObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
        VNQPromoLibrary::kClientKeySetNotification, nullptr, [this](const platform::Notification&) {
            if (platform::isMainThread())
                trackQueuedEvents();
            else
                platform::dispatchMain([this, alive = std::weak_ptr<bool>(alive_)] {
                    // The service may be gone by the time this runs; the weak pointer expires with
                    // `alive_`, so `this` is not touched then.
                    if (alive.lock()) trackQueuedEvents();
                });
        });
}

VNQAnalyticsService::~VNQAnalyticsService() {
    clientKeyObserver_.reset();
    if (retryTimer_) platform::RunLoop::main().cancel(retryTimer_);
}

// The details added here replace entries of the same name in `data`.
nlohmann::json VNQAnalyticsService::eventData(const nlohmann::json& data) const {
    nlohmann::json out = data.is_object() ? data : nlohmann::json::object();
    char time[32];
    // Milliseconds since 1970 as whole digits, with no fraction or exponent.
    std::snprintf(time, sizeof time, "%.0f", platform::secondsSince1970(platform::now()) * 1000);
    auto& device = platform::Device::current();
    out["time"] = time;
    out["device_uuid"] = store_.uuid();
    out["device_model"] = device.model();
    out["device_platform"] = device.systemName();
    out["device_platform_version_number"] = device.systemVersion();
    out["sdk_version_number"] = "2.0";
    auto name = platform::Bundle::main().objectForInfoDictionaryKey("CFBundleName");
    if (name.is_string())
        out["app_name"] = name;
    else
        out.erase("app_name");
    // Without a bundle name, an "app_name" from the caller is removed too.
    return out;
}

void VNQAnalyticsService::queueEvent(const std::string& name, const nlohmann::json& data) {
    if (!platform::isMainThread()) {
        platform::dispatchMain([this, name, data, alive = std::weak_ptr<bool>(alive_)] {
            if (alive.lock()) queueEvent(name, data);
        });
        return;
    }
    nlohmann::json copy = data.is_object() ? data : nlohmann::json::object();
    copy["event"] = name;
    // The details are taken now, so "time" tells when the event was queued, however late it is
    // sent.
    queue_.push_back({{"event", name}, {"data", eventData(copy)}});
    persist();
    if (!store_.clientKey().empty()) trackQueuedEvents();
}

void VNQAnalyticsService::trackQueuedEvents() {
    clientKeyObserver_.reset();
    // One request at a time: `finishSend` removes the front record, which must still be the one
    // that was sent.
    if (store_.clientKey().empty() || queue_.empty() || sending_) return;
    sending_ = true;
    trackEvent(queue_.front());
}

void VNQAnalyticsService::trackEvent(const nlohmann::json& record) {
    FormFields fields;
    for (const auto& [key, value] : record["data"].items()) fields.emplace_back(key, printed(value));
    platform::net::Request request;
    request.url = platform::Bundle::main().infoString(VNQPromoLibrary::kServiceAddressKey) + "/v2/(" +
                  VNQString::encodedString(store_.clientKey()) + ")/event/mobileSdkAnalytics";
    request.method = "POST";
    request.body = VNQString::encodedStringFromDictionary(fields);
    request.setHeader("Content-Length", std::to_string(request.body.size()));
    request.setHeader("Content-Type", "application/x-www-form-urlencoded");
    request.timeoutSeconds = kTimeoutSeconds;
    request.cachePolicy = platform::net::CachePolicy::ReloadIgnoringLocalCacheData;
    // The callback owns a copy of the record, as the queue may grow meanwhile, and a copy of the
    // debug flag, so it needs nothing from `this` before the check on the main thread.
    store_.send(std::move(request), [this, record, logging = store_.debug(),
                                     alive = std::weak_ptr<bool>(alive_)](platform::net::Reply reply) {
        const bool ok = reply && reply->isSuccess();
        if (!ok && logging) {
            if (!reply)
                platform::log("Analytics Event Track Error: " + reply.error().description);
            else
                platform::log("Analytics Event Status Error. Status Code: " + std::to_string(reply->status));
        }
        platform::dispatchMain([this, ok, record, alive] {
            if (alive.lock()) finishSend(ok, record);
        });
    });
}

void VNQAnalyticsService::finishSend(bool succeeded, const nlohmann::json& record) {
    // Cleared first, or `trackQueuedEvents` would refuse to send the next event or the retry.
    sending_ = false;
    if (!succeeded) {
        startFailedQueueEventTimer();
        return;
    }
    dispatchAnalyticsSuccessEvent(record);
    if (!queue_.empty()) queue_.erase(queue_.begin());
    persist();
    if (!queue_.empty()) trackQueuedEvents();
}

void VNQAnalyticsService::startFailedQueueEventTimer() {
    const auto& intervals = failedQueueTimeIntervals();
    // Raised before use and held at the last index: from 0 the wait is 5 seconds, and from 8 it
    // stays 600.
    if (attempt_ < static_cast<int>(intervals.size()) - 1) ++attempt_;
    auto& loop = platform::RunLoop::main();
    // A newly queued event can trigger a send while a retry is pending; cancelling keeps a single
    // timer.
    if (retryTimer_) loop.cancel(retryTimer_);
    retryTimer_ = loop.schedule(platform::seconds(intervals[static_cast<std::size_t>(attempt_)]),
                                platform::Duration::zero(), [this, alive = std::weak_ptr<bool>(alive_)] {
                                    if (!alive.lock()) return;
                                    // The timer has fired, so its handle must not be cancelled
                                    // later.
                                    retryTimer_ = 0;
                                    trackQueuedEvents();
                                });
}

void VNQAnalyticsService::dispatchAnalyticsSuccessEvent(const nlohmann::json& record) {
    const auto& data = record["data"];
    const auto name = data.value("eventName", nlohmann::json());
    // A missing "eventName" reads as null, matches neither name and is still announced.
    if (name == "appinitialize" || name == "appopen") return;
    platform::postNotification(platform::NotificationCenter::defaultCenter(), kTrackedNotification, this,
                               TrackedEvent{record["event"].get<std::string>(), data});
}

void VNQAnalyticsService::persist() {
    auto* defaults = store_.defaults();
    // Without user defaults the queue lives in memory only.
    if (!defaults) return;
    defaults->setObject(kQueueDefaultsKey, queue_);
    (void)defaults->synchronize();
}

}  // namespace promo
