#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/TypedNotification.hpp"

namespace platform {
class UserDefaults;
}

namespace promo {

class VNQDataStore;

/// The toolkit's usage events, sent one at a time, oldest first, as form POSTs to
/// "/v2/(CLIENTKEY)/event/mobileSdkAnalytics" on the toolkit's REST service once the client
/// key is known. A failed send stays first and is tried again after 5, 10, 15, 30, 60, 120,
/// 300 and then 600 s. An event leaves the queue only after a 2xx answer, and the queue is
/// kept in the store's user defaults, so events survive a restart.
///
/// The queue lives on the main thread: callers on other threads hand their events over,
/// completions come back to it, and retries are timers of the main run loop.
class VNQAnalyticsService {
public:
    /// An event the service accepted.
    struct TrackedEvent {
        std::string event;    ///< the name it was queued under
        nlohmann::json data;  ///< the fields sent, as an object (the caller's fields and the standard ones)
    };
    /// Posted, with the service as sender, for each event the service accepted, except those
    /// whose data names them "appinitialize" or "appopen" in its "eventName" field.
    static constexpr platform::NotificationKind<TrackedEvent> kTrackedNotification{
        "com.vandrel.mobile.ios.vandrelmobilesdk.VNQNotificationAnalyticsEventTracked"};
    static constexpr const char* kQueueDefaultsKey = "VNQAnalyticsService_QueuedEvents";

    /// The service the host's assembly installed (`VNQInstalled`).
    static VNQAnalyticsService& sharedService();

    /// Takes the events a previous run left in the store's user defaults and waits for the
    /// client key; sends through `store`, which must outlive the service.
    explicit VNQAnalyticsService(VNQDataStore& store);
    ~VNQAnalyticsService();
    VNQAnalyticsService(const VNQAnalyticsService&) = delete;
    VNQAnalyticsService& operator=(const VNQAnalyticsService&) = delete;

    /// Appends an event (its data: an object or null) and starts sending when the client
    /// key is known.
    void queueEvent(const std::string& name, const nlohmann::json& data = nullptr);
    /// Sends the oldest event when the key is known and nothing is under way.
    void trackQueuedEvents();

    /// `data` with the standard fields: time, device_uuid, device_model, device_platform,
    /// device_platform_version_number, sdk_version_number, app_name.
    nlohmann::json eventData(const nlohmann::json& data) const;
    /// The retry delays in seconds; index 0 is never used as a delay.
    static const std::vector<double>& failedQueueTimeIntervals();
    int currentFailedQueueAttempt() const { return attempt_; }
    /// The waiting events, oldest first: {"event": name, "data": the data sent}.
    const nlohmann::json& queuedEvents() const { return queue_; }
    bool isSending() const { return sending_; }

private:
    /// Sends a queued record ({"event": name, "data": fields}).
    void trackEvent(const nlohmann::json& record);
    void finishSend(bool succeeded, const nlohmann::json& record);
    void startFailedQueueEventTimer();
    void dispatchAnalyticsSuccessEvent(const nlohmann::json& record);
    void persist();

    VNQDataStore& store_;
    nlohmann::json queue_ = nlohmann::json::array();
    bool sending_ = false;
    int attempt_ = 0;
    platform::TimerId retryTimer_ = 0;
    platform::ObserverToken clientKeyObserver_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace promo
