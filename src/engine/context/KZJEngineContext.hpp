#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {
class UserDefaults;
}  // namespace platform
namespace platform::net {
class HttpClient;
class UrlCache;
}  // namespace platform::net

namespace engine {

class KZJCache;
class KZJConnectionManager;
class KZJDataProvider;
class KZJMapAccessory;
class KZJSDKMapView;
class KZJSettings;
class MapViewController;

/// Everything one engine facade works with: its settings and the store they keep the user's
/// choices in, connection manager, tile cache, data-provider registry and the HTTP client all
/// of them fetch with. The facade is made with a context and hands it down to the map, the
/// sources and the operations it makes, so two facades with two contexts are configured,
/// loaded, cached and saved apart. Two facades may also share one context on purpose: then a
/// layer chosen through one is the active layer of the other.
///
/// The context also makes the engine's URL cache (1 MiB in memory, 10 MiB on disk, in the
/// tile cache's data folder) and, unless one is handed in, the HTTP client over it, which
/// shares the process's cookie jar: the engine's replies that may be cached are kept there,
/// apart from the app's.
///
/// Made and destroyed on the main thread; its parts are destroyed in the reverse order of
/// their dependencies (registry, connection manager, client, cache, settings), each waiting
/// for its own workers.
class KZJEngineContext {
public:
    struct Options {
        /// Folders of the tile cache's tiles and data files; empty: the engine's cache
        /// folders in the device's caches folder (`KZJConstants::cachePath`, `cacheDataPath`).
        std::filesystem::path tilesRoot;
        std::filesystem::path dataRoot;
        /// The engine's preferences folder (override documents); empty: the default one.
        std::filesystem::path preferencesPath;
        /// Null: a client of the context's own over its URL cache.
        std::shared_ptr<platform::net::HttpClient> http;
        /// The store the context's settings keep the user's choices in (preferences, saved
        /// locations, offline mode); null: the settings' own store in memory.
        std::shared_ptr<platform::UserDefaults> defaults;
    };

    static constexpr std::size_t kURLCacheMemoryCapacity = std::size_t{1} << 20;
    static constexpr std::size_t kURLCacheDiskCapacity = std::size_t{10} << 20;

    /// A context owning new parts.
    static std::shared_ptr<KZJEngineContext> create(Options options);

    ~KZJEngineContext();
    KZJEngineContext(const KZJEngineContext&) = delete;
    KZJEngineContext& operator=(const KZJEngineContext&) = delete;

    KZJSettings& settings() const { return *settings_; }
    KZJConnectionManager& connectionManager() const { return *connection_; }
    KZJCache& cache() const { return *cache_; }
    KZJDataProvider& dataProvider() const { return *dataProvider_; }
    platform::net::HttpClient& http() const { return *http_; }
    /// The client, for work that may outlive a look at the context (an asynchronous request).
    const std::shared_ptr<platform::net::HttpClient>& httpHandle() const { return http_; }
    platform::net::UrlCache& urlCache() const { return *urlCache_; }

    /// Parts above the map that draw over every map of this context (the sweeping radar):
    /// each maker gives every map controller made later over the context one accessory. A
    /// maker is registered once under its name; again, it changes nothing. Main thread.
    using MapAccessoryMaker = std::function<std::shared_ptr<KZJMapAccessory>(MapViewController&)>;
    void registerMapAccessoryMaker(const std::string& name, MapAccessoryMaker maker);
    std::vector<MapAccessoryMaker> mapAccessoryMakers() const;

    /// Makes the map view of each facade made over the context. None by default: such a
    /// facade has no map and its map operations do nothing, so tests of other parts run
    /// without maps; the runner's assembly installs the engine's own (`installKZJSDKMapView`).
    /// Main thread.
    using MapViewFactory = std::function<std::shared_ptr<KZJSDKMapView>(const std::shared_ptr<KZJEngineContext>&)>;
    void setMapViewFactory(MapViewFactory factory) { mapViewFactory_ = std::move(factory); }
    const MapViewFactory& mapViewFactory() const { return mapViewFactory_; }

private:
    explicit KZJEngineContext(const Options& options);
    /// The engine's URL cache in the cache's data folder.
    static std::shared_ptr<platform::net::UrlCache> makeURLCache(const KZJCache& cache);
    static std::unique_ptr<KZJSettings> makeSettings(const Options& options);

    // Declared in dependency order, so they are destroyed in the reverse one.
    std::unique_ptr<KZJSettings> settings_;
    std::unique_ptr<KZJCache> cache_;
    std::shared_ptr<platform::net::UrlCache> urlCache_;
    std::shared_ptr<platform::net::HttpClient> http_;
    std::unique_ptr<KZJConnectionManager> connection_;
    std::unique_ptr<KZJDataProvider> dataProvider_;
    std::vector<std::pair<std::string, MapAccessoryMaker>> mapAccessoryMakers_;
    MapViewFactory mapViewFactory_;
};

}  // namespace engine
