#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

/// Collects the language versions of configuration texts while a document is read (an
/// element repeated with different "locale" attributes) and picks the version for the
/// user's languages: the preferred languages in order, then "en", then the text without
/// locale ("NA"), then the first collected. One collection is open at a time for the
/// whole process; misuse is logged, never fatal.
class KZJLocaleHandler {
public:
    static void allocLocaleStrings();
    static void clearLocaleStrings();
    /// Announces the locale of the next text for `key`; an empty locale means "NA".
    static void setLocale(const std::string& locale, const std::string& key);
    /// Appends a piece of text to the key's text for the announced locale.
    static void addLocaleString(const std::string& text, const std::string& key);
    static bool isStringLocalizedForKey(const std::string& key);
    /// The chosen text; nothing (or "???" with a log line when it must not be nil) for a
    /// key without texts.
    static std::optional<std::string> getLocaleStringForKey(const std::string& key, bool canBeNil);
    static void removeLocaleStringsForKey(const std::string& key, bool canBeNil);
    /// Logs an entry that has neither exactly one text without locale nor all languages.
    static void sanityCheckLocalizationInDict(const std::vector<std::pair<std::string, std::string>>& entry,
                                              const std::string& key);
    static void handleLocaleError(const std::string& message);
};

}  // namespace engine
