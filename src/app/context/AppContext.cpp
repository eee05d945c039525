/*
 * Builds and ties together the objects the app's screens share. The factories prepare a settings
 * store, an engine context and an HTTP client, and the constructor links the engine to the store
 * and installs the handling of failed saves. The news client, web-page pool and ad pool are made
 * on first request and then kept, so what they read at that moment stays with them.
 */
#include "app/context/AppContext.hpp"

#include <utility>

#include "app/ads/AdManager.hpp"
#include "app/images/ImageLoader.hpp"
#include "app/rest/APIManager.hpp"
#include "app/store/SettingsManager.hpp"
#include "app/text/UtilitiesManager.hpp"
#include "app/util/Configuration.hpp"
#include "engine/connectivity/KZJCache.hpp"
#include "engine/context/KZJEngineContext.hpp"
#include "engine/mapview/KZJSDKMapView.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/UserDefaults.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/net/UrlCache.hpp"
#include "platform/ui/AlertView.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/web/WebPagePool.hpp"

namespace app {

namespace {

void tellSaveFailed() {
    platform::ui::AlertView::create(platform::localized("error_save_failed_title"),
                                    platform::localized("error_save_failed"), {}, platform::localized("label_ok"))
        ->show();
}

}  // namespace

std::shared_ptr<AppContext> AppContext::create(const std::filesystem::path& userDefaultsFile,
                                               std::shared_ptr<engine::KZJEngineContext> engine) {
    // Fetched before the return statement, because engine is moved there and the order in which
    // arguments are evaluated isn't fixed.
    auto http = engine->httpHandle();
    return std::make_shared<AppContext>(
        std::make_shared<SettingsManager>(std::make_shared<platform::UserDefaults>(userDefaultsFile)),
        std::move(engine), std::move(http));
}

std::shared_ptr<AppContext> AppContext::assemble(std::shared_ptr<platform::UserDefaults> defaults,
                                                 std::shared_ptr<platform::net::HttpClient> deviceHttp) {
    // The weather and the traffic facade are made over this one engine context, so they
    // share one settings object, which keeps its choices in the runner's store.
    engine::KZJEngineContext::Options options;
    // Copied here, since the same pointer is moved into the settings store below; both then work
    // over one set of defaults.
    options.defaults = defaults;
    auto engine = engine::KZJEngineContext::create(options);
    engine::installKZJSDKMapView(*engine);
    auto context = std::make_shared<AppContext>(std::make_shared<SettingsManager>(std::move(defaults)),
                                                std::move(engine), std::move(deviceHttp));
    context->setConfiguration(Configuration::fromBundle());
    return context;
}

// Members are initialized in the order the class declares them, so http_ must stay declared before
// images_, whose loader is made from it.
AppContext::AppContext(std::shared_ptr<SettingsManager> store, std::shared_ptr<engine::KZJEngineContext> engine,
                       std::shared_ptr<platform::net::HttpClient> http)
    : store_(std::move(store)),
      engine_(std::move(engine)),
      http_(std::move(http)),
      images_(ImageLoader::create(http_)),
      utilities_(std::make_unique<UtilitiesManager>()),
      configuration_(std::make_unique<Configuration>()) {
    store_->engines().setEngineContext(engine_);
    handleFailedSaves();
}

// Defined here, where UtilitiesManager and Configuration are complete types; the header only
// declares them, and unique_ptr needs the full type to delete its object.
AppContext::~AppContext() = default;

// Installs two callbacks on the user defaults: one frees space by emptying caches, the other
// reports a failure. Both hold the context's lifetime token weakly, so they neither keep the
// context alive nor touch it after it is gone.
void AppContext::handleFailedSaves() {
    const std::weak_ptr<char> alive = lifetime_;
    const std::weak_ptr<engine::KZJEngineContext> engine = engine_;
    platform::UserDefaults::WriteFailureHandling handling;
    // What the app keeps only to save time can be fetched again; the user's choices cannot.
    handling.makeRoom = [alive, engine, appReplies = http_->urlCache()] {
        if (!alive.lock()) return;
        if (appReplies) appReplies->removeAllCachedResponses();
        auto context = engine.lock();
        // The app's own replies are already emptied by now, so a missing engine only skips the
        // engine's replies and tiles.
        if (!context) return;
        if (const auto& replies = context->http().urlCache()) replies->removeAllCachedResponses();
        context->cache().removeAllTiles();
    };
    handling.report = [alive](const platform::Error&) {
        // The alert is put off to the main queue, and the token is checked again there because the
        // context may go in between.
        platform::dispatchMain([alive] {
            if (alive.lock()) tellSaveFailed();
        });
    };
    defaults().setWriteFailureHandling(std::move(handling));
}

APIManager& AppContext::api() const {
    // The store and client are passed as shared pointers, so the news client can share their
    // ownership.
    if (!api_) api_ = std::make_shared<APIManager>(store_, httpHandle());
    return *api_;
}

const std::shared_ptr<platform::web::WebPagePool>& AppContext::webPages() const {
    // The screen scale is read once, when the pool is made.
    if (!webPages_) webPages_ = std::make_shared<platform::web::WebPagePool>(platform::ui::Screen::main().scale());
    return webPages_;
}

const std::shared_ptr<AdManager>& AppContext::adManager() const {
    if (!adManager_) {
        const auto provider = store_->provider();
        // The station name is read only on the first call. Asked before a station record is held,
        // this makes a pool with an empty station name, and later calls return that same pool.
        adManager_ = AdManager::create(provider ? provider->name().value_or("") : std::string());
    }
    return adManager_;
}

// Assigns into the object already held, so references obtained earlier from configuration() stay
// valid and show the new keys.
void AppContext::setConfiguration(Configuration configuration) {
    *configuration_ = std::move(configuration);
}

// Returns the configuration of the given context rather than one shared by the process, so two
// contexts can hold different keys. The reference lasts only as long as that context.
const Configuration& Configuration::sharedInstance(const AppContext& context) {
    return context.configuration();
}

platform::UserDefaults& AppContext::defaults() const {
    return store_->defaults();
}

}  // namespace app
