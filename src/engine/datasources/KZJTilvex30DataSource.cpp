/*
 * Turns one layer entry of the capability document into frames, oldest first, and fills URL
 * templates from them. A non-empty "v" array supplies observed frames; otherwise the runs under
 * "m" are searched for a forecast. All choices are made during construction, so the later
 * substitutions only read the stored values.
 */
#include "engine/datasources/KZJTilvex30DataSource.hpp"

#include <cstddef>
#include <nlohmann/json.hpp>

#include "platform/foundation/Log.hpp"
#include "platform/foundation/Text.hpp"

namespace engine {
namespace {

std::optional<std::string> tilvexStringAt(const platform::Json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

std::string upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// Compares as text, which matches time order only while both stamps share the fixed-width
// yyyyMMddHHmmss layout: on the same day 120000 sorts after 110000. A stamp equal to now is not
// future.
bool isFuture(const platform::Json& validTime, const std::string& now) {
    if (!validTime.is_object()) return false;
    auto stamp = tilvexStringAt(validTime, "t");
    return stamp && upper(*stamp) > now;
}

}  // namespace

KZJTilvex30DataSource::KZJTilvex30DataSource(const platform::Json& dictionary, int frameLimit, std::string culture,
                                             platform::Date now)
    : culture_(std::move(culture)) {
    if (!dictionary.is_object()) return;
    type_ = tilvexStringAt(dictionary, "e");
    layerId_ = tilvexStringAt(dictionary, "n");
    auto observed = dictionary.find("v");
    if (observed != dictionary.end() && observed->is_array() && !observed->empty()) {
        takeObservedFrames(*observed, frameLimit);
        return;
    }
    platform::DateFormatter formatter("yyyyMMddHHmmss", "en_US_POSIX", platform::TimeZone::utc());
    auto runs = dictionary.find("m");
    takeBestForecastRun(runs == dictionary.end() ? platform::Json::array() : *runs, frameLimit,
                        upper(formatter.format(now)));
}

void KZJTilvex30DataSource::takeObservedFrames(const platform::Json& frames, int frameLimit) {
    timeStamp_ = "0";
    // The service lists frames newest first; each is put in front, so the list ends newest.
    for (const auto& frame : frames) {
        validTimes_.insert(validTimes_.begin(), KZJTilvex30ValidTime(frame));
        // Tested after the insert, so a limit of zero still keeps one frame. Frames 5, 4, 3, 2
        // with a limit of 3 end as 3, 4, 5.
        if (static_cast<int>(validTimes_.size()) >= frameLimit) break;
    }
}

void KZJTilvex30DataSource::takeBestForecastRun(const platform::Json& runs, int frameLimit, const std::string& now) {
    const platform::Json* best = nullptr;
    int bestCount = 0;
    if (runs.is_array()) {
        for (const auto& run : runs) {
            auto frames = run.is_object() ? run.find("v") : run.end();
            if (!run.is_object() || frames == run.end() || !frames->is_array()) continue;
            int count = 0;
            for (std::size_t i = frames->size(); i-- > 0;) {
                if (isFuture((*frames)[i], now)) ++count;
                // Counting stops at the limit, so with a limit of 3, runs with 3 and 8 future
                // frames tie. Requiring count > 0 lets a limit of zero still find a run.
                if (count >= frameLimit && count > 0) break;
            }
            // Strictly greater, so the earlier run wins a tie and a run without future frames is
            // not chosen.
            if (count > bestCount) {
                best = &run;
                bestCount = count;
            }
        }
    }
    if (!best) {
        platform::log("Searching algorithm for best future model run FAILED");
        return;
    }
    timeStamp_ = tilvexStringAt(*best, "t");
    const auto& frames = (*best)["v"];
    // Walks from the back, where a newest-first list has its oldest frames, so those nearest to
    // now are stored first and the limit drops the farthest.
    for (std::size_t i = frames.size(); i-- > 0;) {
        if (!isFuture(frames[i], now)) continue;
        validTimes_.emplace_back(frames[i]);
        if (static_cast<int>(validTimes_.size()) >= frameLimit) break;
    }
}

void KZJTilvex30DataSource::replacePlaceholdersInString(std::string& text) const {
    platform::replaceAll(text, placeholderOf("l"), culture_);
    if (layerId_) platform::replaceAll(text, placeholderOf("n"), *layerId_);
    if (timeStamp_) platform::replaceAll(text, placeholderOf("m"), *timeStamp_);
    if (type_) platform::replaceAll(text, placeholderOf("e"), *type_);
}

void KZJTilvex30DataSource::updateUrl(std::string& url, const std::string& version) const {
    replacePlaceholdersInString(url);
    // Only the first matching frame is applied; an unknown version leaves the frame's placeholders
    // in the URL.
    for (const auto& validTime : validTimes_) {
        if (validTime.timeStamp() == version) {
            validTime.replacePlaceholdersInString(url);
            return;
        }
    }
}

}  // namespace engine
