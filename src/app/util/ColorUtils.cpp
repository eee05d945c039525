/*
 * Builds colors from 0 to 255 channels, packed RGB numbers and hex strings, each form reduced to
 * the one before it; the app's fixed colors are hex strings read the same way.
 */
#include "app/util/ColorUtils.hpp"

#include <cstdint>

#include "platform/foundation/Text.hpp"

namespace app::color {

platform::ui::Color colorFromR(double red, double green, double blue, double alpha) {
    return {red / 255.0, green / 255.0, blue / 255.0, alpha};
}

platform::ui::Color colorFromRGBValue(unsigned rgb) {
    // Bits above the low 24 are ignored and alpha is 1: 0x0D9AF8 gives 13, 154 and 248.
    return colorFromR((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, 1.0);
}

platform::ui::Color colorFromHexString(std::string_view text) {
    std::uint32_t value = 0;
    // Starts at 1 to step over the "#", without checking what that character is. Reading stops at
    // the first non-hex character and keeps the digits so far; an empty text or a lone "#" gives
    // black.
    for (std::size_t i = 1; i < text.size(); ++i) {
        char c = text[i];
        const int digit = platform::hexValue(c);
        if (digit < 0) break;
        // Saturates like a scanner that overflows.
        if (value > 0x0FFFFFFFu) {
            // Another digit would push the value past 32 bits; all bits set comes out as white.
            value = 0xFFFFFFFFu;
            break;
        }
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return colorFromRGBValue(value);
}

platform::ui::Color colorForSponsoredContent() {
    return colorFromHexString("#93004F");
}
platform::ui::Color colorForTumblrContent() {
    return colorFromHexString("#0D9AF8");
}
platform::ui::Color colorForTableBackground() {
    return colorFromHexString("#EDEDF1");
}

}  // namespace app::color
