/*
 * Serves a resource folder's information dictionary, files and localized texts. Info.json and the
 * language tables are read on first use and cached under one mutex, while overrides are kept apart
 * and laid over the dictionary at each lookup. A new root drops the caches but keeps the overrides
 * and the language. JSON that is missing or unreadable counts as an empty object, so lookups end
 * in null, the caller's fallback or the key itself.
 */
#include "platform/foundation/Bundle.hpp"

#include <fstream>
#include <sstream>

#include "platform/foundation/Device.hpp"
#include "platform/foundation/Json.hpp"
#include "platform/foundation/Log.hpp"

namespace platform {
namespace {
nlohmann::json readJsonFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing file is quietly empty; one that opens but holds no JSON object is logged as well.
    if (!in) return nlohmann::json::object();
    std::stringstream buffer;
    buffer << in.rdbuf();
    auto parsed = json::parse(buffer.str());
    if (!parsed || !parsed->is_object()) {
        log("A bundle resource could not be read as JSON.");
        return nlohmann::json::object();
    }
    return std::move(*parsed);
}
}  // namespace

bool isPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

Bundle& Bundle::main() {
    return Device::current().bundle();
}

Bundle::Bundle(std::filesystem::path resourceRoot) : root_(std::move(resourceRoot)) {}

void Bundle::setResourcePath(std::filesystem::path root) {
    std::lock_guard lock(mutex_);
    root_ = std::move(root);
    info_.reset();
    tables_.clear();
}

nlohmann::json Bundle::infoDictionary() const {
    std::lock_guard lock(mutex_);
    if (!info_) info_ = readJsonFile(root_ / "Info.json");
    nlohmann::json merged = *info_;
    for (auto it = overrides_.begin(); it != overrides_.end(); ++it) merged[it.key()] = it.value();
    return merged;
}

nlohmann::json Bundle::objectForInfoDictionaryKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    if (auto it = overrides_.find(key); it != overrides_.end()) return *it;
    if (!info_) info_ = readJsonFile(root_ / "Info.json");
    auto it = info_->find(key);
    return it == info_->end() ? nlohmann::json() : *it;
}

std::string Bundle::infoString(const std::string& key, std::string fallback) const {
    // The lookup takes the lock itself; holding it here would deadlock, as the mutex is not
    // recursive.
    auto v = objectForInfoDictionaryKey(key);
    return v.is_string() ? v.get<std::string>() : std::move(fallback);
}

void Bundle::setInfoOverride(const std::string& key, nlohmann::json value) {
    std::lock_guard lock(mutex_);
    if (value.is_null()) {
        overrides_.erase(key);
    } else {
        overrides_[key] = std::move(value);
    }
}

std::optional<std::filesystem::path> Bundle::pathForResource(const std::string& name, const std::string& type,
                                                             const std::string& subdirectory) const {
    if (!isPlainFileName(name) || (!type.empty() && !isPlainFileName(type))) return std::nullopt;
    std::filesystem::path dir;
    {
        // The root is copied so that the file system is asked without holding the lock.
        std::lock_guard lock(mutex_);
        dir = root_;
    }
    if (!subdirectory.empty()) {
        std::filesystem::path sub(subdirectory);
        // Whole components are compared, so a folder called "a..b" passes while "a/../b" is
        // refused. An absolute part would replace `dir` when appended.
        for (const auto& part : sub)
            if (part == ".." || part.is_absolute()) return std::nullopt;
        dir /= sub;
    }
    auto path = dir / (type.empty() ? name : name + "." + type);
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) return path;
    return std::nullopt;
}

// The caller must hold mutex_ and use the reference only while it does, because setResourcePath
// clears the map.
const nlohmann::json& Bundle::tableLocked(const std::string& table) const {
    auto key = language_ + "/" + table;
    auto it = tables_.find(key);
    if (it == tables_.end()) {
        nlohmann::json t = nlohmann::json::object();
        // The empty table of a refused name or failed read is cached too, so it is not tried again
        // until the root changes.
        if (isPlainFileName(table)) t = readJsonFile(root_ / "localization" / language_ / (table + ".json"));
        it = tables_.emplace(key, std::move(t)).first;
    }
    return it->second;
}

std::string Bundle::localizedString(const std::string& key, const std::string& table) const {
    std::lock_guard lock(mutex_);
    const auto& t = tableLocked(table);
    auto it = t.find(key);
    if (it != t.end() && it->is_string()) return it->get<std::string>();
    return key;
}

std::string Bundle::language() const {
    std::lock_guard lock(mutex_);
    return language_;
}

void Bundle::setLanguage(std::string language) {
    std::lock_guard lock(mutex_);
    // The language becomes a folder name in the table path, so a name that is not plain leaves the
    // old one standing. Cached tables can stay, being keyed by language ("en/Localizable").
    if (isPlainFileName(language)) language_ = std::move(language);
}

std::string localized(const std::string& key) {
    return Bundle::main().localizedString(key);
}

}  // namespace platform
