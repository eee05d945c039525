/*
 * Builds several app contexts in one process and checks that each keeps its own state. The first
 * test loads a station into one context and fails a load in the other, then compares their stores,
 * settings screens and defaults files. The second sends one request through the app's HTTP client
 * and one through the engine's, and looks in both URL caches for each reply. The third blocks the
 * folder a context saves to and follows the save through emptied caches, one alert, recovery and a
 * second alert. Stores change at once in these tests, while loads and alerts arrive through the
 * main loop, so those checks wait with runUntil.
 */
#include "app/context/AppContext.hpp"

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>

#include "app/AppTest.hpp"
#include "app/controller/settings/SettingsViewController.hpp"
#include "app/model/UIMode.hpp"
#include "app/rest/APIManager.hpp"
#include "app/store/PlaylistStore.hpp"
#include "app/store/RecordCatalogue.hpp"
#include "app/store/SettingsManager.hpp"
#include "app/store/UserPreferences.hpp"
#include "engine/connectivity/KZJCache.hpp"
#include "engine/context/KZJEngineContext.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/UserDefaults.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/net/UrlCache.hpp"
#include "platform/ui/AlertView.hpp"
#include "platform/ui/IndexPath.hpp"
#include "platform/ui/Window.hpp"
#include "support/LoopbackServer.hpp"
#include "support/RemoveFolder.hpp"

namespace {

using app::SettingsViewController;
using platform::ui::IndexPath;

class AppContextTest : public app_test::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Set after the base SetUp, because engineServices_ has to exist before its address can be
        // read. loadStation goes with it by choosing environment type 2 before it asks for the
        // provider.
        platform::Bundle::main().setInfoOverride(app::info::kNewsServiceProductionURL, engineServices_->baseUrl());
    }

    // Sets the environment and call letters first, since the provider request goes out for what
    // the store holds at that moment. The ASSERT inside returns from this helper alone, so a
    // caller goes on to its next line even after a time-out.
    void loadStation(app::AppContext& context, const std::string& callLetters, bool expectLoaded) {
        context.store().setEnvironmentType(2);
        context.store().setProviderName(callLetters);
        // Three states are needed: empty while no answer has come, then true or false for a load
        // that succeeded or failed. With a plain bool the wait could not tell a failed load from
        // one still under way.
        std::optional<bool> loaded;
        context.api().getProvider("", [&](platform::Result<app::ProviderPtr> provider) { loaded = bool(provider); });
        ASSERT_TRUE(runUntil([&] { return loaded.has_value(); }));
        EXPECT_EQ(*loaded, expectLoaded) << callLetters;
    }

    // Lists the setting types of the third section (index 2) in the order they are shown, so a
    // comparison catches a moved row as well as a missing one.
    static std::vector<std::int32_t> generalRows(const SettingsViewController& screen) {
        std::vector<std::int32_t> found;
        for (const auto& item : screen.settingArray()[2]) found.push_back(item->settingType());
        return found;
    }

    // Reads the second row of the first section. A cell of another kind makes the cast null and
    // gives false, as does a hidden switch, so true means the switch is there, visible and on.
    static bool weatherAlertSwitchIsOn(SettingsViewController& screen) {
        auto cell = std::dynamic_pointer_cast<app::SettingTableViewCell>(
            screen.tableViewCellForRowAtIndexPath(*screen.tableView(), IndexPath{0, 1}));
        return cell && !cell->toggleSwitch()->isHidden() && cell->toggleSwitch()->isOn();
    }
};

// Two contexts side by side, each over its own user-defaults file: each news client loads
// into its own store, a screen made over each shows that store's station, choices and theme,
// and each store keeps its lasting state in its own file only.
TEST_F(AppContextTest, TwoContextsKeepTheirOwnStationsChoicesAndFiles) {
    const auto otherFile = tempDir_ / "OtherUserDefaults.json";
    const auto otherEngine = tempDir_ / "other-engine";
    // The second engine gets three folders of its own as well, so nothing the two contexts write
    // can meet on disk.
    auto other = app::AppContext::create(
        otherFile,
        engine::KZJEngineContext::create({otherEngine / "tiles", otherEngine / "data", otherEngine / "preferences"}));
    ASSERT_NE(&other->store(), &store());
    EXPECT_EQ(&other->api().store(), &other->store());

    // The demo station has a privacy address; no station answers to the other call letters.
    loadStation(*context(), "QZX", true);
    loadStation(*other, "NONE", false);
    ASSERT_TRUE(store().provider()->name());
    // Either no provider at all or one without a name counts as no station, which is why the
    // pointer is tested before its name.
    const auto otherStation = other->store().provider();
    EXPECT_FALSE(otherStation && otherStation->name()) << "the other store keeps no station of its own";
    EXPECT_FALSE(other->store().navigationItems()) << "nothing was registered in the other store";

    // The two stores get opposite alert choices, and the night theme is set in the first one
    // alone. A value leaking either way would then show on the wrong screen below.
    store().preferences().setWeatherAlertsActive(true);
    store().preferences().setUiModeType(app::UIMode::kModeTypeNight);
    other->store().preferences().setWeatherAlertsActive(false);

    auto own = app::BaseViewController::baseViewController<SettingsViewController>(context());
    auto theirs = app::BaseViewController::baseViewController<SettingsViewController>(other);
    own->view();
    theirs->view();
    // The two lists differ by type 5, the privacy row: the loaded station has a privacy address
    // and the other store has no station to take one from.
    EXPECT_EQ(generalRows(*own), (std::vector<std::int32_t>{8, 4, 5, 6, 7})) << "the station's privacy row";
    EXPECT_EQ(generalRows(*theirs), (std::vector<std::int32_t>{8, 4, 6, 7}));
    EXPECT_TRUE(weatherAlertSwitchIsOn(*own));
    EXPECT_FALSE(weatherAlertSwitchIsOn(*theirs));
    // The expected colours come from the modes themselves, so a change to a theme's palette does
    // not break this test.
    const auto night = app::UIMode::modeForType(app::UIMode::kModeTypeNight)->windowBackgroundColor();
    const auto regular = app::UIMode::modeForType(app::UIMode::kModeTypeRegular)->windowBackgroundColor();
    EXPECT_EQ(own->view()->backgroundColor(), night);
    EXPECT_EQ(theirs->view()->backgroundColor(), regular);

    // A later run over each file finds that file's choices.
    context()->defaults().synchronize();
    platform::UserDefaults ownFile(userDefaultsFile());
    platform::UserDefaults otherStored(otherFile);
    const auto& ownEngine = context()->engine();
    // Each context made here is a temporary that lasts until the end of its statement. They can
    // share the first engine because the defaults file is the one thing that varies.
    EXPECT_TRUE(app::AppContext::create(userDefaultsFile(), ownEngine)->store().preferences().weatherAlertsActive());
    EXPECT_FALSE(app::AppContext::create(otherFile, ownEngine)->store().preferences().weatherAlertsActive());
    EXPECT_EQ(app::AppContext::create(otherFile, ownEngine)->store().preferences().uiModeType(),
              app::UIMode::kModeTypeRegular);
    EXPECT_TRUE(ownFile.hasKey(app::keys::kProvider));
    EXPECT_FALSE(otherStored.hasKey(app::keys::kProvider));
}

// The runner's app: its own replies are kept in the device's URL cache, the engine's in the
// engine's own (1 MiB in memory, 10 MiB on disk, in the engine's cache-data folder), each
// fetched through its own client, so neither pushes the other's replies out.
TEST_F(AppContextTest, TheAssembledAppKeepsItsRepliesApartFromTheEngines) {
    testing_support::LoopbackServer server;
    // The last path part is echoed, so /kept/news answers "reply news". The max-age of 600 seconds
    // allows a cache to keep the reply; without it the cache checks below would have nothing to
    // find.
    server.server.Get(R"(/kept/(\w+))", [](const httplib::Request& request, httplib::Response& response) {
        response.set_header("Cache-Control", "max-age=600");
        response.set_content("reply " + request.matches[1].str(), "text/plain");
    });
    server.start();
    // 4 MiB in memory and 20 MiB on disk, both unlike the engine's 1 and 10, so handing the engine
    // this cache by mistake would also fail the capacity checks.
    const auto deviceCache = std::make_shared<platform::net::UrlCache>(4 << 20, 20 << 20, tempDir_ / "device-cache");
    const auto device = std::make_shared<platform::net::HttpClient>(deviceCache);
    const auto assembled =
        app::AppContext::assemble(std::make_shared<platform::UserDefaults>(tempDir_ / "Assembled.json"), device);

    // Addresses are compared, not contents: the context has to use the very client it was given,
    // and the engine has to use a different one.
    EXPECT_EQ(&assembled->http(), device.get());
    const auto& engine = *assembled->engine();
    ASSERT_NE(&engine.http(), device.get());
    EXPECT_EQ(engine.http().urlCache().get(), &engine.urlCache());
    EXPECT_EQ(engine.urlCache().memoryCapacity(), std::size_t{1} << 20);
    EXPECT_EQ(engine.urlCache().diskCapacity(), std::size_t{10} << 20);
    EXPECT_EQ(engine.urlCache().directory(), engine::KZJConstants::cacheDataPath() / "URLCache");
    EXPECT_TRUE(engine.mapViewFactory()) << "the engine's maps are its own";

    // Both addresses are on one server and differ in their last part, so the client that fetched a
    // reply is what decides which cache holds it.
    const std::string appReply = server.baseUrl() + "/kept/news", engineReply = server.baseUrl() + "/kept/radar";
    const auto get = [](platform::net::HttpClient& client, const std::string& url) {
        platform::net::Request request;
        request.url = url;
        return client.sendSync(request);
    };
    ASSERT_TRUE(get(assembled->http(), appReply));
    ASSERT_TRUE(get(engine.http(), engineReply));
    EXPECT_TRUE(deviceCache->cachedResponse(appReply));
    EXPECT_FALSE(deviceCache->cachedResponse(engineReply));
    EXPECT_TRUE(engine.urlCache().cachedResponse(engineReply));
    EXPECT_FALSE(engine.urlCache().cachedResponse(appReply));
}

// The data folder full or read-only (here a file takes its place): a playlist add first
// empties the app's caches and tries again, then tells the user, once until a save
// succeeds again; the playlist is saved as soon as there is room.
TEST_F(AppContextTest, AFailedSaveEmptiesTheCachesAndIsToldOncePerEpisode) {
    namespace fs = std::filesystem;
    auto window = std::make_shared<platform::ui::Window>(platform::ui::Rect{0, 0, 320, 568});
    window->makeKeyAndVisible();
    const auto folder = tempDir_ / "full";
    // Puts a regular file where the folder should be, so no file can be made beneath that path.
    // Unlike a read-only folder, this stops the save even when the tests run as a user who may
    // write anywhere.
    const auto block = [&] {
        testing_support::removeFolder(folder);
        std::ofstream(folder) << "full";
    };
    block();
    // The blocked context shares the fixture's engine, so the tile planted in that engine's cache
    // below is one this context can empty.
    auto blocked = app::AppContext::create(folder / "UserDefaults.json", context()->engine());

    auto& tiles = context()->engine()->cache();
    tiles.createFolderForLayer("radar");
    ASSERT_TRUE(tiles.setTileWithName("radar", {1, 1, 1, 0}, "100",
                                      testing_support::readFile(testing_support::fixturePath("engine/tile.png"))));
    const auto urlCache = blocked->http().urlCache();
    // The temporary folder's name is part of the address, which keeps this entry apart from one
    // stored under another folder's name.
    const std::string page = "http://cache.test/" + tempDir_.filename().string();
    platform::net::Response reply;
    reply.status = 200;
    reply.body = "a page kept to save time";
    reply.headers = {{"Cache-Control", "max-age=600"}};
    // The page must really be in the cache first, or finding it gone later would prove nothing.
    // The tile above is asserted for the same reason.
    ASSERT_TRUE(urlCache->storeCachedResponse(page, reply));

    auto article =
        app::Article::articleWithData({{"article_id", "5001"}, {"sub_category_id", "101"}}, blocked->storePointer());
    // The article goes into the catalogue before the playlist, since the playlist holds articles
    // the catalogue knows.
    blocked->store().catalogue().addArticle(article);
    blocked->store().playlist().addItemToPlaylistWithArticle(article, platform::now());

    EXPECT_FALSE(urlCache->cachedResponse(page)) << "the URL cache was emptied";
    // Emptying removes the tiles but leaves the layer's folder, so both are checked: the folder is
    // still there and has nothing in it.
    EXPECT_TRUE(fs::is_directory(tiles.cachePath() / "radar"));
    EXPECT_TRUE(fs::is_empty(tiles.cachePath() / "radar")) << "the engine's tiles were emptied";
    ASSERT_TRUE(runUntil([] { return platform::ui::AlertView::topAlert() != nullptr; }));
    auto alerts = platform::ui::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), "Changes Not Saved");
    EXPECT_EQ(alerts[0]->message(), platform::localized("error_save_failed"));
    EXPECT_NE(alerts[0]->message().find("could not be saved"), std::string::npos);
    // The alert is dismissed here so that the check for no visible alerts further down sees new
    // ones alone.
    ASSERT_TRUE(alerts[0]->pressButton("OK"));

    // Two more changes while the folder is still blocked. The loop is then run with no time added,
    // so an alert queued by either would be on screen before the check.
    blocked->store().playlist().removePlaylistItemWithArticle(article);
    blocked->store().playlist().addItemToPlaylistWithArticle(article, platform::now());
    advance(0);
    EXPECT_TRUE(platform::ui::AlertView::visibleAlerts().empty()) << "told once for the episode";

    // With the file gone the folder can be made again. Changing an unrelated preference is enough
    // to write the whole defaults, and the article that was added, removed and added again appears
    // once.
    fs::remove(folder);
    blocked->store().preferences().setPlaylistPlaysVideos(true);
    EXPECT_EQ(platform::UserDefaults(folder / "UserDefaults.json").arrayForKey(app::keys::kPlaylistArray).size(), 1u);

    // The successful save above ended the first episode, so the next failure has to raise an alert
    // again.
    block();
    blocked->store().playlist().removePlaylistItemWithArticle(article);
    EXPECT_TRUE(runUntil([] { return platform::ui::AlertView::topAlert() != nullptr; })) << "a new episode is told";
}

}  // namespace
