#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "app/AppTest.hpp"
#include "app/controller/base/BaseNavigationController.hpp"
#include "app/controller/weather/WeatherViewController.hpp"
#include "platform/ui/Window.hpp"
#include "support/LoopbackServer.hpp"
#include "support/TimeZoneScope.hpp"

namespace app_test {

/// The weather screen in a window on a 320 x 568 phone, on Tuesday 3 March 2026 at 14:10 in
/// Springfield's zone, with the news service's weather replies served from the fixture
/// reply (for every coordinate but Chicago's, which fails) and the internet reachable.
class WeatherScreenTest : public AppTest {
protected:
    /// 14:10 local time (UTC-6) on the fixture's first day.
    static constexpr long long kNow = 1772568600;

    void SetUp() override;
    void TearDown() override;

    /// Shows the screen in its navigation stack, as the side menu's centre when `inSideMenu`
    /// (the container then is the window's root), and waits for the fixture's weather. The
    /// screen appears once: moving a shown screen into the container would make it appear, and
    /// download its weather, again.
    std::shared_ptr<app::WeatherViewController> show(bool inSideMenu = false);
    /// Waits until the panel's pictures (icon and day tiles) have arrived.
    bool waitForPictures();
    /// Lets animations and scrolls run to their end.
    void settle(double seconds = 1);
    std::string weatherPaths();

    testing_support::TimeZoneScope zone_{"America/Chicago"};
    testing_support::LoopbackServer server_;
    std::shared_ptr<platform::ui::Window> window_;
    std::shared_ptr<app::WeatherViewController> screen_;
    std::mutex mutex_;
    std::string paths_;
};

}  // namespace app_test
