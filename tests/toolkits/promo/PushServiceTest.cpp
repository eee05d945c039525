/*
 * Takes the push service through subscribing, fetching, saving and unsubscribing, against the demo
 * service or a loopback server that gives the answer a test sets, and checks how flags and
 * preference trees are read. The fixture's helper runs the main loop until a callback has
 * delivered, so the tests read as straight calls. A client key comes before subscribing, and the
 * preference tree has to be fetched before its items can be changed and saved. Resetting the tree
 * between a save and a fetch shows that the values come from the back end.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>

#include "PromoTestSupport.hpp"
#include "cli/demo/DemoPromoService.hpp"
#include "cli/demo/DemoService.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/UserDefaults.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/TableViewCell.hpp"
#include "platform/ui/Window.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoopTest.hpp"
#include "toolkits/promo/VNQDataStore.hpp"
#include "toolkits/promo/VNQPromoLibrary.hpp"
#include "toolkits/promo/VNQPushNotificationService.hpp"
#include "toolkits/promo/VNQPushPreferenceItem.hpp"
#include "toolkits/promo/VNQPushPreferencesViewController.hpp"
#include "toolkits/promo/VNQStudioWebService.hpp"

using promo::VNQDataStore;
using promo::VNQPushNotificationService;

namespace {

class PushServiceTest : public testing_support::MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        defaults_ = std::make_unique<platform::UserDefaults>(tempDir_ / "toolkit-defaults.json");
        toolkit_ = std::make_unique<promo_test::PromoToolkit>(defaults_.get());
        demo::DemoPromoService::install(demo_);
        ASSERT_TRUE(demo_.start());
        pointAt(demo_.baseUrl());
    }
    void TearDown() override {
        toolkit_.reset();
        MainLoopTest::TearDown();
    }
    static void pointAt(const std::string& base) {
        platform::Bundle::main().setInfoOverride(promo::VNQStudioWebService::kAddressKey, base);
        platform::Bundle::main().setInfoOverride(promo::VNQPromoLibrary::kServiceAddressKey, base);
    }
    /// The test's own service, keeping the device token in the test's own store.
    VNQPushNotificationService& service() { return toolkit_->push; }
    VNQDataStore& store() { return toolkit_->store; }

    // Turns a call with a callback into a returned value. T cannot be deduced, because it appears
    // only in the callback made here, so callers name it. The callback writes to a local, so it
    // must not run again once wait has returned.
    template <class T, class Call>
    T wait(Call call) {
        std::optional<T> result;
        call([&](T r) { result = std::move(r); });
        EXPECT_TRUE(runUntil([&] { return result.has_value(); }));
        return std::move(*result);
    }
    platform::Result<void> subscribe(std::vector<std::uint8_t> token) {
        return wait<platform::Result<void>>([&](auto done) { service().subscribeUserWithDeviceToken(token, done); });
    }

    demo::DemoService demo_{testing_support::sourcePath("demo")};
    std::unique_ptr<platform::UserDefaults> defaults_;
    std::unique_ptr<promo_test::PromoToolkit> toolkit_;
};

TEST_F(PushServiceTest, SubscribesFetchesSavesAndUnsubscribesOnTheDemoBackEnd) {
    auto refused = subscribe({0x0a, 0x1b, 0xff});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().description, "No Client Key Set");
    EXPECT_FALSE(service().userIsSubscribed()) << "the token is cleared again";

    store().setClientKey(demo::DemoPromoService::kClientKey);
    service().setPushKey(demo::DemoPromoService::kPushKey);
    ASSERT_TRUE(subscribe({0x0a, 0x1b, 0xff}));
    // Each byte becomes two lower-case hex digits, with the leading zero kept: 0a, 1b and ff.
    EXPECT_EQ(store().deviceToken(), "0a1bff");
    EXPECT_EQ(defaults_->stringForKey(VNQPushNotificationService::kDeviceTokenDefaultsKey), "0a1bff")
        << "kept in the store the service was handed";

    using Items = platform::Result<std::vector<promo::VNQPushPreferenceItemPtr>>;
    auto fetched = wait<Items>([&](auto done) { service().fetchPushNotificationPreferences(done); });
    ASSERT_TRUE(fetched);
    ASSERT_EQ(fetched->size(), 3u);
    EXPECT_EQ((*fetched)[0]->preferenceID(), "news");
    EXPECT_EQ((*fetched)[0]->preferences().size(), 3u);
    EXPECT_TRUE((*fetched)[1]->preferenceValue()) << "\"1\" reads as on";
    // The flat list holds the nodes of every level: the 3 top items and the 5 below them, 3 of
    // those directly under news.
    EXPECT_EQ(service().singleLevelPushNotificationPreferences().size(), 8u);

    // The items found by key are the service's own nodes, so changing them changes what the save
    // sends.
    service().pushPreferenceItemForKey("news-politics")->updateValue(true);
    service().pushPreferenceItemForKey("sports")->updateValue(true);
    ASSERT_TRUE(wait<platform::Result<void>>([&](auto done) { service().savePushNotificationPreferences(done); }));
    // Forgets the local values, so the ones read next must have come back from the server.
    service().resetPushNotificationPreferences();
    fetched = wait<Items>([&](auto done) { service().fetchPushNotificationPreferences(done); });
    ASSERT_TRUE(fetched);
    EXPECT_TRUE(service().pushPreferenceItemForKey("news-politics")->preferenceValue())
        << "the subscriber's saved values win over the document's";
    EXPECT_TRUE(service().pushPreferenceItemForKey("sports")->preferenceValue());

    auto data = wait<platform::Result<nlohmann::json>>(
        [&](auto done) { service().fetchAdditionalNotificationDataForPayloadID("p 1", done); });
    ASSERT_TRUE(data);
    EXPECT_EQ((*data)["remotePayloadId"], "p 1");

    ASSERT_TRUE(wait<platform::Result<void>>([&](auto done) { service().unsubscribeUser(done); }));
    EXPECT_FALSE(service().userIsSubscribed());
    EXPECT_TRUE(service().pushNotificationPreferences().empty());
}

TEST_F(PushServiceTest, ALeafSwitchedOnTheScreenIsSavedToTheBackEnd) {
    // The screen shows the tree of the service it is handed, whose nodes a save sends.
    auto& shared = service();
    store().setClientKey(demo::DemoPromoService::kClientKey);
    shared.setPushKey(demo::DemoPromoService::kPushKey);
    ASSERT_TRUE(subscribe({0x42}));
    using Items = platform::Result<std::vector<promo::VNQPushPreferenceItemPtr>>;
    ASSERT_TRUE(wait<Items>([&](auto done) { shared.fetchPushNotificationPreferences(done); }));

    auto screen = promo::VNQPushPreferencesViewController::pushPreferencesViewControllerWithOptions(shared);
    auto window = std::make_shared<platform::ui::Window>(platform::ui::Screen::main().bounds());
    window->setRootViewController(screen);
    window->makeKeyAndVisible();
    window->layoutIfNeeded();
    auto& table = *screen->tableView();
    ASSERT_EQ(screen->numberOfSectionsInTableView(table), 3) << "the screen shows the service's tree";
    // The section's first row is selected before the leaf is asked for by its place, {1, 2}, which
    // is weather-watches below.
    screen->tableViewDidSelectRowAtIndexPath(table, {1, 0});
    auto cell = screen->tableViewCellForRowAtIndexPath(table, {1, 2});
    // The cast is not checked: the row has to be a leaf whose accessory view is a Switch, so a
    // change to the demo's preference document can call for other index paths here.
    auto& toggle = static_cast<platform::ui::Switch&>(*cell->accessoryView());
    // Off at first, so the true read back at the end shows that the switch's change was saved.
    ASSERT_FALSE(toggle.isOn());
    toggle.setOn(true);
    // The handler is called by hand; its index path tells the screen which item the switch belongs
    // to.
    screen->switchChanged(toggle, {1, 2});
    ASSERT_TRUE(wait<platform::Result<void>>([&](auto done) { shared.savePushNotificationPreferences(done); }));

    shared.resetPushNotificationPreferences();
    ASSERT_TRUE(wait<Items>([&](auto done) { shared.fetchPushNotificationPreferences(done); }));
    EXPECT_TRUE(shared.pushPreferenceItemForKey("weather-watches")->preferenceValue());
    window.reset();
}

TEST_F(PushServiceTest, AnswersOtherThanSuccessAreFailures) {
    // Each step sets the next reply by changing this string, which the handler reads by reference.
    // wait ends one request before the next begins, so no reply is changed under way.
    std::string answer;
    testing_support::LoopbackServer server;
    server.server.Post("/internal/webservice/push.php", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(answer, "application/json");
    });
    server.start();
    pointAt(server.baseUrl());
    // This server accepts any key, but without a client key the service refuses before it sends.
    store().setClientKey("c");
    service().setPushKey("p");

    answer = R"({"result": 0, "message": "Device blocked"})";
    auto blocked = subscribe({1});
    ASSERT_FALSE(blocked);
    EXPECT_EQ(blocked.error().description, "Device blocked");
    EXPECT_FALSE(service().userIsSubscribed());
    answer = R"({"result": 2})";
    auto odd = subscribe({1});
    ASSERT_FALSE(odd) << "an unknown result is a failure, not a success";
    EXPECT_EQ(odd.error().code, VNQDataStore::kErrorCode);
    EXPECT_FALSE(service().userIsSubscribed());

    // The result may be text: "1" counts as success.
    answer = R"({"result": "1"})";
    ASSERT_TRUE(subscribe({1}));
    // Reading a document is static and leaves the service's tree alone. A holds B, so there is one
    // top item but two in the flat list, where nesting does not count.
    auto tree = VNQPushNotificationService::readPreferenceDocument(
        nlohmann::json::parse(R"({"pushPreferences": [{"id": "A", "name": "a", "value": true,
                                                        "preferences": [{"id": "B", "value": false}]}]})"));
    ASSERT_TRUE(tree.topLevel);
    ASSERT_EQ(tree.topLevel->size(), 1u);
    ASSERT_EQ((*tree.topLevel)[0]->preferences().size(), 1u);
    EXPECT_EQ((*tree.topLevel)[0]->preferences()[0]->preferenceID(), "B");
    EXPECT_EQ(tree.singleLevel.size(), 2u);

    answer = R"({"result": 1, "response": [{"result": 1}, {"result": 0, "message": "false"}]})";
    service().resetPushNotificationPreferences();
    // The tree was just reset, so there is no value to send and the save fails on that; the mixed
    // answer set above plays no part.
    auto nothing = wait<platform::Result<void>>([&](auto done) { service().savePushNotificationPreferences(done); });
    ASSERT_FALSE(nothing);
    EXPECT_EQ(nothing.error().description, "No push preference values found.");
}

TEST(PushPreferenceItem, FlagsAndCyclicDocuments) {
    using promo::VNQPushPreferenceItem;
    // " 007" is on though it starts with a blank and zeros, while "0", empty text and null are
    // off.
    for (const auto& [value, on] : std::vector<std::pair<nlohmann::json, bool>>{{true, true},
                                                                                {1, true},
                                                                                {0, false},
                                                                                {"1", true},
                                                                                {"yes", true},
                                                                                {" 007", true},
                                                                                {"no", false},
                                                                                {"", false},
                                                                                {nullptr, false},
                                                                                {"true", true},
                                                                                {"0", false}})
        EXPECT_EQ(VNQPushPreferenceItem::flagValue(value), on) << value;
    // A names B as its child and B names A: the tree keeps one direction only.
    auto tree = VNQPushNotificationService::readPreferenceDocument(nlohmann::json::parse(
        R"({"pushPreferences": [{"id": "A", "preferences": [{"id": "B", "preferences": [{"id": "A"}]}]}]})"));
    ASSERT_TRUE(tree.topLevel);
    auto a = tree.singleLevel["A"];
    auto b = tree.singleLevel["B"];
    ASSERT_TRUE(a && b);
    // B is read as A's child, so the A named inside B is dropped. Keeping it would make each the
    // other's child, and a walk down the tree would never end.
    EXPECT_EQ(a->preferences().size(), 1u);
    EXPECT_TRUE(b->preferences().empty());
}

}  // namespace
