#pragma once

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/ui/Image.hpp"
#include "support/MainLoopTest.hpp"

namespace testing_support {

/// Compares `image` with the golden PNG at `tests/fixtures/<relative>`: at most `maxFraction`
/// of the pixels may differ by more than `channelTolerance` in any channel. With
/// STATION_UPDATE_GOLDENS=1 the golden is rewritten instead; a failing image is written to
/// the working folder for a look. Header-only, so test binaries of any area can use it.
inline ::testing::AssertionResult matchesGoldenFile(const platform::ui::Image& image, const std::string& relative,
                                                    int channelTolerance = 24, double maxFraction = 0.01) {
    const auto golden = fixturePath(relative);
    const char* update = std::getenv("STATION_UPDATE_GOLDENS");
    if (update && std::string(update) == "1") {
        image.writePng(golden);
        return ::testing::AssertionSuccess() << "golden rewritten";
    }
    auto expected = platform::ui::Image::fromFile(golden).valueOr(nullptr);
    if (!expected) return ::testing::AssertionFailure() << "no golden " << golden;
    const auto actualPath = std::filesystem::current_path() / (golden.stem().string() + ".actual.png");
    if (expected->pixelWidth() != image.pixelWidth() || expected->pixelHeight() != image.pixelHeight()) {
        image.writePng(actualPath);
        return ::testing::AssertionFailure() << "size differs from the golden; wrote " << actualPath;
    }
    long differing = 0;
    for (int y = 0; y < image.pixelHeight(); ++y) {
        for (int x = 0; x < image.pixelWidth(); ++x) {
            const auto a = image.pixel(x, y), b = expected->pixel(x, y);
            auto off = [&](double p, double q) { return std::abs(p * a.a - q * b.a) * 255 > channelTolerance; };
            if (off(a.r, b.r) || off(a.g, b.g) || off(a.b, b.b) || std::abs(a.a - b.a) * 255 > channelTolerance)
                ++differing;
        }
    }
    const double fraction = double(differing) / (double(image.pixelWidth()) * image.pixelHeight());
    if (fraction > maxFraction) {
        image.writePng(actualPath);
        return ::testing::AssertionFailure() << fraction * 100 << "% of pixels differ; wrote " << actualPath;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace testing_support
