/*
 * Builds the parts of one engine context, wires them together and keeps the list of map accessory
 * makers. The initialisers run in the member order of the class: settings and cache first, then
 * the URL cache inside the cache's data folder, the client, and last the connection manager and
 * the provider registry, which are handed references to the earlier parts. The constructor body
 * then does the wiring that needs finished objects.
 */
#include "engine/context/KZJEngineContext.hpp"

#include "engine/connectivity/KZJCache.hpp"
#include "engine/connectivity/KZJConnectionManager.hpp"
#include "engine/datasources/KZJDataProvider.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "platform/foundation/UserDefaults.hpp"
#include "platform/net/CookieStorage.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/net/UrlCache.hpp"

namespace engine {

std::shared_ptr<KZJEngineContext> KZJEngineContext::create(Options options) {
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<KZJEngineContext>(new KZJEngineContext(options));
}

std::shared_ptr<platform::net::UrlCache> KZJEngineContext::makeURLCache(const KZJCache& cache) {
    return std::make_shared<platform::net::UrlCache>(kURLCacheMemoryCapacity, kURLCacheDiskCapacity,
                                                     cache.cacheDataPath() / "URLCache");
}

std::unique_ptr<KZJSettings> KZJEngineContext::makeSettings(const Options& options) {
    return options.defaults ? std::make_unique<KZJSettings>(options.defaults) : std::make_unique<KZJSettings>();
}

KZJEngineContext::KZJEngineContext(const Options& options)
    : settings_(makeSettings(options)),
      cache_(std::make_unique<KZJCache>(options.tilesRoot.empty() ? KZJConstants::cachePath() : options.tilesRoot,
                                        options.dataRoot.empty() ? KZJConstants::cacheDataPath() : options.dataRoot)),
      urlCache_(makeURLCache(*cache_)),
      http_(options.http
                ? options.http
                : std::make_shared<platform::net::HttpClient>(urlCache_, platform::net::CookieStorage::shared())),
      connection_(std::make_unique<KZJConnectionManager>(*settings_, *http_)),
      dataProvider_(std::make_unique<KZJDataProvider>(*settings_, *connection_, *cache_, *http_)) {
    if (!options.preferencesPath.empty()) settings_->setPreferencesPath(options.preferencesPath);
    settings_->setSponsorLogoNetwork({connection_.get(), http_});
    cache_->setActiveLayerQuery(*settings_, KZJCache::activeLayerQueryFor(*settings_));
}

// Defaulted here, where the parts' types are complete: the header only declares them, and
// unique_ptr needs the full type to delete one.
KZJEngineContext::~KZJEngineContext() = default;

void KZJEngineContext::registerMapAccessoryMaker(const std::string& name, MapAccessoryMaker maker) {
    // The linear search over a vector keeps makers in registration order, and the first one under
    // a name stays.
    for (const auto& [registered, made] : mapAccessoryMakers_)
        if (registered == name) return;
    mapAccessoryMakers_.emplace_back(name, std::move(maker));
}

std::vector<KZJEngineContext::MapAccessoryMaker> KZJEngineContext::mapAccessoryMakers() const {
    std::vector<MapAccessoryMaker> makers;
    for (const auto& [name, maker] : mapAccessoryMakers_) makers.push_back(maker);
    return makers;
}

}  // namespace engine
