/*
 * Builds push preference nodes from JSON and links them into a tree. The two jobs are apart:
 * pushPreferenceItemWithData makes a node without children, and setItemPreferences later walks the
 * nested document and hangs nodes found by id under one another. Children are held by shared
 * pointers, so a cycle would keep its nodes alive for good; reaches is asked before each link to
 * prevent one.
 */
#include "toolkits/promo/VNQPushPreferenceItem.hpp"

#include <nlohmann/json.hpp>

#include "platform/foundation/Json.hpp"

namespace promo {

bool VNQPushPreferenceItem::flagValue(const nlohmann::json& value) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number()) return value.get<double>() != 0;
    if (!value.is_string()) return false;
    const auto& text = value.get_ref<const std::string&>();
    std::size_t i = text.find_first_not_of(" \t\n\r");
    if (i == std::string::npos) return false;
    // One sign is skipped here and a run of zeros below: " +01" is on because of the 1, while
    // "000" runs out of text and "0.5" stops at the point, so both are off.
    if (text[i] == '+' || text[i] == '-') ++i;
    while (i < text.size() && text[i] == '0') ++i;
    if (i >= text.size()) return false;
    const char c = text[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

VNQPushPreferenceItemPtr VNQPushPreferenceItem::pushPreferenceItemWithData(const nlohmann::json& data) {
    auto item = std::make_shared<VNQPushPreferenceItem>();
    auto text = [&](const char* key) {
        const auto& v = platform::json::at(data, key);
        return v.is_string() ? v.get<std::string>() : std::string();
    };
    item->preferenceID_ = text("id");
    item->preferenceTitle_ = text("name");
    item->preferenceValue_ = flagValue(platform::json::at(data, "value"));
    return item;
}

bool VNQPushPreferenceItem::reaches(const VNQPushPreferenceItem* node) const {
    // A node reaches itself, so an entry that names its own id as a child is refused as well.
    if (this == node) return true;
    for (const auto& child : preferences_)
        if (child->reaches(node)) return true;
    return false;
}

void VNQPushPreferenceItem::putChild(const VNQPushPreferenceItemPtr& child) {
    for (auto& existing : preferences_) {
        if (existing->preferenceID() == child->preferenceID()) {
            // A repeated id takes over the earlier entry's place, so ids stay unique among
            // siblings.
            existing = child;
            return;
        }
    }
    preferences_.push_back(child);
}

void VNQPushPreferenceItem::setItemPreferences(
    const nlohmann::json& children, const std::function<VNQPushPreferenceItemPtr(const std::string&)>& lookup) {
    if (!children.is_array() && !children.is_object()) return;
    for (const auto& child : children) {
        const auto& id = platform::json::at(child, "id");
        if (!id.is_string()) continue;
        auto node = lookup(id.get<std::string>());
        // A node never becomes its own descendant, however the document names its ids: the
        // tree stays a tree (and its nodes can be released).
        if (!node || node->reaches(this)) continue;
        // Linked before going deeper, so that the check sees this link: for A holding B holding A,
        // the inner A already reaches B and is skipped.
        putChild(node);
        const auto& grandchildren = platform::json::at(child, "preferences");
        if (!grandchildren.is_null()) node->setItemPreferences(grandchildren, lookup);
    }
}

std::string VNQPushPreferenceItem::description() const {
    return "VNQPushPreferenceItem: {preferenceID: " + preferenceID_ + ", preferenceTitle: " + preferenceTitle_ +
           ", preferenceValue: " + (preferenceValue_ ? "1" : "0") +
           ", preferences: " + std::to_string(preferences_.size()) + "}";
}

}  // namespace promo
