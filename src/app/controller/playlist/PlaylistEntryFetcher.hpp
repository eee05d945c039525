#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace app {

class APIManager;

/// Fetches the articles of stored playlist entries that no feed of this run has brought (the
/// store keeps only ids, and an entry shows once its article is in the catalogue), each entry
/// once at a time however often the screen appears. Main thread only; held in a
/// `std::shared_ptr`, since the answers arrive later.
class PlaylistEntryFetcher : public std::enable_shared_from_this<PlaylistEntryFetcher> {
public:
    /// `onFetched` hears each answer: whether the entry's article came.
    explicit PlaylistEntryFetcher(std::function<void(bool fetched)> onFetched) : onFetched_(std::move(onFetched)) {}

    /// Asks `api` for the article of each of `entries` not already being fetched; entries
    /// without both ids are skipped.
    void fetch(const nlohmann::json& entries, APIManager& api);

private:
    std::function<void(bool)> onFetched_;
    /// Playlist keys of the entries whose articles are being fetched.
    std::set<std::string> entriesBeingFetched_;
};

}  // namespace app
