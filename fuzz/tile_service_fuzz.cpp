// The tile service's settings and capability documents. The first byte picks which one
// the rest is read as.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "QuietLog.hpp"
#include "engine/connectivity/KZJConnectionManager.hpp"
#include "engine/datasources/KZJTilvex30DataProvider.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "platform/net/HttpClient.hpp"

namespace {

struct Engine {
    engine::KZJSettings settings;
    // The readers never send: a client over no cache is enough.
    platform::net::HttpClient http{nullptr};
    engine::KZJConnectionManager connection{settings, http};
    std::shared_ptr<engine::KZJTilvex30DataProvider> provider =
        std::make_shared<engine::KZJTilvex30DataProvider>(settings, connection);
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static Engine* engine = new Engine;
    std::string document(reinterpret_cast<const char*>(data) + 1, size - 1);
    engine->provider->parseJSONData(std::move(document), data[0] & 1 ? engine::KZJTilvex30DataProvider::kCapabilityJSON
                                                                     : engine::KZJTilvex30DataProvider::kSettingsJSON);
    (void)engine->provider->dataSourceForLayer("Radar");
    return 0;
}
