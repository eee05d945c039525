/*
 * Keeps the user's playlist in user defaults as a list of JSON entries, together with an index
 * derived from it. Changes read the stored list, alter a copy and write both back through
 * storePlaylist. Entries whose article the catalogue does not hold are hidden from the shown list
 * but stay stored, so they can appear again once the article is held.
 */
#include "app/store/PlaylistStore.hpp"

#include "app/model/JsonFields.hpp"
#include "app/store/RecordCatalogue.hpp"
#include "app/util/SettingsKeys.hpp"
#include "platform/foundation/UserDefaults.hpp"

namespace app {

namespace {

std::optional<std::string> entryText(const nlohmann::json& entry, const char* key) {
    return fields::text(entry, key);
}

}  // namespace

// Subcategory "7" and article "42" give "7-42"; a missing id counts as empty. The stored index
// uses these keys, so a changed format would no longer match indexes already saved.
std::string PlaylistStore::playlistKey(const std::optional<std::string>& subcategoryID,
                                       const std::optional<std::string>& articleID) {
    return subcategoryID.value_or("") + "-" + articleID.value_or("");
}

namespace {

// When two entries share a key, the later one replaces the earlier.
nlohmann::json indexOf(const nlohmann::json& entries) {
    nlohmann::json index = nlohmann::json::object();
    for (const auto& entry : entries)
        index[PlaylistStore::playlistKey(entryText(entry, "subcategory_id"), entryText(entry, "article_id"))] = entry;
    return index;
}

}  // namespace

nlohmann::json PlaylistStore::storedPlaylist() const {
    nlohmann::json entries = nlohmann::json::array();
    auto stored = defaults_.arrayForKey(keys::kPlaylistArray);
    if (stored.is_array())
        for (const auto& entry : stored)
            if (entry.is_object()) entries.push_back(entry);
    return entries;
}

void PlaylistStore::storePlaylist(nlohmann::json entries) {
    // The index must be built before entries is moved into the defaults on the next line.
    auto index = indexOf(entries);
    defaults_.setObject(keys::kPlaylistArray, std::move(entries));
    defaults_.setObject(keys::kPlaylistDictionary, std::move(index));
    defaults_.synchronize();
}

bool PlaylistStore::isHeld(const nlohmann::json& entry) const {
    return catalogue_.getArticleWithArticleID(entryText(entry, "article_id"), entryText(entry, "subcategory_id")) !=
           nullptr;
}

nlohmann::json PlaylistStore::playlistArray() const {
    nlohmann::json shown = nlohmann::json::array();
    for (const auto& entry : storedPlaylist())
        if (isHeld(entry)) shown.push_back(entry);
    return shown;
}

nlohmann::json PlaylistStore::entriesNotHeld() const {
    nlohmann::json missing = nlohmann::json::array();
    for (const auto& entry : storedPlaylist())
        if (!isHeld(entry)) missing.push_back(entry);
    return missing;
}

// Counts hidden entries too, so it can be false while playlistArray is empty.
bool PlaylistStore::isEmpty() const {
    return storedPlaylist().empty();
}

void PlaylistStore::setPlaylistArray(const nlohmann::json& entries) {
    nlohmann::json all = nlohmann::json::array();
    if (entries.is_array())
        for (const auto& entry : entries)
            if (entry.is_object()) all.push_back(entry);
    auto given = indexOf(all);
    // The given list replaces only what was visible. With A, B and C stored and B not held, giving
    // C, A stores C, A, B: B is kept and moves to the end. Giving only C drops A but still keeps
    // B. The key check stops a hidden entry that was also given from being stored twice.
    for (const auto& entry : storedPlaylist()) {
        auto key = playlistKey(entryText(entry, "subcategory_id"), entryText(entry, "article_id"));
        if (!isHeld(entry) && !given.contains(key)) all.push_back(entry);
    }
    storePlaylist(std::move(all));
}

void PlaylistStore::addItemToPlaylistWithArticle(const ArticlePtr& article, platform::Date dateAdded) {
    if (!article) return;
    auto entries = storedPlaylist();
    auto key = playlistKey(article->subcategoryID(), article->articleID());
    // An article already listed keeps its entry, with its original date and checked state.
    if (!indexOf(entries).contains(key)) {
        nlohmann::json entry = nlohmann::json::object();
        entry["article_id"] = article->articleID() ? nlohmann::json(*article->articleID()) : nlohmann::json();
        entry["subcategory_id"] =
            article->subcategoryID() ? nlohmann::json(*article->subcategoryID()) : nlohmann::json();
        entry["date_added"] = fields::dateJson(dateAdded);
        entry["is_checked"] = "0";
        entries.push_back(std::move(entry));
    }
    storePlaylist(std::move(entries));
}

void PlaylistStore::removePlaylistItemWithArticle(const ArticlePtr& article) {
    if (!article) return;
    auto entries = storedPlaylist();
    // Searches from the end and removes one match at most. Both ids are compared separately, so a
    // missing id matches only a missing id.
    for (auto i = entries.size(); i-- > 0;) {
        if (entryText(entries[i], "article_id") == article->articleID() &&
            entryText(entries[i], "subcategory_id") == article->subcategoryID()) {
            entries.erase(i);
            break;
        }
    }
    storePlaylist(std::move(entries));
}

// Asks the shown entries, so a stored article the catalogue does not hold gives false, as does a
// null article.
bool PlaylistStore::userPlaylistContainsArticle(const ArticlePtr& article) const {
    return article && playlistDictionary().contains(playlistKey(article->subcategoryID(), article->articleID()));
}

// Built afresh from the shown entries; the index saved in the defaults also covers the hidden
// ones.
nlohmann::json PlaylistStore::playlistDictionary() const {
    return indexOf(playlistArray());
}

}  // namespace app
