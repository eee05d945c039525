/*
 * Checks that a notification's payload type, fixed in its NotificationKind, holds from post to
 * observer. The first half runs in the compiler: Postable asks whether a post would compile, and
 * the static_asserts list which argument types each payload accepts or refuses. The tests then
 * register observers on a local NotificationCenter, post to it and look at what the callbacks
 * recorded. Each observation is kept by the token observeNotification returns, so the tokens stay
 * in named variables while posts are expected to arrive.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/foundation/TypedNotification.hpp"

using platform::NoPayload;
using platform::NotificationCenter;
using platform::NotificationKind;
using platform::PayloadFor;

namespace {

// Shape and Circle give a base and a derived type: a shared_ptr<Circle> converts implicitly to
// shared_ptr<Shape>, but not the other way.
struct Shape {
    virtual ~Shape() = default;
};
struct Circle : Shape {};
struct Place {
    std::string id;
    double latitude = 0;
};

// The payload type lives only in the template argument; the name is what an untyped post can still
// use, as the last test does through kNamed.name.
constexpr NotificationKind<int> kIndexChanged{"IndexChanged"};
constexpr NotificationKind<bool> kSwitched{"Switched"};
constexpr NotificationKind<std::string> kNamed{"Named"};
constexpr NotificationKind<std::shared_ptr<Shape>> kShapeDrawn{"ShapeDrawn"};
constexpr NotificationKind<std::optional<Place>> kPlaceFound{"PlaceFound"};
constexpr NotificationKind<NoPayload> kRefreshed{"Refreshed"};

// A post whose payload is not the notification's type does not compile.
template <class Payload, class Arg>
concept Postable = requires(NotificationCenter& center, const NotificationKind<Payload>& kind, Arg&& arg) {
    // A requires expression yields false only when overload resolution fails. The type check must
    // therefore stay in postNotification's constraints: an error raised inside its body would
    // break the build instead of making Postable false.
    platform::postNotification(center, kind, nullptr, std::forward<Arg>(arg));
};

static_assert(Postable<int, int>);
// The language converts bool and double to int by itself, so these refusals need a stricter rule
// than convertibility.
static_assert(!Postable<int, bool>, "a flag is not an index");
static_assert(!Postable<int, double>, "a number of another type is refused, not narrowed");
static_assert(!Postable<int, std::string>);
static_assert(!Postable<int, nlohmann::json>, "a dynamic value would convert itself to anything");
static_assert(!Postable<bool, int>);
static_assert(Postable<std::string, std::string>);
static_assert(Postable<std::string, const char*>);
static_assert(!Postable<std::string, int>);
static_assert(Postable<std::shared_ptr<Shape>, std::shared_ptr<Circle>>, "a derived object is the base's payload");
static_assert(!Postable<std::shared_ptr<Circle>, std::shared_ptr<Shape>>);
// The shared_ptr constructor taking a raw pointer is explicit, so a post cannot take ownership of
// an object unnoticed.
static_assert(!Postable<std::shared_ptr<Shape>, Shape*>);
static_assert(Postable<std::optional<Place>, Place>);
static_assert(Postable<std::optional<Place>, std::nullopt_t>);
static_assert(!Postable<std::optional<Place>, std::string>);
static_assert(!Postable<NoPayload, NoPayload>, "a notification that carries nothing is posted without a payload");
static_assert(!PayloadFor<nlohmann::json, std::string>);

}  // namespace

TEST(TypedNotificationTest, ObserversReadThePostedPayloadAndSender) {
    NotificationCenter center;
    int sender = 0;
    std::vector<int> indexes;
    std::vector<const void*> senders;
    std::vector<std::optional<Place>> places;
    int refreshes = 0;
    std::vector<const void*> refreshSenders;
    auto t1 = platform::observeNotification(center, kIndexChanged, nullptr, [&](const int& index, const void* from) {
        indexes.push_back(index);
        senders.push_back(from);
    });
    auto t2 = platform::observeNotification(center, kPlaceFound, nullptr,
                                            [&](const std::optional<Place>& place) { places.push_back(place); });
    // With NoPayload a callback may take nothing, or one pointer, which is then the sender and not
    // a payload.
    auto t3 = platform::observeNotification(center, kRefreshed, nullptr, [&] { ++refreshes; });
    auto t4 = platform::observeNotification(center, kRefreshed, nullptr,
                                            [&](const void* from) { refreshSenders.push_back(from); });

    platform::postNotification(center, kIndexChanged, &sender, 3);
    platform::postNotification(center, kPlaceFound, nullptr, Place{"A1", 39.5});
    platform::postNotification(center, kPlaceFound, nullptr, std::nullopt);
    platform::postNotification(center, kRefreshed, &sender);

    // The results are read right after the posts with no loop run between, so delivery must finish
    // before postNotification returns.
    EXPECT_EQ(indexes, std::vector<int>{3});
    EXPECT_EQ(senders, std::vector<const void*>{&sender});
    ASSERT_EQ(places.size(), 2u);
    ASSERT_TRUE(places[0]);
    EXPECT_EQ(places[0]->id, "A1");
    EXPECT_DOUBLE_EQ(places[0]->latitude, 39.5);
    // Posting nullopt still calls the observer, with an empty optional. The size of 2 above tells
    // this apart from a post that was not delivered.
    EXPECT_FALSE(places[1]);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(refreshSenders, std::vector<const void*>{&sender});
}

TEST(TypedNotificationTest, SenderFilterAndDerivedPayloads) {
    NotificationCenter center;
    int mine = 0, other = 0;
    std::vector<std::shared_ptr<Shape>> shapes;
    auto token = platform::observeNotification(center, kShapeDrawn, &mine,
                                               [&](const std::shared_ptr<Shape>& shape) { shapes.push_back(shape); });
    auto circle = std::make_shared<Circle>();
    // The post from the other sender goes first: if the filter let it through, the size would be
    // 2. Only the addresses of mine and other matter here.
    platform::postNotification(center, kShapeDrawn, &other, circle);
    platform::postNotification(center, kShapeDrawn, &mine, circle);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0], circle);

    // Resetting the token ends the observation, so the same post that was delivered above now
    // leaves the size at 1.
    token.reset();
    platform::postNotification(center, kShapeDrawn, &mine, circle);
    EXPECT_EQ(shapes.size(), 1u);
}

// A post by name alone (outside the typed helper) never reaches a typed observer as a
// made-up payload: the observer is not called.
TEST(TypedNotificationTest, APostWithoutThePayloadIsNotDelivered) {
    NotificationCenter center;
    std::vector<std::string> names;
    bool switched = false;
    auto t1 =
        platform::observeNotification(center, kNamed, nullptr, [&](const std::string& name) { names.push_back(name); });
    auto t2 = platform::observeNotification(center, kSwitched, nullptr, [&](const bool& on) { switched = on; });
    center.post(kNamed.name);
    center.post(kSwitched.name);
    // These typed posts show that both observers were registered all along. Had the bare post
    // delivered an empty string, names would hold two entries.
    platform::postNotification(center, kNamed, nullptr, "radar");
    platform::postNotification(center, kSwitched, nullptr, true);
    EXPECT_EQ(names, std::vector<std::string>{"radar"});
    EXPECT_TRUE(switched);
}
