#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/foundation/Error.hpp"
#include "platform/foundation/Json.hpp"
#include "platform/foundation/Result.hpp"

namespace platform {

/// The key-value store of user choices: one JSON file, written atomically (temporary file
/// and rename) on `synchronize` and at exit. Keys are stored exactly as given.
/// Dates are kept as {"$date": seconds since 1970}, bytes as {"$data": base64}.
/// Temporary files that a write cut short by a kill left beside the file are removed when
/// the store is opened. Anything but a regular file in the file's place (a FIFO, a folder) is
/// an unreadable file: set aside, and the store starts empty.
class UserDefaults {
public:
    /// How the store's owner answers a write that failed (a full disk, a folder that cannot
    /// be written). Both run on the thread that saved, with the store locked: they must not
    /// use the store.
    struct WriteFailureHandling {
        /// Frees what the owner can spare (its caches) before the write is tried once more.
        std::function<void()> makeRoom;
        /// Hears a failure that the second try did not mend: once, until a write succeeds
        /// again, so the user is told once per episode rather than at every change.
        std::function<void(const Error&)> report;
    };

    explicit UserDefaults(std::filesystem::path file);
    /// A store kept in memory only, for a part made without a file of its own (tests, tools):
    /// `synchronize` has nothing to write and `reload` empties it.
    UserDefaults();
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    /// Largest file the store reads and writes. The user's choices, the station and the
    /// weather of the last run take tens of kilobytes, a long playlist a few hundred; the
    /// parsed values take several times the file. A larger file found at the start is set
    /// aside as an unreadable one (logged, naming the limit), and a save that would write one
    /// fails as a full disk does.
    static constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;
    /// Most values the store holds, counted as `json::parseCounted` counts them (the store's
    /// object, every key's value and everything within it). Its file's size does not bound
    /// what reading it costs: a file of tiny values ("[[],[],…]") built ten times its bytes
    /// and more, so a store within `kMaxFileBytes` may still be refused for its values, read or
    /// written, as a larger file is.
    static constexpr std::size_t kMaxValues = std::size_t{1} << 19;
    /// Deepest nesting of arrays and objects a stored value may have: the file holds it one
    /// level down, in the store's object, and is read back only within `json::kMaxDepth`.
    static constexpr std::size_t kMaxValueDepth = json::kMaxDepth - 1;
    /// Whether `value` can be stored and read back; the error says why not.
    static Result<void> checkStorable(const nlohmann::json& value);

    /// The stored value, or null when absent.
    nlohmann::json objectForKey(const std::string& key) const;
    bool hasKey(const std::string& key) const;
    /// Stores `value` (null removes the key). A value `checkStorable` refuses is not stored
    /// (logged; the key keeps what it held): the store never writes a file it cannot read
    /// back, which would cost every choice at the next start.
    void setObject(const std::string& key, nlohmann::json value);
    void removeObjectForKey(const std::string& key);

    bool boolForKey(const std::string& key) const;
    std::int64_t integerForKey(const std::string& key) const;
    double doubleForKey(const std::string& key) const;
    float floatForKey(const std::string& key) const { return static_cast<float>(doubleForKey(key)); }
    std::optional<std::string> stringForKey(const std::string& key) const;
    nlohmann::json arrayForKey(const std::string& key) const;       // null unless a list
    nlohmann::json dictionaryForKey(const std::string& key) const;  // null unless an object
    std::optional<std::chrono::system_clock::time_point> dateForKey(const std::string& key) const;
    std::optional<std::string> dataForKey(const std::string& key) const;

    void setBool(const std::string& key, bool v) { setObject(key, v); }
    void setInteger(const std::string& key, std::int64_t v) { setObject(key, v); }
    void setDouble(const std::string& key, double v) { setObject(key, v); }
    void setFloat(const std::string& key, float v) { setObject(key, static_cast<double>(v)); }
    void setString(const std::string& key, std::string v) { setObject(key, std::move(v)); }
    void setDate(const std::string& key, std::chrono::system_clock::time_point t);
    void setData(const std::string& key, const std::string& bytes);

    /// Writes pending changes; false (with a log line) when the file cannot be written.
    bool synchronize();
    /// Rereads the file, dropping unsaved changes (a second process's view).
    void reload();
    const std::filesystem::path& path() const { return file_; }
    std::vector<std::string> allKeys() const;

    /// Empty handling (the default): a failed write is only logged.
    void setWriteFailureHandling(WriteFailureHandling handling);

private:
    void open();
    void load();
    Result<void> writeLocked();
    bool writeWithHandlingLocked();

    std::filesystem::path file_;
    mutable std::mutex mutex_;
    nlohmann::json values_ = nlohmann::json::object();
    bool dirty_ = false;
    WriteFailureHandling failureHandling_;
    /// A failure was reported and no write has succeeded since.
    bool failureReported_ = false;
};

}  // namespace platform
