/*
 * Checks what becomes of the requests an app makes of the system: opening links, store pages,
 * mail, sharing, the pasteboard and the network indicator. They all go through the shared
 * SystemIntents, which keeps a record by kind. With desktop actions installed, links, store pages,
 * mail and copied text are handed on to them, and a share sheet appears as an alert. Without them
 * requests are only recorded, and a store page, composer or sheet stays open until the test
 * finishes it or makes a choice.
 */
#include <gtest/gtest.h>

#include "UiTest.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/ui/AlertView.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/SystemIntents.hpp"
#include "platform/ui/ViewController.hpp"
#include "platform/ui/Window.hpp"

using namespace platform::ui;

namespace {

// Runs with neither window nor desktop actions. Its cases count recorded intents exactly, so they
// need the shared record to be empty when they start.
class IntentsTest : public ::testing::Test {
protected:
    SystemIntents& intents() { return SystemIntents::shared(); }
};

// An activity the app adds to the share sheet. It is offered if the items hold a link, takes that
// link when prepared and opens it when performed, so preparing has to come first.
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
    // Text items are passed over, and with several links the last one would be kept.
    void prepareWithActivityItems(const std::vector<ShareItem>& items) override {
        for (const auto& item : items) {
            if (item.kind == ShareItem::Kind::URL) url = item.value;
        }
    }
    // Going back through openURL puts the link under the same address check and record as any
    // other; the tests then find it in the desktop's browser list or among the openURL intents.
    void performActivity() override { SystemIntents::shared().openURL(url); }
    std::string url;
};

/// The desktop's hands, recording what they were given.
class RecordingDesktop : public DesktopActions {
public:
    // Like the other two actions it reports success, so what the tests see refused was turned down
    // before it got here.
    bool openInBrowser(const std::string& url) override {
        browser.push_back(url);
        return true;
    }
    bool composeMail(const std::string& mailtoURL) override {
        mail.push_back(mailtoURL);
        return true;
    }
    bool copyToClipboard(const std::string& text) override {
        clipboard.push_back(text);
        return true;
    }
    // Separate lists show which route a request took, and each keeps the order of arrival.
    std::vector<std::string> browser, mail, clipboard;
};

/// A window run: the desktop's actions installed and a key window for the share sheet.
class DesktopIntentsTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        SystemIntents::shared().setDesktopActions(desktop_);
        window_ = std::make_shared<Window>(Screen::main().bounds());
        window_->setRootViewController(std::make_shared<ViewController>());
        window_->makeKeyAndVisible();
    }
    // The window is let go before the base fixture tears down.
    void TearDown() override {
        window_.reset();
        UiTest::TearDown();
    }
    SystemIntents& intents() { return SystemIntents::shared(); }
    // Shares a title and a link, adds the app's own activity and excludes printing. A choice
    // closes the sheet, so the tests call this again for each button they try.
    void presentArticleSheet() {
        intents().presentShareSheet({{ShareItem::text("Storm tonight"), ShareItem::url("https://news.example/1")},
                                     {std::make_shared<OpenInBrowser>()},
                                     {std::string(UIActivityTypePrint)}});
    }

    // The test keeps its own hold on the desktop, so it can read the lists even after the actions
    // are taken out of SystemIntents.
    std::shared_ptr<RecordingDesktop> desktop_ = std::make_shared<RecordingDesktop>();
    std::shared_ptr<Window> window_;
};

}  // namespace

TEST_F(DesktopIntentsTest, BrowserStoreAndMailRequestsHappenOnTheDesktop) {
    // The store id is appended to this text as it stands: 123 gives an address ending in id123.
    platform::Bundle::main().setInfoOverride("AppStoreWebPageURL", "https://apps.example.com/app/id");
    platform::LogCapture capture;
    EXPECT_TRUE(intents().openURL("https://news.example/a?b=1"));
    EXPECT_FALSE(intents().openURL("file:///etc/passwd"));
    intents().presentStoreProduct("123");
    intents().openStore("456");
    intents().presentStoreProduct("12; rm -rf /");  // not a store id: recorded, never opened
    EXPECT_EQ(desktop_->browser,
              (std::vector<std::string>{"https://news.example/a?b=1", "https://apps.example.com/app/id123",
                                        "https://apps.example.com/app/id456"}));
    // These are 123 and the malformed id. The openStore call is recorded under a kind of its own,
    // although it opens the same sort of page.
    EXPECT_EQ(intents().intentsOfKind("storeProduct").size(), 2u);

    EXPECT_TRUE(intents().presentMailComposer({{"news@station.example"}, "Feedback from the App", "Hi & bye", false}));
    // In a mailto link the question mark ends the addresses and starts the fields, so this
    // recipient would bring in a cc of its own.
    EXPECT_FALSE(intents().presentMailComposer({{"a@b.c?cc=evil@x.y"}, "Hi", "", false}));
    EXPECT_FALSE(intents().presentMailComposer({{"-x"}, "Hi", "", false}));
    // The ampersand in the body has to become %26, or it would end the body field and start
    // another.
    EXPECT_EQ(desktop_->mail,
              (std::vector<std::string>{
                  "mailto:news@station.example?subject=Feedback%20from%20the%20App&body=Hi%20%26%20bye"}));
    EXPECT_TRUE(capture.contains("Refused to hand the mail client a recipient that is not a plain address"));
}

TEST_F(DesktopIntentsTest, StorePagesAndMailBelongToTheDesktopAtOnce) {
    platform::Bundle::main().setInfoOverride("AppStoreWebPageURL", "https://apps.example.com/app/id");
    int storeFinished = 0;
    intents().presentStoreProduct("123", [&] { ++storeFinished; });
    // The callback has run by the time the call returns, and no page is left presented for the app
    // to close.
    EXPECT_EQ(storeFinished, 1) << "the page is the browser's";
    EXPECT_FALSE(intents().isStoreProductPresented());

    std::vector<MailComposeResult> results;
    EXPECT_TRUE(intents().presentMailComposer({{"a@b.c"}, "Hi", "", false},
                                              [&](MailComposeResult result) { results.push_back(result); }));
    EXPECT_FALSE(intents().presentMailComposer({{"a@b.c?cc=evil@x.y"}, "Hi", "", false},
                                               [&](MailComposeResult result) { results.push_back(result); }));
    // A message handed to the mail client reports Saved. With a desktop installed a refused
    // recipient reports Failed through the callback, besides the false return.
    EXPECT_EQ(results, (std::vector<MailComposeResult>{MailComposeResult::Saved, MailComposeResult::Failed}));
    EXPECT_FALSE(intents().isMailComposerPresented());
}

TEST_F(DesktopIntentsTest, TheShareSheetOffersTheAppsActivitiesAndCopyLink) {
    presentArticleSheet();
    auto sheet = AlertView::topAlert();
    ASSERT_NE(sheet, nullptr) << "a window run shows the share sheet";
    EXPECT_EQ(sheet->message(), "https://news.example/1");
    std::vector<std::string> titles;
    for (int i = 0; i < sheet->numberOfButtons(); ++i) titles.push_back(sheet->buttonTitleAtIndex(i));
    // Printing is excluded and the other system actions do not appear either; copying is the one
    // that gets a button, placed after the app's activity.
    EXPECT_EQ(titles, (std::vector<std::string>{"Cancel", "Open in Browser", "Copy Link"}));

    ASSERT_TRUE(window_->tapText("Open in Browser"));
    EXPECT_EQ(desktop_->browser, (std::vector<std::string>{"https://news.example/1"}));
    EXPECT_FALSE(intents().presentedShareSheet());

    presentArticleSheet();
    ASSERT_TRUE(AlertView::topAlert()->pressButton("Copy Link"));
    EXPECT_EQ(desktop_->clipboard, (std::vector<std::string>{"https://news.example/1"})) << "the link, not the title";
    EXPECT_EQ(intents().pasteboardString(), "https://news.example/1");

    presentArticleSheet();
    ASSERT_TRUE(AlertView::topAlert()->pressButton("Cancel"));
    EXPECT_FALSE(intents().presentedShareSheet());
    // Cancel hands nothing on: the one browser entry and the one clipboard entry come from the two
    // sheets before.
    EXPECT_EQ(desktop_->browser.size(), 1u);
    EXPECT_EQ(desktop_->clipboard.size(), 1u);
}

TEST_F(DesktopIntentsTest, ASheetWithoutALinkOrCopyOffersOnlyWhatItCan) {
    intents().presentShareSheet({{ShareItem::text("Storm tonight")},
                                 {std::make_shared<OpenInBrowser>()},
                                 {std::string(UIActivityTypeCopyToPasteboard)}});
    auto sheet = AlertView::topAlert();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->numberOfButtons(), 1) << "no address to open and copying excluded: only Cancel";
}

TEST_F(DesktopIntentsTest, HeadlessRunsShowNoSheetAndOnlyRecord) {
    // Taking the actions away makes this a headless run, although the window is still there.
    intents().setDesktopActions(nullptr);
    EXPECT_TRUE(intents().openURL("https://news.example/2"));
    intents().presentShareSheet({{ShareItem::url("https://news.example/1")}, {}, {}});
    EXPECT_EQ(AlertView::topAlert(), nullptr);
    // The sheet is not shown but is still held as presented, so an activity can be chosen by its
    // type. Copying then fills the app's pasteboard and leaves the desktop's clipboard alone.
    EXPECT_TRUE(intents().chooseShareActivity(std::string(UIActivityTypeCopyToPasteboard)));
    EXPECT_EQ(intents().pasteboardString(), "https://news.example/1");
    EXPECT_TRUE(desktop_->browser.empty() && desktop_->clipboard.empty());
}

TEST_F(IntentsTest, CountedNetworkActivityShowsTheIndicatorUntilTheLastEnds) {
    {
        // The scope counts one activity for as long as it lives, and the indicator goes out when
        // the count is back at zero.
        NetworkActivityScope first;
        EXPECT_TRUE(intents().isNetworkActivityIndicatorVisible());
        { NetworkActivityScope second; }
        EXPECT_TRUE(intents().isNetworkActivityIndicatorVisible()) << "one download ended, another still runs";
    }
    EXPECT_FALSE(intents().isNetworkActivityIndicatorVisible());
    // If this took the count to -1, the next begin would only bring it back to 0 and the indicator
    // would stay dark.
    intents().endNetworkActivity();  // an unmatched end changes nothing
    intents().beginNetworkActivity();
    EXPECT_TRUE(intents().isNetworkActivityIndicatorVisible());
    intents().endNetworkActivity();
    // Only changes are recorded: on and off for the outer scope, then on and off for the last
    // pair. The inner scope and the unmatched end add nothing.
    EXPECT_EQ(intents().intentsOfKind("networkActivityIndicator").size(), 4u);
}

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
        // A true counts as one, so the total is the three addresses that are handed on.
        expected += c.handedOn;
    }
    // A refused address leaves no openURL intent, unlike a malformed store id, which is recorded.
    EXPECT_EQ(static_cast<int>(intents().intentsOfKind("openURL").size()), expected);
    EXPECT_TRUE(capture.contains("Refused to open a URL that is not an http or https address"));
}

// A mailto link composes a message to its addresses with its subject and body, and nothing
// more: its other fields are left out, and a recipient that is not a plain address refuses it.
TEST(MailLinks, ALinkGivesTheCompositionItAsksForAndNothingMore) {
    // An empty mail means the link has to be refused as a whole.
    struct Case {
        const char* url;
        std::optional<MailComposition> mail;
    };
    using Recipients = std::vector<std::string>;
    // Field names match in either case, the first of two subjects wins, and a to field adds to the
    // addresses. Percent codes are decoded but a plus stays a plus, and a lone percent sign is
    // kept. Recipients are judged after decoding: a%40b.c becomes a plain address, while %3F turns
    // into a question mark and refuses the link.
    const Case cases[] = {
        {"mailto:news@station.example", MailComposition{Recipients{"news@station.example"}, "", "", false}},
        {"MAILTO:a@b.c,d@e.f?to=g@h.i&subject=Storm%20tips&body=Hi%0D%0Athere+you",
         MailComposition{Recipients{"a@b.c", "d@e.f", "g@h.i"}, "Storm tips", "Hi\r\nthere+you", false}},
        {"mailto:?Subject=Hello&BODY=%E2%9C%93", MailComposition{Recipients{}, "Hello", "\u2713", false}},
        {"mailto:a%40b.c?cc=evil@x.y&bcc=evil@x.y&attach=/etc/passwd&in-reply-to=x",
         MailComposition{Recipients{"a@b.c"}, "", "", false}},
        {"mailto:a@b.c?subject=first&subject=second&body=100%&x",
         MailComposition{Recipients{"a@b.c"}, "first", "100%", false}},
        {"mailto:a@b.c#fragment", MailComposition{Recipients{"a@b.c"}, "", "", false}},
        {"mailto:a@b.c%3Fcc=evil@x.y", std::nullopt},
        {"mailto:-x", std::nullopt},
        {"mailto:a@b.c?to=not%20plain@x.y", std::nullopt},
        {"mailto:a%0Ab@c.d", std::nullopt},
        {"https://news.example/a", std::nullopt},
        {"mail:a@b.c", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const auto mail = SystemIntents::mailCompositionFromURL(c.url);
        // This has to stop the test on a mismatch, because the lines below read both values.
        ASSERT_EQ(mail.has_value(), c.mail.has_value());
        if (!mail) continue;
        EXPECT_EQ(mail->toRecipients, c.mail->toRecipients);
        EXPECT_EQ(mail->subject, c.mail->subject);
        EXPECT_EQ(mail->body, c.mail->body);
        EXPECT_FALSE(mail->bodyIsHTML);
    }
}

TEST_F(IntentsTest, ShareSheetOffersSystemActionsMinusExcludedPlusAppActivities) {
    auto activity = std::make_shared<OpenInBrowser>();
    intents().presentShareSheet({{ShareItem::text("Storm tonight"), ShareItem::url("https://news.example/1")},
                                 {activity},
                                 {std::string(UIActivityTypePrint), std::string(UIActivityTypeAirDrop)}});
    auto offered = intents().offeredActivityTypes();
    EXPECT_EQ(std::count(offered.begin(), offered.end(), std::string(UIActivityTypePrint)), 0);
    EXPECT_EQ(std::count(offered.begin(), offered.end(), std::string(UIActivityTypeMail)), 1);
    // The app's activities come after the system's own.
    EXPECT_EQ(offered.back(), "station.open-in-browser");
    // Choosing an excluded type fails and leaves the sheet open, so the next choice still works.
    EXPECT_FALSE(intents().chooseShareActivity(std::string(UIActivityTypePrint)));

    EXPECT_TRUE(intents().chooseShareActivity("station.open-in-browser"));
    EXPECT_FALSE(intents().presentedShareSheet().has_value());
    auto opened = intents().intentsOfKind("openURL");
    ASSERT_EQ(opened.size(), 1u);
    // The link has passed from the sheet's items through the activity's prepare and perform steps
    // into openURL.
    EXPECT_EQ(opened[0].details["url"], "https://news.example/1");
    auto sheets = intents().intentsOfKind("shareSheet");
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].details["items"][0]["value"], "Storm tonight");
}

TEST_F(IntentsTest, HeadlessStorePagesAndComposersStayOpenUntilTheyFinish) {
    int storeFinished = 0;
    intents().presentStoreProduct("123", [&] { ++storeFinished; });
    EXPECT_TRUE(intents().isStoreProductPresented());
    EXPECT_EQ(storeFinished, 0);
    intents().finishStoreProduct();
    intents().finishStoreProduct();  // closed already: nothing more
    EXPECT_EQ(storeFinished, 1);

    std::vector<MailComposeResult> results;
    ASSERT_TRUE(intents().presentMailComposer({{"a@b.c"}, "Hi", "", false},
                                              [&](MailComposeResult result) { results.push_back(result); }));
    EXPECT_TRUE(intents().isMailComposerPresented());
    intents().finishMailComposer(MailComposeResult::Sent);
    // The composer closed with the first result, so this second one reaches no callback.
    intents().finishMailComposer(MailComposeResult::Cancelled);
    EXPECT_EQ(results, (std::vector<MailComposeResult>{MailComposeResult::Sent}));

    intents().setCanSendMail(false);
    EXPECT_FALSE(intents().presentMailComposer({{"a@b.c"}, "Hi", "", false},
                                               [&](MailComposeResult result) { results.push_back(result); }));
    EXPECT_FALSE(intents().isMailComposerPresented()) << "a device that cannot send mail opens no composer";
    // Here the refusal shows only in the return value; the callback is not run.
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(IntentsTest, RecordsOtherRequestsInOrderAndTellsTheObserver) {
    std::vector<std::string> seen;
    // The observer writes to a local list, so it is removed again before the test ends.
    intents().setObserver([&](const Intent& intent) { seen.push_back(intent.kind); });
    intents().setNetworkActivityIndicatorVisible(true);
    intents().setNetworkActivityIndicatorVisible(true);  // no change, not recorded again
    intents().openStore("123");
    intents().openSettings();
    intents().setPasteboardString("copied");
    intents().presentStoreProduct("456");
    // A negative badge number is stored as 0, and the request is still recorded.
    intents().setApplicationIconBadgeNumber(-3);
    intents().setCanSendMail(false);
    EXPECT_FALSE(intents().presentMailComposer({{"a@b.c"}, "Hi", "Body", false}));
    intents().setCanSendMail(true);
    EXPECT_TRUE(intents().presentMailComposer({{"a@b.c"}, "Hi", "Body", false}));
    intents().setObserver(nullptr);

    // The repeated indicator call and the composer refused while mail was off are missing here, so
    // mailComposer appears once.
    EXPECT_EQ(seen, (std::vector<std::string>{"networkActivityIndicator", "openStore", "openSettings", "pasteboard",
                                              "storeProduct", "applicationBadge", "mailComposer"}));
    EXPECT_EQ(intents().pasteboardString(), "copied");
    EXPECT_EQ(intents().applicationIconBadgeNumber(), 0);
    EXPECT_TRUE(intents().isNetworkActivityIndicatorVisible());
}
