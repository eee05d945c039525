/*
 * Checks the demo service that takes push alert registrations as multipart forms, once over HTTP
 * with recorded request bodies and once by calling the form reader directly. A registration is
 * posted, seen in the list and taken out again by its counterpart, so the steps of the first test
 * build on each other. The service works on an empty temporary folder, which is removed at the
 * end.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "cli/demo/DemoPushAlertService.hpp"
#include "cli/demo/DemoService.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoopTest.hpp"
#include "support/RemoveFolder.hpp"

namespace {

// The boundary must be the one used inside the recorded bodies, since the parts are found by it.
// Its leading hyphens belong to the value; the body puts two more in front.
const std::string kFormType = "multipart/form-data; boundary=---------------------------14737809831466499882746641449";

std::string golden(const char* name) {
    return testing_support::readFile(testing_support::fixturePath(std::string("engine/forecast/") + name));
}

TEST(DemoPushAlertServiceTest, TakesTheEngineFormsAsTheyAreSent) {
    auto root = testing_support::makeTempDir("demo-push");
    demo::DemoService service(root);
    demo::DemoPushAlertService::install(service);
    ASSERT_TRUE(service.start());
    auto client = testing_support::loopbackClient(service.port());

    auto reply = client.Post("/pushalerts/register/QZX", golden("register_body.golden"), kFormType.c_str());
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->body, "OK");
    auto list = client.Get("/pushalerts/registrations");
    ASSERT_TRUE(list);
    const auto registrations = nlohmann::json::parse(list->body);
    ASSERT_EQ(registrations.size(), 1u);
    EXPECT_EQ(registrations[0]["address"], "01abcdef10203040");
    EXPECT_EQ(registrations[0]["locationId"], "USIL0001");
    EXPECT_EQ(registrations[0]["latitude"], "39.78");

    reply = client.Post("/pushalerts/unregister/QZX", golden("unregister_body.golden"), kFormType.c_str());
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(nlohmann::json::parse(client.Get("/pushalerts/registrations")->body).size(), 0u);

    // Malformed forms are refused with a reason.
    for (const auto& [body, type] :
         std::vector<std::pair<std::string, std::string>>{{"typeId=2", "application/x-www-form-urlencoded"},
                                                          {golden("register_body.golden").substr(0, 200), kFormType},
                                                          {"", kFormType}}) {
        reply = client.Post("/pushalerts/register/QZX", body, type.c_str());
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 400) << body;
    }
    service.stop();
    // The folder goes only after the service has stopped, so that nothing is being served from it
    // while it is deleted.
    testing_support::removeFolder(root);
}

TEST(DemoPushAlertServiceTest, ReadsOnlyWellFormedParts) {
    // The same delimiter serves to open and to close a part. An empty line must separate the
    // part's header from its value, and the line break before the closing delimiter is not part of
    // the value, which is why "a" is exactly "1".
    const std::string d = "\r\n--B\r\n";
    const auto ok =
        demo::DemoPushAlertService::readForm(d + "Content-Disposition: form-data; name=\"a\"\r\n\r\n1" + d, "B");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->at("a"), "1");
    // Refused in turn are a part without a header, a header with neither value nor closing
    // delimiter, and an empty boundary, which could not separate anything.
    EXPECT_FALSE(demo::DemoPushAlertService::readForm(d + "garbage" + d, "B"));
    EXPECT_FALSE(demo::DemoPushAlertService::readForm(d + "Content-Disposition: form-data; name=\"a\"", "B"));
    EXPECT_FALSE(demo::DemoPushAlertService::readForm("x", ""));
}

}  // namespace
