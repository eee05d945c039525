/*
 * Builds a sub-category record from a service reply and answers questions about it through a
 * catalogue it does not own. Plain fields are copied once in the constructor, while articles and
 * the favourite flag are looked up on each call, so they follow the catalogue's current state. The
 * catalogue is held weakly and locked per call, so a record never keeps its store alive. Two JSON
 * forms are written: `dictionary` includes the looked-up state, and `encode` holds only own fields
 * for `decode` to read back.
 */
#include "app/model/SubcategoryItem.hpp"

#include "app/model/AdConfiguration.hpp"
#include "app/model/Article.hpp"
#include "app/model/Catalogue.hpp"
#include "app/model/JsonFields.hpp"
#include "platform/foundation/Json.hpp"

namespace app {

// A null `embedded` is allowed: the object form then still yields its id, and the built
// configuration is dropped on return.
std::optional<std::string> itemAdConfigurationReference(const nlohmann::json& data,
                                                        std::shared_ptr<AdConfiguration>* embedded) {
    const auto& value = platform::json::at(data, "ad_configuration");
    if (value.is_object()) {
        auto configuration = AdConfiguration::adConfigurationWithData(value);
        if (embedded) *embedded = configuration;
        return configuration->configID();
    }
    if (value.is_string()) return value.get<std::string>();
    return std::nullopt;
}

std::shared_ptr<SubcategoryItem> SubcategoryItem::subcategoryItemWithData(const nlohmann::json& data,
                                                                          std::weak_ptr<Catalogue> catalogue) {
    return std::make_shared<SubcategoryItem>(data, std::move(catalogue));
}

SubcategoryItem::SubcategoryItem(const nlohmann::json& data, std::weak_ptr<Catalogue> catalogue)
    : subcategoryID_(fields::text(data, "sub_category_id")),
      navigationID_(fields::text(data, "navigation_id")),
      name_(fields::text(data, "name")),
      position_(fields::int32(data, "position")),
      color_(fields::text(data, "color")),
      adConfigurationID_(itemAdConfigurationReference(data, &embeddedAdConfiguration_)),
      catalogue_(std::move(catalogue)) {}

bool SubcategoryItem::validateValue(std::string_view key, const nlohmann::json& value) {
    if (key != "subcategoryID") return true;
    // The type test must come first, because `get_ref` throws on a value that is not a string.
    return value.is_string() && !value.get_ref<const std::string&>().empty();
}

std::optional<std::vector<std::string>> SubcategoryItem::articleIDs() const {
    const auto store = catalogue_.lock();
    if (!store || !store->articles()) return std::nullopt;
    const auto& articles = store->articles();
    std::vector<std::string> ids;
    for (const auto& article : *articles)
        if (article->subcategoryID() == subcategoryID_ && article->articleID()) ids.push_back(*article->articleID());
    if (ids.empty()) return std::nullopt;
    return ids;
}

bool SubcategoryItem::isFavorite() const {
    const auto store = catalogue_.lock();
    if (!store) return false;
    const auto& favorites = store->filteredSubcategoryIDs();
    // Both the favourites set and this record's id may be unset; either case counts as not a
    // favourite.
    return favorites && subcategoryID_ && favorites->count(*subcategoryID_) > 0;
}

void SubcategoryItem::setIsFavorite(bool favorite) const {
    const auto store = catalogue_.lock();
    if (!subcategoryID_ || !store) return;
    if (favorite)
        store->addFilteredSubcategoryID(*subcategoryID_);
    else
        store->removeFilteredSubcategoryID(*subcategoryID_);
}

nlohmann::json SubcategoryItem::dictionary() const {
    nlohmann::json d = nlohmann::json::object();
    fields::put(d, "sub_category_id", subcategoryID_);
    fields::put(d, "navigation_id", navigationID_);
    fields::put(d, "name", name_);
    // Position is written as text here, so 3 becomes "3", whereas `encode` keeps it a number.
    d["position"] = std::to_string(position_);
    fields::put(d, "color", color_);
    d["is_favorite"] = isFavorite() ? "1" : "0";
    // With no matching article the key is left out altogether, rather than written as an empty
    // list.
    if (auto ids = articleIDs()) d["articles"] = *ids;
    return d;
}

// The keys must match those in `decode`. The ad configuration id, favourite flag and article ids
// are not written.
nlohmann::json SubcategoryItem::encode() const {
    nlohmann::json a = nlohmann::json::object();
    fields::put(a, "sub_category_id", subcategoryID_);
    fields::put(a, "navigation_id", navigationID_);
    fields::put(a, "name", name_);
    a["position"] = position_;
    fields::put(a, "color", color_);
    return a;
}

// The result has no catalogue and no ad configuration id. Until `setCatalogue` is called,
// `isFavorite` answers false and `setIsFavorite` does nothing.
std::shared_ptr<SubcategoryItem> SubcategoryItem::decode(const nlohmann::json& archive) {
    auto item = std::make_shared<SubcategoryItem>();
    item->subcategoryID_ = fields::text(archive, "sub_category_id");
    item->navigationID_ = fields::text(archive, "navigation_id");
    item->name_ = fields::text(archive, "name");
    item->position_ = fields::int32(archive, "position");
    item->color_ = fields::text(archive, "color");
    return item;
}

std::string SubcategoryItem::description() const {
    return "<SubcategoryItem subcategoryID=" + fields::describe(subcategoryID_) +
           " navigationID=" + fields::describe(navigationID_) + " name=" + fields::describe(name_) +
           " position=" + std::to_string(position_) + " color=" + fields::describe(color_) +
           " adConfigurationID=" + fields::describe(adConfigurationID_) + ">";
}

}  // namespace app
