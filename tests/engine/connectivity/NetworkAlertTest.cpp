#include <atomic>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "AlertAnswers.hpp"
#include "engine/connectivity/KZJConnectionManager.hpp"
#include "engine/connectivity/ModalAlertBox.hpp"
#include "engine/services/KZJConstants.hpp"
#include "engine/services/settings/KZJSettings.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/Window.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoopTest.hpp"

namespace {

using namespace engine;
using engine_test::AlertAnswers;

/// The engine's network alert shown as the platform's alert view over a key window, with
/// the requests going to a loopback server whose routes fail as long as a test wants.
class NetworkAlertTest : public testing_support::MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        window_->makeKeyAndVisible();
        server_.server.Get("/flaky", [this](const httplib::Request&, httplib::Response& response) {
            if (++calls_ <= failures_) {
                response.status = 503;
                response.set_content("<html>busy</html>", "text/html");
            } else {
                response.set_content("data", "text/plain");
            }
        });
        server_.start();
        ModalAlertBox::sharedModalAlertBox().setExitAction([this](int status) { exitStatus_ = status; });
    }
    void TearDown() override {
        ModalAlertBox::sharedModalAlertBox().setExitAction(nullptr);
        server_.stop();
        MainLoopTest::TearDown();
    }

    /// A manager whose probe asks `servicesURL`.
    std::unique_ptr<KZJConnectionManager> makeManager(const std::string& servicesURL) {
        EXPECT_TRUE(settings_.parseConfig("<Config><ServicesURL>" + servicesURL + "</ServicesURL></Config>", false));
        return std::make_unique<KZJConnectionManager>(settings_);
    }
    std::string flakyURL() const { return server_.baseUrl() + "/flaky"; }

    std::shared_ptr<platform::ui::Window> window_ =
        std::make_shared<platform::ui::Window>(platform::ui::Screen::main().bounds());
    testing_support::LoopbackServer server_;
    KZJSettings settings_;
    std::atomic<int> calls_{0};
    int failures_ = 1;
    std::optional<int> exitStatus_;
};

const std::vector<std::string> kQuitRetry{"Quit", "Retry"};

TEST_F(NetworkAlertTest, RetryRepeatsTheFailedRequest) {
    auto manager = makeManager(flakyURL());
    AlertAnswers answers({"Retry"});
    EXPECT_EQ(manager->requestData(flakyURL()), "data");
    EXPECT_EQ(calls_, 2);
    ASSERT_EQ(answers.shown().size(), 1u);
    EXPECT_EQ(answers.shown()[0], kQuitRetry);  // quit first, as localized
    EXPECT_FALSE(ModalAlertBox::sharedModalAlertBox().visible());
    EXPECT_TRUE(platform::ui::AlertView::visibleAlerts().empty());
    EXPECT_FALSE(exitStatus_);
}

TEST_F(NetworkAlertTest, StartUpProbeRetriesThenEnables) {
    auto manager = makeManager(flakyURL());
    AlertAnswers answers({"Retry"});
    manager->enable();
    EXPECT_TRUE(manager->isEnabled());
    EXPECT_EQ(answers.shown(), (std::vector<std::vector<std::string>>{kQuitRetry}));
}

TEST_F(NetworkAlertTest, QuitEndsTheProcessFromEveryAlert) {
    std::atomic<int> terminations{0};
    auto token = platform::NotificationCenter::defaultCenter().addObserver(
        kApplicationWillTerminateNotification, nullptr, [&](const platform::Notification&) { ++terminations; });
    // The start-up probe of a service that refuses connections.
    auto manager = makeManager("http://127.0.0.1:" + std::to_string(testing_support::unusedLoopbackPort()) + "/");
    {
        AlertAnswers answers({"Quit"});
        manager->enable();
        EXPECT_EQ(answers.shown(), (std::vector<std::vector<std::string>>{kQuitRetry}));
    }
    EXPECT_FALSE(manager->isEnabled());
    EXPECT_EQ(exitStatus_, 0);
    EXPECT_EQ(terminations, 1);

    // No route after the probe: the alert has nothing to offer but quitting.
    exitStatus_.reset();
    AlertAnswers answers({"Quit"});
    EXPECT_EQ(manager->displayNetworkAlert(false), ModalAlertBox::kQuit);
    EXPECT_EQ(answers.shown(), (std::vector<std::vector<std::string>>{{"Quit"}}));
    EXPECT_EQ(exitStatus_, 0);
    EXPECT_EQ(terminations, 2);
}

TEST_F(NetworkAlertTest, WorkersFailingTogetherShareOneAlert) {
    failures_ = 2;
    auto manager = makeManager(flakyURL());
    auto& box = ModalAlertBox::sharedModalAlertBox();
    // Answered only once one worker shows the alert and the other waits for its answer.
    AlertAnswers answers({"Retry"}, [&box] { return box.waitingThreads() == 1; });
    std::optional<std::string> results[2];
    std::atomic<int> finished{0};
    std::vector<std::thread> workers;
    for (auto& result : results) {
        workers.emplace_back([&, url = flakyURL()] {
            result = manager->requestData(url);
            ++finished;
        });
    }
    // The main thread keeps its loop running, never joining a worker that waits on it.
    EXPECT_TRUE(runUntil([&] { return finished == 2; }));
    for (auto& worker : workers) worker.join();
    EXPECT_EQ(results[0], "data");
    EXPECT_EQ(results[1], "data");
    EXPECT_EQ(answers.shown().size(), 1u);
    EXPECT_EQ(calls_, 4);
}

TEST_F(NetworkAlertTest, WithoutAWindowNothingWaitsForAnAnswer) {
    window_.reset();
    auto manager = makeManager(flakyURL());
    platform::LogCapture log;
    EXPECT_EQ(manager->requestData(flakyURL()), std::nullopt);  // not retried, not stuck
    EXPECT_EQ(calls_, 1);
    EXPECT_EQ(ModalAlertBox::sharedModalAlertBox().state(), ModalAlertBox::kNone);
    EXPECT_TRUE(log.contains("Network alert not shown"));
}

TEST(ConnectionRestoredTest, TheManagerAnnouncesEachComebackOnce) {
    KZJSettings settings;
    KZJConnectionManager manager(settings);
    std::vector<const void*> senders;
    auto token = platform::NotificationCenter::defaultCenter().addObserver(
        gConnectionWasRestoredNotification, nullptr,
        [&](const platform::Notification& n) { senders.push_back(n.sender); });
    platform::LogCapture log;  // the network status lines
    manager.configureForNetworkStatus(0);
    manager.configureForNetworkStatus(1);  // back: announced
    manager.configureForNetworkStatus(2);  // still connected: not again
    manager.configureForNetworkStatus(0);
    manager.configureForNetworkStatus(2);  // back again
    ASSERT_EQ(senders.size(), 2u);
    EXPECT_EQ(senders[0], &manager);
}

}  // namespace
