/*
 * Finds resource files in the main bundle, trying a station's own folders before the general
 * lookup. The station's folder name is process-wide and guarded by a mutex. The shorter
 * findResourcePath takes a copy of that name and passes it on, so the search itself runs without
 * the lock.
 */
#include "engine/services/KZJResources.hpp"

#include <mutex>

#include "platform/foundation/Bundle.hpp"

namespace engine {
namespace {

std::mutex stationMutex;
std::string& stationName() {
    static std::string name;
    return name;
}

}  // namespace

void KZJResources::setStationBundleName(std::string name) {
    std::lock_guard lock(stationMutex);
    stationName() = std::move(name);
}

std::string KZJResources::stationBundleName() {
    std::lock_guard lock(stationMutex);
    return stationName();
}

std::optional<std::filesystem::path> KZJResources::findResourcePath(const std::string& name, const std::string& type) {
    return findResourcePath(name, type, stationBundleName());
}

std::optional<std::filesystem::path> KZJResources::findResourcePath(const std::string& name, const std::string& type,
                                                                    const std::string& stationBundleName) {
    const auto& bundle = platform::Bundle::main();
    // A station name that is not a plain file name skips both station folders, leaving only the
    // general lookup.
    if (platform::isPlainFileName(stationBundleName)) {
        if (auto path = bundle.pathForResource(name, type, stationBundleName)) return path;
        if (auto path = bundle.pathForResource(name, type, stationBundleName + "/Resources")) return path;
    }
    return bundle.pathForResource(name, type);
}

std::pair<std::string, std::string> KZJResources::splitFileName(const std::string& fileName) {
    auto dot = fileName.rfind('.');
    // A leading dot does not separate: ".plist" keeps its whole name and gets an empty type.
    if (dot == std::string::npos || dot == 0) return {fileName, {}};
    return {fileName.substr(0, dot), fileName.substr(dot + 1)};
}

}  // namespace engine
