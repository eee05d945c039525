#pragma once

#include <string_view>

#include "platform/ui/Color.hpp"

/// The app's colour helpers, over the UI layer's colour type.
namespace app::color {

/// A colour written as 0xRRGGBB, opaque.
platform::ui::Color colorFromRGBValue(unsigned rgb);
/// Red, green and blue given as 0-255, alpha as 0-1.
platform::ui::Color colorFromR(double red, double green, double blue, double alpha);
/// "#RRGGBB": the text after its first character read as a hexadecimal number (as far as
/// it reads; nothing readable gives black); alpha 1.
platform::ui::Color colorFromHexString(std::string_view text);

platform::ui::Color colorForSponsoredContent();
platform::ui::Color colorForTumblrContent();
platform::ui::Color colorForTableBackground();

}  // namespace app::color
