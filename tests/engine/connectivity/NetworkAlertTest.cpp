#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "AlertAnswers.hpp"
#include "cli/demo/DemoHostileReplies.hpp"
#include "engine/connectivity/KZJConnectionManager.hpp"
#include "engine/connectivity/ModalAlertBox.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/Window.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoopTest.hpp"

namespace {

using namespace engine;
using engine_test::AlertAnswers;

/// The engine's network alert shown as the platform's alert view over a key window. The
/// weather service sits on a loopback port that refuses connections (a network failure)
/// until a test brings the server up there.
class NetworkAlertTest : public testing_support::MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        window_->makeKeyAndVisible();
        service_.server.Get("/data", [this](const httplib::Request&, httplib::Response& response) {
            ++calls_;
            response.set_content("data", "text/plain");
        });
        service_.server.Get("/busy", [](const httplib::Request&, httplib::Response& response) {
            response.status = 503;
            response.set_content("<html>busy</html>", "text/html");
        });
        service_.server.Get("/broken", [](const httplib::Request&, httplib::Response& response) {
            demo::serveHostileReply(response, demo::HostileReply::BrokenChunks);
        });
        service_.server.Get("/loop", [](const httplib::Request&, httplib::Response& response) {
            demo::serveHostileReply(response, demo::HostileReply::RedirectLoop);
        });
    }
    void TearDown() override {
        terminations_.reset();
        service_.stop();
        MainLoopTest::TearDown();
    }

    /// A manager whose probe asks `servicesURL`, its alert's quit counted instead of ending
    /// the process.
    std::unique_ptr<KZJConnectionManager> makeManager(const std::string& servicesURL) {
        EXPECT_TRUE(settings_.parseConfig("<Config><ServicesURL>" + servicesURL + "</ServicesURL></Config>", false));
        auto manager = std::make_unique<KZJConnectionManager>(settings_, http_);
        manager->setIsOfflineMode(false);
        manager->alertBox().setExitAction([this](int status) { exitStatus_ = status; });
        terminations_ = platform::NotificationCenter::defaultCenter().addObserver(
            kApplicationWillTerminateNotification, &manager->alertBox(),
            [this](const platform::Notification&) { ++terminated_; });
        return manager;
    }
    void bringServiceUp() {
        if (service_.port() == 0) service_.startOnPort(port_);
    }
    std::string url(const char* path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    std::shared_ptr<platform::ui::Window> window_ =
        std::make_shared<platform::ui::Window>(platform::ui::Screen::main().bounds());
    const int port_ = testing_support::unusedLoopbackPort();
    testing_support::LoopbackServer service_;
    KZJSettings settings_;
    platform::net::HttpClient http_{nullptr};
    std::atomic<int> calls_{0};
    std::optional<int> exitStatus_;
    std::atomic<int> terminated_{0};
    platform::ObserverToken terminations_;
};

const std::vector<std::string> kQuitRetry{"Quit", "Retry"};

TEST_F(NetworkAlertTest, TheUserDecidesEveryRetry) {
    auto manager = makeManager(url("/data"));
    int alerts = 0;
    // Six failed attempts, six alerts; the service is up for the seventh.
    AlertAnswers answers(std::vector<std::string>(6, "Retry"), [&] {
        if (++alerts == 6) bringServiceUp();
        return true;
    });
    auto data = manager->requestData(url("/data"));
    ASSERT_TRUE(data) << data.error().description;
    EXPECT_EQ(data.value(), "data");
    EXPECT_EQ(calls_, 1);
    ASSERT_EQ(answers.shown().size(), 6u);
    EXPECT_EQ(answers.shown()[0], kQuitRetry);  // quit first, as localized
    EXPECT_FALSE(manager->alertBox().visible());
    EXPECT_TRUE(platform::ui::AlertView::visibleAlerts().empty());
    EXPECT_FALSE(exitStatus_);
}

TEST_F(NetworkAlertTest, OfflineModeSupportRetriesSilentlyAFewTimesOnly) {
    auto manager = makeManager(url("/data"));
    manager->setOfflineModeSupported(true);
    platform::LogCapture log;
    auto data = manager->requestData(url("/data"));
    ASSERT_FALSE(data);
    EXPECT_EQ(data.error().domain, platform::net::kErrorDomain);
    auto attempts = std::count_if(log.lines().begin(), log.lines().end(),
                                  [](const std::string& line) { return line.find("Error on data request") == 0; });
    EXPECT_EQ(attempts, KZJConnectionManager::kMaxSilentRequestAttempts);
    EXPECT_TRUE(platform::ui::AlertView::visibleAlerts().empty());
}

TEST_F(NetworkAlertTest, HttpErrorStatusIsTheCallersFailureNotANetworkAlert) {
    bringServiceUp();
    auto manager = makeManager(url("/nowhere"));  // answers 404
    AlertAnswers answers({"Quit"});               // would answer an alert, were one shown
    manager->enable();
    EXPECT_TRUE(manager->isEnabled()) << "any HTTP answer means the network is up";

    for (auto [path, status] : std::vector<std::pair<const char*, long>>{{"/busy", 503}, {"/nowhere", 404}}) {
        auto data = manager->requestData(url(path));
        ASSERT_FALSE(data) << path;
        EXPECT_EQ(data.error().domain, KZJConnectionManager::kStatusErrorDomain) << path;
        EXPECT_EQ(data.error().code, status) << path;
        EXPECT_EQ(data.error().userInfo.json().value("url", ""), url(path));
    }
    loop().drain();
    EXPECT_TRUE(answers.shown().empty());
    EXPECT_TRUE(platform::ui::AlertView::visibleAlerts().empty());
    EXPECT_FALSE(exitStatus_);
}

// A service that answers, with a reply it sent broken or with redirects that never end, is
// reached: the caller gets the failure, and nobody is asked to check the connection and retry.
TEST_F(NetworkAlertTest, ABrokenReplyIsTheCallersFailureNotANetworkAlert) {
    bringServiceUp();
    auto manager = makeManager(url("/data"));
    AlertAnswers answers({"Quit"});  // would answer an alert, were one shown
    for (auto [path, code] : std::vector<std::pair<const char*, long>>{
             {"/broken", platform::net::kErrorBadReply}, {"/loop", platform::net::kErrorTooManyRedirects}}) {
        auto data = manager->requestData(url(path));
        ASSERT_FALSE(data) << path;
        EXPECT_EQ(data.error().domain, platform::net::kErrorDomain) << path;
        EXPECT_EQ(data.error().code, code) << path;
    }
    loop().drain();
    EXPECT_TRUE(answers.shown().empty());
    EXPECT_TRUE(platform::ui::AlertView::visibleAlerts().empty());
    EXPECT_FALSE(exitStatus_);
}

TEST_F(NetworkAlertTest, StartUpProbeRetriesThenEnables) {
    auto manager = makeManager(url("/data"));
    AlertAnswers answers({"Retry"}, [&] {
        bringServiceUp();
        return true;
    });
    manager->enable();
    EXPECT_TRUE(manager->isEnabled());
    EXPECT_EQ(answers.shown(), (std::vector<std::vector<std::string>>{kQuitRetry}));
}

TEST_F(NetworkAlertTest, QuitEndsTheProcessFromEveryAlert) {
    auto manager = makeManager(url("/data"));
    {
        AlertAnswers answers({"Quit"});
        manager->enable();
        EXPECT_EQ(answers.shown(), (std::vector<std::vector<std::string>>{kQuitRetry}));
    }
    EXPECT_FALSE(manager->isEnabled());
    EXPECT_EQ(exitStatus_, 0);
    EXPECT_EQ(terminated_, 1);

    // No route after the probe: the alert has nothing to offer but quitting.
    exitStatus_.reset();
    {
        AlertAnswers answers({"Quit"});
        EXPECT_EQ(manager->displayNetworkAlert(false), ModalAlertBox::kQuit);
        EXPECT_EQ(answers.shown(), (std::vector<std::vector<std::string>>{{"Quit"}}));
    }
    EXPECT_EQ(exitStatus_, 0);
    EXPECT_EQ(terminated_, 2);

    // The offline alert ends the process once, whichever button ends it.
    for (const char* button : {"Quit", "Offline Mode"}) {
        exitStatus_.reset();
        terminated_ = 0;
        AlertAnswers answers({button});
        manager->displayNetworkOfflineAlert();
        EXPECT_EQ(answers.shown(), (std::vector<std::vector<std::string>>{{"Quit", "Offline Mode"}}));
        EXPECT_EQ(exitStatus_, 0) << button;
        EXPECT_EQ(terminated_, 1) << button;
    }
    EXPECT_TRUE(manager->isOfflineMode());
}

TEST_F(NetworkAlertTest, WorkersFailingTogetherShareOneAlert) {
    auto manager = makeManager(url("/data"));
    auto& box = manager->alertBox();
    // Answered only once one worker shows the alert and the other waits for its answer.
    AlertAnswers answers({"Retry"}, [&] {
        if (box.waitingThreads() != 1) return false;
        bringServiceUp();
        return true;
    });
    std::optional<KZJConnectionManager::Data> results[2];
    std::atomic<int> finished{0};
    std::vector<std::thread> workers;
    for (auto& result : results) {
        workers.emplace_back([&, address = url("/data")] {
            result = manager->requestData(address);
            ++finished;
        });
    }
    // The main thread keeps its loop running, never joining a worker that waits on it.
    EXPECT_TRUE(runUntil([&] { return finished == 2; }));
    for (auto& worker : workers) worker.join();
    for (const auto& result : results) {
        ASSERT_TRUE(result && *result);
        EXPECT_EQ(result->value(), "data");
    }
    EXPECT_EQ(answers.shown().size(), 1u);
    EXPECT_EQ(calls_, 2);
}

TEST_F(NetworkAlertTest, MainThreadReachesTheManagerWhileAStartUpAlertIsUp) {
    auto manager = makeManager(url("/data"));
    bool reached = false;
    AlertAnswers answers({"Quit"}, [&] {
        // The worker's start-up check is waiting for this alert: the manager stays usable.
        manager->setDataRequestDelegate(nullptr);
        reached = !manager->isAuthorized();
        return true;
    });
    manager->enableAsynchronously(true);
    EXPECT_TRUE(runUntil([&] { return !answers.shown().empty(); }));
    EXPECT_TRUE(reached);
    EXPECT_EQ(exitStatus_, 0);
}

// The start-up check the engine's facade asks for, made on the main thread: a weather service
// that keeps its answer (until the test lets it go, or for 30 s) leaves the main loop's timers
// firing, and the manager comes on, announced on the main thread, once the service answers.
TEST_F(NetworkAlertTest, TheStartUpCheckWaitsOffTheMainThread) {
    std::mutex mutex;
    std::condition_variable changed;
    int arrived = 0;
    bool released = false;
    testing_support::LoopbackServer held;
    held.server.Get("/held", [&](const httplib::Request&, httplib::Response& response) {
        std::unique_lock lock(mutex);
        ++arrived;
        changed.notify_all();
        changed.wait_for(lock, std::chrono::seconds(30), [&] { return released; });
        response.set_content("up", "text/plain");
    });
    held.start();
    auto manager = makeManager(held.baseUrl() + "/held");
    bool announcedOnMain = false;
    auto on = platform::NotificationCenter::defaultCenter().addObserver(
        gConnectionManagerIsON, nullptr,
        [&](const platform::Notification&) { announcedOnMain = platform::isMainThread(); });
    AlertAnswers answers({"Quit"});  // would answer an alert, were one shown

    manager->enableAsynchronously(true);
    ASSERT_TRUE(runUntil([&] {
        std::lock_guard lock(mutex);
        return arrived > 0;
    }));
    int fired = 0;
    for (int i = 0; i < 3; ++i) {
        platform::dispatchAfter(0.25, [&] { ++fired; });
        advance(0.5);
    }
    EXPECT_EQ(fired, 3) << "the main loop stood still while the probe waited";
    EXPECT_FALSE(manager->isEnabled());

    {
        std::lock_guard lock(mutex);
        released = true;
    }
    changed.notify_all();
    ASSERT_TRUE(runUntil([&] { return announcedOnMain; }));
    EXPECT_TRUE(manager->isEnabled());
    EXPECT_TRUE(answers.shown().empty());
    held.stop();
}

// What the manager lets through once it is on reads the kind of network (the tile service's
// frames are counted by it): whoever sees it on also sees that kind, however slowly the
// start-up check's thread runs. The main thread watches without pause, where a slow device's
// provider would ask.
TEST_F(NetworkAlertTest, TheManagerComesOnKnowingTheKindOfNetwork) {
    bringServiceUp();
    auto manager = makeManager(url("/data"));
    manager->enableAsynchronously(true);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!manager->isEnabled() && std::chrono::steady_clock::now() < deadline) {
    }
    ASSERT_TRUE(manager->isEnabled());
    EXPECT_TRUE(manager->isConnectionReachable());
    EXPECT_TRUE(runUntil([&] { return !manager->isStartingUp(); }));
}

TEST_F(NetworkAlertTest, WithoutAWindowNothingWaitsForAnAnswer) {
    window_.reset();
    auto manager = makeManager(url("/data"));
    platform::LogCapture log;
    auto data = manager->requestData(url("/data"));  // not retried, not stuck
    ASSERT_FALSE(data);
    EXPECT_EQ(data.error().domain, platform::net::kErrorDomain);
    EXPECT_EQ(manager->alertBox().state(), ModalAlertBox::kNone);
    EXPECT_TRUE(log.contains("Network alert not shown"));
}

TEST(ConnectionRestoredTest, TheManagerAnnouncesEachComebackOnce) {
    KZJSettings settings;
    platform::net::HttpClient http(nullptr);
    KZJConnectionManager manager(settings, http);
    std::vector<const void*> senders;
    auto token = platform::NotificationCenter::defaultCenter().addObserver(
        gConnectionWasRestoredNotification, nullptr,
        [&](const platform::Notification& n) { senders.push_back(n.sender); });
    platform::LogCapture log;  // the network status lines
    manager.configureForNetworkStatus(platform::net::NotReachable);
    manager.configureForNetworkStatus(platform::net::ReachableViaWiFi);  // back: announced
    manager.configureForNetworkStatus(platform::net::ReachableViaWWAN);  // still connected: not again
    manager.configureForNetworkStatus(platform::net::NotReachable);
    manager.configureForNetworkStatus(platform::net::ReachableViaWWAN);  // back again
    ASSERT_EQ(senders.size(), 2u);
    EXPECT_EQ(senders[0], &manager);
}

}  // namespace
