// The traffic service's replies: registration, authorization and route documents. The
// first byte picks which reader the rest goes to.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "QuietLog.hpp"
#include "engine/datasources/KZJInrixDataProvider.hpp"
#include "engine/datasources/KZJInrixRouteDataSource.hpp"

namespace {

class Listener : public engine::KZJInrixRouteDataDelegate {
public:
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static auto listener = std::make_shared<Listener>();
    // The reader only reads: it needs no traffic provider and no client.
    static auto source = engine::KZJInrixRouteDataSource::initWithDelegate(listener, nullptr, nullptr);
    const std::string_view document(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
        case 0:
            (void)engine::KZJInrixDataProvider::getDeviceIDFromData(document);
            break;
        case 1:
            (void)engine::KZJInrixDataProvider::getAuthorizationFromData(document);
            break;
        default:
            source->connectionDidFinishLoading(document);
    }
    return 0;
}
