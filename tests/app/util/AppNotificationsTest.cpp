/*
 * Posts app notifications through their typed functions and checks what observers receive. Names
 * are compared as literal text, because code outside the type system depends on them. The payload
 * tests subscribe, post, and compare value and sender straight away, which works because delivery
 * happens inside the post call. A subscription lasts as long as the token returned by observe, so
 * dropping the token ends it.
 */
#include "app/util/AppNotifications.hpp"
#include "platform/foundation/NotificationCenter.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace notifications = app::notifications;
using platform::Notification;

namespace {

// What one typed observer of `kind` received from `post`: each payload with its sender.
template <class Payload>
std::vector<std::pair<Payload, const void*>> deliveries(const platform::NotificationKind<Payload>& kind,
                                                        const std::function<void()>& post) {
    // Declared before the token, so the observer that writes into it by reference is gone before
    // the list is.
    std::vector<std::pair<Payload, const void*>> seen;
    // The token ends with this function, so a later call does not collect into an earlier list.
    // The lambda takes payload and sender; other observers here take the payload alone or the
    // plain Notification.
    auto token = notifications::observe(
        kind, [&](const Payload& payload, const void* sender) { seen.emplace_back(payload, sender); });
    post();  // delivered before the post returns
    return seen;
}

// Scripts and the toolkits' peers post and observe by these names.
TEST(AppNotifications, NamesStayTheContractedOnes) {
    struct Case {
        const char* name;
        const char* expected;
    };
    // Most kinds carry their name in a member together with the payload type;
    // kCenterPanelShowComplete is the bare name itself, hence no .name there.
    for (const auto& c : {
             Case{notifications::kUIModeChanged.name, "com.morlun.morlunnews.NotifUIModeChanged"},
             Case{notifications::kSideMenuSizeUpdate.name, "com.morlun.morlunnews.NotifSideMenuSizeUpdate"},
             Case{notifications::kSetCenterViewController.name, "com.morlun.morlunnews.NotifSetCenterViewController"},
             Case{notifications::kRestartApp.name, "com.morlun.morlunnews.NotifRestartApp"},
             Case{notifications::kTableViewCellChecked.name, "com.morlun.morlunnews.NotifTableViewCellChecked"},
             Case{notifications::kCenterPanelShowComplete, "com.morlun.morlunnews.NotifCenterPanelShowComplete"},
         })
        EXPECT_STREQ(c.name, c.expected);
}

// Each poster hands its observers the very value it was given (numbers once went out printed
// as text with six decimals and were read back), with the sender where it has one.
TEST(AppNotifications, PostersCarryTheirValuesToTypedObservers) {
    // Its value is irrelevant: the address serves as the sender's identity and is compared as a
    // pointer.
    const int sender = 0;
    // These widths are exact in binary, so plain equality is right and any rounding on the way
    // would show. Zero is included because it must be delivered like any other width.
    for (const double width : {187.5, 375.0, 325.0, 0.0}) {
        const auto seen =
            deliveries(notifications::kSideMenuSizeUpdate, [&] { notifications::postSideMenuSizeUpdate(width); });
        // Asserted, not expected, because the next lines index the first delivery. It also catches
        // a post that arrives twice.
        ASSERT_EQ(seen.size(), 1u) << width;
        EXPECT_EQ(seen[0].first, width);
        // This poster takes no sender, so observers get a null pointer and must not depend on one.
        EXPECT_EQ(seen[0].second, nullptr);
    }
    // Menu type 0 is a real value here and must not be dropped as if nothing had been sent.
    for (const std::int32_t menuType : {0, 4, 12}) {
        const auto seen = deliveries(notifications::kSetCenterViewController,
                                     [&] { notifications::postSetCenterViewController(menuType); });
        ASSERT_EQ(seen.size(), 1u) << menuType;
        EXPECT_EQ(seen[0].first, menuType);
    }
    for (const char* station : {"QZX", ""}) {
        const auto seen =
            deliveries(notifications::kRestartApp, [&] { notifications::postRestartApp(&sender, station); });
        ASSERT_EQ(seen.size(), 1u) << station;
        EXPECT_EQ(seen[0].first, station);
        EXPECT_EQ(seen[0].second, &sender);
    }
    for (const auto& mode : {app::UIMode::nightMode(), app::UIMode::regularMode()}) {
        const auto seen =
            deliveries(notifications::kUIModeChanged, [&] { notifications::postUIModeChanged(&sender, mode); });
        ASSERT_EQ(seen.size(), 1u) << mode->modeType();
        // The payload is a shared pointer, so this compares addresses: a new mode object of the
        // same type would fail.
        EXPECT_EQ(seen[0].first, mode) << "the mode itself, not a copy";
        EXPECT_EQ(seen[0].second, &sender);
    }
    for (const auto& row : {notifications::CheckedRow{false, "a1", ""}, notifications::CheckedRow{true, "4", "11"}}) {
        const auto seen = deliveries(notifications::kTableViewCellChecked,
                                     [&] { notifications::postTableViewCellChecked(&sender, row); });
        ASSERT_EQ(seen.size(), 1u) << row.articleID;
        // The members are compared one by one, so a failure tells which part of the row changed.
        // The two rows differ in the flag, so a fixed value could not pass both.
        EXPECT_EQ(seen[0].first.isChecked, row.isChecked);
        EXPECT_EQ(seen[0].first.articleID, row.articleID);
        EXPECT_EQ(seen[0].first.subcategoryID, row.subcategoryID);
        EXPECT_EQ(seen[0].second, &sender);
    }
}

TEST(AppNotifications, TypedPayloadsReachTypedObserversWithTheirSender) {
    const int sender = 0;
    std::vector<std::pair<platform::location::Coordinate, const void*>> received;
    // The callback gets the payload by reference, so it is copied into received to be checked
    // after the post has returned.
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
    // An observer that has no use for the sender may take the payload alone; the same observe call
    // accepts both forms.
    auto hourToken =
        notifications::observe(notifications::kHourlyForecastSelected, [&](int hour) { hours.push_back(hour); });
    notifications::postHourlyForecastSelected(7);
    EXPECT_EQ(hours, std::vector<int>{7});
    // Checked while compiling: if this poster came to accept text in place of the hour number, the
    // test would no longer build.
    static_assert(!std::is_invocable_v<decltype(&notifications::postHourlyForecastSelected), std::string>);
}

TEST(AppNotifications, ObserverEndsWithItsToken) {
    int calls = 0;
    {
        // Lives in the inner block, so the subscription ends at the closing brace, between the two
        // posts. The first post is counted and the second finds no observer, which gives 1.
        // Discarding the token at once would end the subscription before the first post.
        auto token = notifications::observe(notifications::kTutorialDone, [&](const Notification&) { ++calls; });
        notifications::postTutorialDone(nullptr);
    }
    notifications::postTutorialDone(nullptr);
    EXPECT_EQ(calls, 1);
}

}  // namespace
