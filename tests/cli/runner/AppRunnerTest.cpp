#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "TinyApp.hpp"
#include "cli/runner/AppRunner.hpp"
#include "cli/runner/ScriptCommand.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Device.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/UserDefaults.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/SystemIntents.hpp"

namespace runner_test {
namespace {

class AppRunnerTest : public RunnerTest {
protected:
    int runWith(const std::vector<std::string>& args, const std::string& script, const runner::EndRequest& end = {}) {
        auto parsed = runner::parseRunnerOptions(args);
        EXPECT_TRUE(parsed);
        std::istringstream in(script);
        app_ = std::make_shared<TinyAppDelegate>();
        return runner::runApp(parsed.valueOr({}), appOver(), {in, out_, err_, false}, end);
    }

    // The tiny app, handed the user defaults the runner opened.
    runner::DelegateFactory appOver() {
        return [this](std::shared_ptr<platform::UserDefaults> defaults) {
            defaults_ = std::move(defaults);
            return app_;
        };
    }

    std::shared_ptr<TinyAppDelegate> app_;
    std::shared_ptr<platform::UserDefaults> defaults_;
    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(AppRunnerTest, LaunchesWithSettingsStationScreenAndLaunchPayload) {
    const auto dataDir = tempDir_ / "data";
    const auto payloadFile = tempDir_ / "launch.json";
    const nlohmann::json payload = {{"aps", {{"alert", "Hi"}}}, {"data", {{"notification_type", "traffic"}}}};
    std::ofstream(payloadFile) << payload.dump();

    const int status = runWith({"--data-dir", dataDir.string(), "--base-url", "http://127.0.0.1:9/ws/v2", "--station",
                                "WXYZ", "--screen", "320x480@1", "--launch-push", payloadFile.string(), "--set",
                                "com.morlun.morlunnews.UserHasViewedTutorial=true", "--set",
                                "com.morlun.morlunnews.PlaylistArray=[{\"article_id\": \"7\"}]", "--script", "-"},
                               "wait-for Hello 1\ndump\n");
    EXPECT_EQ(status, 0) << err_.str();

    EXPECT_EQ(app_->launchOptions, (nlohmann::json{{"remoteNotification", payload}}));
    EXPECT_TRUE(app_->payloads.empty()) << "a launch payload arrives in the launch options only";

    ASSERT_TRUE(defaults_);
    EXPECT_EQ(defaults_->path(), dataDir / "UserDefaults.json");
    auto stored = nlohmann::json::parse(testing_support::readFile(dataDir / "UserDefaults.json"));
    EXPECT_EQ(stored["com.morlun.morlunnews.UserHasViewedTutorial"], true);
    EXPECT_EQ(stored["com.morlun.morlunnews.PlaylistArray"], (nlohmann::json::parse(R"([{"article_id": "7"}])")));
    EXPECT_EQ(platform::Device::current().dataDirectory(), dataDir);
    // Every file of the run is under --data-dir, and no other user may list or fill it.
    EXPECT_EQ(platform::Device::current().cachesDirectory(), dataDir / "Caches");
    EXPECT_EQ(std::filesystem::status(dataDir).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);

    auto& bundle = platform::Bundle::main();
    EXPECT_EQ(bundle.infoString("NewsServiceProductionURL"), "http://127.0.0.1:9");
    EXPECT_EQ(bundle.infoString("NewsServiceDevelopmentURL"), "http://127.0.0.1:9");
    EXPECT_EQ(bundle.infoString("QueryProviderName"), "WXYZ");
    EXPECT_EQ(out_.str().rfind("Window [0 0 320 480]", 0), 0u) << out_.str();

    // At the end the app and its views are let go while the shared services still stand.
    EXPECT_FALSE(platform::ui::Application::shared().delegate());
    EXPECT_EQ(app_.use_count(), 1);
}

// A termination signal's road: the run ends as `quit` ends it, in the middle of a wait, and
// what the app chose but did not write yet is in the user defaults file at the end.
TEST_F(AppRunnerTest, AnEndRequestEndsTheRunAsQuitDoesWithTheUserDefaultsWritten) {
    const auto dataDir = tempDir_ / "data";
    platform::dispatchAfter(1.0, [this] { defaults_->setString("chosen", "late"); });
    const auto start = loop().now();
    const runner::EndRequest end{[&] { return loop().now() - start >= platform::seconds(2); }};
    const int status = runWith({"--data-dir", dataDir.string(), "--base-url", "http://127.0.0.1:9", "--script", "-"},
                               "wait 30\ntap \"Press\"\n", end);
    EXPECT_EQ(status, 0) << err_.str();
    EXPECT_LT(loop().now() - start, platform::seconds(3)) << "the wait must end with the request";
    EXPECT_EQ(app_->label->text(), "Hello") << "the line after the wait must not run";
    auto stored = nlohmann::json::parse(testing_support::readFile(dataDir / "UserDefaults.json"));
    EXPECT_EQ(stored.value("chosen", ""), "late");
    EXPECT_FALSE(platform::ui::Application::shared().delegate()) << "the app was let go as at a quit";
}

// The walker drives the app through a script it makes up as it is read: on the virtual clock
// the same seed makes the same steps, each input is followed by a check, and the steps are
// kept in a file that replays them.
TEST_F(AppRunnerTest, AWalkTakesItsStepsAndKeepsThemForAReplay) {
    auto walk = [&](const std::string& name) {
        const auto replay = tempDir_ / (name + ".txt");
        const int status = runWith({"--data-dir", (tempDir_ / name).string(), "--base-url", "http://127.0.0.1:9",
                                    "--walk", "7", "--walk-steps", "40", "--walk-replay", replay.string()},
                                   "");
        EXPECT_EQ(status, 0) << err_.str();
        return testing_support::readFile(replay);
    };
    const auto steps = walk("first");
    EXPECT_NE(err_.str().find("walk: seed 7, 40 steps, passed"), std::string::npos) << err_.str();
    std::istringstream lines(steps);
    int checks = 0;
    for (std::string line; std::getline(lines, line);) checks += line == "check";
    EXPECT_EQ(checks, 40) << steps;
    EXPECT_EQ(steps.substr(steps.size() - 5), "quit\n");
    EXPECT_EQ(walk("second"), steps) << "the same seed on the same clock makes the same steps";
}

// A walk keeps a user's pace and ends what it begins: an input comes at once or after a pause of
// at most 0.8 s (a wait for a screen to settle is an input of its own, of 1 s or more), some
// steps are bursts of inputs judged by one check, a trip to the background is ended by the very
// next input (nobody taps an app they left), and a sound interruption begins and ends in turn.
TEST_F(AppRunnerTest, AWalkPausesAsAUserDoesAndEndsWhatItBegins) {
    const auto replay = tempDir_ / "steps.txt";
    ASSERT_EQ(runWith({"--data-dir", (tempDir_ / "data").string(), "--base-url", "http://127.0.0.1:9", "--walk", "5",
                       "--walk-steps", "400", "--walk-replay", replay.string()},
                      ""),
              0)
        << err_.str();
    std::istringstream file(testing_support::readFile(replay));
    std::vector<std::string> inputs;
    int steps = 0, bursts = 0, atOnce = 0, inputsOfStep = 0;
    bool paused = false;
    for (std::string line; std::getline(file, line);) {
        if (line.starts_with("#") || line == "quit") continue;
        if (line == "check") {
            EXPECT_FALSE(paused) << "a pause before no input, at step " << steps + 1;
            ++steps;
            bursts += inputsOfStep > 1;
            inputsOfStep = 0;
            continue;
        }
        if (line.starts_with("wait ")) {
            const double seconds = std::stod(line.substr(5));
            EXPECT_TRUE(seconds <= 0.8 || seconds >= 1) << line;
            if (seconds <= 0.8) {
                EXPECT_FALSE(paused) << "two pauses in a row, at step " << steps + 1;
                paused = true;
                continue;
            }
        }
        atOnce += !paused;
        paused = false;
        ++inputsOfStep;
        inputs.push_back(line);
    }
    EXPECT_EQ(steps, 400);
    EXPECT_GT(bursts, 40);
    EXPECT_GT(atOnce, 40);

    std::map<std::string, int> kinds;
    bool interrupted = false;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        ++kinds[inputs[i]];
        if (inputs[i] == "background" && i + 1 < inputs.size()) {
            EXPECT_EQ(inputs[i + 1], "foreground") << "input " << i + 2;
        }
        if (inputs[i].starts_with("interrupt ")) {
            EXPECT_EQ(inputs[i], interrupted ? "interrupt end" : "interrupt begin") << "input " << i + 1;
            interrupted = !interrupted;
        }
    }
    for (const char* kind : {"background", "interrupt begin", "interrupt end"}) EXPECT_GT(kinds[kind], 0) << kind;
    EXPECT_GE(kinds["foreground"], kinds["background"] - 1);
}

// A control another view covers fails the check after the step that shows it: the run ends with
// status 1, naming the seed and the file of the steps that replay it.
TEST_F(AppRunnerTest, AWalkThatMeetsACoveredControlFailsWithItsSeedAndSteps) {
    const auto replay = tempDir_ / "steps.txt";
    auto parsed = runner::parseRunnerOptions({"--data-dir", (tempDir_ / "data").string(), "--base-url",
                                              "http://127.0.0.1:9", "--walk", "11", "--walk-replay", replay.string()});
    ASSERT_TRUE(parsed);
    std::istringstream in;
    app_ = std::make_shared<TinyAppDelegate>();
    app_->coversPress = true;
    EXPECT_EQ(runner::runApp(*parsed, appOver(), {in, out_, err_, false}), 1);
    const auto err = err_.str();
    EXPECT_NE(err.find("line 4: check: Button \"Press\" in Window at (80, 222) is covered: a tap there reaches View"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("walk: seed 11, 1 steps, FAILED"), std::string::npos) << err;
    EXPECT_NE(err.find("walk: replay the steps of seed 11 with: station-app --script " + replay.string()),
              std::string::npos)
        << err;
    EXPECT_EQ(testing_support::readFile(replay).substr(testing_support::readFile(replay).size() - 6), "check\n");
}

TEST_F(AppRunnerTest, AnAlertThatSpinsItsLoopDuringTheLaunchIsAnsweredByTheScript) {
    // The launch does not return until the alert is answered, so the script is served
    // inside the alert's loop from the start.
    auto parsed = runner::parseRunnerOptions(
        {"--data-dir", (tempDir_ / "data").string(), "--base-url", "http://127.0.0.1:9", "--script", "-"});
    ASSERT_TRUE(parsed);
    std::istringstream in("wait 5\ndump\nalert-button Retry\nwait-for \"Answered Retry\" 1\n");
    app_ = std::make_shared<TinyAppDelegate>();
    app_->asksAtLaunch = true;
    const int status = runner::runApp(*parsed, appOver(), {in, out_, err_, false});
    EXPECT_EQ(status, 0) << err_.str();
    EXPECT_NE(out_.str().find("Network error"), std::string::npos) << "the dump shows the alert:\n" << out_.str();
    EXPECT_EQ(app_->label->text(), "Answered Retry");
}

// What the app asks of the system is logged; a headless run offers no store page inside the
// app, since nothing would show it or ever close it (the app waits for it to close).
TEST_F(AppRunnerTest, SystemIntentsShowInTheLogAndAHeadlessRunOffersNoStorePage) {
    platform::LogCapture log;
    app_ = std::make_shared<TinyAppDelegate>();
    std::istringstream in("wait 0\n");
    runner::RunnerOptions options;
    options.dataDir = tempDir_ / "data";
    options.baseUrl = "http://127.0.0.1:9";
    bool storePageOffered = true;
    auto factory = [this, &storePageOffered](std::shared_ptr<platform::UserDefaults>) {
        platform::dispatchMain([&storePageOffered] {
            platform::ui::Application::shared().openSettings();
            storePageOffered = platform::ui::SystemIntents::shared().isStoreProductViewAvailable();
        });
        return app_;
    };
    EXPECT_EQ(runner::runApp(options, factory, {in, out_, err_, false}), 0);
    EXPECT_TRUE(log.contains("System intent openSettings")) << "intents are logged while the app runs";
    EXPECT_FALSE(storePageOffered);
    EXPECT_TRUE(platform::ui::SystemIntents::shared().isStoreProductViewAvailable()) << "offered again after the run";
}

TEST_F(AppRunnerTest, WithoutABaseUrlTheDemoStationIsServedOnLoopback) {
    EXPECT_EQ(runWith({"--data-dir", (tempDir_ / "data").string()}, ""), 0) << err_.str();
    const auto url = platform::Bundle::main().infoString("NewsServiceProductionURL");
    EXPECT_EQ(url.rfind("http://127.0.0.1:", 0), 0u) << url;
}

TEST_F(AppRunnerTest, UnreadableInputsStopBeforeTheLaunch) {
    const auto broken = tempDir_ / "broken.json";
    std::ofstream(broken) << "[1, 2";
    const std::vector<std::vector<std::string>> cases = {
        {"--launch-push", broken.string()},
        {"--launch-push", (tempDir_ / "missing.json").string()},
        {"--script", (tempDir_ / "missing.txt").string()},
        // A folder opened and read as nothing: the run passed without a word.
        {"--script", tempDir_.string()},
    };
    for (auto args : cases) {
        args.insert(args.end(), {"--data-dir", (tempDir_ / "data").string(), "--base-url", "http://127.0.0.1:9"});
        EXPECT_EQ(runWith(args, ""), 1) << args[1];
        EXPECT_FALSE(app_->window()) << "the app must not have been launched";
    }
    EXPECT_NE(err_.str().find("not a JSON object"), std::string::npos) << err_.str();
    EXPECT_NE(err_.str().find("station-app: cannot read the script " + tempDir_.string() + ": it is a folder"),
              std::string::npos)
        << err_.str();

    // A demo station this user cannot read (a checkout in another user's home) is said at once;
    // it threw from the demo service's start and ended the process.
    const auto unreadableDemo = tempDir_ / "no-demo-here";
    ::setenv("STATION_DEMO", unreadableDemo.c_str(), 1);
    EXPECT_EQ(runWith({"--data-dir", (tempDir_ / "data").string()}, ""), 1);
    ::unsetenv("STATION_DEMO");
    EXPECT_FALSE(app_->window());
    EXPECT_NE(err_.str().find("station-app: cannot read the demo station at " + unreadableDemo.string()),
              std::string::npos)
        << err_.str();

    // No video driver of that name: the window cannot open, and the run says so.
    ::setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    EXPECT_EQ(runWith({"--window", "--data-dir", (tempDir_ / "data").string()}, ""), 1)
        << "a window that cannot be shown is refused, not silently dropped";
    ::unsetenv("SDL_VIDEODRIVER");
    EXPECT_NE(err_.str().find("window"), std::string::npos) << err_.str();
    EXPECT_FALSE(app_->window());
}

// A folder another holder owns (another copy of the app; here a lock of the test's own) is
// left as it was: the run ends before the launch and says why, and the --set value is not
// written where the owner's next save would erase it. The caller's own lock of the folder
// lets the run go on, and once a run's lock is gone the next run owns the folder.
TEST_F(AppRunnerTest, AFolderAnotherCopyOwnsIsLeftAloneAndTheRunSaysWhy) {
    const auto dataDir = tempDir_ / "data";
    std::filesystem::create_directories(dataDir);
    auto held = runner::DataFolderLock::acquire(dataDir);
    ASSERT_TRUE(held) << held.error().description;
    const std::vector<std::string> args = {"--data-dir",         dataDir.string(), "--base-url",
                                           "http://127.0.0.1:9", "--set",          "second.copy=true"};
    EXPECT_EQ(runWith(args, ""), 1);
    EXPECT_FALSE(app_->window()) << "the app must not have been launched";
    EXPECT_FALSE(std::filesystem::exists(dataDir / "UserDefaults.json"));
    EXPECT_NE(err_.str().find("the app is already running with the data folder " + dataDir.string() + " (process " +
                              std::to_string(::getpid()) + ")"),
              std::string::npos)
        << err_.str();

    // The holder itself may run the app in its folder.
    auto parsed = runner::parseRunnerOptions(args);
    ASSERT_TRUE(parsed);
    std::istringstream none;
    app_ = std::make_shared<TinyAppDelegate>();
    EXPECT_EQ(runner::runApp(*parsed, appOver(), {none, out_, err_, false}, {}, &*held), 0) << err_.str();

    { auto released = std::move(*held); }
    EXPECT_EQ(runWith({"--data-dir", dataDir.string(), "--base-url", "http://127.0.0.1:9"}, ""), 0) << err_.str();
    EXPECT_TRUE(runner::DataFolderLock::acquire(dataDir)) << "a run lets the folder go at its end";
    auto stored = nlohmann::json::parse(testing_support::readFile(dataDir / "UserDefaults.json"));
    EXPECT_EQ(stored.value("second.copy", false), true);
}

// A lock file that is not a regular file (here a FIFO another process holds open and locked)
// is refused at once, saying so, and the folder is left as it was: reading the holder's
// process id from the FIFO waited for a writer for ever, with no word.
TEST_F(AppRunnerTest, ALockFileThatIsNotARegularFileIsRefusedAtOnce) {
    const auto dataDir = tempDir_ / "data";
    std::filesystem::create_directories(dataDir);
    const auto lockFile = dataDir / runner::kDataFolderLockFileName;
    ASSERT_EQ(::mkfifo(lockFile.c_str(), 0600), 0);
    const int other = ::open(lockFile.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(runWith({"--data-dir", dataDir.string(), "--base-url", "http://127.0.0.1:9", "--set", "copy=2"}, ""), 1);
    ::close(other);
    EXPECT_FALSE(app_->window()) << "the app must not have been launched";
    EXPECT_FALSE(std::filesystem::exists(dataDir / "UserDefaults.json"));
    EXPECT_NE(err_.str().find("station-app: the lock file " + lockFile.string() +
                              " is not a regular file; remove it and start the app again"),
              std::string::npos)
        << err_.str();
}

// A script whose line never ends (a device named as the script) ends the run at the line's
// limit with a message: the line grew without bound.
TEST_F(AppRunnerTest, AScriptLineLongerThanTheLimitEndsTheRunWithAMessage) {
    EXPECT_EQ(runWith({"--data-dir", (tempDir_ / "data").string(), "--base-url", "http://127.0.0.1:9", "--script",
                       "/dev/zero"},
                      ""),
              1);
    EXPECT_NE(err_.str().find("line 1: the line is longer than " + std::to_string(runner::kMaxScriptLineBytes) +
                              " bytes, more than a script line may be"),
              std::string::npos)
        << err_.str();
}

// A lock file with a second name (a hard link to another file) is refused as one that is not
// a regular file: the run's process id went into the other file.
TEST_F(AppRunnerTest, ALockFileLinkedToAnotherFileIsRefusedAndTheOtherFileKept) {
    const auto dataDir = tempDir_ / "data";
    std::filesystem::create_directories(dataDir);
    const auto other = tempDir_ / "other";
    std::ofstream(other) << "the user's own\n";
    const auto lockFile = dataDir / runner::kDataFolderLockFileName;
    std::filesystem::create_hard_link(other, lockFile);
    EXPECT_EQ(runWith({"--data-dir", dataDir.string(), "--base-url", "http://127.0.0.1:9", "--set", "copy=2"}, ""), 1);
    EXPECT_FALSE(app_->window()) << "the app must not have been launched";
    EXPECT_EQ(testing_support::readFile(other), "the user's own\n");
    EXPECT_FALSE(std::filesystem::exists(dataDir / "UserDefaults.json"));
    EXPECT_NE(err_.str().find("station-app: the lock file " + lockFile.string() +
                              " is linked to another file; remove it and start the app again"),
              std::string::npos)
        << err_.str();
}

// A copy on a folder with no room for a lock file keeps the folder by the folder's own lock
// (here the test's): a copy that finds room for the lock file later is refused all the same.
TEST_F(AppRunnerTest, AFolderKeptByItsOwnLockIsLeftAlone) {
    const auto dataDir = tempDir_ / "data";
    std::filesystem::create_directories(dataDir);
    const int folder = ::open(dataDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    ASSERT_EQ(::flock(folder, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(runWith({"--data-dir", dataDir.string(), "--base-url", "http://127.0.0.1:9", "--set", "copy=2"}, ""), 1);
    ::close(folder);
    EXPECT_FALSE(app_->window()) << "the app must not have been launched";
    EXPECT_FALSE(std::filesystem::exists(dataDir / "UserDefaults.json"));
    EXPECT_NE(err_.str().find("station-app: the app is already running with the data folder " + dataDir.string() +
                              "; quit it first"),
              std::string::npos)
        << err_.str();
}

}  // namespace
}  // namespace runner_test
