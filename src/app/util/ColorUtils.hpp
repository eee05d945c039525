#pragma once

#include <string_view>

/// Colour helpers over a plain RGBA value (components 0 to 1), which the UI layer turns
/// into its own colour type.
namespace app::color {

struct RGBA {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    bool operator==(const RGBA&) const = default;
};

/// Red, green and blue given as 0-255, alpha as 0-1.
RGBA colorFromR(double red, double green, double blue, double alpha);
/// "#RRGGBB": the text after its first character read as a hexadecimal number (as far as
/// it reads; nothing readable gives black); alpha 1.
RGBA colorFromHexString(std::string_view text);

RGBA colorForSponsoredContent();
RGBA colorForTumblrContent();
RGBA colorForTableBackground();

}  // namespace app::color
