/*
 * Drives the weather screen's conditions panel inside a window and reads the result back from its
 * labels, tiles, scroll offsets and marker. A typical test calls the fixture's show(), which
 * leaves a panel already filled from a canned reply, then acts through control events, window
 * taps, swipes or direct calls. Fresh data comes in a second way: a test edits the weather in the
 * store, then posts the download notification or rebuilds the tiles with setupForecast(). Most
 * effects are animated or asynchronous, so settle(), advance() or runUntil() has to run between
 * such an action and the checks on it. The screen, window and store belong to the fixture, and a
 * test that needs other bounds or preferences sets them before show().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "app/controller/base/BaseNavigationController.hpp"
#include "app/controller/base/BaseViewController.hpp"
#include "app/controller/menu/MenuViewController.hpp"
#include "app/controller/weather/WeatherScreenTest.hpp"
#include "app/model/Article.hpp"
#include "app/model/Provider.hpp"
#include "app/store/UserPreferences.hpp"
#include "app/store/WeatherCache.hpp"
#include "app/util/AppNotifications.hpp"
#include "platform/ads/BannerView.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Clock.hpp"
#include "platform/foundation/Device.hpp"
#include "platform/location/LocationManager.hpp"
#include "platform/net/Reachability.hpp"
#include "platform/ui/AlertView.hpp"
#include "platform/ui/BarButtonItem.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Render.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/TextField.hpp"
#include "platform/ui/ViewController.hpp"
#include "support/Golden.hpp"

namespace {

using app_test::WeatherScreenTest;

// Sends the touch-up event straight to the control and skips the window's hit-testing, so it works
// even on a control that another view covers. Tests that must prove a finger can reach a control
// use the window's tapView() or tapAt() instead.
void press(platform::ui::Control& control) {
    control.sendActionsForControlEvents(platform::ui::ControlEventTouchUpInside);
}

TEST_F(WeatherScreenTest, AFixtureReplyFillsTheConditionsInTheDeviceZone) {
    auto screen = show();
    const auto& panel = *screen->conditionView();
    EXPECT_EQ(panel.precipitationLabel()->text(), "Precipitation: 0.50 inches");
    // 14:05 exactly: the observation time is not rounded through a 32-bit float.
    EXPECT_EQ(panel.timeLabel()->text(), "Tuesday 2:05 pm");
    EXPECT_EQ(panel.descriptionLabel()->text(), "Partly Cloudy");
    EXPECT_EQ(panel.currentTemp()->text(), "38");
    EXPECT_EQ(panel.windLabel()->text(), "Wind: 14 mph");
    EXPECT_EQ(panel.humidityLabel()->text(), "Humidity: 71%");
    EXPECT_EQ(panel.feelsLikeLabel()->text(), "Feels Like: 31°F");
    EXPECT_EQ(panel.locationLabel()->text(), "Springfield, IL");
    EXPECT_TRUE(panel.loadingLabel()->isHidden());
    // Today's hourly window starts with the current hour and holds 25 hours.
    ASSERT_EQ(panel.currentHourlyForecast().size(), 25u);
    // The first entry is the full hour, 14:00, and lies 600 s before kNow. The clock therefore
    // stands at 14:10, while the label shows the observation made at 14:05.
    EXPECT_EQ(panel.currentHourlyForecast().front().time, platform::dateFromSecondsSince1970(kNow - 600));
    EXPECT_EQ(panel.forecastViews().front()->timeLabel()->text(), "Tue");
    // The request carries latitude and longitude with six decimals. The odd tail of the longitude
    // is what the 32-bit float nearest to -89.644 prints at that precision, so the text must not
    // be tidied to -89.644000.
    EXPECT_NE(weatherPaths().find("/weather/all/coordinates/39.799000/-89.643997"), std::string::npos);
}

TEST_F(WeatherScreenTest, WhileLoadingNoReadingsShow) {
    // The screen is put up by hand because show() hands over a panel whose readings are already
    // filled in. Nothing here waits before the first checks, so they see the panel as it is before
    // the reply.
    screen_ = app::BaseViewController::baseViewController<app::WeatherViewController>(context());
    auto stack = std::make_shared<app::BaseNavigationController>(screen_);
    window_ = std::make_shared<platform::ui::Window>(platform::ui::Screen::main().bounds());
    window_->setRootViewController(stack);
    window_->makeKeyAndVisible();
    const auto& panel = *screen_->conditionView();
    // This must hold before the empty labels mean anything: with the loading line gone, the
    // weather would already have landed.
    ASSERT_FALSE(panel.loadingLabel()->isHidden());
    for (const auto& reading : {panel.precipitationLabel(), panel.windLabel(), panel.humidityLabel(),
                                panel.feelsLikeLabel(), panel.currentTemp(), panel.descriptionLabel()})
        EXPECT_EQ(reading->text(), "") << "a reading before any weather";
    EXPECT_TRUE(panel.currentTempF()->isHidden()) << "a unit without a temperature";
    // From here on the reply is let in, and the same labels that were empty must fill without the
    // screen being shown again.
    ASSERT_TRUE(runUntil([&] { return panel.loadingLabel()->isHidden(); }));
    EXPECT_EQ(panel.precipitationLabel()->text(), "Precipitation: 0.50 inches");
    EXPECT_EQ(panel.currentTemp()->text(), "38");
    EXPECT_FALSE(panel.currentTempF()->isHidden());
}

TEST_F(WeatherScreenTest, TheDaysPageThroughTheStrip) {
    auto screen = show();
    auto& panel = *screen->conditionView();
    auto& strip = *panel.forecastScrollView();
    // The offsets below are derived from this width, so a different strip width ends the test here
    // instead of failing on each page.
    ASSERT_EQ(strip.frame().width(), 268);
    EXPECT_EQ(panel.forecastPage(), 3);
    EXPECT_FALSE(panel.previousButton()->isEnabled());
    EXPECT_TRUE(panel.nextButton()->isEnabled());
    // Fifteen day tiles of 54 points make a strip of 810 points, so the furthest offset is 810 -
    // 268 = 542. The first two presses move a full width each, to 268 and 536; the third would
    // reach 804 and is held at 542.
    for (double expected : {268.0, 536.0, 542.0}) {
        press(*panel.nextButton());
        settle();
        EXPECT_EQ(strip.contentOffset().x, expected);
    }
    EXPECT_FALSE(panel.nextButton()->isEnabled()) << "the end of the strip is in view";
    press(*panel.previousButton());
    settle();
    // Paging back lands on a multiple of the strip's width: from 542 it goes to 268, not to 542 -
    // 268 = 274. A second press then reaches exactly 0, where the back arrow switches off.
    EXPECT_EQ(strip.contentOffset().x, 268);
    press(*panel.previousButton());
    settle();
    EXPECT_EQ(strip.contentOffset().x, 0);
    EXPECT_FALSE(panel.previousButton()->isEnabled());
}

TEST_F(WeatherScreenTest, ADragOnTheHourlySelectorPostsItsHourAndShowsIt) {
    auto screen = show();
    auto& panel = *screen->conditionView();
    std::vector<int> posted;
    // The callback writes into posted by reference, so the list has to outlive the observation.
    // Declaring token after posted means that token is destroyed first.
    auto token = app::notifications::observe(app::notifications::kHourlyForecastSelected,
                                             [&](int index) { posted.push_back(index); });
    const auto& selector = *panel.hourView();
    // Takes x in the selector's own coordinates and turns it into a window point, which is what
    // swipe() works with. On this track hour h lies at x = 20 + 10 * h, so 14:00 is at 160 and
    // 18:00 at 200. The y of 30 is a height at which the track takes touches.
    auto at = [&](double x) { return selector.convertPointTo({x, 30}, window_.get()); };

    window_->swipe(at(100), at(200));
    // A drag may post several hours on its way, so only the last one is compared: x = 200 gives
    // (200 - 20) / 10 = 18. The chosen hour is shown without minutes and without a description,
    // unlike the present conditions.
    ASSERT_FALSE(posted.empty());
    EXPECT_EQ(posted.back(), 18);
    EXPECT_EQ(panel.timeLabel()->text(), "Tuesday 6 pm");
    EXPECT_EQ(panel.descriptionLabel()->text(), "");
    EXPECT_TRUE(panel.forecastViews()[0]->backgroundView()->isHidden() == false) << "today's tile is marked";

    // Hours before the current one cannot be chosen today: the marker stops at 14:00,
    // which shows the present conditions again.
    window_->swipe(at(200), at(30));
    // The drag ends at x = 30, which would be hour 1, but the marker is held at hour 14, x = 20 +
    // 14 * 10 = 160. The label then reads 2:05 pm instead of 2 pm, which shows that the
    // observation is back and not the forecast for 14:00.
    EXPECT_EQ(posted.back(), 14);
    EXPECT_EQ(selector.barView()->frame().x(), 160);
    EXPECT_EQ(panel.timeLabel()->text(), "Tuesday 2:05 pm");
}

// In the side menu's container, as the app shows the screen: the hourly selector takes
// sideways drags both ways (a rightward one no longer opens the menu), and the marked day tile
// names the day the panel shows, also when the marker reaches the next day's midnight.
TEST_F(WeatherScreenTest, TheHourlySelectorTakesSidewaysDragsInsideTheSideMenusContainer) {
    // The argument asks the fixture for the side menu's container as the window's root, and the
    // cast below fails the test if the window got another root controller.
    auto screen = show(true);
    auto container = std::dynamic_pointer_cast<app::MenuViewController>(window_->rootViewController());
    ASSERT_TRUE(container);
    window_->layoutIfNeeded();
    settle();
    auto& panel = *screen->conditionView();
    const auto& selector = *panel.hourView();
    auto at = [&](double x) { return selector.convertPointTo({x, 30}, window_.get()); };
    // Finds the marked day by its visible background and returns that tile's short name. With no
    // tile marked it returns "none", so a failure message says what was wrong.
    auto markedDay = [&]() -> std::string {
        for (const auto& tile : panel.forecastViews())
            if (!tile->backgroundView()->isHidden()) return tile->timeLabel()->text();
        return "none";
    };
    // Each drag starts where the one before it ended, so the marker moves right, left and right
    // again. By x = 20 + 10 * h, 240 is 22:00 and 180 is 16:00. The last target, 300, would be
    // hour 28 and is held at 24, the next day's midnight, so the mark moves on to Wednesday's
    // tile.
    const struct {
        double from, to;
        const char* shown;
        const char* marked;
    } drags[] = {
        {170, 240, "Tuesday 10 pm", "Tue"},
        {240, 180, "Tuesday 4 pm", "Tue"},
        {180, 300, "Wednesday 12 am", "Wed"},
    };
    for (const auto& drag : drags) {
        window_->swipe(at(drag.from), at(drag.to), 0.3, 10);
        settle();
        // The centre panel must still be the visible one after every drag. Had the container taken
        // the gesture for itself, its state would have changed.
        EXPECT_EQ(container->state(), platform::ui::SidePanelController::State::CenterVisible) << drag.shown;
        EXPECT_EQ(panel.timeLabel()->text(), drag.shown);
        EXPECT_EQ(markedDay(), drag.marked) << drag.shown;
    }
}

TEST_F(WeatherScreenTest, ALaterDayHidesTheHoursAndTodayBringsThePresentBack) {
    auto screen = show();
    auto& panel = *screen->conditionView();
    // Tile 0 is today, Tuesday, so tile 2 is Thursday. The reply has no hours for that day, so the
    // status line replaces the hour track. The readings change their form too: a temperature range
    // instead of one value, and a chance of rain in percent instead of inches.
    press(*panel.forecastViews()[2]);
    settle();
    EXPECT_FALSE(panel.currentCondition());
    EXPECT_TRUE(panel.feelsLikeLabel()->isHidden());
    EXPECT_FALSE(panel.hourStatusLabel()->isHidden());
    EXPECT_TRUE(panel.hourView()->isHidden());
    EXPECT_EQ(panel.timeLabel()->text(), "Thursday, March 5");
    EXPECT_EQ(panel.currentTemp()->text(), "22 - 36");
    EXPECT_EQ(panel.precipitationLabel()->text(), "Precipitation: 20%");

    press(*panel.forecastViews()[0]);
    settle();
    EXPECT_TRUE(panel.currentCondition());
    EXPECT_FALSE(panel.feelsLikeLabel()->isHidden());
    EXPECT_TRUE(panel.hourStatusLabel()->isHidden());
    EXPECT_EQ(panel.timeLabel()->text(), "Tuesday 2:05 pm");
    EXPECT_EQ(panel.hourView()->barView()->frame().x(), 160);
}

// Days tapped one after the other while the hours still fade: the last day tapped decides
// whether its hours or the "not available" line show, whichever fade ends last.
TEST_F(WeatherScreenTest, TheLastDayTappedDecidesWhatTheHourlyAreaShows) {
    auto screen = show();
    settle();
    auto& panel = *screen->conditionView();
    // Days 0 and 1 have hours, days 2 and 3 have none, so every pair crosses from one kind to the
    // other. The cases run on the same screen, and each begins from the day the previous one left
    // chosen.
    const struct {
        std::size_t first, then;
        bool hoursShown;
    } cases[] = {{2, 1, true}, {1, 2, false}, {3, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "day " << c.first << " then day " << c.then);
        press(*panel.forecastViews()[c.first]);
        // Long enough for the first tap's fade to begin and too short for it to end. A settle()
        // here would finish that fade, and the two taps would no longer overlap.
        advance(0.1);
        press(*panel.forecastViews()[c.then]);
        settle();
        EXPECT_EQ(panel.hourView()->isHidden(), !c.hoursShown);
        EXPECT_EQ(panel.hourStatusLabel()->isHidden(), c.hoursShown);
    }
}

TEST_F(WeatherScreenTest, ADayTileShowsTheFirstThreeCharactersOfItsDayName) {
    // The tile reads the reply's name; the day's detail reads its date.
    auto screen = show();
    auto& panel = *screen->conditionView();
    // Works on a copy of the stored days, so the edited list has to be put back with
    // setWeatherForecast() before setupForecast() can build tiles from it.
    auto days = store().weather().weatherForecast().value();
    struct Case {
        const char* dayName;
        const char* shown;
    } cases[] = {{"Tuesday", "Tue"}, {"We", "We"}, {"miércoles", "mié"}, {"", ""}};
    // The loop below indexes the days without a bounds check, so a shorter forecast must stop the
    // test first.
    ASSERT_GE(days.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) days[i].dayName = cases[i].dayName;
    store().weather().setWeatherForecast(days);
    panel.setupForecast();
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(panel.forecastViews()[i]->timeLabel()->text(), cases[i].shown) << cases[i].dayName;
    // This tile's name was just set to the empty string, yet the detail still reads "Friday, March
    // 6", because that text comes from the day's date.
    press(*panel.forecastViews()[3]);
    settle();
    EXPECT_EQ(panel.timeLabel()->text(), "Friday, March 6");
}

// A chosen day's date reads whole beside the icon, with the longest names of day and month.
TEST_F(WeatherScreenTest, AChosenDaysDateIsShownWholeBesideTheIcon) {
    auto screen = show();
    auto& panel = *screen->conditionView();
    auto days = store().weather().weatherForecast().value();
    // Both starts are midnight UTC of the day named beside them. Adding 86399 s gives 23:59:59 of
    // the same day, so start and end stay within one date.
    const struct {
        long long dayStart;
        const char* shown;
    } cases[] = {{1767139200, "Wednesday, December 31"}, {1790726400, "Wednesday, September 30"}};
    // Strictly greater, because the cases are written to days 1 and 2 and day 0 stays as it was.
    // Today's tile is still needed at the end to bring the present conditions back.
    ASSERT_GT(days.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        days[i + 1].dayStart = platform::dateFromSecondsSince1970(static_cast<double>(cases[i].dayStart));
        days[i + 1].dayEnd = platform::dateFromSecondsSince1970(static_cast<double>(cases[i].dayStart + 86399));
    }
    store().weather().setWeatherForecast(days);
    panel.setupForecast();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].shown);
        press(*panel.forecastViews()[i + 1]);
        settle();
        const auto& label = *panel.timeLabel();
        ASSERT_EQ(label.text(), cases[i].shown);
        // The full text alone proves little, since a label keeps its whole string even when it
        // draws it cut off. Truncation and the distance to the icon are therefore checked
        // separately.
        EXPECT_FALSE(label.isTruncated());
        EXPECT_LE(label.frame().maxX(), panel.weatherIcon()->frame().x()) << "clear of the icon";
    }
    press(*panel.forecastViews()[0]);
    settle();
    EXPECT_EQ(panel.timeLabel()->text(), "Tuesday 2:05 pm");
    EXPECT_FALSE(panel.timeLabel()->isTruncated());
}

TEST_F(WeatherScreenTest, NewWeatherBringsTheHourlyAreaBackToThePresent) {
    auto screen = show();
    auto& panel = *screen->conditionView();
    const auto& selector = *panel.hourView();
    auto at = [&](double x) { return selector.convertPointTo({x, 30}, window_.get()); };
    int moves = 0;
    // Switches the place on every call, Peoria first and Springfield second, so that the data
    // counts as another place's each time. Data for the place already shown would keep the chosen
    // day and hour. Only the place's name changes in the store, which is why the present still
    // reads 2:05 pm.
    auto newPlacesWeather = [&] {
        store().weather().setCurrentLocation(++moves % 2 ? "Peoria, IL" : "Springfield, IL");
        app::notifications::postWeatherDataDownloaded();
    };

    // The last tick is the next day's midnight, the 25th hour of the window.
    window_->swipe(at(100), at(279));
    EXPECT_EQ(panel.timeLabel()->text(), "Wednesday 12 am");
    newPlacesWeather();
    EXPECT_EQ(panel.timeLabel()->text(), "Tuesday 2:05 pm");
    EXPECT_EQ(selector.barView()->frame().x(), 160) << "the marker is back at the present hour";
    EXPECT_EQ(selector.timeLabels().front()->text(), "12 am");

    // A later day's "not available" gives way to the new place's hours.
    press(*panel.forecastViews()[2]);
    settle();
    ASSERT_TRUE(panel.hourView()->isHidden());
    newPlacesWeather();
    settle();
    EXPECT_FALSE(panel.hourView()->isHidden());
    // The track faded out when the later day was chosen, so being unhidden is not enough: it must
    // also have returned to full opacity.
    EXPECT_EQ(panel.hourView()->alpha(), 1);
    EXPECT_TRUE(panel.hourStatusLabel()->isHidden());
    EXPECT_FALSE(panel.feelsLikeLabel()->isHidden());
    EXPECT_TRUE(panel.hourView()->isCurrentDay());
    EXPECT_EQ(panel.timeLabel()->text(), "Tuesday 2:05 pm");
    window_->swipe(at(160), at(200));
    EXPECT_EQ(panel.timeLabel()->text(), "Tuesday 6 pm") << "the hours answer the marker again";
}

// Taps as a finger gives them, through the window's hit-testing: the block under the strip is
// laid over the whole panel, and once took every tap meant for the tiles and the arrows. On a
// phone and on a tablet, where the block is drawn larger.
TEST_F(WeatherScreenTest, TheDayTilesTheArrowsAndTheHourTrackTakeTaps) {
    const struct {
        const char* device;
        platform::ui::Rect screen;
    } devices[] = {{"phone", {0, 0, 320, 568}}, {"tablet", {0, 0, 768, 1024}}};
    for (const auto& device : devices) {
        SCOPED_TRACE(device.device);
        // The bounds are set before the new screen is made, and the previous device's screen and
        // window are released first, so that nothing laid out for the other size is reused.
        platform::ui::Screen::main().setBounds(device.screen);
        screen_.reset();
        window_.reset();
        auto screen = show();
        settle();
        auto& panel = *screen->conditionView();
        ASSERT_TRUE(window_->tapView(panel.forecastViews()[2].get()));
        settle();
        EXPECT_EQ(panel.timeLabel()->text(), "Thursday, March 5");
        EXPECT_FALSE(panel.forecastViews()[2]->backgroundView()->isHidden()) << "the tapped day is marked";

        // Tomorrow offers its hours; a tap on the track at 6 pm shows that hour.
        ASSERT_TRUE(window_->tapView(panel.forecastViews()[1].get()));
        settle();
        EXPECT_EQ(panel.timeLabel()->text(), "Wednesday, March 4");
        const auto& selector = *panel.hourView();
        // The point is given in the selector's own coordinates, 20 + 18 * 10 = 200 for 18:00. The
        // conversion to the window takes in the larger drawing on the tablet, so the same numbers
        // and the same marker position hold on both devices.
        window_->tapAt(selector.convertPointTo({20 + 18 * 10, 30}, window_.get()));
        EXPECT_EQ(panel.timeLabel()->text(), "Wednesday 6 pm");
        EXPECT_EQ(selector.barView()->frame().x(), 200);

        // Fifteen days are more than either strip shows: the arrow pages on and back.
        ASSERT_TRUE(window_->tapView(panel.nextButton().get()));
        settle();
        // The exact offset depends on the device. On the phone a page is 268 points; on the tablet
        // 810 points of tiles in a 716-point strip leave only 94 to scroll.
        EXPECT_GT(panel.forecastScrollView()->contentOffset().x, 0);
        ASSERT_TRUE(window_->tapView(panel.previousButton().get()));
        settle();
        EXPECT_EQ(panel.forecastScrollView()->contentOffset().x, 0);
    }
}

// The first appearance asks for the weather twice (the stored position, the station's
// place) and every later one again: data for the place shown keeps the day and the hour the
// user chose; another place's data starts at the present.
TEST_F(WeatherScreenTest, NewDataForThePlaceShownKeepsTheChosenDayAndHour) {
    auto screen = show();
    settle();
    auto& panel = *screen->conditionView();
    // Stands for a finished download: the store gets the place, then the notification makes the
    // panel read it. Whether the choice is kept depends on this place being the one already shown,
    // and the fixture begins in Springfield.
    auto refresh = [&](const char* place) {
        store().weather().setCurrentLocation(place);
        app::notifications::postWeatherDataDownloaded();
        settle();
    };
    press(*panel.forecastViews()[2]);
    settle();
    refresh("Springfield, IL");
    EXPECT_EQ(panel.timeLabel()->text(), "Thursday, March 5");
    EXPECT_FALSE(panel.forecastViews()[2]->backgroundView()->isHidden());
    EXPECT_TRUE(panel.hourView()->isHidden()) << "no hours for the day after tomorrow";

    press(*panel.forecastViews()[1]);
    settle();
    // Chooses the hour by a direct call, since the subject here is what survives new data and not
    // how the touch arrives.
    panel.hourView()->chooseHour(18);
    ASSERT_EQ(panel.timeLabel()->text(), "Wednesday 6 pm");
    refresh("Springfield, IL");
    EXPECT_EQ(panel.timeLabel()->text(), "Wednesday 6 pm");
    EXPECT_EQ(panel.hourView()->barView()->frame().x(), 200);
    EXPECT_FALSE(panel.forecastViews()[1]->backgroundView()->isHidden());

    refresh("Peoria, IL");
    EXPECT_EQ(panel.timeLabel()->text(), "Tuesday 2:05 pm");
    EXPECT_TRUE(panel.currentCondition());
    EXPECT_EQ(panel.hourView()->barView()->frame().x(), 160);
}

// The strip keeps its page through data for the place shown, and an arrow tapped a moment
// before that data lands still pages it; another place's data starts at the first day.
TEST_F(WeatherScreenTest, NewDataForThePlaceShownKeepsTheStripsPage) {
    auto screen = show();
    settle();
    auto& panel = *screen->conditionView();
    auto& strip = *panel.forecastScrollView();
    // Unlike the helper of the same purpose in the test above, this one does not settle, because
    // one of the calls has to land while the strip is still moving.
    auto refresh = [&](const char* place) {
        store().weather().setCurrentLocation(place);
        app::notifications::postWeatherDataDownloaded();
    };
    press(*panel.nextButton());
    settle();
    ASSERT_EQ(strip.contentOffset().x, 268);
    refresh("Springfield, IL");
    settle();
    EXPECT_EQ(strip.contentOffset().x, 268);
    EXPECT_TRUE(panel.previousButton()->isEnabled());

    // There is no settle() after this press on purpose. The check below confirms that the strip
    // has not yet reached 536, so the data arrives in mid-glide; reading the page from the current
    // offset at that moment would lose the tap.
    press(*panel.nextButton());
    ASSERT_LT(strip.contentOffset().x, 536) << "the strip glides to the next page";
    refresh("Springfield, IL");
    settle();
    EXPECT_EQ(strip.contentOffset().x, 536);

    refresh("Peoria, IL");
    settle();
    EXPECT_EQ(strip.contentOffset().x, 0);
    EXPECT_FALSE(panel.previousButton()->isEnabled());
}

TEST_F(WeatherScreenTest, TabOneWithoutAConnectionAlertsAndStaysOnConditions) {
    auto screen = show();
    // The connection is cut only after show(), so the conditions are already loaded and the alert
    // can come only from the tap on the tab.
    platform::Device::current().setInternetStatusOverride(platform::net::NotReachable);
    ASSERT_TRUE(window_->tapView(screen->tabs()[1].get()));
    auto alert = platform::ui::AlertView::topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "No Internet Connection");
    EXPECT_EQ(screen->selectedMenu(), 0);
    EXPECT_EQ(screen->activeBarX(), 0);
    EXPECT_TRUE(screen->conditionView()->isDescendantOf(screen->contentView().get()));
}

TEST_F(WeatherScreenTest, TheLocationAlertChangesByItsButtonIndex) {
    auto screen = show();
    auto& panel = *screen->conditionView();
    // Opens the location alert, fills its field if it has one, reports the button to the panel as
    // the alert would, and then dismisses it so that the next call finds its own alert on top. A
    // failed ASSERT leaves only this lambda; the test goes on after it.
    auto ask = [&](const std::string& place, bool change) {
        panel.locationButtonClicked();
        auto alert = platform::ui::AlertView::topAlert();
        ASSERT_TRUE(alert);
        if (auto* field = alert->textFieldAtIndex(0)) field->setText(place);
        // The buttons are told apart by their place, not by their (localized) titles.
        const int index = change ? alert->firstOtherButtonIndex() : alert->cancelButtonIndex();
        panel.alertViewClickedButtonAtIndex(*alert, index);
        alert->dismissWithClickedButtonIndex(index, false);
    };
    ask("Peoria, IL", false);
    // Gives a request wrongly sent on cancel the time to show up before its absence is checked.
    // The text searched for is Peoria's latitude, 40.6936, with six decimals.
    settle();
    EXPECT_EQ(weatherPaths().find("/40.693600/"), std::string::npos) << "cancel changes nothing";
    ask("Peoria, IL", true);
    EXPECT_TRUE(runUntil([&] { return weatherPaths().find("/40.693600/") != std::string::npos; }));
}

TEST_F(WeatherScreenTest, OnlyTheLatestLocationChangeTimesOut) {
    auto screen = show();
    auto& panel = *screen->conditionView();
    panel.changeLocation("Peoria, IL");
    ASSERT_TRUE(runUntil([&] { return weatherPaths().find("/40.693600/") != std::string::npos; }));
    // The first change has to finish completely, since it is the arrival of its data that must
    // call off its time-out.
    ASSERT_TRUE(runUntil([&] { return !panel.isDownloading() && panel.loadingLabel()->isHidden(); }));
    advance(20);
    panel.changeLocation("Chicago, IL");
    ASSERT_TRUE(runUntil([&] { return panel.isDownloading(); }));
    // Now about 35 s have passed since the first change and 15 s since the second. After the next
    // 20 s the second change is 35 s old as well, and this time the alert must be there. The two
    // checks together tell a cancelled time-out from one that is merely slow.
    advance(15);
    EXPECT_FALSE(platform::ui::AlertView::topAlert()) << "the first change's time-out was cancelled by its data";
    advance(20);
    auto alert = platform::ui::AlertView::topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Error");
    EXPECT_EQ(alert->message(), "Failed changing the location");
    EXPECT_EQ(panel.loadingLabel()->text(), "Unable to get the weather");
    // A failed change leaves no hours to choose from, so the track must not react to touches while
    // the error line stands.
    EXPECT_FALSE(panel.hourView()->isUserInteractionEnabled());
}

TEST_F(WeatherScreenTest, OfflineTheLoadingLineSaysTheForecastsAreUnavailable) {
    auto screen = show();
    auto& panel = *screen->conditionView();
    panel.showLoading();
    EXPECT_EQ(panel.loadingLabel()->text(), platform::localized("label_loading_ellipsis"));
    // The loading line is chosen when showLoading() is called, so the same call is made once with
    // a connection and once without.
    platform::Device::current().setInternetStatusOverride(platform::net::NotReachable);
    panel.showLoading();
    EXPECT_EQ(panel.loadingLabel()->text(), platform::localized("label_weather_forecasts_unavailable"));
    EXPECT_FALSE(panel.loadingLabel()->isHidden());
    EXPECT_TRUE(panel.forecastScrollView()->isHidden());
    EXPECT_FALSE(panel.hourView()->isUserInteractionEnabled());
}

TEST_F(WeatherScreenTest, APlaceTheGeocoderCannotFindIsAlertedAndTheWeatherStays) {
    auto screen = show();
    auto& panel = *screen->conditionView();
    // Both values are copies taken before the change. Comparing against them at the end shows that
    // the label did not move and that no request was added.
    const auto shown = panel.timeLabel()->text();
    const auto asked = weatherPaths();
    panel.changeLocation("Zzqx Vwkj, QQ");
    ASSERT_TRUE(runUntil([] { return platform::ui::AlertView::topAlert() != nullptr; }));
    auto alert = platform::ui::AlertView::topAlert();
    EXPECT_EQ(alert->title(), "");
    EXPECT_EQ(alert->message(), "Please provide a valid location.");
    ASSERT_EQ(alert->numberOfButtons(), 1);
    EXPECT_EQ(alert->buttonTitleAtIndex(alert->cancelButtonIndex()), "OK");
    EXPECT_FALSE(panel.isDownloading());
    EXPECT_TRUE(panel.loadingLabel()->isHidden());
    EXPECT_EQ(panel.timeLabel()->text(), shown);
    EXPECT_EQ(weatherPaths(), asked) << "no weather asked for";
}

// The station's weather video behind the navigation bar's "Watch" button, in OpenSans 15.
TEST_F(WeatherScreenTest, TheWatchButtonPlaysTheStationsWeatherVideo) {
    std::vector<std::string> played;
    auto screen = show();
    // Replaces the player with an empty view controller and records the address of the article
    // handed over. An article without a video is recorded as an empty string, so it would fail the
    // comparison instead of going unnoticed.
    screen->setVideoScreenFactory([&](const app::ArticlePtr& article) {
        played.push_back(article->videoURL().value_or(""));
        return std::make_shared<platform::ui::ViewController>();
    });
    auto item = screen->navigationItem().rightBarButtonItem();
    ASSERT_TRUE(item);
    auto watch = std::dynamic_pointer_cast<platform::ui::Button>(item->customView());
    ASSERT_TRUE(watch);
    EXPECT_EQ(watch->titleLabel().text(), "Watch");
    EXPECT_EQ(watch->titleLabel().font(), platform::ui::Font::named("OpenSans", 15));
    EXPECT_EQ(watch->titleLabel().textColor(), platform::ui::Color::white());
    press(*watch);
    EXPECT_EQ(played, (std::vector<std::string>{"https://video.example.com/weather.m3u8"}));
}

// Without a usable position the screen shows the station's town: the station record's city
// and state, else the app's "QueryProviderLocation".
TEST_F(WeatherScreenTest, TheStationsTownStandsInForTheUsersPosition) {
    // The provider is written as a list of pairs that each begin with a string, which
    // nlohmann::json turns into an object. A null city makes the first case fall back to the app's
    // setting although a state is given.
    struct Case {
        nlohmann::json provider;
        std::string path;
    } cases[] = {
        {{{"name", "QZX"}, {"city", nullptr}, {"state", "IL"}}, "/40.693600/"},  // Peoria, the app's setting
        {{{"name", "QZX"}, {"city", "Decatur"}, {"state", "IL"}}, "/39.8403"},
    };
    platform::Bundle::main().setInfoOverride("QueryProviderLocation", "Peoria, IL");
    auto screen = show();
    for (const auto& c : cases) {
        store().setProvider(app::Provider::providerWithData(c.provider, catalogue()));
        // Passing no position is what sends the screen to the station's town. Requests pile up
        // over the cases, so each case looks for a latitude of its own; otherwise an earlier
        // request could satisfy a later check.
        screen->downloadWeatherData(std::nullopt);
        EXPECT_TRUE(runUntil([&] { return weatherPaths().find(c.path) != std::string::npos; })) << c.path;
    }
}

// A fix older than 15 s is passed over; a fresh one brings the weather of its postal code.
TEST_F(WeatherScreenTest, OnlyAFixOfTheLast15SecondsIsUsed) {
    auto screen = show();
    auto manager = platform::location::LocationManager::create(context()->defaults());
    // Builds a fix whose age is counted back from the platform's current time. Ages of 16 s and 14
    // s lie one second on either side of the 15 s limit.
    auto fix = [](double latitude, double longitude, double age) {
        platform::location::Location location;
        location.coordinate = {latitude, longitude};
        location.horizontalAccuracy = 10;
        location.timestamp = platform::now() - platform::seconds(age);
        return location;
    };
    screen->locationManagerDidUpdateLocations(*manager, {fix(40.6936, -89.5890, 16)});  // Peoria, stale
    screen->locationManagerDidUpdateLocations(*manager, {fix(39.8403, -88.9548, 14)});  // Decatur
    // The stale fix was delivered first. Waiting for the fresh one's request gives a request for
    // the stale one time to appear, so its absence afterwards means something.
    ASSERT_TRUE(runUntil([&] { return weatherPaths().find("/39.8403") != std::string::npos; }));
    EXPECT_EQ(weatherPaths().find("/40.693600/"), std::string::npos);
}

// A shown banner takes the bottom 50 points from the content; hidden, it gives them back.
TEST_F(WeatherScreenTest, TheBannerShortensTheContentArea) {
    auto screen = show();
    const double full = screen->contentView()->frame().height();
    // No banner may exist yet, or the height just stored would not be the full one. The banner
    // made below ends at 518 + 50 = 568, the bottom edge of the phone's screen.
    ASSERT_FALSE(screen->bannerAdView());
    screen->setBannerAdView(std::make_shared<platform::ads::BannerView>(platform::ui::Rect{0, 518, 320, 50}));
    screen->view()->addSubview(screen->bannerAdView());
    screen->showBannerAd(true);
    EXPECT_EQ(screen->contentView()->frame().height(), full - 50);
    screen->showBannerAd(false);
    EXPECT_EQ(screen->contentView()->frame().height(), full);
}

// The hours that can no longer be chosen are faded, yet still read on the night theme's grey.
TEST_F(WeatherScreenTest, PastHoursStayVisibleAtNight) {
    // The theme is chosen before the screen exists, so the panel is built in night colours from
    // the start.
    store().preferences().setUiModeType(app::UIMode::kModeTypeNight);
    auto screen = show();
    settle();
    auto& selector = *screen->conditionView()->hourView();
    const auto& past = selector.timeLabels().front();  // 12 am, before 14:00
    ASSERT_LT(past->alpha(), 1);
    // The window as drawn, so the label lies over the panel's own grey.
    auto image = platform::ui::renderViewToImage(*window_, 1);
    ASSERT_TRUE(image);
    // The picture is drawn at scale 1, so a point in the window is also a pixel in the image, and
    // the converted frame can be used for indexing directly. The background is sampled two points
    // left of the label, outside its letters.
    const auto frame = past->convertRectTo(past->bounds(), window_.get());
    const auto background = image->pixel(static_cast<int>(frame.minX()) - 2, static_cast<int>(frame.midY()));
    // The strongest difference from the background inside the label: its letters.
    double strongest = 0;
    for (int y = static_cast<int>(frame.minY()); y < static_cast<int>(frame.maxY()); ++y)
        for (int x = static_cast<int>(frame.minX()); x < static_cast<int>(frame.maxX()); ++x)
            strongest = std::max(strongest, std::fabs(image->pixel(x, y).g - background.g));
    EXPECT_GE(strongest, 0.12) << "a past hour's label is hardly a shade off the background";
}

// On a tablet the days share the whole strip, and the block under it is drawn larger to use
// the page rather than its top left corner.
TEST_F(WeatherScreenTest, ATabletsPageIsFilled) {
    platform::ui::Screen::main().setBounds({0, 0, 768, 1024});
    auto screen = show();
    settle();
    auto& panel = *screen->conditionView();
    // Ten days, as the demo station has: 540 points of a 716-point strip.
    auto days = store().weather().weatherForecast().value();
    // The fixture has fifteen days, and erasing from the tenth on needs at least ten. Ten tiles of
    // 54 points would end at 540, so to fill the 716 points they must widen to about 71.6 each.
    days.erase(days.begin() + 10, days.end());
    store().weather().setWeatherForecast(days);
    panel.setupForecast();
    const auto& strip = *panel.forecastScrollView();
    ASSERT_EQ(panel.forecastViews().size(), 10u);
    EXPECT_NEAR(panel.forecastViews().back()->frame().maxX(), strip.frame().width(), 10);
    EXPECT_FALSE(panel.nextButton()->isEnabled()) << "a strip that shows every day does not page";
    const auto& tile = *panel.forecastViews().front();
    EXPECT_NEAR(tile.weatherIcon()->frame().midX(), tile.bounds().midX(), 0.5) << "the icon centred in a wide tile";
    // The block is enlarged as it is drawn, so its own bounds stay at the phone's size. Converting
    // to the panel's coordinates gives the size on the page: 280 points, which is 24 steps of 10
    // with 20 at each end, times the scale.
    const auto selector = panel.hourView()->convertRectTo(panel.hourView()->bounds(), &panel);
    const double scale = app::ConditionView::blockScale(panel.bounds().width());
    EXPECT_GT(scale, 1.5);
    EXPECT_NEAR(selector.width(), 280 * scale, 1);
    EXPECT_NEAR(selector.midX(), panel.bounds().midX(), 1);
    EXPECT_GT(selector.maxY(), panel.bounds().height() * 0.85) << "the hours sit at the page's foot";
    const auto temperature = panel.currentTemp()->convertRectTo(panel.currentTemp()->bounds(), &panel);
    EXPECT_NEAR(temperature.height(), panel.currentTemp()->bounds().height() * scale, 1);
    const auto icon = panel.weatherIcon()->convertRectTo(panel.weatherIcon()->bounds(), &panel);
    EXPECT_GT(icon.maxX(), panel.bounds().width() * 0.9) << "the icon at the page's right";
}

TEST_F(WeatherScreenTest, GoldenConditionsTab) {
    auto screen = show();
    // Pictures arrive on their own time and the animations need to end, so both waits come before
    // the render; otherwise the image would depend on timing.
    ASSERT_TRUE(waitForPictures());
    settle();
    auto shot = platform::ui::renderViewToImage(*window_, 1);
    ASSERT_TRUE(shot);
    EXPECT_TRUE(testing_support::matchesGolden(*shot, "app/weather_conditions", 16, 0.01));
}

}  // namespace
