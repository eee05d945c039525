#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

/// The folders one engine finds its station's resource files in: the station's folder in the
/// bundle, that folder's "Resources", then the bundle itself. An engine's settings give theirs
/// (`KZJSettings::stationResources`), so two engines of two stations each find their own
/// station's files. The default is an engine with no station: the bundle's files only.
struct KZJStationResources {
    /// The station's folder in the bundle; one that is not a plain file name is not looked in.
    std::optional<std::string> stationBundleName;

    /// The file `name`.`type` (`type` empty: `name` alone) in the first folder that has it.
    std::optional<std::filesystem::path> pathForResource(const std::string& name, const std::string& type) const;
};

}  // namespace engine
