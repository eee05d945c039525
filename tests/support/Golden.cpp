/*
 * Checks a drawn image against a stored PNG, or overwrites that PNG and passes when the
 * environment asks for it. The stored file must load and have the same size before pixels are
 * counted, because the count walks both images by the first one's dimensions.
 */
#include "support/Golden.hpp"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "support/MainLoopTest.hpp"

namespace testing_support {

namespace {

bool updatingGoldens() {
    const char* update = std::getenv(kUpdateGoldensVariable);
    return update && std::string(update) == "1";
}

double differingFraction(const platform::ui::Image& image, const platform::ui::Image& expected, int tolerance) {
    long differing = 0;
    for (int y = 0; y < image.pixelHeight(); ++y) {
        for (int x = 0; x < image.pixelWidth(); ++x) {
            const auto a = image.pixel(x, y), b = expected.pixel(x, y);
            // Each colour is weighted by its own alpha, so colours under full transparency don't
            // count. At alpha 0.5, reds of 1.0 and 0.8 are 25.5 apart, over a tolerance of 24; 1.0
            // and 0.9 are 12.75 apart and pass.
            auto off = [&](double p, double q) { return std::abs(p * a.a - q * b.a) * 255 > tolerance; };
            // Alpha is also compared alone, since black gives zero at every alpha. A pixel counts
            // once however many channels differ.
            if (off(a.r, b.r) || off(a.g, b.g) || off(a.b, b.b) || std::abs(a.a - b.a) * 255 > tolerance) ++differing;
        }
    }
    return double(differing) / (double(image.pixelWidth()) * image.pixelHeight());
}

}  // namespace

::testing::AssertionResult matchesGolden(const platform::ui::Image& image, const std::string& name,
                                         int channelTolerance, double maxFraction) {
    const auto golden = fixturePath(name + ".png");
    if (updatingGoldens()) {
        image.writePng(golden);
        return ::testing::AssertionSuccess() << "golden rewritten";
    }
    auto expected = platform::ui::Image::fromFile(golden).valueOr(nullptr);
    if (!expected) return ::testing::AssertionFailure() << "no golden " << golden;
    const auto actualPath =
        std::filesystem::current_path() / (std::filesystem::path(name).filename().string() + ".actual.png");
    if (expected->pixelWidth() != image.pixelWidth() || expected->pixelHeight() != image.pixelHeight()) {
        image.writePng(actualPath);
        return ::testing::AssertionFailure() << "size differs from the golden; wrote " << actualPath;
    }
    const double fraction = differingFraction(image, *expected, channelTolerance);
    // The limit itself still passes: at 0.01, a 400 by 400 image may have 1600 differing pixels,
    // but not 1601.
    if (fraction > maxFraction) {
        image.writePng(actualPath);
        return ::testing::AssertionFailure() << fraction * 100 << "% of pixels differ; wrote " << actualPath;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace testing_support
