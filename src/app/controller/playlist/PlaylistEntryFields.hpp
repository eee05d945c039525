#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace app {

/// A stored playlist entry's text field ("article_id", "subcategory_id"), or "" when the entry
/// lacks it or holds something else there: the stored list is read as written by any version.
inline std::string playlistEntryText(const nlohmann::json& entry, const char* key) {
    auto it = entry.find(key);
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace app
