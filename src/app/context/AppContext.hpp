#pragma once

#include <filesystem>
#include <memory>
#include <utility>

#include "app/ads/AdTargeting.hpp"

namespace platform {
class UserDefaults;
}
namespace engine {
class KZJEngineContext;
}
namespace platform::net {
class HttpClient;
}
namespace platform::web {
class WebPagePool;
}

namespace app {

class AdManager;
class APIManager;
class ArticleBodyPages;
class Configuration;
class ImageLoader;
class SettingsManager;
class UtilitiesManager;

/// The app's own objects its screens and services work with: the settings store (over its
/// user-defaults file), the news client made over that store, the picture loader, the article
/// date formatters, the prepared article pages, the native-ad pool, and the engine context its
/// weather and traffic maps are made over. The runner's `main` makes one and hands it to the
/// app delegate; every screen keeps the context it was made with and hands it to the screens
/// it opens, so two contexts in one process keep their stations, records and choices apart.
/// Main thread only.
///
/// Its news client, picture loader and the app's own requests fetch through the HTTP client
/// it is made with: the device's in the runner's app (`assemble`), whose URL cache keeps the
/// app's replies, while its engine context fetches through a client of its own over the
/// engine's URL cache, so neither pushes the other's replies out.
///
/// A save of its user defaults that fails (a full disk, a folder that cannot be written)
/// first empties the app's own caches (the URL cache, the engine's tiles) and is tried once
/// more; one that still fails is told to the user in an alert, once until a save succeeds
/// again.
class AppContext {
public:
    /// A context with a store of its own over the user-defaults file at `userDefaultsFile`
    /// (read now if it exists, written on every change the store synchronizes).
    /// Its maps are made over `engine`.
    /// Its requests go through the engine context's client.
    static std::shared_ptr<AppContext> create(const std::filesystem::path& userDefaultsFile,
                                              std::shared_ptr<engine::KZJEngineContext> engine);
    /// The runner's app over the store the runner opened (`defaults`): an engine context of
    /// its own over the same store, with its own URL cache and client and the engine's map;
    /// the app's requests through `deviceHttp`, the device's client; the bundle's service
    /// keys installed.
    static std::shared_ptr<AppContext> assemble(std::shared_ptr<platform::UserDefaults> defaults,
                                                std::shared_ptr<platform::net::HttpClient> deviceHttp);
    /// Hands `engine` to the store's engine host, so the maps the store makes from now on are
    /// made over it; the app's requests go through `http`.
    AppContext(std::shared_ptr<SettingsManager> store, std::shared_ptr<engine::KZJEngineContext> engine,
               std::shared_ptr<platform::net::HttpClient> http);
    ~AppContext();
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    SettingsManager& store() const { return *store_; }
    const std::shared_ptr<SettingsManager>& storePointer() const { return store_; }
    /// Made on first use, since making it loads the weather an earlier run cached into the
    /// store: a context whose screens never ask for news leaves its store as it was read.
    APIManager& api() const;
    ImageLoader& images() const { return *images_; }
    /// The picture loader, for rows and records that may outlive a look at the context.
    const std::shared_ptr<ImageLoader>& imagesHandle() const { return images_; }
    platform::net::HttpClient& http() const { return *http_; }
    /// The client, for work that may outlive a look at the context (an asynchronous request).
    const std::shared_ptr<platform::net::HttpClient>& httpHandle() const { return http_; }
    const std::shared_ptr<engine::KZJEngineContext>& engine() const { return engine_; }
    platform::UserDefaults& defaults() const;
    /// The article date reader and byline formatter of this context's screens.
    UtilitiesManager& utilities() const { return *utilities_; }
    /// The article pages prepared before they are asked for, in this store's theme and font
    /// size. Made on first use; it prepares pages once told to keep them ready. Defined with
    /// the pages (src/app/controller/article), which the context's folder may not include.
    ArticleBodyPages& articlePages() const;
    /// The native-ad pool, made on first use for the store's station: ask for it only once
    /// the station record is held.
    const std::shared_ptr<AdManager>& adManager() const;
    /// Web pages started before they are asked for, for the screens that show pages from the
    /// web (the web-page screen, the team's biographies, the toolkits' pages), at the main
    /// screen's scale. Made on first use; it prepares pages once told to keep them ready.
    const std::shared_ptr<platform::web::WebPagePool>& webPages() const;
    /// The keys of outside services the runner's assembly installed (empty until then).
    const Configuration& configuration() const { return *configuration_; }
    void setConfiguration(Configuration configuration);
    /// Where the banners of this context's screens take their targeting from.
    const AdTargeting& adTargeting() const { return adTargeting_; }
    void setAdTargeting(AdTargeting targeting) { adTargeting_ = std::move(targeting); }

private:
    void handleFailedSaves();

    std::shared_ptr<SettingsManager> store_;
    mutable std::shared_ptr<APIManager> api_;
    mutable std::shared_ptr<platform::web::WebPagePool> webPages_;
    std::shared_ptr<engine::KZJEngineContext> engine_;
    std::shared_ptr<platform::net::HttpClient> http_;
    std::shared_ptr<ImageLoader> images_;
    std::unique_ptr<UtilitiesManager> utilities_;
    mutable std::shared_ptr<AdManager> adManager_;
    AdTargeting adTargeting_;
    std::unique_ptr<Configuration> configuration_;
    // Goes before the store whose theme and font size it reads.
    mutable std::shared_ptr<ArticleBodyPages> articlePages_;
    /// Held only here: what the user defaults call back on a failed save does nothing once
    /// the context is gone (another context may be over the same store by then).
    std::shared_ptr<char> lifetime_ = std::make_shared<char>();
};

using AppContextPtr = std::shared_ptr<AppContext>;

}  // namespace app
