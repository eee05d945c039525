/*
 * Builds a menu entry from a service reply, answers questions about it and converts it to and from
 * two stored forms. Building splits each embedded sub-category into a full record and its id; only
 * the ids go into the stored forms, so an entry read back from an archive refers to its
 * sub-categories by id alone. The favourite state is not held here but worked out from the
 * catalogue on each call, through a weak reference that may have expired.
 */
#include "app/model/NavigationItem.hpp"

#include "app/model/Catalogue.hpp"
#include "app/model/JsonFields.hpp"
#include "app/model/SubcategoryItem.hpp"
#include "platform/foundation/Json.hpp"

namespace app {

namespace {

// Returns the ids and, as a side effect, appends the matching records to `records`, so both lists
// have the same length and order. No array under the key gives nullopt, while an empty array gives
// an empty list.
std::optional<std::vector<std::string>> readSubcategories(const nlohmann::json& data,
                                                          std::vector<SubcategoryItemPtr>& records) {
    const auto& list = platform::json::at(data, "sub_categories");
    if (!list.is_array()) return std::nullopt;
    std::vector<std::string> ids;
    for (const auto& element : list) {
        auto item = SubcategoryItem::subcategoryItemWithData(element);
        // The catalogue and the id list need an id for every sub-category.
        if (!item->subcategoryID()) continue;
        records.push_back(item);
        ids.push_back(*item->subcategoryID());
    }
    return ids;
}

// Ids 4 and 9 print as "(4,9)", an empty list as "()" and an unset one as "nil", so the two empty
// cases stay apart in debug output.
std::string joined(const std::optional<std::vector<std::string>>& ids) {
    if (!ids) return "nil";
    std::string out = "(";
    for (std::size_t i = 0; i < ids->size(); ++i) out += (i ? "," : "") + (*ids)[i];
    return out + ")";
}

}  // namespace

std::shared_ptr<NavigationItem> NavigationItem::navigationItemWithData(const nlohmann::json& data,
                                                                       std::weak_ptr<Catalogue> catalogue) {
    return std::make_shared<NavigationItem>(data, std::move(catalogue));
}

NavigationItem::NavigationItem(const nlohmann::json& data, std::weak_ptr<Catalogue> catalogue)
    : navigationID_(fields::text(data, "navigation_id")),
      stationID_(fields::text(data, "station_id")),
      type_(fields::text(data, "type")),
      name_(fields::text(data, "nav_name")),
      position_(fields::int32(data, "position")),
      content_(fields::text(data, "content")),
      subcategoryItems_(readSubcategories(data, subcategoryRecords_)),
      adConfigurationID_(itemAdConfigurationReference(data, &embeddedAdConfiguration_)) {
    // Done in the body, once the initialisers have filled subcategoryRecords_, so that the
    // embedded records receive the catalogue too.
    setCatalogue(std::move(catalogue));
}

void NavigationItem::setCatalogue(std::weak_ptr<Catalogue> catalogue) {
    // Each record gets a copy before the last line moves the pointer away; moving first would hand
    // the records an empty reference.
    for (const auto& record : subcategoryRecords_) record->setCatalogue(catalogue);
    catalogue_ = std::move(catalogue);
}

bool NavigationItem::isFavorite() const {
    // The locked pointer keeps the catalogue alive for as long as the map reference below is in
    // use.
    const auto store = catalogue_.lock();
    if (!subcategoryItems_ || subcategoryItems_->empty() || !store) return false;
    const auto& catalogue = store->subcategoryItems();
    for (const auto& id : *subcategoryItems_) {
        auto it = catalogue.find(id);
        // An id the catalogue lacks counts as not favourite: with ids 4 and 9 and only 4 held, the
        // answer is false even if 4 is a favourite.
        if (it == catalogue.end() || !it->second->isFavorite()) return false;
    }
    return true;
}

bool NavigationItem::isWebview() const {
    return content_ && !content_->empty() && type_ == "webview";
}

nlohmann::json NavigationItem::dictionary() const {
    nlohmann::json d = nlohmann::json::object();
    fields::put(d, "navigation_id", navigationID_);
    fields::put(d, "station_id", stationID_);
    fields::put(d, "type", type_);
    fields::put(d, "nav_name", name_);
    // Written as text here, so position 3 becomes "3"; encode() replaces it with the number 3, and
    // fields::int32 reads either form.
    d["position"] = std::to_string(position_);
    fields::put(d, "content", content_);
    if (subcategoryItems_) d["sub_categories"] = *subcategoryItems_;
    fields::put(d, "ad_configuration", adConfigurationID_);
    return d;
}

nlohmann::json NavigationItem::encode() const {
    nlohmann::json a = dictionary();
    a["position"] = position_;
    return a;
}

// Cannot reuse the JSON constructor, because here "sub_categories" holds plain id strings and not
// objects. The catalogue is not part of the archive, so isFavorite() stays false until
// setCatalogue is called.
std::shared_ptr<NavigationItem> NavigationItem::decode(const nlohmann::json& archive) {
    auto item = std::make_shared<NavigationItem>();
    item->navigationID_ = fields::text(archive, "navigation_id");
    item->stationID_ = fields::text(archive, "station_id");
    item->type_ = fields::text(archive, "type");
    item->name_ = fields::text(archive, "nav_name");
    item->position_ = fields::int32(archive, "position");
    item->content_ = fields::text(archive, "content");
    if (const auto& ids = platform::json::at(archive, "sub_categories"); ids.is_array()) {
        // Created before the loop so that an empty array reads back as an empty list and not as
        // unset.
        item->subcategoryItems_.emplace();
        for (const auto& id : ids)
            if (id.is_string()) item->subcategoryItems_->push_back(id.get<std::string>());
    }
    item->adConfigurationID_ = fields::text(archive, "ad_configuration");
    return item;
}

std::string NavigationItem::description() const {
    return "<NavigationItem navigationID=" + fields::describe(navigationID_) +
           " stationID=" + fields::describe(stationID_) + " type=" + fields::describe(type_) +
           " name=" + fields::describe(name_) + " position=" + std::to_string(position_) +
           " content=" + fields::describe(content_) + " subcategoryItems=" + joined(subcategoryItems_) +
           " adConfigurationID=" + fields::describe(adConfigurationID_) + ">";
}

}  // namespace app
