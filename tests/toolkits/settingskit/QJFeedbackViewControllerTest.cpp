/*
 * Takes a feedback form from filling in to sending, against a demo service that accepts it and a
 * server that refuses it. The fixture points the form's service address at the demo service, and
 * showForm pushes a form over a root screen so that a test can tell whether the form went away. An
 * accepted form returns to the root, thanks the user and leaves no kept record. A refused or
 * undeliverable one stays on screen with its reason, and its contents come back in the next form.
 * Kept records are also read on their own, with damaged contents.
 */
#include "StationPaths.hpp"
#include "toolkits/settingskit/QJFeedbackViewController.hpp"

#include <gtest/gtest.h>

#include <atomic>

#include <nlohmann/json.hpp>

#include "SettingsKitTestSupport.hpp"
#include "cli/demo/DemoFeedbackService.hpp"
#include "cli/demo/DemoService.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/UserDefaults.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/ui/AlertView.hpp"
#include "support/LoopbackServer.hpp"
#include "toolkits/settingskit/QJCreditItem.hpp"
#include "toolkits/settingskit/QJSettingsData.hpp"

using nlohmann::json;
using settingskit::CachedFeedback;
using settingskit::QJFeedbackViewController;

namespace {

class FeedbackTest : public settingskit_test::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        service_ = std::make_unique<demo::DemoService>(STATION_DEMO_DIR);
        demo::DemoFeedbackService::install(*service_);
        ASSERT_TRUE(service_->start());
        // The address is read after the service has started, and a test may still replace it
        // before it shows its form.
        platform::Bundle::main().setInfoOverride(QJFeedbackViewController::kServiceURLKey,
                                                 demo::DemoFeedbackService::baseURL(*service_));
    }
    void TearDown() override {
        // The base class tears down first, so the service is still running while the screens go
        // away.
        ToolkitTest::TearDown();
        service_->stop();
    }
    // The form pushed over a root screen, with the app's configuration.
    std::shared_ptr<QJFeedbackViewController> showForm() {
        // The order of the categories matters: selectCategoryRow counts from 0, so row 1 is
        // "Video" and row 2 is "Article".
        auto data = std::make_shared<settingskit::QJSettingsData>(
            "100000001", "Station News", std::nullopt, std::nullopt, std::nullopt,
            std::vector<settingskit::QJCreditItemPtr>{}, nullptr,
            std::vector<std::string>{"Weather", "Video", "Article"}, false, false);
        data->setAppName("Station News");
        data->setConnectivity(onWifi());
        auto form = std::make_shared<QJFeedbackViewController>(data->feedbackCatList(), data, defaults());
        root_ = std::make_shared<platform::ui::ViewController>();
        show(root_);
        stack_->pushViewController(form, false);
        advance(1);
        return form;
    }
    void leave(QJFeedbackViewController& form) {
        // Pops only when the form is on top; after an accepted form the stack is already back at
        // its root, and popping then would be wrong.
        if (stack_->topViewController() == &form) stack_->popViewController(false);
        advance(1);
    }
    // Sets the text between the begin and end calls of an edit, so the form goes through the same
    // steps as when someone types.
    void write(QJFeedbackViewController& form, const std::string& text) {
        form.textViewDidBeginEditing(*form.feedbackField());
        form.feedbackField()->setText(text);
        form.textViewDidEndEditing(*form.feedbackField());
    }

    std::unique_ptr<demo::DemoService> service_;
    std::shared_ptr<platform::ui::ViewController> root_;
};

TEST_F(FeedbackTest, TheFormIsPutToTheServiceAndForgottenOnceAccepted) {
    auto form = showForm();
    EXPECT_EQ(form->tableView()->rectForRowAtIndexPath({0, 2}).height(), 0) << "no contact option in the app";
    expectGolden("toolkits/feedback");
    write(*form, "The radar loop is great.");
    form->selectCategoryRow(1);
    // The view counts in steps of one and the form in steps of twenty: 3 is sent as 60, and the 4
    // used in a later test is kept as 80.
    form->rateViewChangedToNewRate(*form->rateView(), 3);
    form->submitFeedback();
    ASSERT_TRUE(runUntil([&] { return form->didSubmit(); }));
    advance(1);

    const auto received = demo::DemoFeedbackService::received(*service_);
    ASSERT_EQ(received.size(), 1u);
    const auto& document = received[0];
    // Fixes the number of fields in the document, so adding or dropping one shows up here even
    // when it is not checked by name below.
    EXPECT_EQ(document.size(), 12u);
    EXPECT_EQ(document["feedback"], "The radar loop is great.");
    EXPECT_EQ(document["category"], "Video");
    EXPECT_EQ(document["rating"], 60);
    EXPECT_EQ(document["contact"], false);
    EXPECT_EQ(document["email"], "");
    EXPECT_EQ(document["app_name"], "Station News");
    EXPECT_EQ(document["app_version"], "1.0");
    EXPECT_EQ(stack_->topViewController(), root_.get()) << "back to the first screen";
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->message(), QJFeedbackViewController::kThanksMessage);
    EXPECT_FALSE(defaults().hasKey(QJFeedbackViewController::kCachedDataKey));
}

TEST_F(FeedbackTest, NothingChosenSendsNullsAndThePromptCountsAsNoFeedback) {
    auto form = showForm();
    // The prompt text sits in the same field as the user's words, so it has to be told apart from
    // real feedback, in capitals too.
    for (const char* prompt : {"", "Type Feedback", "TYPE FEEDBACK"}) {
        form->feedbackField()->setText(prompt);
        form->submitFeedback();
        ASSERT_TRUE(topAlert()) << prompt;
        EXPECT_EQ(topAlert()->title(), "Oops");
        EXPECT_EQ(topAlert()->message(), "Please enter feedback");
        // Closed before the next round, or topAlert() could answer with the alert of the prompt
        // before.
        topAlert()->pressButton("Ok");
    }
    write(*form, "Hi");
    // Builds the document without sending it. A category or rating not chosen is null, which keeps
    // it distinct from an empty name or a rating of 0.
    const auto document = form->feedbackDocument();
    EXPECT_TRUE(document["category"].is_null());
    EXPECT_TRUE(document["rating"].is_null());

    form->settingsData()->setConnectivity(offline());
    form->submitFeedback();
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->title(), "The Internet connection appears to be offline");
    EXPECT_FALSE(form->isSubmitting()) << "nothing is sent offline";
}

TEST_F(FeedbackTest, ARefusedFormIsKeptAndComesBackOnTheNextVisit) {
    // The handler runs on the server's thread. It writes body and type before it raises the count,
    // and the test reads them after seeing the count at 1, so the atomic orders those accesses.
    std::atomic<int> puts{0};
    std::string body, type;
    testing_support::LoopbackServer failing;
    failing.server.Put("/feedback/create", [&](const httplib::Request& request, httplib::Response& response) {
        body = request.body;
        type = request.get_header_value("Content-Type");
        ++puts;
        response.status = 500;
        response.set_content("{}", "application/json");
    });
    failing.start();
    // Takes the place of the demo address set by the fixture.
    platform::Bundle::main().setInfoOverride(QJFeedbackViewController::kServiceURLKey, failing.baseUrl() + "/");

    auto form = showForm();
    // Quotes and a line break followed by what looks like a header: the text must survive JSON
    // escaping and come back unchanged from the body.
    write(*form, "Half-written \"note\"\r\nX-Injected: 1");
    form->selectCategoryRow(2);
    form->rateViewChangedToNewRate(*form->rateView(), 4);
    form->emailField()->setText("me@home.example");
    form->submitFeedback();
    // The count goes up before the response is sent, so the test also waits for the form to finish
    // handling the refusal.
    ASSERT_TRUE(runUntil([&] { return puts == 1 && !form->isSubmitting(); }));
    EXPECT_EQ(type, "application/json; charset=utf-8");
    EXPECT_EQ(json::parse(body)["feedback"], "Half-written \"note\"\r\nX-Injected: 1") << "user text only in the body";
    EXPECT_FALSE(form->didSubmit()) << "a 500 is not delivered";
    EXPECT_EQ(stack_->topViewController(), form.get());
    auto told = platform::ui::AlertView::topAlert();
    ASSERT_NE(told, nullptr) << "a refusal is told in words";
    EXPECT_EQ(told->title(), QJFeedbackViewController::kNotSentTitle);
    EXPECT_NE(told->message().find(QJFeedbackViewController::kRefusedMessage), std::string::npos);
    // Closed so that the alert found after the second try is a new one. This button reads "OK",
    // while the one on the empty-feedback alert reads "Ok".
    told->pressButton("OK");

    // The service gone: the same, with the reason that it could not be reached.
    failing.stop();
    form->submitFeedback();
    ASSERT_TRUE(runUntil([&] { return !form->isSubmitting() && platform::ui::AlertView::topAlert(); }));
    told = platform::ui::AlertView::topAlert();
    EXPECT_NE(told->message().find(QJFeedbackViewController::kUnreachableMessage), std::string::npos);
    told->pressButton("OK");
    EXPECT_EQ(stack_->topViewController(), form.get());
    leave(*form);

    const auto kept = CachedFeedback::fromDictionary(defaults().objectForKey(QJFeedbackViewController::kCachedDataKey));
    EXPECT_EQ(kept.feedbackString, "Half-written \"note\"\r\nX-Injected: 1");
    // A new form over a new root, with new settings data; what it shows can come only from the
    // kept record. Row 2 gives "Article", and the rating of 80 gives 4 in the view.
    auto again = showForm();
    EXPECT_EQ(again->feedbackField()->text(), kept.feedbackString);
    EXPECT_EQ(again->currentCat(), "Article");
    EXPECT_EQ(again->rating(), 80);
    EXPECT_EQ(again->rateView()->rating(), 4);
    EXPECT_EQ(again->emailField()->text(), "me@home.example");
}

// Not given reads as -1 for the row and the rating, and as "" for the text. The cases cover wrong
// types, a number far beyond the range of int, a record that is not an object, and integers that
// fit the type but make no sense as a row or a rating.
TEST(CachedFeedback, KeptRecordsOfTheWrongShapeReadAsNotGiven) {
    struct Case {
        const char* stored;
        int row;
        const char* text;
        int rating;
    };
    for (const Case& c : {Case{R"({"selectCatRow":1,"feedbackString":"a","rating":40})", 1, "a", 40},
                          Case{R"({"selectCatRow":"1","feedbackString":7,"rating":1e300})", -1, "", -1},
                          Case{R"([1,2])", -1, "", -1}, Case{R"({"rating":-5,"selectCatRow":99999999})", -1, "", -1}}) {
        SCOPED_TRACE(c.stored);
        const auto cached = CachedFeedback::fromDictionary(json::parse(c.stored));
        EXPECT_EQ(cached.selectCatRow, c.row);
        EXPECT_EQ(cached.feedbackString, c.text);
        EXPECT_EQ(cached.rating, c.rating);
    }
}

}  // namespace
