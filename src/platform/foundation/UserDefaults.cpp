/*
 * Holds the settings as one JSON object in memory and saves it whole to a file. Reads and changes
 * work on that object under a single mutex; a change only marks the store dirty, and writing waits
 * for `synchronize` or the destructor. The typed getters convert a copy fetched through
 * `objectForKey`, and the typed setters end in `setObject`, which turns away values nested too
 * deep. The mutex is not recursive: methods ending in `Locked` expect it held, while `load` and
 * `objectForKey` take it themselves.
 */
#include "platform/foundation/UserDefaults.hpp"

#include <unistd.h>

#include "platform/foundation/AtomicFile.hpp"
#include "platform/foundation/Base64.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/foundation/Json.hpp"
#include "platform/foundation/JsonLimits.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/RegularFile.hpp"

namespace platform {
namespace {

// Whether `value` nests arrays and objects deeper than `levels`; looks no deeper than that.
bool nestsDeeperThan(const nlohmann::json& value, std::size_t levels) {
    // An empty array or object still counts as one level. With `levels` 1, [[]] is too deep: the
    // outer array uses the one level, and the inner one arrives here with 0.
    if (!value.is_structured() || value.empty()) return value.is_structured() && levels == 0;
    if (levels == 0) return true;
    for (const auto& element : value)
        if (nestsDeeperThan(element, levels - 1)) return true;
    return false;
}

// How many values `value` is, as `json::parseCounted` counts them.
std::size_t valueCount(const nlohmann::json& value) {
    // A container counts itself as well as its contents: {"a": [1, 2]} is 4 values, the object,
    // the array and two numbers. Keys are not counted.
    std::size_t count = 1;
    if (value.is_structured())
        for (const auto& element : value) count += valueCount(element);
    return count;
}

}  // namespace

Result<void> UserDefaults::checkStorable(const nlohmann::json& value) {
    if (!nestsDeeperThan(value, kMaxValueDepth)) return {};
    return Error{json::kErrorDomain, json::kErrorTooDeep,
                 "the value is nested more than " + std::to_string(kMaxValueDepth) +
                     " levels deep, deeper than the settings store can read back",
                 nlohmann::json::object()};
}

UserDefaults::UserDefaults(std::filesystem::path file) : file_(std::move(file)) {
    open();
}

UserDefaults::UserDefaults() = default;

UserDefaults::~UserDefaults() {
    // The last try goes without the owner's handling, whose objects may be gone at exit.
    std::lock_guard lock(mutex_);
    // Only a store with unsaved changes writes here, so a destroyed store that was just
    // synchronized leaves its file alone.
    if (dirty_ && !writeLocked()) log("User defaults could not be written.");
}

void UserDefaults::setWriteFailureHandling(WriteFailureHandling handling) {
    // The callbacks run under this same lock, so they cannot be swapped while a save is using
    // them.
    std::lock_guard lock(mutex_);
    failureHandling_ = std::move(handling);
}

void UserDefaults::open() {
    {
        // The inner block releases the mutex before `load`, which locks it again.
        std::lock_guard lock(mutex_);
        removeLeftoverTemporaries(file_);
    }
    load();
}

void UserDefaults::load() {
    std::lock_guard lock(mutex_);
    // Emptied first, so each early return below leaves an empty, unchanged store rather than the
    // previous values.
    values_ = nlohmann::json::object();
    dirty_ = false;
    if (file_.empty()) return;
    auto bytes = readRegularFile(file_, kMaxFileBytes);
    // A missing file is the normal first start: nothing is set aside or logged.
    if (!bytes && bytes.error().code == kRegularFileMissing) return;
    // A failed read passes its error on as the parse result, so unreadable bytes, bad JSON and
    // JSON that is not an object all meet in the branch below.
    auto parsed = bytes ? json::parseCounted(*bytes, kMaxValues) : bytes.error();
    if (!parsed || !parsed->is_object()) {
        // Keep the damaged file for inspection rather than overwriting it on the next save.
        (void)setAside(file_);
        log("User defaults file was unreadable" + (bytes ? std::string() : " (" + bytes.error().description + ")") +
            "; it was moved aside and the store starts empty.");
        return;
    }
    values_ = std::move(*parsed);
}

void UserDefaults::reload() {
    load();
}

nlohmann::json UserDefaults::objectForKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    // Returns a copy, which the caller can use after the lock is gone.
    return it == values_.end() ? nlohmann::json() : *it;
}

bool UserDefaults::hasKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return values_.contains(key);
}

void UserDefaults::setObject(const std::string& key, nlohmann::json value) {
    // Checked before locking, since the check looks only at the argument and may walk a large
    // value.
    if (auto storable = checkStorable(value); !storable) {
        log("User defaults: the value for " + key + " was not stored: " + storable.error().description + ".");
        return;
    }
    std::lock_guard lock(mutex_);
    if (value.is_null()) {
        values_.erase(key);
    } else {
        values_[key] = std::move(value);
    }
    dirty_ = true;
}

void UserDefaults::removeObjectForKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    // Removing an absent key changes nothing, so it causes no write.
    if (values_.erase(key) > 0) dirty_ = true;
}

bool UserDefaults::boolForKey(const std::string& key) const {
    auto v = objectForKey(key);
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number()) return v.get<double>() != 0;
    if (v.is_string()) {
        auto s = v.get<std::string>();
        // Only these exact spellings are true; "True" and "on" read as false.
        return s == "1" || s == "true" || s == "YES" || s == "yes" || s == "TRUE";
    }
    return false;
}

std::int64_t UserDefaults::integerForKey(const std::string& key) const {
    auto v = objectForKey(key);
    if (v.is_number_integer()) return v.get<std::int64_t>();
    // A fraction is cut toward zero: 2.9 reads as 2.
    if (v.is_number()) return static_cast<std::int64_t>(v.get<double>());
    if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
    // Takes the leading number and ignores the rest: "12abc" gives 12, and text without a number
    // gives 0.
    if (v.is_string()) return std::strtoll(v.get<std::string>().c_str(), nullptr, 10);
    return 0;
}

double UserDefaults::doubleForKey(const std::string& key) const {
    auto v = objectForKey(key);
    if (v.is_number()) return v.get<double>();
    if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
    if (v.is_string()) return std::strtod(v.get<std::string>().c_str(), nullptr);
    return 0;
}

std::optional<std::string> UserDefaults::stringForKey(const std::string& key) const {
    auto v = objectForKey(key);
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer()) return std::to_string(v.get<std::int64_t>());
    // Fractional numbers take their JSON spelling, so 2.0 becomes "2.0". Booleans, lists and
    // objects give nothing.
    if (v.is_number()) return v.dump();
    return std::nullopt;
}

nlohmann::json UserDefaults::arrayForKey(const std::string& key) const {
    auto v = objectForKey(key);
    return v.is_array() ? v : nlohmann::json();
}

nlohmann::json UserDefaults::dictionaryForKey(const std::string& key) const {
    auto v = objectForKey(key);
    // Dates and bytes are stored as objects too. An object holding either marker key is therefore
    // not handed out as a dictionary, whatever else it contains.
    return v.is_object() && !v.contains("$date") && !v.contains("$data") ? v : nlohmann::json();
}

void UserDefaults::setDate(const std::string& key, std::chrono::system_clock::time_point t) {
    double secs = std::chrono::duration<double>(t.time_since_epoch()).count();
    // The inner braces hold a text and a value, which the JSON library reads as a key and its
    // value, making an object and not a list.
    setObject(key, nlohmann::json{{"$date", secs}});
}

std::optional<std::chrono::system_clock::time_point> UserDefaults::dateForKey(const std::string& key) const {
    auto v = objectForKey(key);
    if (!v.is_object() || !v.contains("$date") || !v["$date"].is_number()) return std::nullopt;
    return representableDate(v["$date"].get<double>());
}

void UserDefaults::setData(const std::string& key, const std::string& bytes) {
    setObject(key, nlohmann::json{{"$data", base64Encode(bytes)}});
}

std::optional<std::string> UserDefaults::dataForKey(const std::string& key) const {
    auto v = objectForKey(key);
    if (!v.is_object() || !v.contains("$data") || !v["$data"].is_string()) return std::nullopt;
    return base64Decode(v["$data"].get<std::string>());
}

bool UserDefaults::synchronize() {
    std::lock_guard lock(mutex_);
    // With nothing changed since the last load or write, this succeeds without touching the file.
    if (!dirty_) return true;
    return writeWithHandlingLocked();
}

bool UserDefaults::writeWithHandlingLocked() {
    auto written = writeLocked();
    // Without a `makeRoom` callback there is no second try, as nothing would have changed in
    // between.
    if (!written && failureHandling_.makeRoom) {
        failureHandling_.makeRoom();
        written = writeLocked();
    }
    if (written) return true;
    log("User defaults could not be written.");
    // Each failed save is logged, but `report` is called for the first of a run only.
    // `writeLocked` clears the flag once a write succeeds.
    if (!failureReported_ && failureHandling_.report) {
        failureReported_ = true;
        failureHandling_.report(written.error());
    }
    return false;
}

Result<void> UserDefaults::writeLocked() {
    // A store without a file counts as saved at once, so `synchronize` returns true for it.
    if (file_.empty()) {
        dirty_ = false;
        return {};
    }
    // Compact on purpose: indentation grows with the square of the nesting depth. Durable:
    // the stored preferences hold the user's favourites and playlist.
    AtomicWriteOptions options;
    options.durable = true;
    options.createFolder = true;
    // Text that is not UTF-8 (a typed station name, say) is written with replacement
    // characters: the strict form throws, and the file would not be written at all.
    const auto text = values_.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // Never a file the next start would set aside, and every choice with it.
    if (const auto values = valueCount(values_); values > kMaxValues)
        return Error{json::kErrorDomain,
                     json::kErrorTooManyValues,
                     "the settings hold " + std::to_string(values) + " values, more than the " +
                         std::to_string(kMaxValues) + " the store keeps",
                     {}};
    // Both limits are checked before the file is touched, so a refused save leaves the previous
    // file in place. A text of exactly 16,777,216 bytes still passes, matching the limit `load`
    // gives to `readRegularFile`.
    if (text.size() > kMaxFileBytes)
        return Error{kRegularFileErrorDomain,
                     kRegularFileTooLarge,
                     "the settings take " + std::to_string(text.size()) + " bytes, more than the " +
                         std::to_string(kMaxFileBytes) + " the store keeps",
                     {}};
    auto written = writeFileAtomically(file_, text, options);
    // `dirty_` stays set on failure, so the next `synchronize` or the destructor tries again.
    if (!written) return written;
    dirty_ = false;
    failureReported_ = false;
    return written;
}

std::vector<std::string> UserDefaults::allKeys() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> keys;
    for (auto it = values_.begin(); it != values_.end(); ++it) keys.push_back(it.key());
    return keys;
}

}  // namespace platform
