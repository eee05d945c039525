/*
 * Collects texts per key and locale and picks one for the user's languages. The store must be
 * allocated first; then a locale is announced for a key before its text is added, since announcing
 * creates the key's entry. The announced locale is a single value shared by all keys, so the text
 * must follow its own announcement directly. Misuse is logged and the call returns without a
 * result.
 */
#include "engine/foundation/localization/KZJLocaleHandler.hpp"

#include <algorithm>

#include "platform/foundation/Device.hpp"
#include "platform/foundation/Log.hpp"

namespace engine {
namespace {

using LocaleTexts = KZJLocaleHandler::LocaleTexts;

const std::string internalError = "Internal error while processing";

// The pointer leads into the vector, so adding another locale to the same key can invalidate it.
std::string* textFor(LocaleTexts& texts, const std::string& locale) {
    auto it = std::find_if(texts.begin(), texts.end(), [&](const auto& p) { return p.first == locale; });
    return it == texts.end() ? nullptr : &it->second;
}

const std::string* textFor(const LocaleTexts& texts, const std::string& locale) {
    // The cast selects the overload above, which only searches; without it this function would
    // call itself.
    return textFor(const_cast<LocaleTexts&>(texts), locale);
}

std::string quoted(const std::string& key) {
    return "'" + key + "'";
}

}  // namespace

void KZJLocaleHandler::handleLocaleError(const std::string& message) {
    platform::log("Localization Error:: " + message);
}

// Allocating twice is logged and keeps the texts collected so far; the announced locale is
// forgotten either way.
void KZJLocaleHandler::allocLocaleStrings() {
    if (strings_) {
        handleLocaleError(internalError);
    } else {
        strings_.emplace();
    }
    currentLocale_.clear();
}

void KZJLocaleHandler::clearLocaleStrings() {
    if (!strings_) handleLocaleError(internalError);
    strings_.reset();
    currentLocale_.clear();
}

void KZJLocaleHandler::setLocale(const std::string& locale, const std::string& key) {
    if (!strings_) {
        handleLocaleError(internalError + " " + quoted(key));
        return;
    }
    const std::string wanted = locale.empty() ? "NA" : locale;
    auto& texts = (*strings_)[key];
    // A locale counts as taken only once text is stored for it, so announcing it again before any
    // text is accepted.
    if (const auto* existing = textFor(texts, wanted)) {
        handleLocaleError("More than one entry found for key=" + quoted(key) + " (e.g. " + *existing +
                          ") using locale " + quoted(wanted));
        return;
    }
    currentLocale_ = wanted;
}

void KZJLocaleHandler::addLocaleString(const std::string& text, const std::string& key) {
    if (!strings_) {
        handleLocaleError(internalError + " " + quoted(key));
        return;
    }
    auto entry = strings_->find(key);
    if (entry == strings_->end()) {
        handleLocaleError(internalError + " " + quoted(key));
        return;
    }
    if (auto* existing = textFor(entry->second, currentLocale_)) {
        // Text may arrive in pieces: "Sun" and then "ny" for the same locale give "Sunny".
        existing->append(text);
    } else {
        entry->second.emplace_back(currentLocale_, text);
    }
}

bool KZJLocaleHandler::isStringLocalizedForKey(const std::string& key) const {
    if (!strings_) {
        handleLocaleError(internalError + " " + quoted(key));
        return false;
    }
    auto entry = strings_->find(key);
    if (entry == strings_->end()) {
        handleLocaleError("No string found for " + quoted(key));
        return false;
    }
    // A key that was announced but has no text yet gives false without a log line.
    return std::any_of(entry->second.begin(), entry->second.end(), [](const auto& p) { return p.first != "NA"; });
}

void KZJLocaleHandler::sanityCheckLocalizationInDict(const LocaleTexts& entry, const std::string& key) {
    bool single = entry.size() == 1 && entry.front().first == "NA";
    // Further locales beside "en" and "es" are accepted. "NA" with "en" is logged, as is a single
    // "en". The check only logs and does not affect which text is chosen.
    bool complete = entry.size() > 1 && textFor(entry, "en") && textFor(entry, "es");
    if (!single && !complete) {
        handleLocaleError("Should have either no locales or all locales for " + quoted(key) + " (" +
                          (entry.empty() ? std::string() : entry.front().second) + ")");
    }
}

std::optional<std::string> KZJLocaleHandler::getLocaleStringForKey(const std::string& key, bool canBeNil) const {
    if (!strings_) {
        handleLocaleError(internalError + " " + quoted(key));
        return std::nullopt;
    }
    auto found = strings_->find(key);
    if (found == strings_->end() || found->second.empty()) {
        if (canBeNil) return std::nullopt;
        handleLocaleError("No string found for " + quoted(key));
        return std::string("???");
    }
    const LocaleTexts& entry = found->second;

    sanityCheckLocalizationInDict(entry, key);
    // A single text is returned whatever its locale.
    if (entry.size() > 1) {
        // Locales must match exactly, so "en-US" does not find "en". With preferred "fr", "es" and
        // texts for "en" and "es", the Spanish one is returned.
        auto candidates = platform::Device::current().preferredLanguages();
        candidates.push_back("en");
        candidates.push_back("NA");
        for (const auto& locale : candidates)
            if (const auto* text = textFor(entry, locale)) return *text;
    }
    return entry.front().second;
}

// A missing store, an unknown key and a key without texts are treated alike: logged unless
// canBeNil is set.
void KZJLocaleHandler::removeLocaleStringsForKey(const std::string& key, bool canBeNil) {
    if (strings_) {
        auto found = strings_->find(key);
        if (found != strings_->end() && !found->second.empty()) {
            strings_->erase(found);
            return;
        }
    }
    if (!canBeNil) handleLocaleError("No string found for " + quoted(key));
}

}  // namespace engine
