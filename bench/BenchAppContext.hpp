#pragma once

#include <memory>

#include "app/rest/AppContext.hpp"
#include "app/util/SettingsManager.hpp"
#include "engine/datasources/KZJEngineContext.hpp"
#include "platform/foundation/UserDefaults.hpp"

namespace bench_support {

/// The app context a benchmark program works in, over a store of its own in memory, so no
/// run reads or leaves choices in a file: made on first use and kept for the program's run.
inline const app::AppContextPtr& appContext() {
    static const auto context = std::make_shared<app::AppContext>(
        std::make_shared<app::SettingsManager>(std::make_shared<platform::UserDefaults>()),
        engine::KZJEngineContext::create({}));
    return context;
}

}  // namespace bench_support
