/*
 * Keeps one process-wide context tied to the current shared settings store, and can also build
 * separate contexts over a given user defaults file. A mutex guards the shared pointer, and the
 * context is rebuilt when its store is no longer the current one.
 */
#include "app/rest/AppContext.hpp"

#include <mutex>

#include "app/rest/APIManager.hpp"
#include "app/util/ImageLoader.hpp"
#include "app/util/SettingsManager.hpp"
#include "platform/foundation/UserDefaults.hpp"

namespace app {

namespace {

std::mutex& appContextMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<AppContext>& appContextStorage() {
    static std::shared_ptr<AppContext> context;
    return context;
}

}  // namespace

std::shared_ptr<AppContext> AppContext::create(const std::filesystem::path& userDefaultsFile) {
    return std::make_shared<AppContext>(
        std::make_shared<SettingsManager>(std::make_shared<platform::UserDefaults>(userDefaultsFile)));
}

std::shared_ptr<AppContext> AppContext::shared() {
    std::lock_guard lock(appContextMutex());
    auto& context = appContextStorage();
    auto store = SettingsManager::sharedStore();
    // A store dropped on its own (`SettingsManager::resetSharedManager`) takes its context along.
    if (!context || context->storePointer() != store) context = std::make_shared<AppContext>(std::move(store));
    return context;
}

void AppContext::resetShared() {
    // Declared outside the locked block so that the old context, if this is its last owner, is
    // destroyed after the mutex is released.
    std::shared_ptr<AppContext> dropped;
    {
        std::lock_guard lock(appContextMutex());
        dropped = std::move(appContextStorage());
    }
    SettingsManager::resetSharedManager();
}

AppContext::AppContext(std::shared_ptr<SettingsManager> store)
    : store_(std::move(store)), images_(&ImageLoader::shared()) {}

AppContext::~AppContext() = default;

APIManager& AppContext::api() const {
    // Made on first use without a lock, which suits a main-thread-only client; it needs a
    // shared_ptr because replies reach it through a weak reference.
    if (!api_) api_ = std::make_shared<APIManager>(store_);
    return *api_;
}

platform::UserDefaults& AppContext::defaults() const {
    return store_->defaults();
}

}  // namespace app
