/*
 * Decides how long a reply may be reused. The Cache-Control header is parsed into flags and an
 * optional lifetime, and a kept reply is later fresh only while its age is within the lifetime
 * stored with it.
 */
#include "platform/net/ResourceStore.hpp"

#include <cctype>
#include <charconv>
#include <chrono>

#include "platform/foundation/Text.hpp"

namespace platform::net {

namespace {

std::string lowered(std::string_view text) {
    std::string out(text);
    // `tolower` is undefined for negative values, which a plain `char` above 127 can be.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

bool CachedUrlResponse::isFresh(platform::Date now) const {
    if (!maxAgeSeconds) return false;
    double age = std::chrono::duration<double>(now - storedAt).count();
    // A negative age means the clock was set back, and counts as stale. The upper bound is
    // exclusive: with a max-age of 60, 59 seconds is fresh and 60 is not, and a max-age of 0 is
    // never fresh.
    return age >= 0 && age < *maxAgeSeconds;
}

CacheControl CacheControl::of(const Response& response) {
    CacheControl control;
    auto value = response.header("Cache-Control");
    if (!value) return control;
    std::string_view rest = *value;
    while (!rest.empty()) {
        auto comma = rest.find(',');
        // With no comma left, `npos` makes `substr` take the whole remainder as the last
        // directive.
        auto directive = platform::trimmed(rest.substr(0, comma));
        rest = comma == rest.npos ? std::string_view{} : rest.substr(comma + 1);
        auto equals = directive.find('=');
        auto name = lowered(platform::trimmed(directive.substr(0, equals)));
        if (name == "no-store") {
            control.noStore = true;
        } else if (name == "no-cache") {
            control.noCache = true;
        } else if (name == "max-age" && equals != directive.npos) {
            auto number = platform::trimmed(directive.substr(equals + 1));
            if (!number.empty() && number.front() == '"' && number.size() >= 2)
                number = number.substr(1, number.size() - 2);
            long long seconds = 0;
            auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), seconds);
            // The number must fill the whole text: "60" is taken, while "60s", "-1" and a value
            // too big for `long long` leave `maxAge` as it was.
            if (ec == std::errc() && end == number.data() + number.size() && seconds >= 0) {
                control.maxAge = static_cast<double>(seconds);
            }
        }
    }
    // Done after the loop so that the order does not matter: "no-cache, max-age=60" and
    // "max-age=60, no-cache" both end without a lifetime.
    if (control.noCache) control.maxAge.reset();
    return control;
}

}  // namespace platform::net
