#pragma once

#include <memory>

#include "app/context/AppContext.hpp"
#include "app/store/SettingsManager.hpp"
#include "engine/context/KZJEngineContext.hpp"
#include "platform/foundation/UserDefaults.hpp"

namespace bench_support {

/// The app context a benchmark program works in, over a store of its own in memory, so no
/// run reads or leaves choices in a file: made on first use and kept for the program's run.
inline const app::AppContextPtr& appContext() {
    static const auto context = [] {
        auto engine = engine::KZJEngineContext::create({});
        auto http = engine->httpHandle();
        return std::make_shared<app::AppContext>(
            std::make_shared<app::SettingsManager>(std::make_shared<platform::UserDefaults>()), std::move(engine),
            std::move(http));
    }();
    return context;
}

}  // namespace bench_support
