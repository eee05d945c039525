#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

/// Finds the engine's resources by name: in the station's folder of the main bundle, then
/// in that folder's "Resources" subfolder, then in the main bundle itself. Names are plain
/// file names; one with a path separator or ".." finds nothing.
class KZJResources {
public:
    /// The folder of the current station inside the main bundle; empty for none. The
    /// engine settings set it when the station is chosen.
    static void setStationBundleName(std::string name);
    static std::string stationBundleName();

    /// The path of `name`.`type` (type may be empty) by the lookup order above.
    static std::optional<std::filesystem::path> findResourcePath(const std::string& name, const std::string& type);
    static std::optional<std::filesystem::path> findResourcePath(const std::string& name, const std::string& type,
                                                                 const std::string& stationBundleName);
    /// Splits a file name into name and extension ("logo.png" -> "logo", "png").
    static std::pair<std::string, std::string> splitFileName(const std::string& fileName);
};

}  // namespace engine
