/*
 * Builds the tables that turn reply objects into station, navigation, sub-category, article and ad
 * configuration records. Small factories pair a reply key with a setter that checks the JSON kind
 * before it writes, and one helper gives every table the same rules for missing values. The
 * navigation and station tables embed the smaller tables in their relationship handlers, so nested
 * objects are mapped by the same rules as top-level ones. Each call builds a fresh table, and no
 * state is shared between calls.
 */
#include "app/rest/MappingProvider.hpp"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/model/NullableText.hpp"
#include "platform/foundation/Date.hpp"

namespace app {

namespace {

using mapping::AttributeMapping;
using mapping::ObjectMapping;
using mapping::ValueType;
using nlohmann::json;

// Binds a reply key to an optional text setter. A null pointer clears the field, and a string
// replaces it. A value of another kind is ignored: the number 7 under a text key is not turned
// into "7", and the field keeps what it held.
template <class Record>
AttributeMapping<Record> textAttribute(const char* key, const char* field,
                                       void (Record::*setter)(std::optional<std::string>)) {
    return {key, field, ValueType::Text, [setter](Record& record, const json* value) {
                if (!value)
                    (record.*setter)(std::nullopt);
                else if (value->is_string())
                    (record.*setter)(value->get<std::string>());
            }};
}

// Follows the same three-way rule as textAttribute, but clears with a default NullableText because
// these station setters do not take an optional.
AttributeMapping<Provider> nullableTextAttribute(const char* key, const char* field,
                                                 void (Provider::*setter)(NullableText)) {
    return {key, field, ValueType::Text, [setter](Provider& record, const json* value) {
                if (!value)
                    (record.*setter)(NullableText());
                else if (value->is_string())
                    (record.*setter)(NullableText(value->get<std::string>()));
            }};
}

// Accepts numbers only, so a date sent as text leaves the field as it was. A null pointer clears
// it.
AttributeMapping<Article> dateAttribute(const char* key, const char* field,
                                        void (Article::*setter)(std::optional<platform::Date>)) {
    return {key, field, ValueType::Date, [setter](Article& record, const json* value) {
                if (!value) {
                    (record.*setter)(std::nullopt);
                } else if (value->is_number()) {
                    // A number that cannot be represented as a date also leaves the earlier value
                    // in place, rather than clearing it.
                    if (auto when = platform::representableDate(value->get<double>())) (record.*setter)(when);
                }
            }};
}

/// A table that assigns the default to a missing attribute and nothing to a missing
/// relationship, as every table here does.
template <class Record>
ObjectMapping<Record> table(std::vector<AttributeMapping<Record>> attributes) {
    ObjectMapping<Record> rows;
    rows.setAssignsNilForMissingRelationships(true);
    rows.setAssignsDefaultValueForMissingAttributes(true);
    for (auto& attribute : attributes) rows.addAttributeMapping(std::move(attribute));
    return rows;
}

/// The objects of `value` (a list of them, or one), mapped; those that do not map are left out.
template <class Record>
std::vector<std::shared_ptr<Record>> mapEach(const ObjectMapping<Record>& rows, const json& value) {
    // Keeps the order of the reply. An empty list gives an empty result, and one bad element does
    // not stop the others from being mapped.
    std::vector<std::shared_ptr<Record>> records;
    auto add = [&](const json& element) {
        if (auto record = rows.map(element)) records.push_back(std::move(record).value());
    };
    // A lone object has to be handed over whole: iterating over a JSON object would visit its
    // member values instead of the object itself.
    if (value.is_array())
        std::for_each(value.begin(), value.end(), add);
    else
        add(value);
    return records;
}

/// Makes `configuration` (none: no configuration) the station's default one, in place of
/// the one it had among the embedded configurations.
void setDefaultAdConfiguration(Provider& provider, const AdConfigurationPtr& configuration) {
    // Works on a copy of the list and writes it back at the end. With A and B embedded and A the
    // default, passing C leaves B and C with C as default; passing none leaves B alone and an
    // empty default id.
    auto embedded = provider.embeddedAdConfigurations();
    // The old default goes before the new one is added; in the other order, a new configuration
    // with the same id would be erased too. An empty id means there is no default to remove, and
    // other embedded configurations stay.
    if (const auto& previous = provider.adConfigurationID(); !previous.empty())
        std::erase_if(embedded, [&](const AdConfigurationPtr& held) { return held->configID() == previous; });
    if (configuration) embedded.push_back(configuration);
    provider.setEmbeddedAdConfigurations(std::move(embedded));
    provider.setAdConfigurationID(configuration ? configuration->configID().value_or("") : "");
}

class SubcategoryArrayTransformer : public mapping::ValueTransformer {
public:
    // Only the declared types are checked here; transformValue looks at neither its input nor the
    // target type.
    bool validateTransformation(ValueType from, ValueType to) const override {
        return from == ValueType::List && to == ValueType::SubcategoryItem;
    }
    platform::Result<std::optional<json>> transformValue(const json&, ValueType) const override {
        return std::optional<json>();
    }
};

class StringTransformer : public mapping::ValueTransformer {
public:
    bool validateTransformation(ValueType from, ValueType) const override { return from == ValueType::Text; }
    platform::Result<std::optional<json>> transformValue(const json& value, ValueType) const override {
        return std::optional<json>(value);
    }
};

}  // namespace

// Also nested in the navigation and station tables, so a key changed here changes how their
// "ad_configuration" objects are read.
ObjectMapping<AdConfiguration> MappingProvider::adConfigurationMapping() {
    return table<AdConfiguration>({
        textAttribute("ad_config_id", "configID", &AdConfiguration::setConfigID),
        textAttribute("banner", "banner", &AdConfiguration::setBanner),
        textAttribute("large_banner", "largeBanner", &AdConfiguration::setLargeBanner),
        textAttribute("tile", "tile", &AdConfiguration::setTile),
        textAttribute("pre_roll", "preRoll", &AdConfiguration::setPreRoll),
        textAttribute("post_roll", "postRoll", &AdConfiguration::setPostRoll),
    });
}

// The two dates must arrive as JSON numbers and the other five attributes as strings; a value of
// the wrong kind leaves its field alone.
ObjectMapping<Article> MappingProvider::articleMapping() {
    return table<Article>({
        textAttribute("article_id", "articleID", &Article::setArticleID),
        textAttribute("extern_link", "externalLink", &Article::setExternalLink),
        dateAttribute("published_date", "publishedDate", &Article::setPublishedDate),
        dateAttribute("updated_date", "updatedDate", &Article::setUpdatedDate),
        textAttribute("article_text", "articleText", &Article::setArticleText),
        textAttribute("video_url", "videoURL", &Article::setVideoURL),
        textAttribute("image_url", "imageURL", &Article::setImageURL),
    });
}

ObjectMapping<NavigationItem> MappingProvider::navigationMapping() {
    auto navigation = table<NavigationItem>({
        textAttribute("navigation_id", "navigationID", &NavigationItem::setNavigationID),
        textAttribute("station_id", "stationID", &NavigationItem::setStationID),
        textAttribute("type", "type", &NavigationItem::setType),
        textAttribute("nav_name", "name", &NavigationItem::setName),
    });
    // The handler owns its copy of the sub-category table, so it stays usable after this function
    // returns and the table is not rebuilt for each item.
    navigation.addRelationshipMapping(
        {"sub_categories", "subcategoryItem",
         [subcategories = subcategoryMapping()](NavigationItem& item, const json* value) {
             // No value clears both the records and the ids. This differs from an empty list,
             // which stores an id list that is present but empty.
             if (!value) {
                 item.setSubcategoryRecords({});
                 item.setSubcategoryItems(std::nullopt);
                 return;
             }
             // Text, numbers and other scalars leave the item's current sub-categories untouched.
             if (!value->is_array() && !value->is_object()) return;
             // The catalogue and the id list need an id for every sub-category.
             auto records = mapEach(subcategories, *value);
             // Must run before the ids are collected, since the loop below dereferences each id
             // unchecked. For two entries, one with id "12" and one with only a name, one record
             // and the id list "12" remain, so both lists keep the same length and order.
             std::erase_if(records, [](const SubcategoryItemPtr& record) { return !record->subcategoryID(); });
             std::vector<std::string> ids;
             for (const auto& record : records) ids.push_back(*record->subcategoryID());
             item.setSubcategoryRecords(std::move(records));
             item.setSubcategoryItems(std::move(ids));
         }});
    navigation.addRelationshipMapping(
        {"ad_configuration", "adConfiguration",
         [configurations = adConfigurationMapping()](NavigationItem& item, const json* value) {
             if (!value) {
                 item.setEmbeddedAdConfiguration(nullptr);
                 item.setAdConfigurationID(std::nullopt);
                 return;
             }
             // An id text is a reference, not a related record.
             auto configuration = configurations.map(*value);
             // A value that does not map, such as a bare id, keeps both the previous configuration
             // and its id.
             if (!configuration) return;
             // The id is read first because the next line moves the record out of the result.
             item.setAdConfigurationID((*configuration)->configID());
             item.setEmbeddedAdConfiguration(std::move(configuration).value());
         }});
    // The two accept different source types, a list and a text, so no conversion is claimed by
    // both.
    navigation.setValueTransformer(
        mapping::compoundValueTransformer({subcategoryArrayTransformer(), stringTransformer()}));
    return navigation;
}

ObjectMapping<Provider> MappingProvider::providerMapping() {
    // The name is a plain optional text, while the other six attributes go through NullableText
    // setters.
    auto station = table<Provider>({
        textAttribute("name", "name", &Provider::setName),
        nullableTextAttribute("station_id", "stationID", &Provider::setStationID),
        nullableTextAttribute("city", "city", &Provider::setCity),
        nullableTextAttribute("state", "state", &Provider::setState),
        nullableTextAttribute("owner", "owner", &Provider::setOwner),
        nullableTextAttribute("splash_image", "splashImage", &Provider::setSplashImage),
        nullableTextAttribute("splash_ad_image", "splashAdImage", &Provider::setSplashAdImage),
    });
    station.addRelationshipMapping({"ad_configuration", "adConfiguration",
                                    [configurations = adConfigurationMapping()](Provider& provider, const json* value) {
                                        // Without a value the station loses its default
                                        // configuration and keeps its other embedded ones. A value
                                        // that fails to map changes nothing.
                                        if (!value) {
                                            setDefaultAdConfiguration(provider, nullptr);
                                        } else if (auto configuration = configurations.map(*value)) {
                                            setDefaultAdConfiguration(provider, std::move(configuration).value());
                                        }
                                    }});
    return station;
}

ObjectMapping<SubcategoryItem> MappingProvider::subcategoryMapping() {
    auto subcategory = table<SubcategoryItem>({
        textAttribute("sub_category_id", "subcategoryID", &SubcategoryItem::setSubcategoryID),
        textAttribute("navigation_id", "navigationID", &SubcategoryItem::setNavigationID),
        textAttribute("name", "name", &SubcategoryItem::setName),
    });
    // No other table here sets this; the rest keep the default of ObjectMapping.
    subcategory.setPerformsKeyValueValidation(true);
    return subcategory;
}

mapping::ValueTransformerPtr MappingProvider::subcategoryArrayTransformer() {
    return std::make_shared<SubcategoryArrayTransformer>();
}

mapping::ValueTransformerPtr MappingProvider::stringTransformer() {
    return std::make_shared<StringTransformer>();
}

}  // namespace app
