#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

/// Collects the language versions of configuration texts while a document is read (an
/// element repeated with different "locale" attributes) and picks the version for the
/// user's languages: the preferred languages in order, then "en", then the text without
/// locale ("NA"), then the first collected. Each reader of a document has a handler of its
/// own, used on the reading thread, so two engines reading their documents at once never mix
/// their texts; misuse is logged, never fatal.
class KZJLocaleHandler {
public:
    /// Texts of one key by locale, in the order their locales were first announced.
    using LocaleTexts = std::vector<std::pair<std::string, std::string>>;

    void allocLocaleStrings();
    void clearLocaleStrings();
    /// Announces the locale of the next text for `key`; an empty locale means "NA".
    void setLocale(const std::string& locale, const std::string& key);
    /// Appends a piece of text to the key's text for the announced locale.
    void addLocaleString(const std::string& text, const std::string& key);
    bool isStringLocalizedForKey(const std::string& key) const;
    /// The chosen text; nothing (or "???" with a log line when it must not be nil) for a
    /// key without texts.
    std::optional<std::string> getLocaleStringForKey(const std::string& key, bool canBeNil) const;
    void removeLocaleStringsForKey(const std::string& key, bool canBeNil);
    /// Logs an entry that has neither exactly one text without locale nor all languages.
    static void sanityCheckLocalizationInDict(const std::vector<std::pair<std::string, std::string>>& entry,
                                              const std::string& key);
    static void handleLocaleError(const std::string& message);

private:
    std::optional<std::map<std::string, LocaleTexts>> strings_;
    std::string currentLocale_;
};

}  // namespace engine
