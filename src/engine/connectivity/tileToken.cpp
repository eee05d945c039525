/*
 * Keeps one service token with its fetch time and refetches it when the time is missing or older
 * than gTimeoutDataToken. Reading the token is what triggers the fetch, and the reader waits for
 * it. Public methods take the mutex and hand over to the Locked helpers, which must not lock again
 * because std::mutex is not recursive.
 */
#include "engine/connectivity/tileToken.hpp"

#include <chrono>

#include "engine/foundation/util/KZJConstants.hpp"
#include "platform/foundation/Log.hpp"

namespace engine {

std::string tileToken::tokenString() {
    std::lock_guard lock(mutex_);
    refreshLocked();
    return tokenString_;
}

void tileToken::setTokenString(std::string token) {
    std::lock_guard lock(mutex_);
    tokenString_ = std::move(token);
}

std::optional<platform::Date> tileToken::lastUpdateTime() const {
    std::lock_guard lock(mutex_);
    return lastUpdateTime_;
}

void tileToken::setLastUpdateTime(std::optional<platform::Date> time) {
    std::lock_guard lock(mutex_);
    lastUpdateTime_ = time;
}

bool tileToken::tokenExpired() const {
    std::lock_guard lock(mutex_);
    return expiredLocked();
}

bool tileToken::expiredLocked() const {
    if (!lastUpdateTime_) return true;
    double age = std::chrono::duration<double>(platform::now() - *lastUpdateTime_).count();
    // An age equal to the limit still counts as good.
    if (age > gTimeoutDataToken) {
        platform::log("token OLD:" + std::to_string(age) + ", needs refreshing.");
        return true;
    }
    platform::log("token age:" + std::to_string(age) + " good");
    return false;
}

void tileToken::refreshToken() {
    std::lock_guard lock(mutex_);
    refreshLocked();
}

void tileToken::refreshLocked() {
    if (!expiredLocked()) return;
    if (!fetch_) {
        platform::log("failed to obtain token");
        return;
    }
    // A failed fetch leaves token and time untouched, so the reader gets the old text and the next
    // read tries again.
    if (auto data = fetch_()) {
        tokenString_ = std::move(data).value();
        platform::log("new token obtained");
        lastUpdateTime_ = platform::now();
    } else {
        platform::log("failed to obtain token");
    }
}

}  // namespace engine
