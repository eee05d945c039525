#pragma once

#include "support/MainLoopTest.hpp"

namespace ui_test {

/// A main-loop test whose run loop forgets what the test left posted.
class UiTest : public testing_support::MainLoopTest {
protected:
    void TearDown() override;
};

}  // namespace ui_test
