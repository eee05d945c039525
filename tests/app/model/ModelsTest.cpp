/*
 * Builds the app's records from JSON and checks how fields of the wrong kind, null or missing are
 * read. Building a record leaves the store as it is; embedded configurations, sub-categories and
 * articles can be found once the store's catalogue is given the record. Values such as favourites,
 * ad configurations and article lists are then looked up through that catalogue when asked for.
 * Some tests also write a record to its dictionary or encoded form and read it back.
 */
#include <gtest/gtest.h>

#include "app/AppTest.hpp"
#include "app/model/AppDiscoveryItem.hpp"
#include "app/model/Article.hpp"
#include "app/model/NavigationItem.hpp"
#include "app/model/NewsTeamMember.hpp"
#include "app/model/Provider.hpp"
#include "app/model/SubcategoryItem.hpp"
#include "app/store/RecordCatalogue.hpp"
#include "support/TimeZoneScope.hpp"

using app::Article;
using app::NavigationItem;
using app::Provider;
using app::SubcategoryItem;
using nlohmann::json;

namespace {

class ModelsTest : public app_test::AppTest {};

TEST_F(ModelsTest, StationReferenceRuleKeepsEmbeddedConfigurationsForTheStoreToRegister) {
    struct Case {
        json value;
        std::string id;
        bool registered;
    };
    // An embedded object yields its id as text, whether sent as "7" or 7, and can be registered. A
    // bare "7" is a reference: it gives the id but no record. A bare number, a list, null and an
    // object without id all give the empty id.
    const Case cases[] = {
        {{{"ad_config_id", "7"}, {"banner", "/unit/banner"}}, "7", true},
        {{{"ad_config_id", 7}, {"banner", "/unit/banner"}}, "7", true},
        {"7", "7", false},
        {7, "", false},
        {json::array({"7"}), "", false},
        {nullptr, "", false},
        {json::object(), "", false},
    };
    for (const auto& c : cases) {
        // Each case needs a fresh store: a "7" registered by the first case would make the bare
        // reference "7" look registered too.
        restartStore();
        auto provider = Provider::providerWithData({{"name", "QZX"}, {"ad_configuration", c.value}});
        EXPECT_EQ(provider->adConfigurationID(), c.id) << c.value.dump();
        EXPECT_FALSE(store().adConfigurations()) << "building a record registers nothing";
        store().catalogue().addEmbeddedRecords(*provider);
        const auto& catalogue = store().adConfigurations();
        // The list itself may still be absent when nothing was registered, so it is tested before
        // the lookup.
        EXPECT_EQ(catalogue && catalogue->count("7"), c.registered) << c.value.dump();
    }
}

TEST_F(ModelsTest, ItemReferenceRuleLeavesNullAndOtherKindsUnset) {
    // Navigation items and sub-categories differ from stations here: where a station reads null or
    // a bare number as the empty id, these leave the id unset.
    EXPECT_FALSE(NavigationItem::navigationItemWithData({{"ad_configuration", nullptr}})->adConfigurationID());
    EXPECT_FALSE(NavigationItem::navigationItemWithData({{"ad_configuration", 3}})->adConfigurationID());
    EXPECT_EQ(NavigationItem::navigationItemWithData({{"ad_configuration", "3"}})->adConfigurationID(), "3");
    auto item = SubcategoryItem::subcategoryItemWithData({{"ad_configuration", {{"banner", "b"}}}});
    EXPECT_FALSE(item->adConfigurationID()) << "an embedded set without id gives no id, not \"\"";
}

TEST_F(ModelsTest, NullRulesPerField) {
    auto provider = Provider::providerWithData(
        {{"name", nullptr}, {"city", nullptr}, {"state", "IL"}, {"owner", 12}, {"privacy_url", json::array()}});
    // Null is not treated alike in each field: the name becomes unset, while the city remembers
    // that it was null and also counts as blank. A number in a text field is read as its digits,
    // so the owner 12 becomes "12".
    EXPECT_FALSE(provider->name());
    EXPECT_TRUE(provider->city().isNull());
    EXPECT_TRUE(provider->city().isBlank());
    EXPECT_EQ(provider->state().text(), "IL");
    EXPECT_EQ(provider->owner().text(), "12");
    EXPECT_FALSE(provider->privacyURL().isSet());
    EXPECT_FALSE(provider->splashImage().isSet());

    struct Position {
        json value;
        int expected;
    };
    // A position may come as a number or as digits in a string. Null and text that is no number
    // both give 0, so 0 does not tell a real first position from a missing one.
    for (const auto& c : {Position{"12", 12}, Position{12, 12}, Position{nullptr, 0}, Position{"x", 0}}) {
        EXPECT_EQ(NavigationItem::navigationItemWithData({{"position", c.value}})->position(), c.expected);
        EXPECT_EQ(SubcategoryItem::subcategoryItemWithData({{"position", c.value}})->position(), c.expected);
    }
}

TEST_F(ModelsTest, StationDictionaryFormReadsBackEqual) {
    json reply = {{"name", "QZX News"},
                  {"station_id", "41"},
                  {"city", "Springfield"},
                  {"state", nullptr},
                  {"splash_ad_image", "http://x/splash.png"},
                  {"ad_configuration",
                   {{"ad_config_id", "1"},
                    {"banner", "b"},
                    {"gemini_ios_api_key", nullptr},
                    {"gemini_ad_interval", 6},
                    {"dfp_ad_interval", 4.5}}},
                  {"weather_ad_configuration", "2"}};
    auto provider = Provider::providerWithData(reply);
    // A key sent as null reads as the empty string, while a key that was not sent stays unset, as
    // the keyless station below shows.
    EXPECT_EQ(provider->geminiAPIKey(), "");
    auto stored = provider->dictionary();
    ASSERT_TRUE(stored);
    auto rebuilt = Provider::providerWithData(*stored);
    // The second dictionary is compared with the first, so a field that is written but not read
    // back would show up as a difference. The intervals keep their number kind: 6 stays an integer
    // and 4.5 a fraction.
    EXPECT_EQ(rebuilt->dictionary(), stored);
    EXPECT_EQ(rebuilt->geminiInterval(), json(6));
    EXPECT_EQ(rebuilt->DFPInterval(), json(4.5));
    EXPECT_TRUE(rebuilt->state().isNull());
    EXPECT_EQ(rebuilt->adConfigurationID(), "1");

    auto keyless = Provider::providerWithData({{"name", "QZX"}});
    EXPECT_FALSE(keyless->geminiAPIKey());
    // The trip through the dictionary does not keep the difference between unset and empty for
    // this field: an unset key comes back as "".
    EXPECT_EQ(Provider::providerWithData(*keyless->dictionary())->geminiAPIKey(), "");
    EXPECT_FALSE(Provider::providerWithData(json::object())->dictionary());
}

TEST_F(ModelsTest, DerivedStationConfigurationsNeedANamedStation) {
    json configurations = {{"ad_configuration", {{"ad_config_id", "1"}}},
                           {"weather_ad_configuration", {{"ad_config_id", "2"}}}};
    // Registers the embedded configurations for each name, so they are in the store when the
    // nameless stations are tried. A lookup that then finds nothing fails because of the name, not
    // because the record is absent.
    auto with = [&](json name) {
        json data = configurations;
        data["name"] = std::move(name);
        auto provider = Provider::providerWithData(data, catalogue());
        store().catalogue().addEmbeddedRecords(*provider);
        return provider;
    };
    auto named = with("QZX");
    EXPECT_EQ(named->adConfiguration()->configID(), "1");
    EXPECT_EQ(named->weatherAdConfiguration()->configID(), "2");
    EXPECT_FALSE(named->trafficAdConfiguration());
    for (const json& name : {json(""), json(nullptr)}) {
        auto nameless = with(name);
        EXPECT_FALSE(nameless->adConfiguration());
        EXPECT_FALSE(nameless->weatherAdConfiguration());
    }
}

TEST_F(ModelsTest, NavigationFavouritesAndWebview) {
    auto item = NavigationItem::navigationItemWithData(
        {{"navigation_id", "5"},
         {"sub_categories", {{{"sub_category_id", "51"}}, {{"sub_category_id", "52"}}, {{"name", "no id"}}}}},
        catalogue());
    ASSERT_TRUE(item->subcategoryItems());
    // The third entry has no id and is left out of the list without making the rest unusable.
    EXPECT_EQ(*item->subcategoryItems(), (std::vector<std::string>{"51", "52"}));
    EXPECT_TRUE(store().subcategoryItems().empty()) << "the store registers them when given the item";
    store().catalogue().addNavigationItem(item);
    // An item is a favourite when all its sub-categories are. With 51 marked and 52 not, the
    // answer is still no; marking 52 turns it to yes without touching the item.
    EXPECT_FALSE(item->isFavorite());
    store().subcategoryItems().at("51")->setIsFavorite(true);
    EXPECT_FALSE(item->isFavorite());
    store().subcategoryItems().at("52")->setIsFavorite(true);
    EXPECT_TRUE(item->isFavorite());

    auto missing =
        NavigationItem::navigationItemWithData({{"sub_categories", {{{"sub_category_id", "51"}}}}}, catalogue());
    // 51 is already a favourite in the store and 99 is not there at all, so the answer rests on
    // the unknown id, which counts as not being a favourite.
    missing->setSubcategoryItems(std::vector<std::string>{"51", "99"});
    EXPECT_FALSE(missing->isFavorite());
    auto empty = NavigationItem::navigationItemWithData({{"sub_categories", json::array()}}, catalogue());
    // An empty list is kept as an empty list, apart from the unset one that a value of another
    // kind gives. It must not count as a favourite, although no sub-category in it says otherwise.
    EXPECT_TRUE(empty->subcategoryItems() && empty->subcategoryItems()->empty());
    EXPECT_FALSE(empty->isFavorite());
    EXPECT_FALSE(NavigationItem::navigationItemWithData({{"sub_categories", "51"}}, catalogue())->subcategoryItems());

    struct Web {
        json data;
        bool webview;
    };
    // Both parts are needed: the type must be webview and the content must not be empty.
    for (const auto& c :
         {Web{{{"type", "webview"}, {"content", "https://x"}}, true},
          Web{{{"type", "webview"}, {"content", ""}}, false}, Web{{{"type", "link"}, {"content", "https://x"}}, false}})
        EXPECT_EQ(NavigationItem::navigationItemWithData(c.data, catalogue())->isWebview(), c.webview) << c.data.dump();
}

TEST_F(ModelsTest, SubcategoryArticleIDsFollowTheHeldArticles) {
    // The item is built once and never changed below. Its article ids are worked out from the
    // catalogue at each call, so articles added later appear by themselves.
    auto item = SubcategoryItem::subcategoryItemWithData({{"sub_category_id", "8"}}, catalogue());
    EXPECT_FALSE(item->articleIDs());
    store().catalogue().addArticle(
        Article::articleWithData({{"article_id", "1"}, {"sub_category_id", "9"}}, catalogue()));
    EXPECT_FALSE(item->articleIDs()) << "nothing, not an empty list";
    store().catalogue().addArticle(
        Article::articleWithData({{"article_id", "2"}, {"sub_category_id", "8"}}, catalogue()));
    store().catalogue().addArticle(
        Article::articleWithData({{"article_id", "3"}, {"sub_category_id", "8"}}, catalogue()));
    // Article 1 belongs to sub-category 9 and stays out; 2 and 3 follow in the order they were
    // added.
    EXPECT_EQ(item->articleIDs(), (std::vector<std::string>{"2", "3"}));
    EXPECT_EQ(item->dictionary()["articles"], json({"2", "3"}));
}

TEST_F(ModelsTest, ArticleDatesBodyAndVideo) {
    // Article dates are clock times of the device's zone; the reader follows a change of zone.
    testing_support::TimeZoneScope zone("America/New_York");
    struct DateCase {
        json value;
        bool reads;
    };
    // The date must have a blank between day and time, so the form with T is refused, and so is a
    // number. The years 2263 and 1600 are well formed but lie outside what a signed 64-bit count
    // of nanoseconds from 1970 can hold, roughly 1677 to 2262.
    for (const auto& c : {DateCase{"2026-03-04 09:05:00", true}, DateCase{"2026-03-04T09:05:00", false},
                          DateCase{"", false}, DateCase{nullptr, false}, DateCase{20260304, false},
                          DateCase{"2263-01-01 00:00:00", false}, DateCase{"1600-01-01 00:00:00", false}}) {
        auto article = Article::articleWithData({{"updated_date", c.value}});
        EXPECT_EQ(article->updatedDate().has_value(), c.reads) << c.value.dump();
    }
    // A stored article whose date no date can hold reads back unset.
    auto stored = Article::articleWithData({{"updated_date", "2026-03-04 09:05:00"}})->encode();
    // Taken as seconds, -9.3e9 is about 295 years before 1970, near 1675 and so just past the
    // early limit, while 1e300 is far past the late one. Both must come back unset rather than
    // overflow in the conversion.
    stored["published_date"] = {{"$date", 1e300}};
    stored["updated_date"] = {{"$date", -9.3e9}};
    auto restored = Article::decode(stored);
    EXPECT_FALSE(restored->publishedDate());
    EXPECT_FALSE(restored->updatedDate());
    auto article = Article::articleWithData({{"updated_date", "2026-03-04 09:05:00"},
                                             {"article_text", "Caf&#xe9; &#x26; Bar&#x2019;s"},
                                             {"video_url", ""}});
    // 09:05 in New York (EST, UTC-5) is 14:05 UTC.
    EXPECT_EQ(platform::secondsSince1970(*article->updatedDate()), 1772633100);
    // The text's hexadecimal character references are decoded when the article is built: xe9 gives
    // é, x26 the ampersand and x2019 the curly apostrophe.
    EXPECT_EQ(article->articleText(), "Café & Bar’s");
    EXPECT_FALSE(article->hasVideo());

    auto later = Article::articleWithData(json::object());
    later->setVideoURL("https://video/clip.mp4");
    EXPECT_FALSE(later->hasVideo()) << "fixed when built";
    EXPECT_TRUE(Article::articleWithData({{"video_url", "https://v"}})->hasVideo());
    EXPECT_FALSE(Article::articleWithData({{"image_url", ""}})->hasImage());
}

TEST_F(ModelsTest, ArticleAlertAndAdConfigurationPrecedence) {
    store().catalogue().addNavigationItem(NavigationItem::navigationItemWithData(
        {{"navigation_id", "1"},
         {"ad_configuration", {{"ad_config_id", "nav"}}},
         {"sub_categories",
          {{{"sub_category_id", "10"}, {"name", "weather_alerts"}, {"ad_configuration", {{"ad_config_id", "sub"}}}},
           {{"sub_category_id", "11"}, {"name", "Local"}}}}},
        catalogue()));
    // The same navigation item comes a second time, now naming its configuration by the bare id
    // "nav" that the first copy embedded. Its sub-categories must stay findable, as the cases for
    // 10 and 11 rely on them.
    store().catalogue().addNavigationItem(
        NavigationItem::navigationItemWithData({{"navigation_id", "1"}, {"ad_configuration", "nav"}}, catalogue()));
    store().setProvider(
        Provider::providerWithData({{"name", "QZX"}, {"ad_configuration", {{"ad_config_id", "st"}}}}, catalogue()));

    struct Case {
        std::optional<std::string> subcategory, navigation;
        std::optional<std::string> configuration;
        bool alert;
    };
    // The sub-category's configuration wins, then the navigation item's, then the station's: 10
    // gives sub, 11 has none of its own and gives nav, and the unknown pair 99 and 2 falls to st.
    // An empty or unset navigation id gives no configuration, even for 10, which has its own. The
    // alert flag depends on the sub-category alone.
    const Case cases[] = {
        {"10", "1", "sub", true},
        {"11", "1", "nav", false},
        {"99", "2", "st", false},
        {"10", "", std::nullopt, true},
        {"10", std::nullopt, std::nullopt, true},
    };
    for (const auto& c : cases) {
        Article article;
        // An article made by hand has no catalogue, and the lookups of configuration and alert
        // below go through it.
        article.setCatalogue(catalogue());
        article.setSubcategoryID(c.subcategory);
        article.setNavigationID(c.navigation);
        auto configuration = article.adConfiguration();
        EXPECT_EQ(configuration ? configuration->configID() : std::nullopt, c.configuration);
        EXPECT_EQ(article.isAlert(), c.alert);
    }
}

TEST_F(ModelsTest, NewsTeamMemberAndAppDiscovery) {
    auto member = app::NewsTeamMember::newsTeamMemberWithData(
        {{"id", "3"}, {"name", "Dana Whitfield"}, {"pintrest_account", "dana"}, {"pinterest", "x"}, {"image_url", ""}});
    // The account is read from the key spelt pintrest_account; the value under pinterest is
    // ignored. The dictionary writes the same spelling back, so a stored member can be read again.
    EXPECT_EQ(member->pinterestURL(), "dana");
    EXPECT_FALSE(member->hasImage());
    EXPECT_EQ(member->dictionary()["pintrest_account"], "dana");
    EXPECT_EQ(app::NewsTeamMember::decode(member->encode())->dictionary(), member->dictionary());

    struct Case {
        std::optional<std::string> batchID;
        std::optional<std::string> appID;
    };
    // The app id is the run of digits after "id" in a path segment, up to the query. A segment of
    // bare digits gives none, and neither does an id that stands behind the question mark.
    const Case cases[] = {
        {"https://apps.example/app/qzx-news/id123456789?mt=8", "123456789"},
        {"https://apps.example/app/qzx-news/id123456789", "123456789"},
        {"https://apps.example/app/qzx-news/123456789", std::nullopt},
        {std::nullopt, std::nullopt},
        {"?mt=8/id12", std::nullopt},
    };
    for (const auto& c : cases) {
        app::AppDiscoveryItem item;
        item.setBatchID(c.batchID);
        EXPECT_EQ(item.appID(), c.appID) << c.batchID.value_or("nil");
    }
}

}  // namespace
