#pragma once

#include <cstddef>
#include <filesystem>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/net/HttpClient.hpp"
#include "platform/net/ResourceStore.hpp"

namespace platform::net {

/// The shared cache of HTTP replies: a memory layer and a disk layer, each with its own
/// byte limit, least recently used entries leaving first. Entries are keyed by the exact
/// request URL; on disk each one is a single file named by the URL's SHA-1 (never the URL
/// itself), written to a temporary name and renamed into place.
///
/// Only 200 replies are kept, and never ones whose Cache-Control says no-store. A reply
/// larger than a twentieth of a layer's limit skips that layer. Thread-safe. It is the
/// store of the loader chain for HTTP replies (`HttpClient`, `ResourceLoader`).
class UrlCache : public ResourceStore {
public:
    /// The process's cache: 4 MB in memory, 20 MB on disk in "URLCache" of the device's
    /// caches folder (`Device::cachesDirectory`, read when the shared cache is first used).
    static std::shared_ptr<UrlCache> shared();

    /// `directory` empty: memory only. The folder is made owner-only when the first entry is
    /// written.
    UrlCache(std::size_t memoryCapacity, std::size_t diskCapacity, std::filesystem::path directory);
    UrlCache(const UrlCache&) = delete;
    UrlCache& operator=(const UrlCache&) = delete;

    std::optional<CachedUrlResponse> cachedResponse(const std::string& url) override;
    /// Keeps `response` for `url` when it is cacheable (see above); answers whether it did.
    bool storeCachedResponse(const std::string& url, const Response& response) override;
    void removeCachedResponse(const std::string& url) override;
    void removeAllCachedResponses();

    std::size_t memoryCapacity() const;
    /// A smaller limit drops the least recently used memory entries at once; the disk layer
    /// keeps them.
    void setMemoryCapacity(std::size_t capacity);
    std::size_t diskCapacity() const { return diskCapacity_; }
    std::size_t currentMemoryUsage() const;
    std::size_t currentDiskUsage() const;
    const std::filesystem::path& directory() const { return directory_; }

private:
    struct Slot {
        std::string key;
        std::size_t size = 0;
    };
    /// Least recently used first; the map points into the list.
    struct Layer {
        std::list<Slot> order;
        std::unordered_map<std::string, std::list<Slot>::iterator> index;
        std::size_t usage = 0;
        void touch(const std::string& key);
        void insert(const std::string& key, std::size_t size);
        void erase(const std::string& key);
    };

    std::filesystem::path fileFor(const std::string& key) const;
    void scanDisk();
    std::optional<CachedUrlResponse> readDisk(const std::string& url, const std::string& key);
    bool writeDisk(const std::string& key, const std::string& url, const CachedUrlResponse& entry);
    void evictMemory();
    void evictDisk();

    const std::size_t diskCapacity_;
    const std::filesystem::path directory_;

    mutable std::mutex mutex_;
    std::size_t memoryCapacity_;
    std::unordered_map<std::string, CachedUrlResponse> memory_;
    Layer memoryOrder_;
    Layer diskOrder_;
};

}  // namespace platform::net
