#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace app {

class Catalogue;
class AdConfiguration;
class SubcategoryItem;

/// One entry of the station's navigation menu. The sub-categories and the ad configuration
/// the reply embeds are kept as records for whoever registers the entry in the catalogue.
class NavigationItem {
public:
    static std::shared_ptr<NavigationItem> navigationItemWithData(const nlohmann::json& data,
                                                                  std::weak_ptr<Catalogue> catalogue = {});
    NavigationItem() = default;
    explicit NavigationItem(const nlohmann::json& data, std::weak_ptr<Catalogue> catalogue = {});

    /// The catalogue the record looks its neighbours up in (the store of whoever built it);
    /// without one, or once it is gone, the record answers as for an empty catalogue.
    /// The sub-categories it embeds look theirs up in the same one.
    void setCatalogue(std::weak_ptr<Catalogue> catalogue);

    const std::optional<std::string>& navigationID() const { return navigationID_; }
    void setNavigationID(std::optional<std::string> v) { navigationID_ = std::move(v); }
    const std::optional<std::string>& stationID() const { return stationID_; }
    void setStationID(std::optional<std::string> v) { stationID_ = std::move(v); }
    const std::optional<std::string>& type() const { return type_; }
    void setType(std::optional<std::string> v) { type_ = std::move(v); }
    const std::optional<std::string>& name() const { return name_; }
    void setName(std::optional<std::string> v) { name_ = std::move(v); }
    std::int32_t position() const { return position_; }
    void setPosition(std::int32_t v) { position_ = v; }
    const std::optional<std::string>& content() const { return content_; }
    void setContent(std::optional<std::string> v) { content_ = std::move(v); }
    /// Ids of the entry's sub-categories in reply order; unset when the reply had no list.
    const std::optional<std::vector<std::string>>& subcategoryItems() const { return subcategoryItems_; }
    void setSubcategoryItems(std::optional<std::vector<std::string>> v) { subcategoryItems_ = std::move(v); }
    const std::optional<std::string>& adConfigurationID() const { return adConfigurationID_; }
    void setAdConfigurationID(std::optional<std::string> v) { adConfigurationID_ = std::move(v); }
    /// Ids of the articles of the last page fetched for this entry, in reply order.
    const std::vector<std::string>& articleIDs() const { return articleIDs_; }
    void setArticleIDs(std::vector<std::string> v) { articleIDs_ = std::move(v); }
    /// The sub-categories the reply embedded (those with an id), in reply order.
    const std::vector<std::shared_ptr<SubcategoryItem>>& subcategoryRecords() const { return subcategoryRecords_; }
    void setSubcategoryRecords(std::vector<std::shared_ptr<SubcategoryItem>> v) { subcategoryRecords_ = std::move(v); }
    /// The ad configuration the reply embedded, if any.
    const std::shared_ptr<AdConfiguration>& embeddedAdConfiguration() const { return embeddedAdConfiguration_; }
    void setEmbeddedAdConfiguration(std::shared_ptr<AdConfiguration> v) { embeddedAdConfiguration_ = std::move(v); }

    /// True when every one of a non-empty list of sub-categories is a held favourite.
    bool isFavorite() const;
    bool isWebview() const;

    nlohmann::json dictionary() const;
    nlohmann::json encode() const;
    static std::shared_ptr<NavigationItem> decode(const nlohmann::json& archive);
    std::string description() const;

private:
    // Filled while the id list and the reference below are read: declared before them.
    std::vector<std::shared_ptr<SubcategoryItem>> subcategoryRecords_;
    std::shared_ptr<AdConfiguration> embeddedAdConfiguration_;
    std::optional<std::string> navigationID_, stationID_, type_, name_;
    std::int32_t position_ = 0;
    std::optional<std::string> content_;
    std::optional<std::vector<std::string>> subcategoryItems_;
    std::optional<std::string> adConfigurationID_;
    std::vector<std::string> articleIDs_;
    std::weak_ptr<Catalogue> catalogue_;
};

using NavigationItemPtr = std::shared_ptr<NavigationItem>;

}  // namespace app
