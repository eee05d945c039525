/*
 * Reads the Authentication section from parser events into addresses, request methods, response
 * texts and key mappings, and keeps the login name in the user defaults. A start event raises an
 * "inside" flag through updateTag, foundCharacters picks the target field by the flag that is set,
 * and the end event lowers the flag again. isInAuthTag_ gates all three handlers, so elements
 * outside the section change nothing.
 */
#include "engine/foundation/settings/AuthenticationSettings.hpp"

#include <string_view>
#include <utility>

#include "platform/foundation/Log.hpp"
#include "platform/xml/XmlParser.hpp"

namespace engine {

namespace {

// The comparison is case-sensitive, and an absent attribute equals neither word, so "get" or no
// attribute keeps the method already set.
std::int32_t methodFrom(std::optional<std::string_view> text, std::int32_t current) {
    if (text == "GET") return AuthenticationSettings::kMethodGet;
    if (text == "POST") return AuthenticationSettings::kMethodPost;
    return current;
}

}  // namespace

void AuthenticationSettings::loadFromDefaults(platform::UserDefaults& defaults) {
    username_ = defaults.stringForKey(kLoginNameKey);
    if (defaults.hasKey(kLegacyPasswordKey)) defaults.removeObjectForKey(kLegacyPasswordKey);
}

void AuthenticationSettings::saveToDefaults(platform::UserDefaults& defaults) {
    // Without a name the key is removed, so a name cleared by the user does not come back at the
    // next load.
    if (username_)
        defaults.setString(kLoginNameKey, *username_);
    else
        defaults.removeObjectForKey(kLoginNameKey);
    defaults.removeObjectForKey(kLegacyPasswordKey);
}

// Clears the position in the document but none of the values read. A flag left over from a parse
// that stopped halfway would send the next document's text to the wrong field.
void AuthenticationSettings::resetReadingState() {
    isInAuthTag_ = isInAuthURLTag_ = isInRegURLTag_ = isInForgotLoginURLTag_ = isInForgotPasswordURLTag_ = false;
    isInValidAuthResponseTag_ = isInValidRegResponseTag_ = isInAuthKeyMappingTag_ = isInRegKeyMappingTag_ = false;
    isInEmailDomainsTag_ = isInAuthParamTag_ = isInRegParamTag_ = false;
}

void AuthenticationSettings::updateTag(std::string_view name, bool isInStart) {
    static constexpr std::pair<std::string_view, bool AuthenticationSettings::*> kInsideFlags[] = {
        {"AuthenticatePasswordURL", &AuthenticationSettings::isInAuthURLTag_},
        {"RegisterUserURL", &AuthenticationSettings::isInRegURLTag_},
        {"ForgotUsernameURL", &AuthenticationSettings::isInForgotLoginURLTag_},
        {"ForgotPasswordURL", &AuthenticationSettings::isInForgotPasswordURLTag_},
        {"SuccessfulAuthResponseStatus", &AuthenticationSettings::isInValidAuthResponseTag_},
        {"SuccessfulRegResponseStatus", &AuthenticationSettings::isInValidRegResponseTag_},
        {"AuthKeyMapping", &AuthenticationSettings::isInAuthKeyMappingTag_},
        {"RegKeyMapping", &AuthenticationSettings::isInRegKeyMappingTag_},
        {"ValidRegEmailDomains", &AuthenticationSettings::isInEmailDomainsTag_},
    };
    for (const auto& [element, flag] : kInsideFlags) {
        if (element != name) continue;
        this->*flag = isInStart;
        return;
    }
    // Parameter occurs in both mappings, so the enclosing mapping's flag decides which one it
    // belongs to. That flag is still set at the Parameter's end tag, because the mapping closes
    // after its children.
    if (name == "Parameter") {
        if (isInAuthKeyMappingTag_)
            isInAuthParamTag_ = isInStart;
        else if (isInRegKeyMappingTag_)
            isInRegParamTag_ = isInStart;
    } else if (name != "Authentication") {
        platform::log("invalid tag: " + std::string(name));
    }
}

void AuthenticationSettings::didStartElement(platform::xml::XmlParser&, std::string_view name,
                                             const platform::xml::XmlAttributes& attributes) {
    if (name == "Authentication") isInAuthTag_ = true;
    if (!isInAuthTag_) return;
    // Has to run before the tests below, which read the flags it sets.
    updateTag(name, true);
    // The addresses are appended piece by piece; a later document's element starts afresh
    // instead of extending the earlier document's address.
    if (name == "AuthenticatePasswordURL") authURL_.clear();
    if (name == "RegisterUserURL") regURL_.clear();
    if (isInAuthURLTag_ && name == "AuthenticatePasswordURL")
        authMethod_ = methodFrom(attributes.value("method"), authMethod_);
    if (isInRegURLTag_ && name == "RegisterUserURL") regMethod_ = methodFrom(attributes.value("method"), regMethod_);
    if ((isInAuthParamTag_ || isInRegParamTag_) && name == "Parameter")
        paramName_ = attributes.value("name").value_or("");
}

void AuthenticationSettings::foundCharacters(platform::xml::XmlParser&, std::string_view text) {
    if (!isInAuthTag_) return;
    // Text inside a mapping but outside a Parameter matches no branch, so the white space between
    // parameters is dropped.
    if (isInAuthParamTag_)
        authKeyMapping_[paramName_] = text;
    else if (isInRegParamTag_)
        regKeyMapping_[paramName_] = text;
    else if (isInAuthURLTag_)
        authURL_ += text;
    else if (isInRegURLTag_)
        regURL_ += text;
    else if (isInForgotLoginURLTag_)
        forgotUsernameURL_ = text;
    else if (isInForgotPasswordURLTag_)
        forgotPasswordURL_ = text;
    else if (isInValidAuthResponseTag_)
        validAuthResponse_ = text;
    else if (isInValidRegResponseTag_)
        validRegResponse_ = text;
    else if (isInEmailDomainsTag_)
        validEmailDomains_ = text;
}

void AuthenticationSettings::didEndElement(platform::xml::XmlParser&, std::string_view name) {
    if (!isInAuthTag_) return;
    // Closing the section needs no updateTag call, as the flags inside it were lowered by their
    // own end tags.
    if (name == "Authentication") {
        isInAuthTag_ = false;
        return;
    }
    updateTag(name, false);
}

}  // namespace engine
