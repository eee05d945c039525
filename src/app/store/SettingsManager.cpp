/*
 * Keeps the station of the current run in step with its stored record. A station set here goes to
 * the catalogue, to the defaults and, by geocoding its town, to the weather part; one asked for
 * while none is held is rebuilt from the defaults. The station calls take weak references to the
 * store, so a shared pointer must already own it.
 */
#include "app/store/SettingsManager.hpp"

#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/UserDefaults.hpp"
#include "platform/location/Geocoder.hpp"

namespace app {

// The parts are initialised from `*defaults_` in the class body, so `defaults` must not be null
// and `defaults_` must stay declared before them.
SettingsManager::SettingsManager(std::shared_ptr<platform::UserDefaults> defaults)
    : defaults_(std::move(defaults)), providerName_(platform::Bundle::main().infoString(info::kQueryProviderName)) {}

SettingsManager::~SettingsManager() = default;

// Station and environment.

ProviderPtr SettingsManager::provider() {
    if (!provider_) {
        provider_ = Provider::providerWithData(defaults().dictionaryForKey(keys::kProvider), weak_from_this());
        catalogue_.addEmbeddedRecords(*provider_);
    }
    return provider_;
}

void SettingsManager::setProvider(ProviderPtr provider) {
    provider_ = std::move(provider);
    if (provider_) catalogue_.addEmbeddedRecords(*provider_);
    // No record and a record without a dictionary form take the same path below: both keys are
    // removed together.
    auto dictionary = provider_ ? provider_->dictionary() : std::nullopt;
    if (dictionary) {
        defaults().setObject(keys::kProvider, *dictionary);
        defaults().setString(keys::kProviderCallLetters, providerName_);
    } else {
        defaults().removeObjectForKey(keys::kProvider);
        defaults().removeObjectForKey(keys::kProviderCallLetters);
    }
    defaults().synchronize();
    if (provider_) geocodeStationTown(*provider_);
}

std::optional<std::string> SettingsManager::storedProviderCallLetters() const {
    return defaults().stringForKey(keys::kProviderCallLetters);
}

void SettingsManager::geocodeStationTown(const Provider& provider) {
    if (provider.city().isBlank() && provider.state().isBlank()) return;
    auto town = provider.city().textOr("(null)") + ", " + provider.state().textOr("(null)");
    // The geocoder may answer after the store is gone; a weak pointer lets the callback notice
    // that without keeping the store alive.
    std::weak_ptr<SettingsManager> weak = weak_from_this();
    platform::location::Geocoder::shared()->geocodeAddressString(
        town, [weak](platform::Result<std::vector<platform::location::Placemark>> places) {
            auto self = weak.lock();
            if (!self || !places || places->empty()) return;
            self->weather().setCurrentCoordinate(places->back().coordinate);
        });
}

void SettingsManager::setEnvironmentType(std::int32_t type) {
    environmentType_ = type;
    auto& bundle = platform::Bundle::main();
    if (type == 2)
        webServiceBaseURL_ = bundle.infoString(info::kNewsServiceProductionURL) + "/ws/v2";
    else if (type == 1)
        webServiceBaseURL_ = bundle.infoString(info::kNewsServiceReviewURL) + "/ws/v2";
    else
        webServiceBaseURL_ = bundle.infoString(info::kNewsServiceDevelopmentURL) + "/clients/xjq/news-webservice";
}

void SettingsManager::reset() {
    catalogue_.clear();
    // The stored record stays, so the next `provider()` rebuilds the station and registers its ad
    // configurations in the emptied catalogue.
    provider_.reset();
}

}  // namespace app
