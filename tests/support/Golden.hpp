#pragma once

#include <string>

#include <gtest/gtest.h>

#include "platform/ui/Image.hpp"

namespace testing_support {

/// The environment variable that, set to "1", makes every golden-image check rewrite its
/// golden from what the test drew instead of comparing.
inline constexpr const char* kUpdateGoldensVariable = "STATION_UPDATE_GOLDENS";

/// Compares `image` with the golden PNG `tests/fixtures/<name>.png` (`name` is relative to
/// the fixture folder and has no extension, e.g. "ui/alert" or "app/splash_sponsor"): at most
/// `maxFraction` of the pixels may differ by more than `channelTolerance` (0...255) in any
/// channel, colours compared premultiplied. A failing image is written to the working folder
/// as `<last part of name>.actual.png` for a look.
::testing::AssertionResult matchesGolden(const platform::ui::Image& image, const std::string& name,
                                         int channelTolerance = 24, double maxFraction = 0.01);

}  // namespace testing_support
