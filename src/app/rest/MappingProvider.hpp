#pragma once

#include "app/model/AdConfiguration.hpp"
#include "app/model/Article.hpp"
#include "app/model/NavigationItem.hpp"
#include "app/model/Provider.hpp"
#include "app/model/SubcategoryItem.hpp"
#include "app/rest/ObjectMapping.hpp"

namespace app {

/// The mapping tables of the station records: reply key to field, each table assigning the
/// default to a missing attribute and nothing to a missing relationship. The web-service
/// client builds its records with their own initializers; these tables map a reply object
/// into a record without registering anything in the catalogue.
class MappingProvider {
public:
    /// "ad_config_id", "banner", "large_banner", "tile", "pre_roll", "post_roll" (no "inline").
    static mapping::ObjectMapping<AdConfiguration> adConfigurationMapping();
    /// The article's id, link, two dates, body, video and picture (no title or sub-category).
    static mapping::ObjectMapping<Article> articleMapping();
    /// The entry's id, station, type and name; its sub-categories and its ad configuration as
    /// related records; the two transformers below, in this order.
    static mapping::ObjectMapping<NavigationItem> navigationMapping();
    /// The station's name, id, town, state, owner and splash images; its default ad
    /// configuration as a related record.
    static mapping::ObjectMapping<Provider> providerMapping();
    /// The sub-category's id, entry and name, with key-value validation.
    static mapping::ObjectMapping<SubcategoryItem> subcategoryMapping();

    /// Takes a list for a sub-category and produces nothing, successfully.
    static mapping::ValueTransformerPtr subcategoryArrayTransformer();
    /// Takes a text for any type and passes it through unchanged.
    static mapping::ValueTransformerPtr stringTransformer();
};

}  // namespace app
