#pragma once

#include <mutex>
#include <string>

#include "platform/analytics/ServiceRecord.hpp"

namespace platform {
class UserDefaults;
}

namespace platform::analytics {

/// The crash-and-feedback service: configured with its app id, started, the installation
/// authenticated, crash reports sent automatically. Records go to "crash.jsonl".
class CrashFeedback {
public:
    static CrashFeedback& shared();
    /// The service's own user-defaults key that remembers automatic sending.
    static constexpr const char* kSendAutomaticallyKey = "CrashFeedbackSendCrashReportsAutomatically";

    void configure(const std::string& appID);
    bool isConfigured() const;
    std::string appID() const;
    /// Starts the service; false when it was not configured.
    bool start();
    bool isStarted() const;
    void authenticateInstallation();
    /// Also stored under `kSendAutomaticallyKey` in `choices`, the store of the user's choices.
    void setSendCrashReportsAutomatically(bool automatically, UserDefaults& choices);
    bool sendsCrashReportsAutomatically(const UserDefaults& choices) const;

    /// Offers a URL opened by another app to the service's authenticator. No sign-in flow
    /// of this service returns through URLs on this platform, so it claims none (false);
    /// only the URL's scheme is recorded, as its query may carry credentials.
    bool handleOpenURL(const std::string& url, const std::string& sourceApplication);

    ServiceRecord& record() { return record_; }

private:
    CrashFeedback() = default;

    mutable std::mutex mutex_;
    ServiceRecord record_{"crash.jsonl"};
    std::string appID_;
    bool started_ = false;
};

}  // namespace platform::analytics
