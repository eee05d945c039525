#include "UiTest.hpp"

#include <cstdlib>

#include "platform/ui/Animation.hpp"
#include "platform/ui/NavigationBar.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/Window.hpp"

namespace ui_test {

using namespace platform::ui;

void UiTest::SetUp() {
    MainLoopTest::SetUp();
    Screen::main().reset();
    StatusBar::shared().reset();
    NavigationBar::appearance() = {};
    Image::clearNamedCache();
    View::setAnimationsEnabled(true);
}

void UiTest::TearDown() {
    loop().reset();
    MainLoopTest::TearDown();
}

::testing::AssertionResult matchesGolden(const Image& image, const std::string& name, int tolerance,
                                         double maxFraction) {
    const auto golden = testing_support::fixturePath("ui/" + name + ".png");
    const char* update = std::getenv("STATION_UPDATE_GOLDENS");
    if (update && std::string(update) == "1") {
        image.writePng(golden);
        return ::testing::AssertionSuccess() << "golden rewritten";
    }
    auto expected = Image::fromFile(golden);
    if (!expected) return ::testing::AssertionFailure() << "no golden " << golden;
    const auto actualPath = std::filesystem::current_path() / (name + ".actual.png");
    if (expected->pixelWidth() != image.pixelWidth() || expected->pixelHeight() != image.pixelHeight()) {
        image.writePng(actualPath);
        return ::testing::AssertionFailure() << "size differs from the golden; wrote " << actualPath;
    }
    long differing = 0;
    for (int y = 0; y < image.pixelHeight(); ++y) {
        for (int x = 0; x < image.pixelWidth(); ++x) {
            Color a = image.pixel(x, y), b = expected->pixel(x, y);
            auto off = [&](double p, double q) { return std::abs(p * a.a - q * b.a) * 255 > tolerance; };
            if (off(a.r, b.r) || off(a.g, b.g) || off(a.b, b.b) || std::abs(a.a - b.a) * 255 > tolerance) ++differing;
        }
    }
    const double fraction = double(differing) / (double(image.pixelWidth()) * image.pixelHeight());
    if (fraction > maxFraction) {
        image.writePng(actualPath);
        return ::testing::AssertionFailure() << fraction * 100 << "% of pixels differ; wrote " << actualPath;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace ui_test
