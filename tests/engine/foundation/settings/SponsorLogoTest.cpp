/*
 * Runs sponsor logo passes against a loopback HTTP server and checks what ends up in the
 * preferences folder. The fixture serves a good PNG and several bad replies; configure writes a
 * document that points at one of them and returns the logo section. A pass then either replaces
 * the image file and sets the sync time, or returns an error and leaves both alone. The request
 * counter and the files are what the tests look at, so they wait for background passes to finish
 * before reading either.
 */
#include <algorithm>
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
#include "platform/ui/Image.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoopTest.hpp"
#include "support/PaddedPng.hpp"

namespace {

using namespace engine;
using testing_support::readFile;
using testing_support::sourcePath;

class SponsorLogoTest : public testing_support::MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        png_ = readFile(sourcePath("demo/sponsor/logo_portrait.png"));
        // The other bodies are cut from or padded onto this image, so an empty read has to stop
        // the test here.
        ASSERT_FALSE(png_.empty());
        // Builds a handler that owns copies of its body and type, because the server calls it long
        // after this lambda's arguments are gone.
        auto serve = [this](std::string body, std::string type, int status = 200) {
            return [this, body, type, status](const httplib::Request&, httplib::Response& response) {
                ++requests_;
                response.status = status;
                response.set_content(body, type);
            };
        };
        server_.server.Get("/logo.png", serve(png_, "image/png"));
        server_.server.Get("/page", serve("<html>sponsor</html>", "text/html"));
        // The first half keeps the PNG signature at its start, so the reply looks like an image
        // and fails only when it is decoded.
        server_.server.Get("/cut.png", serve(png_.substr(0, png_.size() / 2), "image/png"));
        // The body is a good logo, which leaves the 503 status as the only ground for refusal.
        server_.server.Get("/busy.png", serve(png_, "image/png", 503));
        // A complete logo a byte larger than the logo's file may be, made as it is sent.
        auto huge = std::make_shared<testing_support::PaddedPng>(png_, platform::ui::Image::kMaxFileBytes + 1);
        // The handler and its content provider both hold the shared pointer, so the generated
        // image lives as long as a reply may still need it.
        server_.server.Get("/huge.png", [this, huge](const httplib::Request&, httplib::Response& response) {
            ++requests_;
            response.set_content_provider(
                huge->size(), "image/png",
                [this, huge](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                    // Pieces are capped at 65536 bytes so that progress can be seen: a piece sent
                    // from offset 65536 brings the count to at most 131072. The count is stored
                    // before the write, so it includes a piece whose write then fails.
                    const auto piece = huge->piece(offset, std::min<std::size_t>(length, 1 << 16));
                    hugeBytesSent_ = offset + piece.size();
                    return sink.write(piece.data(), piece.size());
                });
        });
        hugeLogoBytes_ = huge->size();
        server_.start();
    }
    void TearDown() override {
        // The handlers use this fixture's members, so the server stops before the rest is taken
        // down. After the test that stops the server itself, this is a second stop.
        server_.stop();
        MainLoopTest::TearDown();
    }

    // Both paths must agree with the folder that giveNetwork sets, since the tests read the files
    // directly.
    std::filesystem::path portraitFile() const { return tempDir_ / "Preferences" / "SponsorLogoPortrait.image"; }
    std::filesystem::path landscapeFile() const { return tempDir_ / "Preferences" / "SponsorLogoLandscape.image"; }
    /// Settings of a test engine: its preferences folder under the test's folder, the test's
    /// client and no connection manager.
    void giveNetwork(KZJSettings& settings) {
        settings.setPreferencesPath(tempDir_ / "Preferences");
        settings.setSponsorLogoNetwork({nullptr, http_});
    }
    // Points a new section at one path of the server. The network and the folder are set before
    // parsing, and for4InchDisplay is made to match the current screen so that the entry applies
    // to it. The parse is checked with EXPECT_TRUE because ASSERT macros cannot be used in a
    // function that returns a value.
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
    // Counted on the server's threads and read by the test, hence atomic.
    std::atomic<int> requests_{0};
    std::size_t hugeLogoBytes_ = 0;
    std::atomic<std::size_t> hugeBytesSent_{0};
};

TEST_F(SponsorLogoTest, SavesImagesAndRefusesEverythingElse) {
    KZJSettings settings;
    auto logo = configure(settings, "/logo.png");
    ASSERT_TRUE(logo);
    // The document gives the polling interval in minutes and the section reports seconds: 30 * 60
    // = 1800.
    EXPECT_EQ(logo->syncInterval(), 1800);
    EXPECT_EQ(logo->displayTime(), 3.5);
    EXPECT_EQ(logo->sponsorLogoURLPortrait(), server_.baseUrl() + "/logo.png");
    // An entry without an orientation counts as portrait, so no landscape address is set.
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
        // Each refusal gets new settings, so its sync time starts out empty, but the same
        // preferences folder, so the logo saved above is the file that a wrong pass would
        // overwrite.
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
    // rfind with position 0 tests for a prefix only. What follows the bracket is the transport's
    // own text and is left open.
    EXPECT_EQ(pass.error().description.rfind("Sponsor logo not updated: the request failed (", 0), 0u)
        << pass.error().description;
    // The transport's error is carried inside the logo's error, so callers can still find the
    // network cause.
    const auto cause = platform::underlyingError(pass.error());
    ASSERT_TRUE(cause);
    EXPECT_EQ(cause->domain, platform::net::kErrorDomain);
}

// A logo larger than its reader takes back from its file is not downloaded: the reply's length
// says so before its body comes, and the logo kept stays, with its sync time. The logo is
// complete and decodes, so only the bound refuses it.
TEST_F(SponsorLogoTest, ALogoLargerThanItsFileMayBeIsNotDownloaded) {
    KZJSettings settings;
    auto logo = configure(settings, "/logo.png");
    ASSERT_TRUE(logo->syncSponsorLogo());
    const auto synced = logo->lastSyncTime();

    KZJSettings larger;
    auto huge = configure(larger, "/huge.png");
    // Gives the second section a sync time to lose; without it, an unchanged value could not be
    // told from one that was never set.
    huge->setLastSyncTime(synced);
    const auto pass = huge->syncSponsorLogo();
    ASSERT_FALSE(pass);
    EXPECT_EQ(pass.error().code, kSponsorLogoNotFetched) << pass.error().description;
    const auto cause = platform::underlyingError(pass.error());
    ASSERT_TRUE(cause);
    EXPECT_EQ(cause->code, platform::net::kErrorBodyTooLarge) << cause->description;
    // Some pieces may already be on their way when the client gives up, so the test asks only that
    // fewer bytes went out than the whole logo has.
    EXPECT_LT(hugeBytesSent_.load(), hugeLogoBytes_) << "the whole logo was sent";
    EXPECT_EQ(readFile(portraitFile()), png_);
    EXPECT_EQ(huge->lastSyncTime(), synced);
}

TEST_F(SponsorLogoTest, ChecksWhenThePeriodIsOverAndRemembersTheSync) {
    KZJSettings settings;
    auto logo = configure(settings, "/logo.png");
    // Synced 10 minutes ago, with a period of 30 minutes.
    logo->setLastSyncTime(platform::now() - std::chrono::minutes(10));
    auto& defaults = settings.defaults();
    logo->saveToDefaults(defaults);
    // A second settings object stands for the next start; the sync time can reach it only through
    // the defaults.
    KZJSettings restored;
    auto again = configure(restored, "/logo.png");
    again->loadFromDefaults(defaults);
    EXPECT_EQ(again->lastSyncTime(), logo->lastSyncTime());

    again->prepareCheckingForSponsorLogo();
    // The condition is never true and the time limit is zero, so the loop gets a turn without the
    // virtual clock moving on. Of the 1800 seconds 600 have passed, so no request may go out yet.
    loop().runUntil([] { return false; }, platform::seconds(0));
    again->waitUntilPassesFinished();
    EXPECT_EQ(requests_.load(), 0);
    advance(1200);  // the rest of the period
    ASSERT_TRUE(runUntil([&] { return requests_.load() >= 1; }));
    // The request is counted before its reply has been handled, so the pass must finish before the
    // file is read.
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
    // Making an operation only collects its entries, portrait first as in the document; the
    // request count is still 0 further down.
    KZJUpdateSponsorLogoOperation pass(*logo);
    ASSERT_EQ(pass.entries().size(), 2u);
    EXPECT_EQ(pass.entries()[0].path, portraitFile());
    // The query tells the two addresses apart, while the server routes by path alone and answers
    // both from the same handler.
    EXPECT_EQ(pass.entries()[1].url, server_.baseUrl() + "/logo.png?wide");
    EXPECT_EQ(pass.entries()[1].path, landscapeFile());

    auto cancelled = std::make_shared<KZJUpdateSponsorLogoOperation>(*logo);
    // Cancelled before it starts, the operation must end without sending a request.
    cancelled->cancel();
    cancelled->start();
    EXPECT_EQ(requests_.load(), 0);

    logo->fireSyncSponsorLogo();
    logo->waitUntilPassesFinished();
    // One request for each orientation; the operations made by hand above add none.
    EXPECT_EQ(requests_.load(), 2);
    EXPECT_EQ(readFile(landscapeFile()), png_);
    EXPECT_TRUE(logo->lastSyncTime());
}

}  // namespace
