/*
 * Tracks the app id and the started flag under a mutex and records the requests made of the
 * service. start succeeds only after configure with a non-empty id. The automatic-sending choice
 * has no member here: it is written to and read from the caller's UserDefaults.
 */
#include "platform/analytics/CrashFeedback.hpp"

#include "platform/foundation/Device.hpp"
#include "platform/foundation/UserDefaults.hpp"

namespace platform::analytics {

CrashFeedback& CrashFeedback::shared() {
    return Device::current().facility<CrashFeedback>([] { return std::unique_ptr<CrashFeedback>(new CrashFeedback); });
}

void CrashFeedback::configure(const std::string& appID) {
    {
        std::lock_guard lock(mutex_);
        appID_ = appID;
    }
    record_.append("feedback.configure", {{"appID", appID}});
}

bool CrashFeedback::isConfigured() const {
    std::lock_guard lock(mutex_);
    // The id doubles as the configured flag, so configuring with an empty id undoes the
    // configuration.
    return !appID_.empty();
}

std::string CrashFeedback::appID() const {
    std::lock_guard lock(mutex_);
    return appID_;
}

bool CrashFeedback::start() {
    {
        std::lock_guard lock(mutex_);
        if (appID_.empty()) return false;
        started_ = true;
    }
    record_.append("feedback.start");
    return true;
}

bool CrashFeedback::isStarted() const {
    std::lock_guard lock(mutex_);
    return started_;
}

void CrashFeedback::authenticateInstallation() {
    record_.append("feedback.authenticateInstallation");
}

void CrashFeedback::setSendCrashReportsAutomatically(bool automatically, UserDefaults& choices) {
    choices.setBool(kSendAutomaticallyKey, automatically);
    record_.append("feedback.sendCrashReportsAutomatically", {{"on", automatically}});
}

bool CrashFeedback::sendsCrashReportsAutomatically(const UserDefaults& choices) const {
    return choices.boolForKey(kSendAutomaticallyKey);
}

bool CrashFeedback::handleOpenURL(const std::string& url, const std::string& sourceApplication) {
    const auto colon = url.find(':');
    record_.append("feedback.openURL", {{"scheme", colon == std::string::npos ? std::string() : url.substr(0, colon)},
                                        {"sourceApplication", sourceApplication}});
    return false;
}

}  // namespace platform::analytics
