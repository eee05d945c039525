// The station app's entry function: hands control to the app runner (the platform's
// application loop) with the app's delegate.
#include <malloc.h>

#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>

#include "app/AppDelegate.hpp"
#include "app/context/AppContext.hpp"
#include "app/util/AppNotifications.hpp"
#include "cli/runner/AppRunner.hpp"
#include "cli/runner/ScriptRunner.hpp"
#include "engine/context/KZJEngineContext.hpp"
#include "platform/foundation/UserDefaults.hpp"
#include "platform/net/HttpClient.hpp"

namespace {

// The runner posts two of the app's notifications without knowing the app, so both declare
// them: here, where the two meet, the declarations must agree in name and payload, or a
// script's `menu` and `restart` would reach no observer.
template <class RunnerPayload, class AppPayload>
constexpr bool sameNotification(const platform::NotificationKind<RunnerPayload>& posted,
                                const platform::NotificationKind<AppPayload>& observed) {
    return std::is_same_v<RunnerPayload, AppPayload> && std::string_view(posted.name) == observed.name;
}
static_assert(sameNotification(runner::kSetCenterViewControllerNotification,
                               app::notifications::kSetCenterViewController));
static_assert(sameNotification(runner::kRestartAppNotification, app::notifications::kRestartApp));

// The allocator's defaults cost the app a third of its own memory. glibc gives every thread
// that meets a locked arena an arena of its own, up to eight per core: the app's fifty
// threads (the web engine's, the media framework's, the engine's queues) held 65 arenas whose
// freed pages stayed resident. Two arenas serve them all (small blocks come from each
// thread's cache without a lock). Pictures, tiles and screen surfaces are large blocks: with
// a fixed threshold they are always mapped apart and handed back when freed, instead of the
// threshold rising after the first freed one and later pictures fragmenting the arenas.
void setAllocatorPolicy() {
    mallopt(M_ARENA_MAX, 2);
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
}

// The device's network stack, which the app's own requests go through: the client is never
// destroyed, so the pointer only borrows it.
std::shared_ptr<platform::net::HttpClient> deviceHttpClient() {
    return {std::shared_ptr<void>(), &platform::net::HttpClient::shared()};
}

}  // namespace

int main(int argc, char** argv) {
    setAllocatorPolicy();
    // Made when the app starts (the runner has set the folders up by then) and ended only after
    // the runner has ended the process's work: the app ends first, but an engine worker (a
    // provider's reload, a tile download) may run until the shared pool has stopped.
    std::shared_ptr<engine::KZJEngineContext> engineContext;
    return runner::runnerMain(argc, argv, [&engineContext](std::shared_ptr<platform::UserDefaults> defaults) {
        // The app's context keeps its choices, and the promotions toolkit its ids, device
        // token and unsent events, in the store the runner opened in the data folder.
        auto context = app::AppContext::assemble(std::move(defaults), deviceHttpClient());
        engineContext = context->engine();
        return app::makeAppDelegate(std::move(context));
    });
}
