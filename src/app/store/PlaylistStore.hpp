#pragma once

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "app/model/Article.hpp"
#include "platform/foundation/Date.hpp"

namespace platform {
class UserDefaults;
}

namespace app {

class RecordCatalogue;

/// The user's playlist, kept in user defaults as the entry list and its index by key.
/// Entries are {"article_id", "subcategory_id", "date_added", "is_checked"}. Entries whose
/// articles the catalogue does not hold in this run stay stored for a later run, after the
/// ones shown. Main thread only.
class PlaylistStore {
public:
    PlaylistStore(const RecordCatalogue& catalogue, platform::UserDefaults& defaults)
        : catalogue_(catalogue), defaults_(defaults) {}

    /// The stored entries whose articles are held in this run, in stored order.
    nlohmann::json playlistArray() const;
    /// The stored entries whose articles this run does not hold (yet): the feeds loaded so far
    /// did not bring them, so whoever shows the playlist fetches them by id.
    nlohmann::json entriesNotHeld() const;
    /// Whether no entry is stored, whether or not this run holds their articles yet.
    bool isEmpty() const;
    /// Replaces the playlist with `entries`; stored entries hidden from `playlistArray`
    /// (their articles are not fetched yet) are kept after them.
    void setPlaylistArray(const nlohmann::json& entries);
    void addItemToPlaylistWithArticle(const ArticlePtr& article, platform::Date dateAdded);
    void removePlaylistItemWithArticle(const ArticlePtr& article);
    bool userPlaylistContainsArticle(const ArticlePtr& article) const;
    /// Playlist key ("subcategory-article") -> entry, of the entries `playlistArray` shows.
    nlohmann::json playlistDictionary() const;
    static std::string playlistKey(const std::optional<std::string>& subcategoryID,
                                   const std::optional<std::string>& articleID);

private:
    nlohmann::json storedPlaylist() const;
    void storePlaylist(nlohmann::json entries);
    bool isHeld(const nlohmann::json& entry) const;

    const RecordCatalogue& catalogue_;
    platform::UserDefaults& defaults_;
};

}  // namespace app
