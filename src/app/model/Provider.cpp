/*
 * Reads the station record from a service reply or from its own dictionary form, and resolves its
 * ad configurations on demand. Each of the five references is kept as an id string, with "" for
 * none, while configurations embedded in a reply are collected separately for registration. The
 * accessors then look the id up in the catalogue, so they find nothing until a catalogue is set
 * and holds that id. Two stored forms exist: dictionary() carries the native-ad settings and needs
 * a name, whereas encode() and decode() work without either.
 */
#include "app/model/Provider.hpp"

#include "app/model/Catalogue.hpp"
#include "app/model/JsonFields.hpp"
#include "platform/foundation/Json.hpp"

namespace app {

namespace {

// Paired by index with the `texts` arrays in the constructor, dictionary(), encode() and decode(),
// so a new key must take the same position in each of them. "privacy_url" has to stay last,
// because dictionary() loops over the first six entries only and writes that one separately.
constexpr const char* kTextKeys[] = {"station_id",      "city",       "state", "owner", "splash_image",
                                     "splash_ad_image", "privacy_url"};

// An interval is a number (read as an integer where it is used); a scalar of another kind
// is kept as the service sent it, but an array or object is no interval and is not stored.
std::optional<nlohmann::json> keptValue(const nlohmann::json& object, const char* key) {
    // Tells an absent key from a present null: the first gives nullopt, the second is kept as a
    // null value and written out again by dictionary().
    if (!platform::json::has(object, key)) return std::nullopt;
    const auto& value = platform::json::at(object, key);
    if (value.is_structured()) return std::nullopt;
    return value;
}

// Uses the JSON spelling, so the number 5 prints as 5 and the text "5" keeps its quotes, which
// shows the kind that was received.
std::string describeValue(const std::optional<nlohmann::json>& value) {
    return value ? value->dump() : "nil";
}

}  // namespace

std::shared_ptr<Provider> Provider::providerWithData(const nlohmann::json& data, std::weak_ptr<Catalogue> catalogue) {
    return std::make_shared<Provider>(data, std::move(catalogue));
}

// The same key may hold a whole configuration, as in a reply, or just an id, as in the stored
// forms. Anything else, a number included, gives "", which lookUp treats as no reference.
std::string Provider::getAdConfigurationIDForKey(const std::string& key, const nlohmann::json& data,
                                                 std::vector<AdConfigurationPtr>* embedded) {
    const auto& value = platform::json::at(data, key);
    if (value.is_object()) {
        auto configuration = AdConfiguration::adConfigurationWithData(value);
        // Added before the id is looked at, so a configuration without an id is still collected
        // although its reference becomes "".
        if (embedded) embedded->push_back(configuration);
        return configuration->configID().value_or("");
    }
    if (value.is_string()) return value.get<std::string>();
    return "";
}

Provider::Provider(const nlohmann::json& data, std::weak_ptr<Catalogue> catalogue) : catalogue_(std::move(catalogue)) {
    name_ = fields::text(data, "name");
    NullableText* texts[] = {&stationID_, &city_, &state_, &owner_, &splashImage_, &splashAdImage_, &privacyURL_};
    for (std::size_t i = 0; i < std::size(kTextKeys); ++i) *texts[i] = fields::nullableText(data, kTextKeys[i]);
    // The five calls append to one shared vector, so their order here is the order of
    // embeddedAdConfigurations().
    adConfigurationID_ = getAdConfigurationIDForKey("ad_configuration", data, &embeddedAdConfigurations_);
    myNewsFeedAdConfigurationID_ =
        getAdConfigurationIDForKey("my_news_feed_ad_configuration", data, &embeddedAdConfigurations_);
    weatherAdConfigurationID_ =
        getAdConfigurationIDForKey("weather_ad_configuration", data, &embeddedAdConfigurations_);
    trafficAdConfigurationID_ =
        getAdConfigurationIDForKey("traffic_ad_configuration", data, &embeddedAdConfigurations_);
    playlistAdConfigurationID_ =
        getAdConfigurationIDForKey("playlist_ad_configuration", data, &embeddedAdConfigurations_);

    // The service nests the native-ad settings in the embedded configuration; the stored
    // dictionary form keeps them at the top level.
    const auto& nested = platform::json::at(data, "ad_configuration");
    // One source is chosen for all three settings, with no fallback per key: if "ad_configuration"
    // is an object without "dfp_ad_interval", a top-level "dfp_ad_interval" is ignored. If it is
    // an id string, the top level is read.
    const auto& source = nested.is_object() ? nested : data;
    if (platform::json::has(source, "gemini_ios_api_key")) {
        const auto& key = platform::json::at(source, "gemini_ios_api_key");
        // A present key that is null or yields no text becomes "", while an absent key leaves the
        // field unset.
        geminiAPIKey_ = key.is_null() ? std::string() : platform::json::string(key).value_or("");
    }
    geminiInterval_ = keptValue(source, "gemini_ad_interval");
    DFPInterval_ = keptValue(source, "dfp_ad_interval");
}

// Gives nullptr for each way a lookup can fail, so callers have one case to test. The result
// shares ownership and stays valid even if the catalogue goes away afterwards.
AdConfigurationPtr Provider::lookUp(const std::string& id) const {
    const auto store = catalogue_.lock();
    if (!name_ || name_->empty() || id.empty() || !store) return nullptr;
    const auto& catalogue = store->adConfigurations();
    // The catalogue may exist without holding any set of configurations, which is a separate case
    // from an id that is not found.
    if (!catalogue) return nullptr;
    auto it = catalogue->find(id);
    return it == catalogue->end() ? nullptr : it->second;
}

AdConfigurationPtr Provider::adConfiguration() const {
    // Resolved on each call and not cached, so a configuration registered after this record was
    // built is still found.
    return lookUp(adConfigurationID_);
}
AdConfigurationPtr Provider::myNewsFeedAdConfiguration() const {
    return lookUp(myNewsFeedAdConfigurationID_);
}
AdConfigurationPtr Provider::weatherAdConfiguration() const {
    return lookUp(weatherAdConfigurationID_);
}
AdConfigurationPtr Provider::trafficAdConfiguration() const {
    return lookUp(trafficAdConfigurationID_);
}
AdConfigurationPtr Provider::playlistAdConfiguration() const {
    return lookUp(playlistAdConfigurationID_);
}

std::optional<nlohmann::json> Provider::dictionary() const {
    if (!name_) return std::nullopt;
    nlohmann::json d = nlohmann::json::object();
    d["name"] = *name_;
    const NullableText* texts[] = {&stationID_, &city_, &state_, &owner_, &splashImage_, &splashAdImage_};
    // Unset texts are omitted and null ones written as null, so nullableText restores the same
    // three states.
    for (std::size_t i = 0; i < 6; ++i) fields::put(d, kTextKeys[i], *texts[i]);
    // The ids are written even when empty; "" is read back as "" by the string branch of
    // getAdConfigurationIDForKey.
    d["ad_configuration"] = adConfigurationID_;
    d["my_news_feed_ad_configuration"] = myNewsFeedAdConfigurationID_;
    d["weather_ad_configuration"] = weatherAdConfigurationID_;
    d["traffic_ad_configuration"] = trafficAdConfigurationID_;
    d["playlist_ad_configuration"] = playlistAdConfigurationID_;
    fields::put(d, "privacy_url", privacyURL_);
    d["gemini_ios_api_key"] = geminiAPIKey_.value_or("");
    // Tests whether a value is held, not whether it is null, so a null interval is written too.
    // These keys sit at the top level, where the constructor looks when "ad_configuration" is a
    // string.
    if (geminiInterval_) d["gemini_ad_interval"] = *geminiInterval_;
    if (DFPInterval_) d["dfp_ad_interval"] = *DFPInterval_;
    return d;
}

// Unlike dictionary(), this also works for a record without a name, simply omitting the key, and
// it does not include the native-ad key or intervals.
nlohmann::json Provider::encode() const {
    nlohmann::json a = nlohmann::json::object();
    fields::put(a, "name", name_);
    const NullableText* texts[] = {&stationID_, &city_, &state_, &owner_, &splashImage_, &splashAdImage_, &privacyURL_};
    for (std::size_t i = 0; i < std::size(kTextKeys); ++i) fields::put(a, kTextKeys[i], *texts[i]);
    a["ad_configuration"] = adConfigurationID_;
    a["my_news_feed_ad_configuration"] = myNewsFeedAdConfigurationID_;
    a["weather_ad_configuration"] = weatherAdConfigurationID_;
    a["traffic_ad_configuration"] = trafficAdConfigurationID_;
    a["playlist_ad_configuration"] = playlistAdConfigurationID_;
    return a;
}

// Restores just what encode() writes: the native-ad settings stay unset, and setCatalogue must be
// called before the configuration accessors can find anything.
std::shared_ptr<Provider> Provider::decode(const nlohmann::json& archive) {
    auto provider = std::make_shared<Provider>();
    provider->name_ = fields::text(archive, "name");
    NullableText* texts[] = {&provider->stationID_, &provider->city_,        &provider->state_,
                             &provider->owner_,     &provider->splashImage_, &provider->splashAdImage_,
                             &provider->privacyURL_};
    for (std::size_t i = 0; i < std::size(kTextKeys); ++i) *texts[i] = fields::nullableText(archive, kTextKeys[i]);
    // Turns a missing id into "", keeping the rule that the five references are never unset.
    auto id = [&](const char* key) { return fields::text(archive, key).value_or(""); };
    provider->adConfigurationID_ = id("ad_configuration");
    provider->myNewsFeedAdConfigurationID_ = id("my_news_feed_ad_configuration");
    provider->weatherAdConfigurationID_ = id("weather_ad_configuration");
    provider->trafficAdConfigurationID_ = id("traffic_ad_configuration");
    provider->playlistAdConfigurationID_ = id("playlist_ad_configuration");
    return provider;
}

std::string Provider::description() const {
    return "<Provider name=" + fields::describe(name_) + " stationID=" + fields::describe(stationID_) +
           " city=" + fields::describe(city_) + " state=" + fields::describe(state_) +
           " adConfigurationID=" + adConfigurationID_ + " myNewsFeedAdConfigurationID=" + myNewsFeedAdConfigurationID_ +
           " weatherAdConfigurationID=" + weatherAdConfigurationID_ +
           " trafficAdConfigurationID=" + trafficAdConfigurationID_ +
           " playlistAdConfigurationID=" + playlistAdConfigurationID_ +
           " geminiInterval=" + describeValue(geminiInterval_) + " DFPInterval=" + describeValue(DFPInterval_) + ">";
}

}  // namespace app
