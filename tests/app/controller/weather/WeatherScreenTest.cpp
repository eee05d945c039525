/*
 * Puts the weather screen in front of a loopback HTTP server and virtual clocks, so that the tests
 * see the same day, screen size and replies on whatever machine they run. SetUp() arranges the
 * surroundings, show() puts the screen in a window and waits for its weather, and
 * waitForPictures() and settle() bring it to rest before a test looks at it. The server's handler
 * adds the weather paths to paths_ under mutex_, and weatherPaths() reads them under the same
 * lock. waitForPictures() uses screen_, so show() has to come first.
 */
#include "app/controller/weather/WeatherScreenTest.hpp"
#include "StationPaths.hpp"

#include "app/controller/menu/MenuViewController.hpp"
#include "app/store/WeatherCache.hpp"
#include "app/util/AppNotifications.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Clock.hpp"
#include "platform/foundation/Device.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/Text.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/net/Reachability.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/ViewController.hpp"

namespace app_test {

void WeatherScreenTest::SetUp() {
    AppTest::SetUp();
    clock_ =
        std::make_shared<platform::VirtualClock>(std::chrono::system_clock::time_point(std::chrono::seconds(kNow)));
    loop().setClock(clock_);
    // The radar's frames are those of the test's day.
    engineServices_->setClock(
        std::make_shared<platform::VirtualClock>(std::chrono::system_clock::time_point(std::chrono::seconds(kNow))));
    platform::Device::current().setInternetStatusOverride(platform::net::ReachableViaWiFi);
    platform::ui::Screen::main().setBounds({0, 0, 320, 568});

    // The fixture is read once and captured by value; a weather reply fills in its own copy, so
    // the {{BASE}} marks are still there for the next request.
    auto reply = testing_support::readFile(testing_support::fixturePath("app/weather/reply.json"));
    // One handler matches every path, so the order of the branches matters: Chicago's prefix also
    // fits the general coordinates prefix and has to be tried before it. Its requests are not
    // added to paths_.
    server_.server.Get(".*", [this, reply](const httplib::Request& request, httplib::Response& response) {
        response.set_header("Connection", "close");
        if (request.path.starts_with("/ws/v2/weather/all/coordinates/41.878")) {
            response.status = 500;  // Chicago's weather fails
        } else if (request.path.starts_with("/ws/v2/weather/all/coordinates/")) {
            // Requests are answered on the server's threads while the test reads paths_ on its
            // own.
            std::lock_guard lock(mutex_);
            paths_ += request.path + "\n";
            auto body = reply;
            platform::replaceAll(body, "{{BASE}}", server_.baseUrl());
            response.set_content(body, "application/json");
        } else if (request.path == "/ws/v2/news/weather_forecast/QZX") {
            response.set_content(R"({"navigation_id":"77","content":"https://video.example.com/weather.m3u8"})",
                                 "application/json");
        } else if (request.path.starts_with("/images/weather/")) {
            response.set_content(testing_support::readFile(std::string(STATION_DEMO_DIR) + request.path), "image/png");
        } else {
            response.status = 404;
        }
    });
    // The server starts before its base address is read for the override that sends the news
    // service's requests to it.
    server_.start();
    platform::Bundle::main().setInfoOverride(app::info::kNewsServiceProductionURL, server_.baseUrl());
    store().setEnvironmentType(2);
    store().setProviderName("QZX");
    store().weather().setCurrentCoordinate(platform::location::Coordinate{39.799, -89.644});
}

// The server stops last, so it still answers requests made while the screen and the app are taken
// down.
void WeatherScreenTest::TearDown() {
    window_.reset();
    screen_.reset();
    AppTest::TearDown();
    server_.stop();
}

std::shared_ptr<app::WeatherViewController> WeatherScreenTest::show(bool inSideMenu) {
    screen_ = app::BaseViewController::baseViewController<app::WeatherViewController>(context());
    screen_->navigationItem().setTitle("Weather");
    auto stack = std::make_shared<app::BaseNavigationController>(screen_);
    window_ = std::make_shared<platform::ui::Window>(platform::ui::Screen::main().bounds());
    if (inSideMenu) {
        auto container = std::make_shared<app::MenuViewController>();
        container->setLeftPanel(std::make_shared<platform::ui::ViewController>());
        container->setCenterPanel(stack);
        window_->setRootViewController(container);
    } else {
        window_->setRootViewController(stack);
    }
    window_->makeKeyAndVisible();
    // Two weather downloads: the stored coordinate's when the screen appears, and the
    // station town's after the location manager finds no position. Both answer the fixture;
    // the test starts once the second has been shown (a second one still under way would
    // bring the panel back to the present in the middle of the test on a slow machine).
    int downloads = 0;
    // The callback holds downloads by reference, so the observation must not outlast this call.
    auto token = app::notifications::observe(app::notifications::kWeatherDataDownloaded,
                                             [&](const platform::Notification&) { ++downloads; });
    // These waits use EXPECT_TRUE: one that runs out records a failure, and show() still goes on
    // to return the screen.
    EXPECT_TRUE(runUntil([&] { return screen_->conditionView()->forecastViews().size() == 15; }));
    EXPECT_TRUE(runUntil([&] { return downloads >= 2; })) << "the station town's weather did not come";
    EXPECT_TRUE(runUntil([&] { return screen_->navigationItem().rightBarButtonItem() != nullptr; }));
    return screen_;
}

// A picture counts as arrived when the view has an image other than the placeholder; having an
// image is not enough.
bool WeatherScreenTest::waitForPictures() {
    const auto placeholder = platform::ui::Image::named("unknown_weather.png");
    auto arrived = [&](const platform::ui::ImageView& view) { return view.image() && view.image() != placeholder; };
    return runUntil([&] {
        const auto& panel = *screen_->conditionView();
        if (!arrived(*panel.weatherIcon())) return false;
        // With no tiles this loop would pass at once; show() has already waited for 15 of them.
        for (const auto& tile : panel.forecastViews())
            if (!arrived(*tile->weatherIcon())) return false;
        return true;
    });
}

void WeatherScreenTest::settle(double seconds) {
    // The time goes by in ten equal steps, settle(1) in steps of 0.1, so what one step starts can
    // run on in the next.
    for (int i = 0; i < 10; ++i) advance(seconds / 10);
}

std::string WeatherScreenTest::weatherPaths() {
    std::lock_guard lock(mutex_);
    return paths_;
}

}  // namespace app_test
