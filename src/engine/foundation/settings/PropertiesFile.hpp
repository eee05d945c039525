#pragma once

#include <filesystem>
#include <optional>

#include <nlohmann/json_fwd.hpp>

namespace engine::dictionary {

/// Reads a "key = value" properties file as UTF-8 text: one entry per line that holds
/// "=", key and value trimmed of spaces and tabs. Nothing for an unreadable file or one
/// without any line.
std::optional<nlohmann::json> initWithContentsOfPropertiesFile(const std::filesystem::path& path);

}  // namespace engine::dictionary
