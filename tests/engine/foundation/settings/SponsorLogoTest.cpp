#include <filesystem>

#include <gtest/gtest.h>

#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/settings/KZJSponsorLogo.hpp"
#include "engine/foundation/settings/KZJUpdateSponsorLogoOperation.hpp"
#include "engine/foundation/util/KZJUtilUI.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/UnderlyingError.hpp"
#include "platform/foundation/UserDefaults.hpp"
#include "platform/net/HttpClient.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoopTest.hpp"

namespace {

using namespace engine;
using testing_support::readFile;
using testing_support::sourcePath;

class SponsorLogoTest : public testing_support::MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        png_ = readFile(sourcePath("demo/sponsor/logo_portrait.png"));
        ASSERT_FALSE(png_.empty());
        auto serve = [this](std::string body, std::string type, int status = 200) {
            return [this, body, type, status](const httplib::Request&, httplib::Response& response) {
                ++requests_;
                response.status = status;
                response.set_content(body, type);
            };
        };
        server_.server.Get("/logo.png", serve(png_, "image/png"));
        server_.server.Get("/page", serve("<html>sponsor</html>", "text/html"));
        server_.server.Get("/cut.png", serve(png_.substr(0, png_.size() / 2), "image/png"));
        server_.server.Get("/busy.png", serve(png_, "image/png", 503));
        server_.start();
    }
    void TearDown() override {
        server_.stop();
        MainLoopTest::TearDown();
    }

    std::filesystem::path portraitFile() const { return tempDir_ / "Preferences" / "SponsorLogoPortrait.image"; }
    std::filesystem::path landscapeFile() const { return tempDir_ / "Preferences" / "SponsorLogoLandscape.image"; }
    /// Settings of a test engine: its preferences folder under the test's folder, the test's
    /// client and no connection manager.
    void giveNetwork(KZJSettings& settings) {
        settings.setPreferencesPath(tempDir_ / "Preferences");
        settings.setSponsorLogoNetwork({nullptr, http_});
    }
    std::shared_ptr<KZJSponsorLogo> configure(KZJSettings& settings, const std::string& path) {
        giveNetwork(settings);
        const std::string screenClass = KZJUtilUI::is4InchScreen() ? "TRUE" : "FALSE";
        EXPECT_TRUE(settings.parseConfig("<Configuration><sponsorImage for4InchDisplay=\"" + screenClass +
                                             "\" pollingInterval=\"30\" displayTime=\"3.5\">" + server_.baseUrl() +
                                             path + "</sponsorImage><MSG><![CDATA[Welcome]]></MSG></Configuration>",
                                         false));
        return settings.sponsorLogo();
    }

    testing_support::LoopbackServer server_;
    std::shared_ptr<platform::net::HttpClient> http_ = std::make_shared<platform::net::HttpClient>(nullptr);
    std::string png_;
    std::atomic<int> requests_{0};
};

TEST_F(SponsorLogoTest, SavesImagesAndRefusesEverythingElse) {
    KZJSettings settings;
    auto logo = configure(settings, "/logo.png");
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->syncInterval(), 1800);
    EXPECT_EQ(logo->displayTime(), 3.5);
    EXPECT_EQ(logo->sponsorLogoURLPortrait(), server_.baseUrl() + "/logo.png");
    EXPECT_FALSE(logo->sponsorLogoURLLandscape());

    ASSERT_TRUE(logo->syncSponsorLogo());
    EXPECT_EQ(readFile(portraitFile()), png_);
    const auto synced = logo->lastSyncTime();
    ASSERT_TRUE(synced);
    EXPECT_TRUE(logo->getSponsorLogoImage());

    // A page, a cut-off image or a refusal never replaces the logo, nor counts as a sync, and
    // the pass says why.
    const struct {
        const char* path;
        long code;
        const char* description;
    } refused[] = {
        {"/page", kSponsorLogoNotAnImage, "Sponsor logo not updated: the reply is not an image."},
        {"/cut.png", kSponsorLogoDoesNotDecode, "Sponsor logo not updated: the image does not decode."},
        {"/busy.png", 503, "Sponsor logo not updated: HTTP status 503."},
    };
    for (const auto& c : refused) {
        KZJSettings other;
        auto broken = configure(other, c.path);
        const auto pass = broken->syncSponsorLogo();
        ASSERT_FALSE(pass) << c.path;
        EXPECT_EQ(pass.error().domain, kSponsorLogoErrorDomain) << c.path;
        EXPECT_EQ(pass.error().code, c.code) << c.path;
        EXPECT_EQ(pass.error().description, c.description) << c.path;
        EXPECT_EQ(pass.error().userInfo.json().value("url", ""), server_.baseUrl() + c.path) << c.path;
        EXPECT_EQ(readFile(portraitFile()), png_) << c.path;
        EXPECT_FALSE(broken->lastSyncTime()) << c.path;
    }

    // A server that is gone: the transport's failure, under the logo's domain.
    server_.stop();
    KZJSettings offline;
    auto unreachable = configure(offline, "/logo.png");
    const auto pass = unreachable->syncSponsorLogo();
    ASSERT_FALSE(pass);
    EXPECT_EQ(pass.error().code, kSponsorLogoNotFetched);
    EXPECT_EQ(pass.error().description.rfind("Sponsor logo not updated: the request failed (", 0), 0u)
        << pass.error().description;
    const auto cause = platform::underlyingError(pass.error());
    ASSERT_TRUE(cause);
    EXPECT_EQ(cause->domain, platform::net::kErrorDomain);
}

TEST_F(SponsorLogoTest, ChecksWhenThePeriodIsOverAndRemembersTheSync) {
    KZJSettings settings;
    auto logo = configure(settings, "/logo.png");
    // Synced 10 minutes ago, with a period of 30 minutes.
    logo->setLastSyncTime(platform::now() - std::chrono::minutes(10));
    auto& defaults = settings.defaults();
    logo->saveToDefaults(defaults);
    KZJSettings restored;
    auto again = configure(restored, "/logo.png");
    again->loadFromDefaults(defaults);
    EXPECT_EQ(again->lastSyncTime(), logo->lastSyncTime());

    again->prepareCheckingForSponsorLogo();
    loop().runUntil([] { return false; }, platform::seconds(0));
    again->waitUntilPassesFinished();
    EXPECT_EQ(requests_.load(), 0);
    advance(1200);  // the rest of the period
    ASSERT_TRUE(runUntil([&] { return requests_.load() >= 1; }));
    again->waitUntilPassesFinished();
    EXPECT_EQ(readFile(portraitFile()), png_);
}

// Each pass is an operation of its own on the section's queue, working on the addresses
// the section had when the pass was made.
TEST_F(SponsorLogoTest, EachPassIsAnOperationOnTheSectionsQueue) {
    KZJSettings settings;
    giveNetwork(settings);
    const std::string screenClass = KZJUtilUI::is4InchScreen() ? "TRUE" : "FALSE";
    ASSERT_TRUE(settings.parseConfig(
        "<Configuration><sponsorImage for4InchDisplay=\"" + screenClass + "\">" + server_.baseUrl() +
            "/logo.png</sponsorImage><sponsorImage for4InchDisplay=\"" + screenClass + "\" orientation=\"Landscape\">" +
            server_.baseUrl() + "/logo.png?wide</sponsorImage></Configuration>",
        false));
    auto logo = settings.sponsorLogo();
    KZJUpdateSponsorLogoOperation pass(*logo);
    ASSERT_EQ(pass.entries().size(), 2u);
    EXPECT_EQ(pass.entries()[0].path, portraitFile());
    EXPECT_EQ(pass.entries()[1].url, server_.baseUrl() + "/logo.png?wide");
    EXPECT_EQ(pass.entries()[1].path, landscapeFile());

    auto cancelled = std::make_shared<KZJUpdateSponsorLogoOperation>(*logo);
    cancelled->cancel();
    cancelled->start();
    EXPECT_EQ(requests_.load(), 0);

    logo->fireSyncSponsorLogo();
    logo->waitUntilPassesFinished();
    EXPECT_EQ(requests_.load(), 2);
    EXPECT_EQ(readFile(landscapeFile()), png_);
    EXPECT_TRUE(logo->lastSyncTime());
}

}  // namespace
