/*
 * Drives the app's store through its public parts and checks both what they return and what lands
 * in user defaults. Tests register navigation items and articles in the catalogue, change the
 * playlist, preferences or station, and often call restartStore() to see what a new run gets back.
 * Catalogue content has to be added again after a restart, while choices written to user defaults
 * return by themselves. The playlist joins the two: its entries are stored, but an entry is shown
 * once its article is in the catalogue.
 */
#include "StationPaths.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <utility>

#include "app/AppTest.hpp"
#include "app/model/Article.hpp"
#include "app/model/NavigationItem.hpp"
#include "app/model/Provider.hpp"
#include "app/model/SubcategoryItem.hpp"
#include "app/store/PlaylistStore.hpp"
#include "app/store/RecordCatalogue.hpp"
#include "app/store/UserPreferences.hpp"
#include "app/store/WeatherCache.hpp"
#include "app/util/AppNotifications.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/UserDefaults.hpp"

using app::Article;
using app::ArticlePtr;
using app::NavigationItem;
using app::SubcategoryItem;
using nlohmann::json;

namespace {

// Adds shorthand to the shared app fixture. The tests look at the same data from two sides,
// through store() and through defaults(), which shows that a change was stored and not just
// remembered.
class SettingsManagerTest : public app_test::AppTest {
protected:
    // Used to read what the store wrote and also to plant a value beneath it before a read or a
    // restart.
    platform::UserDefaults& defaults() { return context()->defaults(); }
    // Builds an article from the two ids that identify it. The tests hand it to addArticle
    // themselves when the catalogue should hold it; a second article with the same ids stands for
    // the same playlist entry.
    ArticlePtr article(const std::string& id, const std::string& subcategory) {
        return Article::articleWithData({{"article_id", id}, {"sub_category_id", subcategory}}, catalogue());
    }
    // Keeps the order of the entries, so comparing the result checks the sequence as well as the
    // membership. Each entry needs a text article_id, or get throws.
    std::vector<std::string> playlistIDs(const json& entries) {
        std::vector<std::string> ids;
        for (const auto& entry : entries) ids.push_back(entry["article_id"].get<std::string>());
        return ids;
    }
};

TEST_F(SettingsManagerTest, CatalogueRegistrationOrder) {
    // Before the first registration there is no list at all; after a reset, as the next test
    // shows, the list exists and is empty.
    EXPECT_FALSE(store().catalogue().navigationItemsArray());
    EXPECT_FALSE(store().articles());
    auto first = NavigationItem::navigationItemWithData({{"navigation_id", "1"}, {"nav_name", "News"}}, catalogue());
    auto second = NavigationItem::navigationItemWithData({{"navigation_id", "2"}}, catalogue());
    // Has the id of the first item but another name, to show what a repeated id does.
    auto again = NavigationItem::navigationItemWithData({{"navigation_id", "1"}, {"nav_name", "Top"}}, catalogue());
    for (const auto& item : {first, second, again}) store().catalogue().addNavigationItem(item);
    ASSERT_EQ(store().catalogue().navigationItemsArray()->size(), 2u);
    // The array keeps the item registered first, while the map by id holds the latest one. Callers
    // that need current data for an id get it from the map.
    EXPECT_EQ(store().catalogue().navigationItemsArray()->front(), first);
    EXPECT_EQ(store().navigationItems()->at("1"), again);

    auto a = article("1", "8"), b = article("1", "9"), aAgain = article("1", "8");
    for (const auto& x : {a, b, aAgain}) store().catalogue().addArticle(x);
    // Articles are told apart by id and subcategory together, so a and b both stay although both
    // have id "1". Registering 8/1 again drops the earlier a and puts the new article at the end,
    // which leaves b, then aAgain.
    EXPECT_EQ(*store().articles(), (std::vector<ArticlePtr>{b, aAgain}));
    EXPECT_EQ(store().catalogue().getArticleWithArticleID("1", "9"), b);
    // An id without a subcategory finds nothing, even though articles with id "1" are held.
    EXPECT_FALSE(store().catalogue().getArticleWithArticleID("1", std::nullopt));
}

TEST_F(SettingsManagerTest, AlertSubcategoriesAndArticleQueries) {
    EXPECT_FALSE(store().catalogue().articlesForSubcategoryItems({}));
    auto item = NavigationItem::navigationItemWithData({{"navigation_id", "3"},
                                                        {"sub_categories",
                                                         {{{"sub_category_id", "30"}, {"name", "breaking_news"}},
                                                          {{"sub_category_id", "31"}, {"name", "school_closings"}},
                                                          {{"sub_category_id", "32"}, {"name", "Weather_Alerts"}}}}},
                                                       catalogue());
    // Registering the parent is enough for its subcategories to be found by name.
    store().catalogue().addNavigationItem(item);
    EXPECT_EQ(store().catalogue().breakNewsSubcategoryItem()->subcategoryID(), "30");
    EXPECT_EQ(store().catalogue().schoolClosingsSubcategoryItem()->subcategoryID(), "31");
    EXPECT_FALSE(store().catalogue().weatherAlertsSubcategoryItem()) << "names compare exactly";

    for (const auto& x : {article("a", "31"), article("b", "30"), article("c", "31")})
        store().catalogue().addArticle(x);
    // The result is grouped by subcategory in the order the navigation item lists them, not by
    // time of arrival: subcategory 30 gives b first, then 31 gives a and c in the order they were
    // added.
    auto articles = store().catalogue().articlesForNavigationItems(*store().navigationItems());
    ASSERT_TRUE(articles);
    std::vector<std::string> ids;
    for (const auto& x : *articles) ids.push_back(*x->articleID());
    EXPECT_EQ(ids, (std::vector<std::string>{"b", "a", "c"}));

    // A reset must also clear the alert subcategory found earlier, or the store would keep
    // pointing at an item it no longer lists.
    store().reset();
    EXPECT_TRUE(store().catalogue().navigationItemsArray()->empty());
    EXPECT_TRUE(store().subcategoryItems().empty());
    EXPECT_FALSE(store().catalogue().breakNewsSubcategoryItem());
}

TEST_F(SettingsManagerTest, PlaylistAddRemoveReorderAndRestart) {
    auto a = article("1", "8"), b = article("2", "8"), c = article("3", "9");
    for (const auto& x : {a, b, c}) store().catalogue().addArticle(x);
    auto when = platform::dateFromSecondsSince1970(1'770'000'000);
    // Article a is added twice on purpose; the repeat neither adds a second entry nor moves the
    // first.
    for (const auto& x : {a, b, c, a}) store().playlist().addItemToPlaylistWithArticle(x, when);
    EXPECT_EQ(playlistIDs(store().playlist().playlistArray()), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_TRUE(store().playlist().userPlaylistContainsArticle(b));
    // The dictionary key is the subcategory id, a dash and the article id, so "8-2" is article 2
    // of subcategory 8. The checked flag is text, not a boolean.
    EXPECT_EQ(store().playlist().playlistDictionary()["8-2"]["is_checked"], "0");
    // In user defaults a date is an object whose "$date" member holds seconds since 1970, so the
    // number given to addItemToPlaylistWithArticle comes back unchanged.
    EXPECT_EQ(*defaults().arrayForKey(app::keys::kPlaylistArray)[0]["date_added"].find("$date"), 1'770'000'000);

    // This is a copy; swapping its entries does nothing to the store until setPlaylistArray is
    // called.
    auto reordered = store().playlist().playlistArray();
    std::swap(reordered[0], reordered[2]);
    store().playlist().setPlaylistArray(reordered);
    store().playlist().removePlaylistItemWithArticle(b);
    // The swap turns 1, 2, 3 into 3, 2, 1, and taking out 2 leaves 3, 1. The restart below starts
    // from this stored order.
    EXPECT_EQ(playlistIDs(store().playlist().playlistArray()), (std::vector<std::string>{"3", "1"}));

    // A new run has fetched only article 1 so far: the others are hidden, not lost.
    restartStore();
    store().catalogue().addArticle(article("1", "8"));
    EXPECT_EQ(playlistIDs(store().playlist().playlistArray()), (std::vector<std::string>{"1"}));
    EXPECT_EQ(playlistIDs(store().playlist().entriesNotHeld()), (std::vector<std::string>{"3"}))
        << "what the playlist screen fetches by id";
    // Writes back the visible list, which holds just article 1. Entry 3 must survive this, because
    // the caller could not have seen it. It is kept behind the given entries, which is why the
    // order is 1, 3 once article 3 arrives and no longer 3, 1.
    store().playlist().setPlaylistArray(store().playlist().playlistArray());
    store().catalogue().addArticle(article("3", "9"));
    EXPECT_TRUE(store().playlist().entriesNotHeld().empty());
    EXPECT_EQ(playlistIDs(store().playlist().playlistArray()), (std::vector<std::string>{"1", "3"}));

    // Both articles are held now, so leaving entry 3 out of the list counts as removing it, unlike
    // the write above where it was hidden. Entry 1 is given twice, and the second copy is marked
    // so the two can be told apart.
    json doubled = json::array({store().playlist().playlistArray()[0], store().playlist().playlistArray()[0]});
    doubled[1]["is_checked"] = "later";
    store().playlist().setPlaylistArray(doubled);
    // One call takes out one of the two copies. The removal goes by ids, so a newly built article
    // works as well as the one in the catalogue.
    store().playlist().removePlaylistItemWithArticle(article("1", "8"));
    auto remaining = store().playlist().playlistArray();
    ASSERT_EQ(remaining.size(), 1u) << "article 3 was left out of the given list, so it is gone";
    EXPECT_EQ(remaining[0]["is_checked"], "0") << "the later duplicate goes";
}

TEST_F(SettingsManagerTest, FavouritesAndDismissedIDsPersist) {
    // No favourites ever stored reads as no map; after resetFilteredSubcategories at the end of
    // the test the map is there but empty. Code that tells a new user from one who cleared the
    // choices relies on this difference.
    EXPECT_FALSE(store().filteredSubcategoryIDs());
    store().addFilteredSubcategoryID("8");
    store().addFilteredSubcategoryID("9");
    store().removeFilteredSubcategoryID("9");
    EXPECT_TRUE(store().preferences().dismissedArticleIDs().empty());
    store().preferences().addDismissedArticleID("41");
    // Dismissing the same id again must not store it twice; the array read after the restart holds
    // "41" once.
    store().preferences().addDismissedArticleID("41");

    restartStore();
    ASSERT_TRUE(store().filteredSubcategoryIDs());
    // Favourites are a map from subcategory id to the text "1". Removing an id erases its key, so
    // "9" does not remain with some other value.
    EXPECT_EQ(*store().filteredSubcategoryIDs(), (std::map<std::string, std::string>{{"8", "1"}}));
    EXPECT_EQ(defaults().arrayForKey(app::keys::kDismissedArticleIDs), json({"41"}));
    EXPECT_TRUE(store().preferences().dimissedArticleIDsContainsArticleID("41"));
    // Replaces the whole set, so "41" is gone afterwards.
    store().preferences().setDissmissedArticleIDs({"7"});
    EXPECT_EQ(store().preferences().dismissedArticleIDs(), (std::set<std::string>{"7"}));
    store().preferences().resetFilteredSubcategories();
    EXPECT_TRUE(store().filteredSubcategoryIDs()->empty());
}

// Each alert switch is the user's choice and is written as it changes: a process killed
// right after it (no save at its end) leaves it in the file for the next start.
TEST_F(SettingsManagerTest, AlertSwitchesAreWrittenAsTheyChange) {
    using Setter = void (app::UserPreferences::*)(bool);
    // Pairs each key with the setter that should write it, so a setter writing under another
    // switch's key fails its row.
    const std::pair<const char*, Setter> switches[] = {
        {app::keys::kBreakingNewsAlertActive, &app::UserPreferences::setBreakingNewsAlertsActive},
        {app::keys::kWeatherAlertActive, &app::UserPreferences::setWeatherAlertsActive},
        {app::keys::kSchoolClosingAlertActive, &app::UserPreferences::setSchoolClosingAlertsActive},
    };
    for (const auto& [key, set] : switches) {
        // False comes second, so it has to overwrite the true just written; a key that was simply
        // missing could not pass both rounds.
        for (const bool on : {true, false}) {
            (store().preferences().*set)(on);
            // Opens a second UserDefaults on the same file, so the check sees what is on disk and
            // not what the running store has in memory.
            EXPECT_EQ(platform::UserDefaults(userDefaultsFile()).boolForKey(key), on) << key;
        }
    }
}

TEST_F(SettingsManagerTest, FontSizeIsClampedAndStoredAsText) {
    EXPECT_EQ(store().preferences().articleDetailFontSize(), 15.0f);
    // The default is also in user defaults by now, although nothing has set a size.
    EXPECT_EQ(defaults().stringForKey(app::keys::kArticleDetailFontSize), "15.000000");
    struct Case {
        float given, held;
        const char* stored;
    };
    // Sizes are held between 11 and 19: 8 is raised to 11, 25 is lowered to 19 and 16.5 passes
    // unchanged. The clamped size is what gets stored, as text with six decimals.
    for (const auto& c : {Case{8, 11, "11.000000"}, Case{25, 19, "19.000000"}, Case{16.5f, 16.5f, "16.500000"}}) {
        store().preferences().setArticleDetailFontSize(c.given);
        EXPECT_EQ(store().preferences().articleDetailFontSize(), c.held);
        EXPECT_EQ(defaults().stringForKey(app::keys::kArticleDetailFontSize), c.stored);
    }
    // Stored text that is no number falls back to the default of 15 instead of being clamped to
    // the lower limit.
    defaults().setString(app::keys::kArticleDetailFontSize, "large");
    EXPECT_EQ(store().preferences().articleDetailFontSize(), 15.0f);
}

TEST_F(SettingsManagerTest, FirstThemeReadStoresRegularAndAnnouncesItOnce) {
    std::vector<std::string> seen;
    // The token has to stay alive for the whole test, since the observer ends with it; it also
    // watches for an announcement after the restart.
    auto token = app::notifications::observe(
        app::notifications::kUIModeChanged,
        [&](const std::shared_ptr<const app::UIMode>& mode) { seen.push_back(mode->modeType()); });
    // The first read finds no theme, stores the regular one and announces it. The second read
    // finds it stored, so seen holds a single entry.
    EXPECT_EQ(store().preferences().uiModeType(), app::kUIModeRegular);
    EXPECT_EQ(store().preferences().uiModeType(), app::kUIModeRegular);
    EXPECT_EQ(seen, std::vector<std::string>{"AppUIModeRegular"});
    EXPECT_EQ(defaults().stringForKey(app::keys::kAppUIMode), "AppUIModeRegular");

    defaults().setString(app::keys::kAppUIMode, app::kUIModeNight);
    restartStore();
    EXPECT_EQ(store().preferences().uiModeType(), app::kUIModeNight);
    // Reading a theme that was already stored announces nothing, so the count stays where it was
    // before the restart.
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(SettingsManagerTest, StationRecordPersistsWithItsCallLetters) {
    EXPECT_FALSE(store().provider()->name()) << "a fresh installation has no station";
    store().setProvider(app::Provider::providerWithData({{"name", "QZX News"}, {"city", "Springfield"}}, catalogue()));
    restartStore();
    EXPECT_EQ(store().provider()->name(), "QZX News");
    // No call letters were given, just the name, so "QZX" is taken from "QZX News".
    EXPECT_EQ(store().storedProviderCallLetters(), "QZX");
    // A record with no fields clears the station: its key is removed from user defaults, and the
    // call letters go with it.
    store().setProvider(app::Provider::providerWithData(json::object(), catalogue()));
    EXPECT_FALSE(defaults().hasKey(app::keys::kProvider));
    EXPECT_FALSE(store().storedProviderCallLetters());
}

TEST_F(SettingsManagerTest, StationTownBecomesTheWeatherLocation) {
    // Latitude 0 and longitude 0 stand for no location yet, which is why the wait below looks for
    // a latitude other than 0.
    EXPECT_EQ(store().weather().currentCoordinate(), (platform::location::Coordinate{0, 0}));
    store().setProvider(
        app::Provider::providerWithData({{"name", "QZX"}, {"city", "Springfield"}, {"state", "IL"}}, catalogue()));
    // Setting the station starts a lookup that ends later on the loop, so the coordinate cannot be
    // checked right after setProvider.
    ASSERT_TRUE(runUntil([&] { return store().weather().currentCoordinate().latitude != 0; }));
    EXPECT_NEAR(store().weather().currentCoordinate().latitude, 39.80, 0.01);
    // Read from user defaults and not from the weather part, to show that the looked-up coordinate
    // is stored as well.
    EXPECT_NEAR(defaults().doubleForKey(app::keys::kCurrentCoordinateLongitude), -89.64, 0.01);

    store().setProvider(
        app::Provider::providerWithData({{"name", "QZX"}, {"city", "Nowhere"}, {"state", "ZZ"}}, catalogue()));
    // An unknown town produces no change to wait for, so the loop is drained first; otherwise the
    // check could pass just because the lookup had not run.
    loop().drain();
    EXPECT_NEAR(store().weather().currentCoordinate().latitude, 39.80, 0.01) << "an unknown town changes nothing";

    std::optional<std::string> place;
    // The reply comes through a callback. A failed lookup leaves place empty, which then shows as
    // a failed wait below.
    store().weather().getLocationfromLat(39.78f, -89.65f, [&](auto text) { place = text.valueOr(std::nullopt); });
    ASSERT_TRUE(runUntil([&] { return place.has_value(); }));
    EXPECT_EQ(place, "Springfield, IL");
}

// A user-defaults file as the store has always written it (every key the store keeps but the
// station record, which has a test of its own): whichever part of the store now reads a key,
// a user's choices and playlist come back as they were, and a write keeps the file's shape.
TEST_F(SettingsManagerTest, AStoredUserDefaultsFileLoadsIntoEveryPart) {
    std::filesystem::copy_file(STATION_FIXTURE_DIR "/app/user-defaults-stored.json", userDefaultsFile(),
                               std::filesystem::copy_options::overwrite_existing);
    // The order matters: the file is put in place, the defaults read it again, and then a new
    // store is built on them. Without the reload the store would start from the values read before
    // the copy.
    defaults().reload();
    restartStore();

    const auto& preferences = store().preferences();
    EXPECT_EQ(store().preferences().uiModeType(), app::kUIModeNight);
    EXPECT_FLOAT_EQ(store().preferences().articleDetailFontSize(), 17);
    EXPECT_EQ(store().filteredSubcategoryIDs(), (std::map<std::string, std::string>{{"12", "1"}, {"8", "1"}}));
    EXPECT_EQ(preferences.dismissedArticleIDs(), (std::set<std::string>{"70", "71"}));
    EXPECT_TRUE(preferences.breakingNewsAlertsActive());
    EXPECT_TRUE(preferences.weatherAlertsActive());
    EXPECT_FALSE(preferences.schoolClosingAlertsActive());
    EXPECT_TRUE(preferences.userHasViewedTutorial());
    EXPECT_TRUE(preferences.userHasViewedPlaylistTutorial());
    EXPECT_TRUE(preferences.playlistPlaysVideos());
    EXPECT_DOUBLE_EQ(store().weather().currentCoordinate().latitude, 41.59);
    EXPECT_DOUBLE_EQ(store().weather().currentCoordinate().longitude, -93.62);
    EXPECT_EQ(store().weather().currentLocation(), "Des Moines, IA");

    // The playlist shows the entries whose articles this run holds, in stored order.
    EXPECT_TRUE(store().playlist().playlistArray().empty());
    for (const auto& x : {article("1", "8"), article("2", "8")}) store().catalogue().addArticle(x);
    // The articles were registered as 1, 2 but the playlist gives 2, 1, so the stored order
    // decides and not the catalogue's.
    EXPECT_EQ(playlistIDs(store().playlist().playlistArray()), (std::vector<std::string>{"2", "1"}));
    EXPECT_EQ(store().playlist().playlistArray()[0]["date_added"], (json{{"$date", 1770000000}}));

    // A reorder is written in the same shape, the entry not fetched yet kept after the others.
    store().playlist().setPlaylistArray(
        json::array({store().playlist().playlistArray()[1], store().playlist().playlistArray()[0]}));
    restartStore();
    const auto stored = defaults().arrayForKey(app::keys::kPlaylistArray);
    // The write gave 1 and 2 in their new order; entry 5, whose article this run never held,
    // follows them. Reading user defaults directly shows it, whereas playlistArray() would hide
    // it.
    EXPECT_EQ(playlistIDs(stored), (std::vector<std::string>{"1", "2", "5"}));
    const auto index = defaults().dictionaryForKey(app::keys::kPlaylistDictionary);
    EXPECT_EQ(index.size(), 3u);
    // The dictionary repeats the array's entries under subcategory and article id, so "9-5" must
    // equal the third array entry. Both have to be written together, hidden entries included, or
    // they drift apart.
    EXPECT_EQ(index["9-5"], stored[2]);
}

}  // namespace
