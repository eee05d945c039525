/*
 * Keeps HTTP replies in memory and in one file per entry, both under one mutex. A look-up tries
 * memory, then the file, and copies a small enough disk hit back into memory; storing a reply
 * offers it to both layers. Each `Layer` records only recency and byte counts, so it has to change
 * together with the map or files it describes. The private helpers take no lock: their callers
 * hold it, except for the constructor's scan, which runs before the cache can be shared.
 */
#include "platform/net/UrlCache.hpp"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <random>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/foundation/AtomicFile.hpp"
#include "platform/foundation/Device.hpp"
#include "platform/foundation/Digest.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/RegularFile.hpp"

namespace platform::net {

namespace {

constexpr std::size_t kSharedMemoryCapacity = 4u << 20;
constexpr std::size_t kSharedDiskCapacity = 20u << 20;
constexpr const char* kFileSuffix = ".cache";
/// A reply bigger than this share of a layer would push out everything else.
constexpr std::size_t kLargestShareDivisor = 20;

// This estimate decides whether a reply fits either layer and is what the memory layer is charged.
// The disk layer is charged the real file size, JSON line included.
std::size_t entrySize(const std::string& url, const Response& response) {
    std::size_t size = url.size() + response.url.size() + response.body.size();
    for (const auto& [name, value] : response.headers) size += name.size() + value.size() + 4;
    return size;
}

// Matches 40 hex digits plus the suffix, so other files in the folder are neither counted nor
// evicted.
bool isCacheFileName(const std::string& name) {
    std::string_view suffix = kFileSuffix;
    if (name.size() != 40 + suffix.size() || !name.ends_with(suffix)) return false;
    return std::all_of(name.begin(), name.begin() + 40,
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

}  // namespace

std::shared_ptr<UrlCache> UrlCache::shared() {
    // Never destroyed: the shared client, which is never destroyed either, stores replies in it
    // until the process ends.
    static const auto* cache = new std::shared_ptr<UrlCache>(std::make_shared<UrlCache>(
        kSharedMemoryCapacity, kSharedDiskCapacity, Device::current().cachesDirectory() / "URLCache"));
    return *cache;
}

UrlCache::UrlCache(std::size_t memoryCapacity, std::size_t diskCapacity, std::filesystem::path directory)
    : diskCapacity_(diskCapacity), directory_(std::move(directory)), memoryCapacity_(memoryCapacity) {
    if (!directory_.empty()) scanDisk();
}

void UrlCache::Layer::touch(const std::string& key) {
    auto it = index.find(key);
    // `splice` relinks the node without invalidating iterators, so the one held in `index` stays
    // good.
    if (it != index.end()) order.splice(order.end(), order, it->second);
}

void UrlCache::Layer::insert(const std::string& key, std::size_t size) {
    // Takes the old size off first: replacing a 300-byte entry with a 500-byte one raises `usage`
    // by 200, and the key keeps a single slot.
    erase(key);
    order.push_back({key, size});
    index[key] = std::prev(order.end());
    usage += size;
}

void UrlCache::Layer::erase(const std::string& key) {
    auto it = index.find(key);
    if (it == index.end()) return;
    // The size is read through the list node, so this has to precede the erase that frees it.
    usage -= it->second->size;
    order.erase(it->second);
    index.erase(it);
}

std::filesystem::path UrlCache::fileFor(const std::string& key) const {
    return directory_ / (key + kFileSuffix);
}

void UrlCache::scanDisk() {
    std::error_code ec;
    std::vector<std::tuple<std::filesystem::file_time_type, std::string, std::size_t>> found;
    // A folder that does not exist yet only sets `ec` and yields no items.
    for (const auto& item : std::filesystem::directory_iterator(directory_, ec)) {
        auto name = item.path().filename().string();
        if (isCacheFileName(name)) {
            std::error_code itemError;
            auto size = item.file_size(itemError);
            auto time = item.last_write_time(itemError);
            if (!itemError) found.emplace_back(time, name.substr(0, 40), static_cast<std::size_t>(size));
        } else if (isAtomicWriteTemporary(name)) {
            std::filesystem::remove(item.path(), ec);  // a write cut short by a crash
        }
    }
    // The file time leads each tuple, so the oldest files are inserted first and end up at the
    // front, where eviction starts.
    std::sort(found.begin(), found.end());
    for (const auto& [time, key, size] : found) diskOrder_.insert(key, size);
    // The files may come from a run with a larger limit.
    evictDisk();
}

std::optional<CachedUrlResponse> UrlCache::cachedResponse(const std::string& url) {
    // Hashed before locking, so other threads do not wait for it.
    auto key = sha1Hex(url);
    std::lock_guard lock(mutex_);
    if (auto it = memory_.find(key); it != memory_.end()) {
        memoryOrder_.touch(key);
        // Keeps the disk copy of a popular entry from being evicted while memory answers for it.
        // The file's time is not changed here, so after a restart the entry ranks by its last disk
        // read or write.
        diskOrder_.touch(key);
        return it->second;
    }
    if (directory_.empty() || !diskOrder_.index.count(key)) return std::nullopt;
    auto entry = readDisk(url, key);
    // An entry that cannot be used is deleted with its slot, so the next look-up misses without
    // reading it again.
    if (!entry) {
        std::error_code ec;
        std::filesystem::remove(fileFor(key), ec);
        diskOrder_.erase(key);
        return std::nullopt;
    }
    diskOrder_.touch(key);
    std::error_code ec;
    // The file time carries recency over to the next `scanDisk`. A failure costs only that
    // ordering and is ignored.
    std::filesystem::last_write_time(fileFor(key), std::filesystem::file_time_type::clock::now(), ec);
    auto size = entrySize(url, entry->response);
    if (memoryCapacity_ > 0 && size <= memoryCapacity_ / kLargestShareDivisor) {
        memory_[key] = *entry;
        memoryOrder_.insert(key, size);
        // Cannot drop the entry just added: it is last in the order and takes at most a twentieth
        // of the capacity.
        evictMemory();
    }
    return entry;
}

bool UrlCache::storeCachedResponse(const std::string& url, const Response& response) {
    if (response.status != 200) return false;
    auto control = CacheControl::of(response);
    if (control.noStore) return false;

    CachedUrlResponse entry{response, platform::now(), control.maxAge};
    auto key = sha1Hex(url);
    auto size = entrySize(url, response);
    std::lock_guard lock(mutex_);
    bool stored = false;
    // Runs even if the new reply turns out too big for memory; otherwise the old one would go on
    // being served.
    memory_.erase(key);
    memoryOrder_.erase(key);
    if (memoryCapacity_ > 0 && size <= memoryCapacity_ / kLargestShareDivisor) {
        memory_[key] = entry;
        memoryOrder_.insert(key, size);
        evictMemory();
        stored = true;
    }
    if (!directory_.empty() && diskCapacity_ > 0 && size <= diskCapacity_ / kLargestShareDivisor) {
        // `writeDisk` stands on the left of `||` because short-circuiting would skip the write
        // whenever memory had already kept the entry.
        stored = writeDisk(key, url, entry) || stored;
        evictDisk();
    } else if (!directory_.empty() && diskOrder_.index.count(key)) {
        std::error_code ec;
        std::filesystem::remove(fileFor(key), ec);  // an older copy must not outlive this reply
        diskOrder_.erase(key);
    }
    // True when at least one layer kept the reply.
    return stored;
}

void UrlCache::removeCachedResponse(const std::string& url) {
    auto key = sha1Hex(url);
    std::lock_guard lock(mutex_);
    memory_.erase(key);
    memoryOrder_.erase(key);
    if (!directory_.empty()) {
        std::error_code ec;
        std::filesystem::remove(fileFor(key), ec);
        diskOrder_.erase(key);
    }
}

void UrlCache::removeAllCachedResponses() {
    std::lock_guard lock(mutex_);
    memory_.clear();
    memoryOrder_ = {};
    // Removes only the files in the index, and must walk it before the reset below forgets their
    // names.
    for (const auto& slot : diskOrder_.order) {
        std::error_code ec;
        std::filesystem::remove(fileFor(slot.key), ec);
    }
    diskOrder_ = {};
}

std::size_t UrlCache::currentMemoryUsage() const {
    std::lock_guard lock(mutex_);
    return memoryOrder_.usage;
}

std::size_t UrlCache::currentDiskUsage() const {
    std::lock_guard lock(mutex_);
    return diskOrder_.usage;
}

std::size_t UrlCache::memoryCapacity() const {
    std::lock_guard lock(mutex_);
    return memoryCapacity_;
}

void UrlCache::setMemoryCapacity(std::size_t capacity) {
    std::lock_guard lock(mutex_);
    memoryCapacity_ = capacity;
    evictMemory();
}

void UrlCache::evictMemory() {
    while (memoryOrder_.usage > memoryCapacity_ && !memoryOrder_.order.empty()) {
        // Copied, because erasing the slot destroys the string that a reference would point to,
        // and the map still needs the key.
        auto key = memoryOrder_.order.front().key;
        memoryOrder_.erase(key);
        memory_.erase(key);
    }
}

void UrlCache::evictDisk() {
    while (diskOrder_.usage > diskCapacity_ && !diskOrder_.order.empty()) {
        auto key = diskOrder_.order.front().key;
        std::error_code ec;
        std::filesystem::remove(fileFor(key), ec);
        diskOrder_.erase(key);
    }
}

// One file per entry: a line of JSON describing the reply, then the body's bytes.
bool UrlCache::writeDisk(const std::string& key, const std::string& url, const CachedUrlResponse& entry) {
    nlohmann::json headers = nlohmann::json::array();
    // An array of pairs, unlike an object, preserves header order and repeated names.
    for (const auto& [name, value] : entry.response.headers) headers.push_back({name, value});
    nlohmann::json meta = {
        {"url", url},
        {"finalUrl", entry.response.url},
        {"status", entry.response.status},
        {"headers", headers},
        {"storedAt", platform::secondsSince1970(entry.storedAt)},
        {"maxAge", entry.maxAgeSeconds ? nlohmann::json(*entry.maxAgeSeconds) : nlohmann::json()},
        {"bodySize", entry.response.body.size()},
    };
    std::error_code ec;
    (void)createOwnerOnlyFolders(directory_);
    // With indent -1 the JSON stays on one line and newlines inside strings are escaped, so the
    // first newline in the file ends the description. The `replace` handler substitutes invalid
    // UTF-8, which would otherwise make `dump` throw.
    std::string bytes = meta.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
    bytes += entry.response.body;
    if (!writeFileAtomically(fileFor(key), bytes)) {
        platform::log("URL cache: could not write an entry to disk");
        return false;
    }
    auto size = std::filesystem::file_size(fileFor(key), ec);
    // The rename has replaced any older file, and `insert` likewise replaces its size. If the size
    // cannot be read the entry is counted as 0 bytes but stays indexed.
    diskOrder_.insert(key, ec ? 0 : static_cast<std::size_t>(size));
    return true;
}

std::optional<CachedUrlResponse> UrlCache::readDisk(const std::string& url, const std::string& key) {
    // An entry is at most a share of the capacity: a larger file, or anything but a regular
    // file in the entry's place (a FIFO would hold the request for ever), is a miss.
    auto bytes = readRegularFile(fileFor(key), diskCapacity_);
    if (!bytes) return std::nullopt;
    auto& text = *bytes;
    const auto lineEnd = text.find('\n');
    if (lineEnd == std::string::npos) return std::nullopt;
    // With exceptions off, bad JSON gives a discarded value, which the `is_object` test turns into
    // a miss.
    auto meta = nlohmann::json::parse(std::string_view(text).substr(0, lineEnd), nullptr, false);
    if (!meta.is_object()) return std::nullopt;
    // `at` and `get` throw on a missing field or a wrong type; the handler makes that a miss, and
    // `cachedResponse` then deletes the file.
    try {
        // The file name proves only the hash, so the stored URL must match as well.
        if (meta.at("url").get<std::string>() != url) return std::nullopt;
        CachedUrlResponse entry;
        entry.response.url = meta.at("finalUrl").get<std::string>();
        entry.response.status = meta.at("status").get<long>();
        for (const auto& header : meta.at("headers")) {
            entry.response.headers.emplace_back(header.at(0).get<std::string>(), header.at(1).get<std::string>());
        }
        entry.storedAt = platform::dateFromSecondsSince1970(meta.at("storedAt").get<double>());
        if (meta.at("maxAge").is_number()) entry.maxAgeSeconds = meta.at("maxAge").get<double>();
        auto bodySize = meta.at("bodySize").get<std::size_t>();
        // Catches a shortened or extended body: in a 1201-byte file with the newline at offset
        // 200, `bodySize` must be 1000.
        if (text.size() - lineEnd - 1 != bodySize) return std::nullopt;
        // Cuts the description off in place, so the buffer already read becomes the body without a
        // second copy.
        text.erase(0, lineEnd + 1);
        entry.response.body = std::move(text);
        return entry;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

}  // namespace platform::net
