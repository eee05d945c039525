#pragma once

#include <string>
#include <vector>

#include "platform/foundation/Date.hpp"

namespace engine {

/// The engine's texts by key. A key is looked up in the app's default table
/// ("Localizable") first, then in the engine's own table ("Engine"), so the app may
/// override any engine text; a key found in neither comes back as itself. Every text has
/// its placeholders corrected for positional formatting ("{0}" becomes "%1$@").
class KZJLocalization {
public:
    static constexpr const char* engineTable = "Engine";

    static std::string localizedString(const std::string& key);
    /// The comment documents the key for translators; the lookup does not use it.
    static std::string localizedStringComment(const std::string& key, const std::string& comment);
    /// The localized text of keys[i] when `text` is texts[i] and keys has an entry i;
    /// otherwise `text` unchanged.
    static std::string localizedStringWithKeysWithValues(const std::string& text, const std::vector<std::string>& texts,
                                                         const std::vector<std::string>& keys);
    /// `text` with every occurrence of texts[i] replaced by the localized text of keys[i],
    /// for each i in order.
    static std::string localizedSubString(const std::string& text, const std::vector<std::string>& texts,
                                          const std::vector<std::string>& keys);
    /// The localized name of a compass point ("SSW"); other texts unchanged.
    static std::string localizedWindDirection(const std::string& compassPoint);
    /// `date` formatted with the localized pattern of `formatKey`, in the local time zone
    /// and the locale of the user's first preferred language.
    static std::string localizedDateStringfromDate(platform::Date date, const std::string& formatKey);

    /// "%s" becomes "%@" and "{0}".."{4}" become "%1$@".."%5$@": the string tables' patterns
    /// as `KZJUtilString::stringWithFormat` fills them.
    static std::string stringWithCorrectedPatternFormat(const std::string& pattern);
    /// The user's first preferred language, "en" when there is none.
    static std::string preferredLanguage();

    /// The sixteen compass points clockwise from north and their keys.
    static const std::vector<std::string>& compassPoints();
    static const std::vector<std::string>& compassPointKeys();
};

}  // namespace engine
