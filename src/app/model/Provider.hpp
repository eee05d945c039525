#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/model/AdConfiguration.hpp"
#include "app/model/NullableText.hpp"

namespace app {

class Catalogue;
/// The station record. A record without a name counts as no station. Its dictionary form
/// is what the settings store persists, and reads back into an equal record.
class Provider {
public:
    /// Builds the record; embedded ad configurations are kept for whoever registers it.
    static std::shared_ptr<Provider> providerWithData(const nlohmann::json& data,
                                                      std::weak_ptr<Catalogue> catalogue = {});
    Provider() = default;
    explicit Provider(const nlohmann::json& data, std::weak_ptr<Catalogue> catalogue = {});

    /// The catalogue the record looks its neighbours up in (the store of whoever built it);
    /// without one, or once it is gone, the record answers as for an empty catalogue.
    void setCatalogue(std::weak_ptr<Catalogue> catalogue) { catalogue_ = std::move(catalogue); }

    /// The station reference rule for one of the five ad-configuration keys: never unset. An
    /// embedded configuration object is added to `embedded`.
    static std::string getAdConfigurationIDForKey(const std::string& key, const nlohmann::json& data,
                                                  std::vector<AdConfigurationPtr>* embedded = nullptr);

    const std::optional<std::string>& name() const { return name_; }
    void setName(std::optional<std::string> v) { name_ = std::move(v); }
    const NullableText& stationID() const { return stationID_; }
    void setStationID(NullableText v) { stationID_ = std::move(v); }
    const NullableText& city() const { return city_; }
    void setCity(NullableText v) { city_ = std::move(v); }
    const NullableText& state() const { return state_; }
    void setState(NullableText v) { state_ = std::move(v); }
    const NullableText& owner() const { return owner_; }
    void setOwner(NullableText v) { owner_ = std::move(v); }
    const NullableText& splashImage() const { return splashImage_; }
    void setSplashImage(NullableText v) { splashImage_ = std::move(v); }
    const NullableText& splashAdImage() const { return splashAdImage_; }
    void setSplashAdImage(NullableText v) { splashAdImage_ = std::move(v); }
    const NullableText& privacyURL() const { return privacyURL_; }
    void setPrivacyURL(NullableText v) { privacyURL_ = std::move(v); }

    const std::string& adConfigurationID() const { return adConfigurationID_; }
    void setAdConfigurationID(std::string v) { adConfigurationID_ = std::move(v); }
    const std::string& myNewsFeedAdConfigurationID() const { return myNewsFeedAdConfigurationID_; }
    void setMyNewsFeedAdConfigurationID(std::string v) { myNewsFeedAdConfigurationID_ = std::move(v); }
    const std::string& weatherAdConfigurationID() const { return weatherAdConfigurationID_; }
    void setWeatherAdConfigurationID(std::string v) { weatherAdConfigurationID_ = std::move(v); }
    const std::string& trafficAdConfigurationID() const { return trafficAdConfigurationID_; }
    void setTrafficAdConfigurationID(std::string v) { trafficAdConfigurationID_ = std::move(v); }
    const std::string& playlistAdConfigurationID() const { return playlistAdConfigurationID_; }
    void setPlaylistAdConfigurationID(std::string v) { playlistAdConfigurationID_ = std::move(v); }

    const std::optional<std::string>& geminiAPIKey() const { return geminiAPIKey_; }
    void setGeminiAPIKey(std::optional<std::string> v) { geminiAPIKey_ = std::move(v); }
    /// Articles between native-ad slots: the number as the service sent it (null kept).
    const std::optional<nlohmann::json>& geminiInterval() const { return geminiInterval_; }
    void setGeminiInterval(std::optional<nlohmann::json> v) { geminiInterval_ = std::move(v); }
    const std::optional<nlohmann::json>& DFPInterval() const { return DFPInterval_; }
    void setDFPInterval(std::optional<nlohmann::json> v) { DFPInterval_ = std::move(v); }
    /// The ad configurations the reply embedded, in key order.
    const std::vector<AdConfigurationPtr>& embeddedAdConfigurations() const { return embeddedAdConfigurations_; }
    void setEmbeddedAdConfigurations(std::vector<AdConfigurationPtr> v) { embeddedAdConfigurations_ = std::move(v); }

    /// The catalogue's configurations under the five ids; nothing for a nameless station,
    /// an empty id or an id the catalogue lacks.
    AdConfigurationPtr adConfiguration() const;
    AdConfigurationPtr myNewsFeedAdConfiguration() const;
    AdConfigurationPtr weatherAdConfiguration() const;
    AdConfigurationPtr trafficAdConfiguration() const;
    AdConfigurationPtr playlistAdConfiguration() const;

    /// The stored form; nothing when the record has no name.
    std::optional<nlohmann::json> dictionary() const;
    nlohmann::json encode() const;
    static std::shared_ptr<Provider> decode(const nlohmann::json& archive);
    std::string description() const;

private:
    AdConfigurationPtr lookUp(const std::string& id) const;

    std::optional<std::string> name_;
    NullableText stationID_, city_, state_, owner_, splashImage_, splashAdImage_, privacyURL_;
    std::string adConfigurationID_, myNewsFeedAdConfigurationID_, weatherAdConfigurationID_, trafficAdConfigurationID_,
        playlistAdConfigurationID_;
    std::optional<std::string> geminiAPIKey_;
    std::optional<nlohmann::json> geminiInterval_, DFPInterval_;
    std::vector<AdConfigurationPtr> embeddedAdConfigurations_;
    std::weak_ptr<Catalogue> catalogue_;
};

using ProviderPtr = std::shared_ptr<Provider>;

}  // namespace app
