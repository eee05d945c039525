#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace app {

class Catalogue;
class AdConfiguration;

/// A news sub-category inside a navigation item. Its favourite flag and article list live
/// in the settings store's catalogue, not in the record.
class SubcategoryItem {
public:
    /// Builds the record; an embedded ad configuration is kept for whoever registers it.
    static std::shared_ptr<SubcategoryItem> subcategoryItemWithData(const nlohmann::json& data,
                                                                    std::weak_ptr<Catalogue> catalogue = {});
    SubcategoryItem() = default;
    explicit SubcategoryItem(const nlohmann::json& data, std::weak_ptr<Catalogue> catalogue = {});

    /// The catalogue the record looks its neighbours up in (the store of whoever built it);
    /// without one, or once it is gone, the record answers as for an empty catalogue.
    void setCatalogue(std::weak_ptr<Catalogue> catalogue) { catalogue_ = std::move(catalogue); }

    const std::optional<std::string>& subcategoryID() const { return subcategoryID_; }
    void setSubcategoryID(std::optional<std::string> v) { subcategoryID_ = std::move(v); }
    const std::optional<std::string>& navigationID() const { return navigationID_; }
    void setNavigationID(std::optional<std::string> v) { navigationID_ = std::move(v); }
    const std::optional<std::string>& name() const { return name_; }
    void setName(std::optional<std::string> v) { name_ = std::move(v); }
    std::int32_t position() const { return position_; }
    void setPosition(std::int32_t v) { position_ = v; }
    const std::optional<std::string>& color() const { return color_; }
    void setColor(std::optional<std::string> v) { color_ = std::move(v); }
    const std::optional<std::string>& adConfigurationID() const { return adConfigurationID_; }
    void setAdConfigurationID(std::optional<std::string> v) { adConfigurationID_ = std::move(v); }
    /// The ad configuration the reply embedded, if any.
    const std::shared_ptr<AdConfiguration>& embeddedAdConfiguration() const { return embeddedAdConfiguration_; }

    /// Ids of the held articles of this sub-category in the store's article order; nothing
    /// (not an empty list) when none is held.
    std::optional<std::vector<std::string>> articleIDs() const;
    /// Whether the store's favourites hold this sub-category.
    bool isFavorite() const;
    /// Adds this sub-category to, or removes it from, the store's favourites.
    void setIsFavorite(bool favorite) const;

    /// Whether `value` may go into the field `key` (the mapping layer's key-value
    /// validation): the id must be a text that is not empty, since the catalogue and the
    /// entries' id lists hold sub-categories by it; any other field takes what it is given.
    static bool validateValue(std::string_view key, const nlohmann::json& value);

    nlohmann::json dictionary() const;
    nlohmann::json encode() const;
    static std::shared_ptr<SubcategoryItem> decode(const nlohmann::json& archive);
    std::string description() const;

private:
    // Filled while the reference below is read: declared before it.
    std::shared_ptr<AdConfiguration> embeddedAdConfiguration_;
    std::optional<std::string> subcategoryID_, navigationID_, name_;
    std::int32_t position_ = 0;
    std::optional<std::string> color_, adConfigurationID_;
    std::weak_ptr<Catalogue> catalogue_;
};

using SubcategoryItemPtr = std::shared_ptr<SubcategoryItem>;

/// The item reference rule shared by navigation items and sub-categories: an embedded
/// configuration object is built into `embedded` and gives its id, a text is the id,
/// anything else leaves the id unset.
std::optional<std::string> itemAdConfigurationReference(const nlohmann::json& data,
                                                        std::shared_ptr<AdConfiguration>* embedded);

}  // namespace app
