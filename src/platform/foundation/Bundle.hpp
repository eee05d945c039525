#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

namespace platform {

/// The app bundle: its information dictionary (`resources/Info.json`), its resources
/// and its localization tables (`resources/localization/<language>/<Table>.json`,
/// key -> text). The resource folder is STATION_RESOURCES when set, else the source tree's.
class Bundle {
public:
    static Bundle& main();

    explicit Bundle(std::filesystem::path resourceRoot);

    const std::filesystem::path& resourcePath() const { return root_; }
    void setResourcePath(std::filesystem::path root);

    nlohmann::json infoDictionary() const;
    /// The value for `key`: a per-run override first, then Info.json; null when absent.
    nlohmann::json objectForInfoDictionaryKey(const std::string& key) const;
    std::string infoString(const std::string& key, std::string fallback = {}) const;
    /// Overrides one information value for this run (tests and the runner point service
    /// hosts at loopback this way); null removes the override.
    void setInfoOverride(const std::string& key, nlohmann::json value);

    /// The path of resource `name`.`type` (type may be empty), looked up in `subdirectory`
    /// of the resource folder. Names with path separators or ".." find nothing.
    std::optional<std::filesystem::path> pathForResource(const std::string& name, const std::string& type,
                                                         const std::string& subdirectory = {}) const;

    /// The text for `key` in `table` of the current language; the key itself when missing.
    std::string localizedString(const std::string& key, const std::string& table = "Localizable") const;
    std::string language() const;
    void setLanguage(std::string language);

private:
    const nlohmann::json& tableLocked(const std::string& table) const;

    mutable std::mutex mutex_;
    std::filesystem::path root_;
    std::string language_ = "en";
    nlohmann::json overrides_ = nlohmann::json::object();
    mutable std::optional<nlohmann::json> info_;
    mutable std::unordered_map<std::string, nlohmann::json> tables_;
};

/// Shorthand for `Bundle::main().localizedString(key)`.
std::string localized(const std::string& key);

/// Whether `name` is one plain file or folder name: no separators, not "." or "..".
bool isPlainFileName(const std::string& name);

}  // namespace platform
