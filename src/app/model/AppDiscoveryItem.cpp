/*
 * Builds a recommended-app entry from its "batchid" text and cuts the store id out of that address
 * on demand. Only the address comes from JSON; name and icon stay unset until their setters are
 * called.
 */
#include "app/model/AppDiscoveryItem.hpp"

#include "app/model/JsonFields.hpp"

namespace app {

std::shared_ptr<AppDiscoveryItem> AppDiscoveryItem::appDiscoveryItemWithData(const nlohmann::json& data) {
    return std::make_shared<AppDiscoveryItem>(data);
}

AppDiscoveryItem::AppDiscoveryItem(const nlohmann::json& data) : batchID_(fields::text(data, "batchid")) {}

std::optional<std::string> AppDiscoveryItem::appID() const {
    if (!batchID_) return std::nullopt;
    const std::string& text = *batchID_;
    auto marker = text.find("/id");
    if (marker == std::string::npos) return std::nullopt;
    // Skips the three characters of "/id". For "/id123?mt=8" start is 3 and length 11 - 3 = 8;
    // taking off the five characters of "?mt=8" leaves "123".
    auto start = static_cast<long>(marker) + 3;
    long length = static_cast<long>(text.size()) - start;
    if (text.find("?mt=8") != std::string::npos) length -= 5;
    // The marker is searched in the whole text, so it may stand before "/id": "?mt=8/id1" gives 1
    // - 5 = -4. The lengths are signed so that this shows as negative instead of wrapping round.
    if (length < 0) return std::nullopt;
    return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length));
}

std::string AppDiscoveryItem::description() const {
    return "<AppDiscoveryItem batchID=" + fields::describe(batchID_) + ">";
}

}  // namespace app
