/*
 * Checks that changing a label, a table or a navigation stack from a second thread aborts the
 * process with a message naming the method, while the same kind of call on the main thread passes.
 * The views are built on the main thread, and a worker makes the one call under test inside a
 * death test.
 */
#include <functional>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "platform/foundation/MainThread.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/TableView.hpp"
#include "support/MainLoopTest.hpp"

namespace {

using namespace platform::ui;

class MainThreadCheckTest : public testing_support::MainLoopTest {};

void onWorker(const std::function<void()>& touch) {
    // Joining before the return keeps the captured references valid while the worker runs.
    std::thread(touch).join();
}

TEST_F(MainThreadCheckTest, UIEntryPointsAbortOffTheMainThread) {
    if (!platform::kChecksMainThread) GTEST_SKIP() << "release builds compile the check away";
    // The child process reruns the test from its start up to the death statement, instead of
    // carrying on from a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto label = std::make_shared<Label>(Rect{0, 0, 100, 20});
    auto table = std::make_shared<TableView>(Rect{0, 0, 100, 100});
    auto navigation = std::make_shared<NavigationController>(std::make_shared<ViewController>());
    label->setText("on the main thread");  // no complaint here
    table->reloadData();

    EXPECT_DEATH(onWorker([&] { label->setText("from a worker"); }), "Label::setText called off the main thread");
    EXPECT_DEATH(onWorker([&] { label->setFrame({0, 0, 1, 1}); }), "View::setFrame called off the main thread");
    EXPECT_DEATH(onWorker([&] { table->reloadData(); }), "TableView::reloadData called off the main thread");
    EXPECT_DEATH(onWorker([&] { navigation->pushViewController(std::make_shared<ViewController>(), false); }),
                 "NavigationController::pushViewController called off the main thread");
}

}  // namespace
