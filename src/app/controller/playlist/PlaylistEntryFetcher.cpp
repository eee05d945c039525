/*
 * Asks the API for the articles of playlist entries and reports the answers as true or false while
 * the fetcher lives. A set of playlist keys marks the requests in flight: fetch adds a key before
 * asking, and the answer removes it.
 */
#include "app/controller/playlist/PlaylistEntryFetcher.hpp"
#include "app/controller/playlist/PlaylistEntryFields.hpp"

#include "app/model/Article.hpp"
#include "app/rest/APIManager.hpp"
#include "app/store/PlaylistStore.hpp"
#include "platform/foundation/Result.hpp"

namespace app {

void PlaylistEntryFetcher::fetch(const nlohmann::json& entries, APIManager& api) {
    if (!entries.is_array()) return;
    std::weak_ptr<PlaylistEntryFetcher> weak = weak_from_this();
    for (const auto& entry : entries) {
        const auto articleID = playlistEntryText(entry, "article_id");
        const auto subcategoryID = playlistEntryText(entry, "subcategory_id");
        if (articleID.empty() || subcategoryID.empty()) continue;
        const auto key = PlaylistStore::playlistKey(subcategoryID, articleID);
        // The second field is false when the key was already held, so a request in flight is not
        // repeated.
        if (!entriesBeingFetched_.insert(key).second) continue;
        api.getArticleForArticleID(articleID, subcategoryID, [weak, key](platform::Result<ArticlePtr> answer) {
            auto fetcher = weak.lock();
            if (!fetcher) return;
            // The key goes before the callback runs, so onFetched_ may call fetch again for an
            // entry that failed.
            fetcher->entriesBeingFetched_.erase(key);
            fetcher->onFetched_(answer && answer.value() != nullptr);
        });
    }
}

}  // namespace app
