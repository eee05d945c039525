#include "app/util/AppNotifications.hpp"

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

namespace notifications = app::notifications;
using platform::Notification;

namespace {

// What observers receive: the name, the payload printed the way the readers expect it.
TEST(AppNotifications, PostersSendTheContractedNamesAndPayloads) {
    struct Case {
        std::function<void()> post;
        const char* name;
        nlohmann::json userInfo;
    };
    const int sender = 0;
    const std::vector<Case> cases = {
        {[&] { notifications::postUIModeChanged(&sender, "AppUIModeNight"); },
         "com.morlun.morlunnews.NotifUIModeChanged",
         {{"uiMode", "AppUIModeNight"}}},
        {[] { notifications::postSideMenuSizeUpdate(325); },
         "com.morlun.morlunnews.NotifSideMenuSizeUpdate",
         {{"width", "325.000000"}}},
        {[] { notifications::postSetCenterViewController(4); },
         "com.morlun.morlunnews.NotifSetCenterViewController",
         {{"menuType", "4"}}},
        {[&] { notifications::postRestartApp(&sender, "QZX"); },
         "com.morlun.morlunnews.NotifRestartApp",
         {{"station", "QZX"}}},
        {[&] { notifications::postTableViewCellChecked(&sender, false, "a1", ""); },
         "com.morlun.morlunnews.NotifTableViewCellChecked",
         {{"is_checked", "0"}, {"article_id", "a1"}, {"subcategory_id", ""}}},
        {[] { notifications::postCenterPanelShowComplete(); }, "com.morlun.morlunnews.NotifCenterPanelShowComplete",
         nlohmann::json::object()},
    };
    for (const auto& c : cases) {
        std::vector<Notification> seen;
        auto token = notifications::observe(c.name, [&](const Notification& n) { seen.push_back(n); });
        c.post();  // delivered before the post returns
        ASSERT_EQ(seen.size(), 1u) << c.name;
        EXPECT_EQ(seen[0].userInfo, c.userInfo) << c.name;
    }
}

TEST(AppNotifications, TypedPayloadsReachTypedObserversWithTheirSender) {
    const int sender = 0;
    std::vector<std::pair<platform::location::Coordinate, const void*>> received;
    auto token = notifications::observe(notifications::kDidUpdateUserLocation,
                                        [&](const platform::location::Coordinate& position, const void* from) {
                                            received.emplace_back(position, from);
                                        });
    notifications::postDidUpdateUserLocation(&sender, {39.8, -89.6});
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].first.latitude, 39.8);
    EXPECT_EQ(received[0].first.longitude, -89.6);
    EXPECT_EQ(received[0].second, &sender);
    // The posters take the payload's type only.
    static_assert(!std::is_invocable_v<decltype(&notifications::postDidUpdateUserLocation), const void*, std::string>);

    std::vector<int> hours;
    auto hourToken =
        notifications::observe(notifications::kHourlyForecastSelected, [&](int hour) { hours.push_back(hour); });
    notifications::postHourlyForecastSelected(7);
    EXPECT_EQ(hours, std::vector<int>{7});
    static_assert(!std::is_invocable_v<decltype(&notifications::postHourlyForecastSelected), std::string>);
}

TEST(AppNotifications, ObserverEndsWithItsToken) {
    int calls = 0;
    {
        auto token = notifications::observe(notifications::kTutorialDone, [&](const Notification&) { ++calls; });
        notifications::postTutorialDone(nullptr);
    }
    notifications::postTutorialDone(nullptr);
    EXPECT_EQ(calls, 1);
}

TEST(AppNotifications, PrintedNumbersReadBackLikeThePlatformConversion) {
    struct Case {
        nlohmann::json value;
        double expected;
    };
    const std::vector<Case> cases = {
        {"325.000000", 325}, {"4", 4},   {" -2.5px", -2.5}, {"", 0},   {"abc", 0},
        {"0x1A", 0},         {"inf", 0}, {12, 12},          {true, 0}, {nullptr, 0},
    };
    for (const auto& c : cases) {
        Notification n{"x", nullptr, {{"width", c.value}}};
        EXPECT_EQ(notifications::numberValue(n, "width"), c.expected) << c.value.dump();
    }
    EXPECT_EQ(notifications::numberValue(Notification{"x"}, "width"), 0);
    EXPECT_EQ(notifications::textValue(Notification{"x", nullptr, {{"station", "QZX"}}}, "station"), "QZX");
    EXPECT_EQ(notifications::textValue(Notification{"x", nullptr, {{"station", 5}}}, "station"), "");
}

}  // namespace
