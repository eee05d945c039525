/*
 * Checks the bundled demo station from two sides. The fixture serves the station's folder over
 * loopback and reads it through the real API client, so replies pass through HTTP and parsing
 * before the test looks at them, either in a callback or in the store the client fills. The
 * requests run one after another, since later checks read what earlier ones left in the store. A
 * separate test needs no server and opens the native ad document and its pictures straight from
 * disk.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "StationPaths.hpp"
#include "app/AppTest.hpp"
#include "app/controller/newsfeed/GeminiAdTableViewCell.hpp"
#include "app/rest/APIManager.hpp"
#include "app/store/RecordCatalogue.hpp"
#include "app/store/WeatherCache.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Json.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/ui/Image.hpp"
#include "support/LoopbackServer.hpp"

namespace {

/// The bundled demo station read through the client, served the way the demo service maps
/// paths: the file of the same relative path, or that path with ".json" appended.
class DemoStationTest : public app_test::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        server_.server.Get(".*", [](const httplib::Request& request, httplib::Response& response) {
            std::filesystem::path root(STATION_DEMO_DIR);
            // For a path such as /a/b the candidates are a/b and then a/b.json under the root. The
            // leading slash is cut off because joining an absolute path would replace the root
            // instead of extending it. A path containing ".." matches neither candidate and falls
            // through to the 404.
            for (auto candidate : {root / request.path.substr(1), root / (request.path.substr(1) + ".json")}) {
                if (request.path.find("..") == std::string::npos && std::filesystem::is_regular_file(candidate)) {
                    response.set_content(testing_support::readFile(candidate), "application/json");
                    return;
                }
            }
            response.status = 404;
        });
        server_.start();
        // Has to follow AppTest::SetUp, which points this same key at the dead port, and
        // server_.start(), after which the base URL is read.
        platform::Bundle::main().setInfoOverride(app::info::kNewsServiceProductionURL, server_.baseUrl());
        store().setEnvironmentType(2);
        api_ = std::make_shared<app::APIManager>(context()->storePointer(), context()->httpHandle());
    }
    void TearDown() override {
        // The client goes before the server it talks to and before the base class drops the
        // context it was made from.
        api_.reset();
        server_.stop();
        AppTest::TearDown();
    }
    template <typename Start>
    void await(Start start) {
        // The flag is handed to start by reference, and the main loop runs until the callback sets
        // it. An ASSERT that fails inside a callback returns from that callback only, so the flag
        // stays false and the wait fails too. A failed wait likewise returns from await alone, and
        // the test body carries on.
        bool done = false;
        start(done);
        ASSERT_TRUE(runUntil([&] { return done; }));
    }

    testing_support::LoopbackServer server_;
    std::shared_ptr<app::APIManager> api_;
};

TEST_F(DemoStationTest, TheClientReadsTheWholeDemoStation) {
    await([&](bool& done) {
        api_->getProvider("", [&](auto answer) {
            ASSERT_TRUE(answer) << answer.error().description;
            const auto& provider = *answer;
            ASSERT_TRUE(provider);
            EXPECT_EQ(provider->name(), "QZX News 7");
            EXPECT_EQ(provider->weatherAdConfiguration()->configID(), "101");
            done = true;
        });
    });
    await([&](bool& done) {
        api_->getNavigationForProvider("", [&](auto loaded) {
            EXPECT_TRUE(loaded);
            done = true;
        });
    });
    // The navigation callback reports only success, so the items themselves are read from the
    // store. Nine items give seven distinct types below, because the set folds repeats together;
    // an item without a type would add an empty string and fail the comparison.
    ASSERT_EQ(store().catalogue().navigationItemsArray()->size(), 9u);
    ASSERT_TRUE(store().catalogue().breakNewsSubcategoryItem() && store().catalogue().weatherAlertsSubcategoryItem() &&
                store().catalogue().schoolClosingsSubcategoryItem());
    std::set<std::string> types;
    for (const auto& item : *store().catalogue().navigationItemsArray()) types.insert(item->type().value_or(""));
    EXPECT_EQ(types,
              (std::set<std::string>{"news", "alerts", "webview", "video_stream", "live_stream", "link", "news_team"}));

    std::size_t total = 0, withVideo = 0;
    for (const char* navigationID : {"1", "2", "3", "4"}) {
        // Pages are read until one holds fewer than ten articles. With 20 articles, pages 0 and 1
        // are full and page 2 comes back empty and ends the loop. A failed request leaves count at
        // 0, which ends it as well.
        for (int page = 0;; ++page) {
            std::size_t count = 0;
            await([&](bool& done) {
                api_->getNavigationArticlesForNavigationID(navigationID, page, [&](auto answer) {
                    ASSERT_TRUE(answer) << navigationID << "/" << page << " " << answer.error().description;
                    const auto& articles = *answer;
                    count = articles.size();
                    for (const auto& a : articles) {
                        EXPECT_TRUE(a->updatedDate() && a->hasImage()) << *a->articleID();
                        withVideo += a->hasVideo();
                    }
                    done = true;
                });
            });
            total += count;
            if (count < 10) break;
        }
    }
    EXPECT_GE(total, 40u);
    EXPECT_GT(withVideo, 5u);
    EXPECT_TRUE(store().catalogue().getArticleWithArticleID("2002", "42")->isAlert());

    await([&](bool& done) {
        api_->getSearchResultsForSearchString("council", [&](auto articles) {
            ASSERT_TRUE(articles);
            EXPECT_GE(articles->size(), 2u);
            done = true;
        });
    });
    await([&](bool& done) {
        api_->getNewsTeamForNavigationID("9", [&](auto members) {
            ASSERT_TRUE(members);
            EXPECT_EQ(members->size(), 5u);
            done = true;
        });
    });
    await([&](bool& done) {
        api_->getAppDiscoveryWithCompletion([&](auto answer) {
            ASSERT_TRUE(answer);
            const auto& items = *answer;
            // Asserted rather than expected, because front() on an empty list is undefined.
            ASSERT_EQ(items.size(), 3u);
            EXPECT_EQ(items.front()->appID(), "100000001");
            done = true;
        });
    });
    // This call takes no callback, so the test polls the store until the forecast is there with
    // ten entries. The hourly forecast is not part of that wait and must be in the store by the
    // time it ends.
    api_->getWeatherDataForLocation("Springfield, IL");
    ASSERT_TRUE(runUntil(
        [&] { return store().weather().weatherForecast() && store().weather().weatherForecast()->size() == 10; }));
    ASSERT_TRUE(store().weather().weatherHourlyForecast());
    EXPECT_EQ(store().weather().weatherHourlyForecast()->size(), 48u);
}

// The demo's native ads carry what their rows show: a picture of the thumbnail's shape and a
// square logo, not a 320 x 50 banner squeezed into both.
TEST(DemoNativeAds, PicturesFitTheThumbnailAndLogosAreSquare) {
    const std::filesystem::path folder = std::filesystem::path(STATION_DEMO_DIR) / "ads" / "native";
    const auto document = platform::json::parse(testing_support::readFile(folder / "demo-native-ads.json"));
    ASSERT_TRUE(document);
    const auto thumbnail = app::GeminiAdTableViewCell::imageSize;
    int pictures = 0, logos = 0;
    for (const auto& ad : (*document)["ads"]) {
        for (const auto& asset : ad["assets"]) {
            const auto name = asset["name"].get<std::string>();
            // Only the two picture names and the logo name are examined; for the other assets the
            // value is not treated as a file name.
            if (name != "secImage" && name != "secOrigImg" && name != "secBrandingLogo") continue;
            auto image = platform::ui::Image::fromFile(folder / asset["value"].get<std::string>());
            ASSERT_TRUE(image) << asset["value"];
            // Kept as doubles so that width / height below is a fractional ratio.
            const double width = (*image)->pixelWidth(), height = (*image)->pixelHeight();
            if (name == "secBrandingLogo") {
                EXPECT_DOUBLE_EQ(width, height) << asset["value"];
                EXPECT_GE(width, 40) << "a logo shown 20 points square on a screen of scale 2";
                ++logos;
            } else {
                // The ratio may differ from the thumbnail's by up to 0.05, while the next check
                // asks for at least two pixels per unit of thumbnail width.
                EXPECT_NEAR(width / height, thumbnail.width / thumbnail.height, 0.05) << asset["value"];
                EXPECT_GE(width, 2 * thumbnail.width) << asset["value"];
                ++pictures;
            }
        }
    }
    // The totals catch a document whose ads or assets have gone missing: with nothing to loop
    // over, none of the checks above would run and the test would pass.
    EXPECT_EQ(pictures, 3);
    EXPECT_EQ(logos, 3);
}

}  // namespace
