#pragma once

namespace platform::ads {

/// The size of a banner slot in points; the server is asked for a creative of this size.
struct AdSize {
    double width = 0;
    double height = 0;
    bool operator==(const AdSize&) const = default;
};

/// The standard banner at the foot of a screen.
inline constexpr AdSize kAdSizeBanner{320, 50};
/// The medium rectangle of inline feed slots.
inline constexpr AdSize kAdSizeMediumRectangle{300, 250};

}  // namespace platform::ads
