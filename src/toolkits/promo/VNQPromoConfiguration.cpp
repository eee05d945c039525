/*
 * Turns one promotion's JSON into typed fields, leaving a text value empty when it is not a
 * string, and builds the address of its page. The constructor reads the fields and then fills the
 * list of tracking parameters, which callers may extend or override by name. The address is not
 * stored: it is put together from the original page and the current list on each call, so later
 * changes to the list show up in it.
 */
#include "toolkits/promo/VNQPromoConfiguration.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Json.hpp"

namespace promo {

namespace {

// Without a group the key is looked up in the object itself. An empty string counts as present; a
// value of another type, such as a number, counts as absent.
std::optional<std::string> text(const nlohmann::json& object, const char* group, const char* key) {
    const auto& value = platform::json::at(group ? platform::json::at(object, group) : object, key);
    if (value.is_string()) return value.get<std::string>();
    return std::nullopt;
}

// A value written as text the way the platform prints it: true as "1", numbers plainly.
std::string printedValue(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "1" : "0";
    if (value.is_number()) return value.dump();
    return {};
}

// The fixed locale and time zone keep the result independent of the device's settings.
std::optional<platform::Date> readDate(const std::string& text, const char* pattern) {
    if (text.empty()) return std::nullopt;
    return platform::DateFormatter(pattern, "en_US_POSIX", platform::TimeZone::utc()).parse(text);
}

std::string withoutTZ(std::string text) {
    std::replace(text.begin(), text.end(), 'T', ' ');
    text.erase(std::remove(text.begin(), text.end(), 'Z'), text.end());
    return text;
}

}  // namespace

std::shared_ptr<VNQPromoConfiguration> VNQPromoConfiguration::promoConfigurationWithKey(
    const std::string& key, const nlohmann::json& data, std::optional<std::string> appUUID) {
    return std::make_shared<VNQPromoConfiguration>(key, data, std::move(appUUID));
}

VNQPromoConfiguration::VNQPromoConfiguration(const std::string& key, const nlohmann::json& data,
                                             std::optional<std::string> appUUID)
    : configKey_(key),
      configType_(text(data, nullptr, "configType")),
      displayURL_(text(data, "details", "displayUrl")),
      promoTitle_(text(data, "details", "promoTitle")),
      originalEndpointURL_(text(data, "details", "endpointUrl")),
      appUUID_(std::move(appUUID)) {
    const std::string open =
        printedValue(platform::json::at(platform::json::at(data, "details"), "openInNativeBrowser"));
    // JSON true and the number 1 both print as 1, and the string true is taken as it is; 1.0 or
    // TRUE leaves the flag false.
    openInNativeBrowser_ = open == "1" || open == "true";
    const auto& assets = platform::json::at(platform::json::at(data, "appearance"), "assetUrls");
    // An entry whose address is not a string is skipped by itself; the others are kept.
    if (assets.is_object())
        for (const auto& [name, address] : assets.items())
            if (address.is_string()) assetURLs_[name] = address.get<std::string>();
    const auto& lifecycle = platform::json::at(data, "lifecycle");
    const std::string end = printedValue(platform::json::at(lifecycle, "endDate"));
    const std::string launch = printedValue(platform::json::at(lifecycle, "launchDate"));
    endDate_ = readDate(end, "yyyy-MM-dd'T'HH:mm:ss'Z'");
    launchDate_ = readDate(launch, "yyyy-MM-dd'T'HH:mm:ss'Z'");
    // One failure rereads both dates. A date that was already read is not lost: withoutTZ turns
    // its T into a space and drops its Z, which is the form the second pattern expects, again in
    // UTC.
    if (!endDate_ || !launchDate_) {
        endDate_ = readDate(withoutTZ(end), "yyyy-MM-dd HH:mm:ss");
        launchDate_ = readDate(withoutTZ(launch), "yyyy-MM-dd HH:mm:ss");
    }
    // Uses the type, title, key and installation id, which the initialiser list has set by now.
    resetEndpointURL();
}

// Starts from an empty list, so entries added through appendEndpointURLWithData are dropped.
void VNQPromoConfiguration::resetEndpointURL() {
    endpointURLData_.clear();
    const std::optional<std::string> values[] = {
        platform::Bundle::main().objectForInfoDictionaryKey("CFBundleName").is_string()
            ? std::optional<std::string>(platform::Bundle::main().infoString("CFBundleName"))
            : std::nullopt,
        configType_,
        promoTitle_,
        configKey_,
        appUUID_,
    };
    // Paired with the values above by position, so both lists must keep the same order and length.
    const char* names[] = {"utm_source", "utm_medium", "utm_campaign", "utm_content", "app_uuid"};
    for (std::size_t i = 0; i < std::size(names); ++i) {
        // With a type but no title the list ends after utm_source and utm_medium; the key and the
        // installation id are left out even though they are known.
        if (!values[i]) break;
        endpointURLData_.emplace_back(names[i], *values[i]);
    }
}

// A replaced entry keeps its place and a new one goes to the end. When the data repeats a name,
// the last value wins.
void VNQPromoConfiguration::appendEndpointURLWithData(const FormFields& data) {
    for (const auto& entry : data) {
        auto it = std::find_if(endpointURLData_.begin(), endpointURLData_.end(),
                               [&](const auto& pair) { return pair.first == entry.first; });
        if (it != endpointURLData_.end())
            it->second = entry.second;
        else
            endpointURLData_.push_back(entry);
    }
}

std::string VNQPromoConfiguration::endpointURL() const {
    if (!originalEndpointURL_) return {};
    const std::string query = VNQString::encodedStringFromDictionary(endpointURLData_);
    // Without parameters the page is returned as it is, with no trailing question mark.
    if (query.empty()) return *originalEndpointURL_;
    return *originalEndpointURL_ + (originalEndpointURL_->find('?') == std::string::npos ? "?" : "&") + query;
}

std::string VNQPromoConfiguration::description() const {
    auto show = [](const std::optional<std::string>& v) { return v.value_or("(null)"); };
    auto date = [](const std::optional<platform::Date>& d) {
        return d ? platform::DateFormatter("yyyy-MM-dd HH:mm:ss Z", "en_US_POSIX", platform::TimeZone::utc()).format(*d)
                 : std::string("(null)");
    };
    std::string assets = "{";
    // The text starts as a single brace, so a size above 1 means an asset was already written and
    // a comma is due.
    for (const auto& [name, address] : assetURLs_) assets += (assets.size() > 1 ? ", " : "") + name + " = " + address;
    assets += "}";
    return "VandrelPromoConfiguration: {configType: " + show(configType_) + ", configKey: " + configKey_ +
           ", promoTitle: " + show(promoTitle_) + ", displayURL: " + show(displayURL_) +
           ", endpointURL: " + endpointURL() + ", assetURLs: " + assets +
           ", openInNativeBrowser: " + (openInNativeBrowser_ ? "1" : "0") + ", launchDate: " + date(launchDate_) +
           ", endDate: " + date(endDate_) + "}";
}

}  // namespace promo
