/*
 * Keeps check marks under a key joined from an entry's two ids, so a mark stays with its entry
 * when rows move. Writes go through setChecked, and the lookups treat a key that is not held as
 * unchecked.
 */
#include "app/controller/playlist/PlaylistCheckedRows.hpp"
#include "app/controller/playlist/PlaylistEntryFields.hpp"

namespace app {

std::string PlaylistCheckedRows::keyForEntry(const nlohmann::json& entry) {
    return playlistEntryText(entry, "subcategory_id") + "-" + playlistEntryText(entry, "article_id");
}

bool PlaylistCheckedRows::isChecked(const std::string& key) const {
    auto it = checkedArticles_.find(key);
    return it != checkedArticles_.end() && it->second == "1";
}

bool PlaylistCheckedRows::allChecked(const nlohmann::json& entries) const {
    // A list that is not an array counts as zero entries, so with no marks held the answer is
    // true.
    const std::size_t count = entries.is_array() ? entries.size() : 0;
    if (checkedArticles_.size() != count) return false;
    for (const auto& entry : entries) {
        auto it = checkedArticles_.find(keyForEntry(entry));
        if (it == checkedArticles_.end() || it->second == "0") return false;
    }
    return true;
}

void PlaylistCheckedRows::setAll(const nlohmann::json& entries, bool checked) {
    if (!entries.is_array()) return;
    for (const auto& entry : entries) setChecked(keyForEntry(entry), checked);
}

}  // namespace app
