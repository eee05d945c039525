/*
 * Turns a file name and type into a path by trying up to three bundle folders in turn.
 */
#include "engine/foundation/images/KZJStationResources.hpp"

#include "platform/foundation/Bundle.hpp"

namespace engine {

std::optional<std::filesystem::path> KZJStationResources::pathForResource(const std::string& name,
                                                                          const std::string& type) const {
    const auto& bundle = platform::Bundle::main();
    if (stationBundleName && platform::isPlainFileName(*stationBundleName)) {
        // The station's folders come before the bundle, so a station's file hides a bundle file of
        // the same name.
        if (auto path = bundle.pathForResource(name, type, *stationBundleName)) return path;
        if (auto path = bundle.pathForResource(name, type, *stationBundleName + "/Resources")) return path;
    }
    return bundle.pathForResource(name, type);
}

}  // namespace engine
