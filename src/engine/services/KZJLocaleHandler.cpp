/*
 * Gathers pieces of text by key and locale in one process-wide collection and picks one text per
 * key for the device's languages. The expected order is allocLocaleStrings, then setLocale
 * followed by addLocaleString for the same key, then the lookups, and clearLocaleStrings at the
 * end. The announced locale is a single value shared by all keys. The mutex guards single calls,
 * not a sequence, so the calls for one text must not interleave with those for another.
 */
#include "engine/services/KZJLocaleHandler.hpp"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/foundation/Device.hpp"
#include "platform/foundation/Log.hpp"

namespace engine {
namespace {

// Texts of one key by locale, in the order their locales were first announced.
using LocaleTexts = std::vector<std::pair<std::string, std::string>>;

struct State {
    std::mutex mutex;
    // Without a value no collection is open, which differs from an open collection that holds no
    // keys yet.
    std::optional<std::map<std::string, LocaleTexts>> strings;
    std::string currentLocale;
};

State& state() {
    static State s;
    return s;
}

const std::string internalError = "Internal error while processing";

std::string* textFor(LocaleTexts& texts, const std::string& locale) {
    auto it = std::find_if(texts.begin(), texts.end(), [&](const auto& p) { return p.first == locale; });
    return it == texts.end() ? nullptr : &it->second;
}

// The cast only lets both overloads share one search; the other one changes nothing in the list,
// and the result is const again here.
const std::string* textFor(const LocaleTexts& texts, const std::string& locale) {
    return textFor(const_cast<LocaleTexts&>(texts), locale);
}

std::string quoted(const std::string& key) {
    return "'" + key + "'";
}

}  // namespace

// Takes no lock, because callers run it while holding the state's mutex, which is not recursive.
void KZJLocaleHandler::handleLocaleError(const std::string& message) {
    platform::log("Localization Error:: " + message);
}

void KZJLocaleHandler::allocLocaleStrings() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // Opening a collection that is already open logs an error and keeps the texts gathered so far;
    // only the announced locale is reset.
    if (s.strings) {
        handleLocaleError(internalError);
    } else {
        s.strings.emplace();
    }
    s.currentLocale.clear();
}

void KZJLocaleHandler::clearLocaleStrings() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.strings) handleLocaleError(internalError);
    s.strings.reset();
    s.currentLocale.clear();
}

void KZJLocaleHandler::setLocale(const std::string& locale, const std::string& key) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.strings) {
        handleLocaleError(internalError + " " + quoted(key));
        return;
    }
    const std::string wanted = locale.empty() ? "NA" : locale;
    // Creates the key's entry, still without texts. addLocaleString depends on that entry being
    // there, and getLocaleStringForKey treats an empty one like a missing key.
    auto& texts = (*s.strings)[key];
    if (const auto* existing = textFor(texts, wanted)) {
        handleLocaleError("More than one entry found for key=" + quoted(key) + " (e.g. " + *existing +
                          ") using locale " + quoted(wanted));
        return;
    }
    s.currentLocale = wanted;
}

void KZJLocaleHandler::addLocaleString(const std::string& text, const std::string& key) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.strings) {
        handleLocaleError(internalError + " " + quoted(key));
        return;
    }
    auto entry = s.strings->find(key);
    if (entry == s.strings->end()) {
        handleLocaleError(internalError + " " + quoted(key));
        return;
    }
    // Text may arrive in pieces: "Hel" and then "lo" for the same key and locale are stored as
    // "Hello".
    if (auto* existing = textFor(entry->second, s.currentLocale)) {
        existing->append(text);
    } else {
        entry->second.emplace_back(s.currentLocale, text);
    }
}

bool KZJLocaleHandler::isStringLocalizedForKey(const std::string& key) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.strings) {
        handleLocaleError(internalError + " " + quoted(key));
        return false;
    }
    auto entry = s.strings->find(key);
    if (entry == s.strings->end()) {
        handleLocaleError("No string found for " + quoted(key));
        return false;
    }
    return std::any_of(entry->second.begin(), entry->second.end(), [](const auto& p) { return p.first != "NA"; });
}

void KZJLocaleHandler::sanityCheckLocalizationInDict(const LocaleTexts& entry, const std::string& key) {
    // Two shapes pass: a lone "NA" text, or several texts with both "en" and "es" among them. A
    // lone "en" is logged, and so is "NA" with "en". The caller continues either way.
    bool single = entry.size() == 1 && entry.front().first == "NA";
    bool complete = entry.size() > 1 && textFor(entry, "en") && textFor(entry, "es");
    if (!single && !complete) {
        handleLocaleError("Should have either no locales or all locales for " + quoted(key) + " (" +
                          (entry.empty() ? std::string() : entry.front().second) + ")");
    }
}

std::optional<std::string> KZJLocaleHandler::getLocaleStringForKey(const std::string& key, bool canBeNil) {
    auto& s = state();
    std::unique_lock lock(s.mutex);
    if (!s.strings) {
        handleLocaleError(internalError + " " + quoted(key));
        return std::nullopt;
    }
    auto found = s.strings->find(key);
    if (found == s.strings->end() || found->second.empty()) {
        if (canBeNil) return std::nullopt;
        handleLocaleError("No string found for " + quoted(key));
        return std::string("???");
    }
    // Works on a copy so the lock can be released before the check and the device query; a removal
    // on another thread then can't invalidate the texts.
    const LocaleTexts entry = found->second;
    lock.unlock();

    sanityCheckLocalizationInDict(entry, key);
    // With preferred languages "fr", "es" and texts for "en" and "es", the candidates are "fr",
    // "es", "en", "NA", and the "es" text is returned. Codes must match exactly. A single text
    // skips this and is returned whatever its locale.
    if (entry.size() > 1) {
        auto candidates = platform::Device::current().preferredLanguages();
        candidates.push_back("en");
        candidates.push_back("NA");
        for (const auto& locale : candidates)
            if (const auto* text = textFor(entry, locale)) return *text;
    }
    return entry.front().second;
}

void KZJLocaleHandler::removeLocaleStringsForKey(const std::string& key, bool canBeNil) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.strings) {
        auto found = s.strings->find(key);
        if (found != s.strings->end() && !found->second.empty()) {
            s.strings->erase(found);
            return;
        }
    }
    // Reached when no collection is open, the key is unknown or its entry has no texts; canBeNil
    // silences the log for all three.
    if (!canBeNil) handleLocaleError("No string found for " + quoted(key));
}

}  // namespace engine
