#include <gtest/gtest.h>

#include "platform/foundation/Log.hpp"
#include "platform/ui/SystemIntents.hpp"

using namespace platform::ui;

namespace {

class IntentsTest : public ::testing::Test {
protected:
    void SetUp() override { SystemIntents::shared().reset(); }
    void TearDown() override { SystemIntents::shared().reset(); }
    SystemIntents& intents() { return SystemIntents::shared(); }
};

class OpenInBrowser : public Activity {
public:
    std::string activityType() const override { return "station.open-in-browser"; }
    std::string activityTitle() const override { return "Open in Browser"; }
    bool canPerformWithActivityItems(const std::vector<ShareItem>& items) const override {
        for (const auto& item : items) {
            if (item.kind == ShareItem::Kind::URL) return true;
        }
        return false;
    }
    void prepareWithActivityItems(const std::vector<ShareItem>& items) override {
        for (const auto& item : items) {
            if (item.kind == ShareItem::Kind::URL) url = item.value;
        }
    }
    void performActivity() override { SystemIntents::shared().openURL(url); }
    std::string url;
};

}  // namespace

TEST_F(IntentsTest, OnlyHttpAndHttpsReachTheBrowser) {
    struct Case {
        const char* url;
        bool handedOn;
    } cases[] = {
        {"http://example.org/a", true},
        {"HTTPS://example.org", true},
        {"https://user@host:8080/x?y#z", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"tel:5551234", false},
        {"itms-apps://store/app/1", false},
        {"https:///nohost", false},
        {"https://", false},
        {"https://host/a b", false},
        {"https://host/\n", false},
        {"", false},
        {"example.org", false},
    };
    platform::LogCapture capture;
    int expected = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(intents().openURL(c.url), c.handedOn) << c.url;
        expected += c.handedOn;
    }
    EXPECT_EQ(static_cast<int>(intents().intentsOfKind("openURL").size()), expected);
    EXPECT_TRUE(capture.contains("Refused to open a URL that is not an http or https address"));
}

TEST_F(IntentsTest, ShareSheetOffersSystemActionsMinusExcludedPlusAppActivities) {
    auto activity = std::make_shared<OpenInBrowser>();
    intents().presentShareSheet({{ShareItem::text("Storm tonight"), ShareItem::url("https://news.example/1")},
                                 {activity},
                                 {std::string(UIActivityTypePrint), std::string(UIActivityTypeAirDrop)}});
    auto offered = intents().offeredActivityTypes();
    EXPECT_EQ(std::count(offered.begin(), offered.end(), std::string(UIActivityTypePrint)), 0);
    EXPECT_EQ(std::count(offered.begin(), offered.end(), std::string(UIActivityTypeMail)), 1);
    EXPECT_EQ(offered.back(), "station.open-in-browser");
    EXPECT_FALSE(intents().chooseShareActivity(std::string(UIActivityTypePrint)));

    EXPECT_TRUE(intents().chooseShareActivity("station.open-in-browser"));
    EXPECT_FALSE(intents().presentedShareSheet().has_value());
    auto opened = intents().intentsOfKind("openURL");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].details["url"], "https://news.example/1");
    auto sheets = intents().intentsOfKind("shareSheet");
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].details["items"][0]["value"], "Storm tonight");
}

TEST_F(IntentsTest, RecordsOtherRequestsInOrderAndTellsTheObserver) {
    std::vector<std::string> seen;
    intents().setObserver([&](const Intent& intent) { seen.push_back(intent.kind); });
    intents().setNetworkActivityIndicatorVisible(true);
    intents().setNetworkActivityIndicatorVisible(true);  // no change, not recorded again
    intents().openStore("123");
    intents().openSettings();
    intents().setPasteboardString("copied");
    intents().presentStoreProduct("456");
    intents().setApplicationIconBadgeNumber(-3);
    intents().setCanSendMail(false);
    EXPECT_FALSE(intents().presentMailComposer({{"a@b.c"}, "Hi", "Body", false}));
    intents().setCanSendMail(true);
    EXPECT_TRUE(intents().presentMailComposer({{"a@b.c"}, "Hi", "Body", false}));
    intents().setObserver(nullptr);

    EXPECT_EQ(seen, (std::vector<std::string>{"networkActivityIndicator", "openStore", "openSettings", "pasteboard",
                                              "storeProduct", "applicationBadge", "mailComposer"}));
    EXPECT_EQ(intents().pasteboardString(), "copied");
    EXPECT_EQ(intents().applicationIconBadgeNumber(), 0);
    EXPECT_TRUE(intents().isNetworkActivityIndicatorVisible());
}
