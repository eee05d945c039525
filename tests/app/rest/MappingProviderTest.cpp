/*
 * Checks the tables that turn JSON replies into app records, using small objects written by hand.
 * The table tests build a new record with map, and some then refill that same record with mapOnto,
 * before reading its attributes back. Together they fix what happens to values that are missing,
 * null, of an unexpected type or unknown to the table, and how nested records are attached to
 * their parent. The last test calls the two transformers directly, without a table.
 */
#include "app/rest/MappingProvider.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/text/UtilitiesManager.hpp"

using app::MappingProvider;
using app::mapping::ValueType;
using nlohmann::json;

namespace {

// Every table assigns the default to an attribute the object lacks, so mapping onto a record
// clears what the reply no longer carries; keys outside the table are not read.
TEST(MappingProviderTest, AdConfigurationsMapTheirUnitsAndClearMissingOnes) {
    const auto table = MappingProvider::adConfigurationMapping();
    auto mapped = table.map(json{{"ad_config_id", 7},
                                 {"banner", "b1"},
                                 {"large_banner", "l1"},
                                 {"tile", "t1"},
                                 {"pre_roll", "p1"},
                                 {"post_roll", nullptr},
                                 {"inline", "i1"}});
    ASSERT_TRUE(mapped);
    // The first dereference opens the result and the second follows the record pointer. This is a
    // reference to the record itself, so the later mapOnto call shows through it.
    const auto& configuration = **mapped;
    EXPECT_EQ(configuration.configID(), "7") << "a numeric id becomes its text";
    EXPECT_EQ(configuration.banner(), "b1");
    EXPECT_EQ(configuration.largeBanner(), "l1");
    EXPECT_EQ(configuration.tile(), "t1");
    EXPECT_EQ(configuration.preRoll(), "p1");
    EXPECT_EQ(configuration.postRoll(), std::nullopt) << "a null is no unit";
    EXPECT_EQ(configuration.inLine(), std::nullopt) << "the table has no inline unit";

    // Only the id and the tile are in this second reply, so the tile goes from t1 to t2 while the
    // banner falls from b1 to nothing.
    ASSERT_TRUE(table.mapOnto(**mapped, json{{"ad_config_id", "7"}, {"tile", "t2"}}));
    EXPECT_EQ(configuration.tile(), "t2");
    EXPECT_EQ(configuration.banner(), std::nullopt) << "missing from the reply: back to the default";
    // The top level must be an object; an array gives a failed result, not an empty record.
    EXPECT_FALSE(table.map(json::array()));
}

// Covers a text the date reader accepts, one it does not, and a key that has no entry in the
// table. An unreadable date leaves its own attribute empty and does not fail the whole article.
TEST(MappingProviderTest, ArticlesReadTheirDatesWithTheArticleDateReader) {
    auto mapped = MappingProvider::articleMapping().map(json{{"article_id", "a1"},
                                                             {"extern_link", "https://news.example/a1"},
                                                             {"article_title", "Title"},
                                                             {"published_date", "2026-03-03 14:10:00"},
                                                             {"updated_date", "2026-03-03T14:10:00"},
                                                             {"article_text", "<p>Body</p>"},
                                                             {"video_url", "https://video.example/a1.mp4"},
                                                             {"image_url", "https://img.example/a1.jpg"}});
    ASSERT_TRUE(mapped);
    const auto& article = **mapped;
    EXPECT_EQ(article.articleID(), "a1");
    EXPECT_EQ(article.externalLink(), "https://news.example/a1");
    EXPECT_EQ(article.articleTitle(), std::nullopt) << "the table has no title";
    // The expected value comes from the reader itself, so this ties the attribute to that reader
    // without fixing a particular instant. The two date texts differ only in the separator, a
    // space here and a T in the updated date.
    EXPECT_EQ(article.publishedDate(), app::articleDateFromString("2026-03-03 14:10:00"));
    EXPECT_EQ(article.updatedDate(), std::nullopt) << "a text the reader does not read sets nothing";
    EXPECT_EQ(article.articleText(), "<p>Body</p>");
    EXPECT_EQ(article.videoURL(), "https://video.example/a1.mp4");
    EXPECT_EQ(article.imageURL(), "https://img.example/a1.jpg");
}

// The entry's sub-categories and ad configuration are related records mapped by their own
// tables; its transformers take texts only, so a numeric name is not set.
TEST(MappingProviderTest, NavigationItemsMapTheirRelatedRecords) {
    // The four sub-categories carry the ids 101, an empty text, none at all, and 102. In
    // nlohmann's brace syntax a list made up of key and value pairs becomes an object, while a
    // list of such objects becomes an array, so the nesting depth decides the shape.
    const auto table = MappingProvider::navigationMapping();
    auto mapped = table.map(json{{"navigation_id", "10"},
                                 {"station_id", "3"},
                                 {"type", "category"},
                                 {"nav_name", 12},
                                 {"sub_categories",
                                  {{{"sub_category_id", "101"}, {"navigation_id", "10"}, {"name", "Local"}},
                                   {{"sub_category_id", ""}, {"name", "No id"}},
                                   {{"name", "Missing id"}},
                                   {{"sub_category_id", "102"}, {"name", "State"}}}},
                                 {"ad_configuration", {{"ad_config_id", "9"}, {"banner", "b9"}}}});
    ASSERT_TRUE(mapped);
    auto& item = **mapped;
    EXPECT_EQ(item.navigationID(), "10");
    EXPECT_EQ(item.stationID(), "3");
    EXPECT_EQ(item.type(), "category");
    EXPECT_EQ(item.name(), std::nullopt);
    // The two bad entries are dropped and the parent still maps, with the order of the rest kept.
    // This differs from mapping such an entry directly with the sub-category table, where an empty
    // id is an error.
    EXPECT_EQ(item.subcategoryItems(), (std::vector<std::string>{"101", "102"}))
        << "sub-categories without an id are left out";
    ASSERT_EQ(item.subcategoryRecords().size(), 2u);
    EXPECT_EQ(item.subcategoryRecords()[0]->name(), "Local");
    EXPECT_EQ(item.adConfigurationID(), "9");
    ASSERT_TRUE(item.embeddedAdConfiguration());
    EXPECT_EQ(item.embeddedAdConfiguration()->banner(), "b9");

    // The sub-categories are absent here, while the ad configuration is present but is a text
    // instead of an object. Absence clears a relationship; a value of the wrong shape leaves the
    // earlier one alone, so the id stays 9 and does not become 4.
    ASSERT_TRUE(table.mapOnto(item, json{{"navigation_id", "10"}, {"nav_name", "News"}, {"ad_configuration", "4"}}));
    EXPECT_EQ(item.name(), "News");
    EXPECT_EQ(item.subcategoryItems(), std::nullopt) << "a missing relationship clears it";
    EXPECT_TRUE(item.subcategoryRecords().empty());
    EXPECT_EQ(item.adConfigurationID(), "9") << "an id text is no related record";
}

// Follows one station through three mappings: a full reply, one with another ad configuration, and
// one with none. The record is reused throughout, so each step also shows what the previous one
// leaves behind.
TEST(MappingProviderTest, TheStationMapsItsTextsAndItsDefaultAdConfiguration) {
    const auto table = MappingProvider::providerMapping();
    auto mapped = table.map(json{{"name", "QZX"},
                                 {"station_id", "3"},
                                 {"city", "Springfield"},
                                 {"state", nullptr},
                                 {"owner", "Prairie Media"},
                                 {"splash_image", "https://img.example/s.png"},
                                 {"splash_ad_image", "https://img.example/sa.png"},
                                 {"ad_configuration", {{"ad_config_id", "1"}, {"banner", "b1"}}}});
    ASSERT_TRUE(mapped);
    auto& station = **mapped;
    EXPECT_EQ(station.name(), "QZX");
    EXPECT_EQ(station.stationID().text(), "3");
    EXPECT_EQ(station.city().text(), "Springfield");
    // A null in the reply counts as not set, the same result the city gets below when its key is
    // missing.
    EXPECT_FALSE(station.state().isSet());
    EXPECT_EQ(station.owner().text(), "Prairie Media");
    EXPECT_EQ(station.splashImage().text(), "https://img.example/s.png");
    EXPECT_EQ(station.splashAdImage().text(), "https://img.example/sa.png");
    EXPECT_EQ(station.adConfigurationID(), "1");
    ASSERT_EQ(station.embeddedAdConfigurations().size(), 1u);

    // The double braces make an object with one key; a single pair of braces would make an array
    // of two texts. The embedded list is rebuilt rather than appended to, so it still holds one
    // entry, now with id 2.
    ASSERT_TRUE(table.mapOnto(station, json{{"name", "QZX"}, {"ad_configuration", {{"ad_config_id", "2"}}}}));
    EXPECT_EQ(station.adConfigurationID(), "2");
    ASSERT_EQ(station.embeddedAdConfigurations().size(), 1u) << "the new default replaces the old one";
    EXPECT_EQ(station.embeddedAdConfigurations()[0]->configID(), "2");
    EXPECT_FALSE(station.city().isSet());
    // With the key gone, both the id and the embedded list are cleared, so no trace of
    // configuration 2 remains.
    ASSERT_TRUE(table.mapOnto(station, json{{"name", "QZX"}}));
    EXPECT_EQ(station.adConfigurationID(), "");
    EXPECT_TRUE(station.embeddedAdConfigurations().empty());
}

// The sub-category's table validates values: the record refuses an empty id, and the
// mapping fails.
TEST(MappingProviderTest, ASubcategoryWithAnEmptyIdDoesNotMap) {
    const auto table = MappingProvider::subcategoryMapping();
    EXPECT_TRUE(table.performsKeyValueValidation());
    auto refused = table.map(json{{"sub_category_id", ""}, {"name", "No id"}});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code, app::mapping::kMappingValidationFailed);
    // The error names the record's attribute, subcategoryID, and not the reply's key,
    // sub_category_id.
    EXPECT_EQ(refused.error().userInfo.json().value("key", ""), "subcategoryID");
    // The number 5 is turned into the text "5" before it is stored, so a numeric id passes
    // validation.
    auto mapped = table.map(json{{"sub_category_id", 5}, {"navigation_id", "10"}, {"name", "Local"}});
    ASSERT_TRUE(mapped);
    EXPECT_EQ((*mapped)->subcategoryID(), "5");
}

// A transformer first answers whether it handles a pair of source and target types, then converts
// a value. Its result has two layers: whether the call succeeded, and whether it produced a value.
TEST(MappingProviderTest, TheTwoTransformers) {
    const auto subcategories = MappingProvider::subcategoryArrayTransformer();
    EXPECT_TRUE(subcategories->validateTransformation(ValueType::List, ValueType::SubcategoryItem));
    EXPECT_FALSE(subcategories->validateTransformation(ValueType::Object, ValueType::SubcategoryItem));
    EXPECT_FALSE(subcategories->validateTransformation(ValueType::List, ValueType::Text));
    // The only element has no id, so nothing is left to return. That counts as success with an
    // empty value, not as an error.
    auto nothing = subcategories->transformValue(json::array({json::object()}), ValueType::SubcategoryItem);
    ASSERT_TRUE(nothing) << "success";
    EXPECT_EQ(*nothing, std::nullopt) << "without a value";

    const auto texts = MappingProvider::stringTransformer();
    // The source type decides here: text is accepted even for a date target, while a number is
    // refused even for a text target.
    EXPECT_TRUE(texts->validateTransformation(ValueType::Text, ValueType::Date));
    EXPECT_FALSE(texts->validateTransformation(ValueType::Number, ValueType::Text));
    // The target type does not cause a conversion. Asked for a number, the transformer hands back
    // the text "12", which nlohmann does not treat as equal to the number 12.
    auto same = texts->transformValue("12", ValueType::Number);
    ASSERT_TRUE(same);
    EXPECT_EQ(*same, json("12"));
}

}  // namespace
