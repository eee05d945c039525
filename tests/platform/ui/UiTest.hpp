#pragma once

#include "support/MainLoopTest.hpp"

namespace ui_test {

/// A main-loop test with the toolkit's shared state (screen, status bar, bar appearance,
/// named images) back at its defaults.
class UiTest : public testing_support::MainLoopTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace ui_test
