#include <cstdint>
#include <fstream>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>

#include "TinyApp.hpp"
#include "cli/runner/ScriptRunner.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/media/MoviePlayerController.hpp"
#include "platform/push/PushCenter.hpp"
#include "platform/ui/AlertView.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Keyboard.hpp"
#include "platform/ui/TextField.hpp"
#include "platform/ui/Window.hpp"

namespace runner_test {
namespace {

using platform::ui::Application;

class ScriptRunnerTest : public RunnerTest {
protected:
    void SetUp() override {
        RunnerTest::SetUp();
        app_ = std::make_shared<TinyAppDelegate>();
        Application::shared().setRemoteNotificationService(&platform::push::PushCenter::shared());
        Application::shared().launch(app_);
        loop().drain();
    }

    /// The failure itself, without the line after it that lists what the screen showed.
    std::string failure() const {
        const auto text = err_.str();
        const auto end = text.find('\n');
        return end == std::string::npos ? text : text.substr(0, end + 1);
    }

    int run(const std::string& script) {
        std::istringstream in(script);
        runner::ScriptRunner runner(out_, err_);
        return runner.run(in, false);
    }

    std::shared_ptr<TinyAppDelegate> app_;
    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(ScriptRunnerTest, TapByTextThenWaitForTheResult) {
    const auto start = loop().now();
    EXPECT_EQ(run("# press the button\nwait-for Hello\ntap \"Press\"\nwait-for Pressed 3\n"), 0) << err_.str();
    EXPECT_EQ(app_->label->text(), "Pressed");
    const double waited = std::chrono::duration<double>(loop().now() - start).count();
    EXPECT_GE(waited, 1.0);
    EXPECT_LT(waited, 1.5);  // wait-for stops looking as soon as the text shows
    EXPECT_EQ(err_.str(), "");
}

// A tap on a text not shown yet waits for it as wait-for does; one that never shows fails
// when the wait ends.
TEST_F(ScriptRunnerTest, ATapOnATextWaitsForItToShow) {
    auto start = loop().now();
    EXPECT_EQ(run("tap \"Press\"\ntap \"Pressed\"\n"), 0) << err_.str();
    const double waited = std::chrono::duration<double>(loop().now() - start).count();
    EXPECT_GE(waited, 1.0) << "the label changes a second after the press";
    EXPECT_LT(waited, 1.5) << "the tap stops waiting as soon as its text shows";

    start = loop().now();
    EXPECT_EQ(run("tap \"Nowhere\"\n"), 1);
    EXPECT_DOUBLE_EQ(std::chrono::duration<double>(loop().now() - start).count(), 30.0);
}

TEST_F(ScriptRunnerTest, FailedWaitForEndsTheScriptWithStatusOne) {
    const auto start = loop().now();
    EXPECT_EQ(run("wait-for Pressed 2\ntap \"Press\"\n"), 1);
    // What the screen showed instead comes with it, so a step that came too early says so.
    EXPECT_EQ(err_.str(),
              "line 1: wait-for: \"Pressed\" did not show within 2.000000 s\n"
              "line 1: the screen showed: Hello | Press | Ask | Hold\n");
    EXPECT_DOUBLE_EQ(std::chrono::duration<double>(loop().now() - start).count(), 2.0);
    advance(5);
    EXPECT_EQ(app_->label->text(), "Hello") << "the line after the failure must not run";

    // An alert covers the screen: the report names the screen under it too, which tells
    // which screen raised it.
    err_.str("");
    auto alert = platform::ui::AlertView::create("", "It failed", {}, "OK", {});
    alert->show();
    EXPECT_EQ(run("wait-for Pressed 2\n"), 1);
    EXPECT_EQ(err_.str(),
              "line 1: wait-for: \"Pressed\" did not show within 2.000000 s\n"
              "line 1: the screen showed: It failed | OK | It failed || under the alert: Hello | Press | Ask | "
              "Hold\n");
    alert->dismissWithClickedButtonIndex(0, false);
}

// wait-gone waits for a text to leave the screen: it ends as soon as it has, and fails with
// its line when the text stays.
TEST_F(ScriptRunnerTest, WaitGoneEndsWhenTheTextLeavesTheScreen) {
    auto start = loop().now();
    ASSERT_EQ(run("tap \"Press\"\nwait-gone Hello 5\n"), 0) << err_.str();
    EXPECT_EQ(app_->label->text(), "Pressed");
    double waited = std::chrono::duration<double>(loop().now() - start).count();
    EXPECT_GE(waited, 1.0) << "the label changes a second after the press";
    EXPECT_LT(waited, 1.5) << "the wait stops as soon as the text is gone";

    start = loop().now();
    EXPECT_EQ(run("wait-gone Pressed 2\n"), 1);
    EXPECT_EQ(failure(), "line 1: wait-gone: \"Pressed\" still showed after 2.000000 s\n");
    EXPECT_DOUBLE_EQ(std::chrono::duration<double>(loop().now() - start).count(), 2.0);
}

// A gesture runs the loop between its finger's moves (on the real clock, where the app's
// timers and replies go on meanwhile): the next line waits for the finger to lift, or its tap
// would join the swipe's touches and reach nothing.
TEST_F(ScriptRunnerTest, TheLineAfterASwipeWaitsForTheFingerToLift) {
    loop().setClock(nullptr);
    for (const char* gesture : {"swipe left 300 450", "scroll 100", "long-press 300 450 drag 0 40"}) {
        app_->label->setText("Hello");
        EXPECT_EQ(run(std::string(gesture) + "\ntap \"Press\"\nwait-for Pressed 60\n"), 0) << gesture << err_.str();
        EXPECT_EQ(app_->label->text(), "Pressed") << gesture;
    }
}

// A long press holds the finger down past the press's time, at a point or on a text (waiting
// for it as a tap does); with a drag the held finger then moves, as a row being reordered does.
TEST_F(ScriptRunnerTest, LongPressHoldsTheFingerAndMayDragIt) {
    ASSERT_EQ(run("tap \"Hold\"\n"), 0) << err_.str();
    EXPECT_EQ(app_->held->text(), "Hold") << "a tap is no long press";
    ASSERT_EQ(run("long-press \"Hold\"\n"), 0) << err_.str();
    EXPECT_EQ(app_->held->text(), "Held, moved 0 0");
    ASSERT_EQ(run("long-press 60 540 drag 10 -120\n"), 0) << err_.str();
    EXPECT_EQ(app_->held->text(), "Held, moved 10 -120");
    const auto start = loop().now();
    EXPECT_EQ(run("long-press \"Nowhere\"\n"), 1);
    EXPECT_EQ(failure(), "line 1: long-press: no visible view shows \"Nowhere\"\n");
    EXPECT_DOUBLE_EQ(std::chrono::duration<double>(loop().now() - start).count(), 30.0);
}

TEST_F(ScriptRunnerTest, ErrorsEndTheScriptWithTheirLine) {
    const std::pair<std::string, std::string> cases[] = {
        {"wait 1\nfly away\ndump\n", "line 2: unknown command 'fly'"},
        {"tap \"Nowhere\"\n", "line 1: tap: no visible view shows \"Nowhere\""},
        {"alert-button \"OK\"\n", "line 1: alert-button: no alert on screen has the button \"OK\""},
        {"type hello\n", "line 1: type: no text field has the keyboard"},
        {"push /nonexistent/payload.json\n", "line 1: push: Cannot read the push payload"},
        {"rotate landscape\n", "line 1: rotate: the screen on top does not turn to landscape"},
    };
    for (const auto& [script, reason] : cases) {
        err_.str("");
        out_.str("");
        EXPECT_EQ(run(script), 1) << script;
        EXPECT_EQ(err_.str().rfind(reason, 0), 0u) << err_.str();
        EXPECT_EQ(out_.str(), "") << "nothing after the failing line runs";
    }
}

TEST_F(ScriptRunnerTest, QuitStopsAndAnInteractiveSessionGoesOnAfterErrors) {
    EXPECT_EQ(run("quit\nfly\n"), 0);
    std::istringstream in("fly\ndump\n");
    runner::ScriptRunner runner(out_, err_);
    EXPECT_EQ(runner.run(in, true), 0);
    EXPECT_NE(err_.str().find("station> "), std::string::npos);
    EXPECT_NE(err_.str().find("unknown command 'fly'"), std::string::npos);
    EXPECT_NE(out_.str().find("\"Hello\""), std::string::npos);
}

TEST_F(ScriptRunnerTest, DumpsPrintTheVisibleTree) {
    ASSERT_EQ(run("dump\ndump --json\n"), 0) << err_.str();
    const auto text = out_.str();
    EXPECT_EQ(text.rfind("Window [0 0 375 667]", 0), 0u) << text;
    EXPECT_NE(text.find("  Label [20 100 240 30] \"Hello\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\"Press\""), std::string::npos);

    const auto jsonStart = text.find("{");
    ASSERT_NE(jsonStart, std::string::npos);
    auto tree = nlohmann::json::parse(text.substr(jsonStart));
    EXPECT_EQ(tree["class"], "Window");
    EXPECT_EQ(tree["frame"], (nlohmann::json{0, 0, 375, 667}));
}

// `drawn` counts from the last input to the content on screen: the label reads "Pressed" a
// second after the press. A movie a user can see must show a frame; a hidden one does not count.
TEST_F(ScriptRunnerTest, DrawnReportsTheTimeFromTheLastInputToTheContent) {
    ASSERT_EQ(run("wait 2\ntap \"Press\"\ndrawn press Pressed 5\n"), 0) << err_.str();
    EXPECT_EQ(out_.str(), "drawn press: 1000 ms after the last input\n");

    auto movie = std::make_shared<platform::media::MovieView>();
    movie->setFrame({20, 300, 160, 90});
    app_->window()->addSubview(movie);
    EXPECT_EQ(run("drawn video 2\n"), 1);
    EXPECT_EQ(failure(), "line 1: drawn video: MPMovieView still waits for its content within 2.000000 s\n");

    movie->setHidden(true);
    EXPECT_EQ(run("drawn hidden\n"), 0) << err_.str();
    err_.str("");
    EXPECT_EQ(run("drawn map --map Press 1\n"), 1);
    EXPECT_EQ(failure(), "line 1: drawn map: no map on screen within 1.000000 s\n");
    movie->setHidden(false);
    movie->setImage(platform::ui::Image::fromColor(platform::ui::Color::withWhite(0), {16, 9}));
    out_.str("");
    EXPECT_EQ(run("drawn video\n"), 0) << err_.str();
    EXPECT_NE(out_.str().find("drawn video: "), std::string::npos) << out_.str();
}

TEST_F(ScriptRunnerTest, ShotWritesAPng) {
    const auto file = tempDir_ / "screen.png";
    ASSERT_EQ(run("shot \"" + file.string() + "\"\n"), 0) << err_.str();
    std::ifstream in(file, std::ios::binary);
    std::string signature(8, '\0');
    in.read(signature.data(), 8);
    EXPECT_EQ(signature, "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(run("shot /nonexistent-dir/screen.png\n"), 1);
}

TEST_F(ScriptRunnerTest, MemoryReportsTheProcesssResidentMemory) {
    ASSERT_EQ(run("memory after the tour\n"), 0) << err_.str();
    const std::regex line(
        R"(memory after the tour: resident ([0-9]+\.[0-9]) MB, peak ([0-9]+\.[0-9]) MB, own [0-9]+\.[0-9] MB, files [0-9]+\.[0-9] MB, heap in use [0-9]+\.[0-9] MB, heap free [0-9]+\.[0-9] MB\n)");
    const std::string text = out_.str();
    std::smatch match;
    ASSERT_TRUE(std::regex_search(text, match, line)) << text;
    const double resident = std::stod(match[1]);
    EXPECT_GT(resident, 1);
    EXPECT_GE(std::stod(match[2]), resident);
}

TEST_F(ScriptRunnerTest, TypingGoesToTheFieldHoldingTheKeyboard) {
    ASSERT_TRUE(platform::ui::Keyboard::shared().attach(app_->field));
    ASSERT_EQ(run("type Chicago, IL\n"), 0) << err_.str();
    EXPECT_EQ(app_->field->text(), "Chicago, IL");
}

TEST_F(ScriptRunnerTest, KeysReachTheInputHoldingTheKeyboard) {
    ASSERT_TRUE(platform::ui::Keyboard::shared().attach(app_->field));
    ASSERT_EQ(run("type Peoria,\nkey Backspace\nkey Return\n"), 0) << err_.str();
    EXPECT_EQ(app_->field->text(), "Peoria");
    EXPECT_EQ(app_->field->returns, 1);
    ASSERT_EQ(run("key Escape\n"), 0) << err_.str();
    EXPECT_FALSE(platform::ui::Keyboard::shared().isVisible());
    EXPECT_EQ(run("key Return\n"), 1);
    EXPECT_EQ(failure(), "line 1: key: no text field has the keyboard\n");

    // Tab moves the keyboard from one text field on screen to the next, and round again.
    auto& view = *app_->window()->rootViewController()->view();
    auto first = std::make_shared<platform::ui::TextField>(platform::ui::Rect{20, 400, 240, 30});
    auto second = std::make_shared<platform::ui::TextField>(platform::ui::Rect{20, 450, 240, 30});
    view.addSubview(first);
    view.addSubview(second);
    ASSERT_EQ(run("key Tab\ntype Springfield\nkey Tab\ntype 62701\n"), 0) << err_.str();
    EXPECT_EQ(first->text(), "Springfield");
    EXPECT_EQ(second->text(), "62701");
    ASSERT_EQ(run("key Tab\n"), 0) << err_.str();
    EXPECT_TRUE(first->isFirstResponder());
}

// A splash over the app: the texts under it are in the tree but no user sees them, so
// `wait-for` keeps waiting and `tap "TEXT"` finds nothing until it is gone.
TEST_F(ScriptRunnerTest, WaitForAndTapSeeOnlyWhatIsOnTheScreen) {
    auto splash = std::make_shared<platform::ui::View>(app_->window()->bounds());
    splash->setBackgroundColor(platform::ui::Color::withWhite(0));
    app_->window()->addSubview(splash);
    EXPECT_EQ(run("tap \"Press\"\n"), 1);
    err_.str("");
    EXPECT_EQ(run("wait-for Hello 1\n"), 1);
    platform::dispatchAfter(2.0, [splash] { splash->removeFromSuperview(); });
    const auto start = loop().now();
    ASSERT_EQ(run("wait-for Hello 5\ntap \"Press\"\n"), 0) << err_.str();
    EXPECT_GE(std::chrono::duration<double>(loop().now() - start).count(), 2.0);

    app_->label->setFrame({400, 100, 240, 30});  // off the right edge of the screen
    EXPECT_EQ(run("wait-for Pressed 2\n"), 1);
    out_.str("");
    ASSERT_EQ(run("dump\n"), 0);
    EXPECT_NE(out_.str().find("\"Pressed\" (outside-window)\n"), std::string::npos) << out_.str();
}

TEST_F(ScriptRunnerTest, AlertButtonPressesTheButtonOfTheAlertOnScreen) {
    std::vector<int> pressed;
    auto alert = platform::ui::AlertView::create("", "No connection", {}, "Retry", {"Later"});
    alert->setHandler([&](platform::ui::AlertView&, int index) { pressed.push_back(index); });
    alert->show();
    ASSERT_EQ(run("wait-for \"No connection\" 1\nalert-button Later\n"), 0) << err_.str();
    EXPECT_EQ(pressed, std::vector<int>{1});
    EXPECT_FALSE(alert->isVisible());
}

TEST_F(ScriptRunnerTest, TheScriptAnswersAnAlertThatSpinsItsOwnLoop) {
    // The tap's action does not return until the alert is answered: the lines after it,
    // and the wait that was under way when the alert came, are served inside its loop.
    const std::pair<std::string, std::string> cases[] = {
        {"tap Ask\nwait-for \"Network error\" 1\ndump\nalert-button Retry\nwait-for \"Answered Retry\" 1\n",
         "Answered Retry"},
        {"tap Ask\nwait 2\nalert-button Quit\nwait 1\n", "Answered Quit"},
        // Asked at the lift of a long press: the lines after it are served there too.
        {"long-press Ask\nalert-button Retry\nwait-for \"Answered Retry\" 1\n", "Answered Retry"},
    };
    for (const auto& [script, answered] : cases) {
        EXPECT_EQ(run(script), 0) << script << err_.str();
        EXPECT_EQ(app_->label->text(), answered) << script;
        EXPECT_TRUE(platform::ui::AlertView::visibleAlerts().empty()) << script;
    }
    EXPECT_NE(out_.str(), "") << "the dump ran while the alert was up";

    // A wait begun before the alert came is finished inside its loop, on time.
    const auto start = loop().now();
    platform::dispatchAfter(1.0, [this] { app_->askModally(); });
    EXPECT_EQ(run("wait 3\nalert-button Retry\n"), 0) << err_.str();
    EXPECT_EQ(app_->label->text(), "Answered Retry");
    EXPECT_DOUBLE_EQ(std::chrono::duration<double>(loop().now() - start).count(), 3.0);
}

TEST_F(ScriptRunnerTest, AScriptThatEndsInsideAnAppsLoopEndsTheRunThere) {
    std::istringstream in("tap Ask\nwait 1\ndump\nquit\n");
    runner::ScriptRunner runner(out_, err_);
    std::vector<int> ended;
    runner.setEndInsideNestedLoop([&](int status) {
        ended.push_back(status);
        // What a run does there is end the process; this test lets the alert go instead.
        for (const auto& alert : platform::ui::AlertView::visibleAlerts()) alert->pressButton("Retry");
    });
    EXPECT_EQ(runner.run(in, false), 0);
    EXPECT_EQ(ended, std::vector<int>{0});
    EXPECT_TRUE(runner.quitRequested());
    EXPECT_EQ(app_->label->text(), "Answered Retry");

    std::istringstream failing("tap Ask\nalert-button Later\n");
    ended.clear();
    EXPECT_EQ(runner.run(failing, false), 1);
    EXPECT_EQ(ended, std::vector<int>{1});
    EXPECT_EQ(failure(), "line 2: alert-button: no alert on screen has the button \"Later\"\n");
}

// A termination signal's way: the script ends as `quit` ends it, within a step of a wait
// under way, and inside a loop the app nests the run is ended there.
TEST_F(ScriptRunnerTest, AnEndConditionEndsTheScriptAsQuitDoes) {
    const auto start = loop().now();
    std::istringstream waiting("wait 10\ntap \"Press\"\n");
    runner::ScriptRunner runner(out_, err_);
    runner.setEndWhen([&] { return loop().now() - start >= platform::seconds(2); });
    EXPECT_EQ(runner.run(waiting, false), 0);
    EXPECT_TRUE(runner.quitRequested());
    const double waited = std::chrono::duration<double>(loop().now() - start).count();
    EXPECT_GE(waited, 2.0);
    EXPECT_LE(waited, 2.0 + runner::ScriptRunner::kPollInterval);
    EXPECT_EQ(app_->label->text(), "Hello") << "the line after the wait must not run";

    std::istringstream asking("tap Ask\nwait 10\n");
    std::vector<int> ended;
    runner.setEndWhen([] { return !platform::ui::AlertView::visibleAlerts().empty(); });
    runner.setEndInsideNestedLoop([&](int status) {
        ended.push_back(status);
        for (const auto& alert : platform::ui::AlertView::visibleAlerts()) alert->pressButton("Retry");
    });
    EXPECT_EQ(runner.run(asking, false), 0);
    EXPECT_EQ(ended, std::vector<int>{0});
    EXPECT_EQ(err_.str(), "");
}

TEST_F(ScriptRunnerTest, MenuAndRestartPostTheAppWideNotifications) {
    EXPECT_STREQ(runner::kSetCenterViewControllerNotification.name,
                 "com.morlun.morlunnews.NotifSetCenterViewController");
    EXPECT_STREQ(runner::kRestartAppNotification.name, "com.morlun.morlunnews.NotifRestartApp");
    std::vector<std::string> posted;
    auto& center = platform::NotificationCenter::defaultCenter();
    auto menuToken = platform::observeNotification(center, runner::kSetCenterViewControllerNotification, nullptr,
                                                   [&](std::int32_t type) { posted.push_back(std::to_string(type)); });
    auto restartToken = platform::observeNotification(center, runner::kRestartAppNotification, nullptr,
                                                      [&](const std::string& station) { posted.push_back(station); });
    ASSERT_EQ(run("menu 4\nmenu 12\nrestart WXYZ\n"), 0) << err_.str();
    EXPECT_EQ(posted, (std::vector<std::string>{"4", "12", "WXYZ"}));
}

TEST_F(ScriptRunnerTest, PushReachesTheDelegateWhileActive) {
    const auto file = tempDir_ / "weather.json";
    const nlohmann::json payload = {{"aps", {{"alert", "Storm warning"}}},
                                    {"data", {{"notification_type", "weather"}}}};
    std::ofstream(file) << payload.dump();
    const auto broken = tempDir_ / "broken.json";
    std::ofstream(broken) << "{\"aps\": ";

    ASSERT_EQ(run("push " + file.string() + "\n"), 0) << err_.str();
    ASSERT_EQ(app_->payloads.size(), 1u);
    EXPECT_EQ(app_->payloads[0], payload);
    EXPECT_EQ(app_->statesAtDelivery[0], platform::ui::ApplicationState::Active);

    EXPECT_EQ(run("push " + broken.string() + "\n"), 1);
    EXPECT_NE(err_.str().find("not a JSON object"), std::string::npos) << err_.str();
    EXPECT_EQ(app_->payloads.size(), 1u);
}

TEST_F(ScriptRunnerTest, BackgroundAndForegroundMoveTheApplicationState) {
    ASSERT_EQ(run("background\n"), 0);
    EXPECT_EQ(Application::shared().applicationState(), platform::ui::ApplicationState::Background);
    ASSERT_EQ(run("foreground\n"), 0);
    EXPECT_EQ(Application::shared().applicationState(), platform::ui::ApplicationState::Active);
}

}  // namespace
}  // namespace runner_test
