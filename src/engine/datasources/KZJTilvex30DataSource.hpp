#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/datasources/KZJTilvex30ValidTime.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/foundation/Json.hpp"

namespace engine {

/// One layer of the tile service's capability document: its frames, oldest first, and the
/// layer-level values of the URL template. An observed layer ("v") keeps its newest frames;
/// a forecast layer ("m") takes the run with the most future frames (the first on a tie)
/// and that run's future frames nearest to now. At most `frameLimit` frames are kept, but
/// always at least one when there is one. Immutable once built.
class KZJTilvex30DataSource {
public:
    KZJTilvex30DataSource() = default;
    /// `culture` fills "{l}"; `now` decides which forecast frames lie in the future.
    KZJTilvex30DataSource(const platform::Json& dictionary, int frameLimit, std::string culture, platform::Date now);

    const std::optional<std::string>& layerId() const { return layerId_; }
    const std::vector<KZJTilvex30ValidTime>& validTimes() const { return validTimes_; }
    const std::optional<std::string>& timeStamp() const { return timeStamp_; }

    /// Fills the layer's placeholders, then those of the frame whose time stamp is `version`.
    void updateUrl(std::string& url, const std::string& version) const;
    void replacePlaceholdersInString(std::string& text) const;
    static std::string placeholderOf(const std::string& name) { return "{" + name + "}"; }

private:
    void takeObservedFrames(const platform::Json& frames, int frameLimit);
    void takeBestForecastRun(const platform::Json& runs, int frameLimit, const std::string& now);

    std::optional<std::string> type_;
    std::optional<std::string> timeStamp_;
    std::optional<std::string> layerId_;
    std::string culture_;
    std::vector<KZJTilvex30ValidTime> validTimes_;
};

}  // namespace engine
