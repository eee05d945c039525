#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/ui/Image.hpp"
#include "support/MainLoopTest.hpp"

namespace ui_test {

/// A main-loop test with the toolkit's shared state (screen, status bar, bar appearance,
/// named images) back at its defaults.
class UiTest : public testing_support::MainLoopTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

/// Compares `image` with the golden PNG `tests/fixtures/ui/<name>.png`: at most `maxFraction`
/// of the pixels may differ by more than `channelTolerance` in any channel. With
/// STATION_UPDATE_GOLDENS=1 the golden is rewritten instead. A failing image is written
/// next to the build's working folder for a look.
::testing::AssertionResult matchesGolden(const platform::ui::Image& image, const std::string& name,
                                         int channelTolerance = 24, double maxFraction = 0.01);

}  // namespace ui_test
