#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/Date.hpp"
#include "platform/foundation/Result.hpp"

namespace engine {

/// The access token of the older token-based tile service, refreshed when older than an hour.
class tileToken {
public:
    /// Fetches a new token's text.
    using Fetch = std::function<platform::Result<std::string>()>;
    explicit tileToken(Fetch fetch) : fetch_(std::move(fetch)) {}

    /// Refreshes first when expired.
    std::string tokenString();
    void setTokenString(std::string token);
    std::optional<platform::Date> lastUpdateTime() const;
    void setLastUpdateTime(std::optional<platform::Date> time);
    bool tokenExpired() const;
    void refreshToken();

private:
    // Called with mutex_ held; the fetch runs under it, so one refresh at a time.
    bool expiredLocked() const;
    void refreshLocked();

    Fetch fetch_;
    mutable std::mutex mutex_;
    std::string tokenString_;
    std::optional<platform::Date> lastUpdateTime_;
};

}  // namespace engine
