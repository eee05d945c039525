#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/foundation/settings/XMLParsableObject.hpp"

namespace engine {

/// The "Authentication" section: the addresses and field names of a user-account service,
/// and the user's login. The login name is kept in the user defaults; the password stays
/// in memory only (the defaults file is plain text).
class AuthenticationSettings : public XMLParsableObject {
public:
    enum : std::int32_t { kMethodNotGiven = 0, kMethodGet = 1, kMethodPost = 2 };
    static constexpr const char* kLoginNameKey = "Authentication.LoginName";
    /// A password in clear text under this key is removed on every load and save: the
    /// password lives in memory only.
    static constexpr const char* kLegacyPasswordKey = "Authentication.Password";

    static bool canProcessTag(std::string_view name) { return name == "Authentication"; }
    bool isProcessingXML() const override { return isInAuthTag_; }
    void loadFromDefaults(platform::UserDefaults& defaults) override;
    void saveToDefaults(platform::UserDefaults& defaults) override;
    void resetReadingState() override;

    void didStartElement(platform::xml::XmlParser& parser, std::string_view name,
                         const platform::xml::XmlAttributes& attributes) override;
    void foundCharacters(platform::xml::XmlParser& parser, std::string_view text) override;
    void didEndElement(platform::xml::XmlParser& parser, std::string_view name) override;

    /// Sets the "inside" flag of a known element; an unknown name is logged and skipped.
    void updateTag(std::string_view name, bool isInStart);

    const std::optional<std::string>& username() const { return username_; }
    void setUsername(std::optional<std::string> v) { username_ = std::move(v); }
    const std::optional<std::string>& password() const { return password_; }
    void setPassword(std::optional<std::string> v) { password_ = std::move(v); }
    const std::string& authURL() const { return authURL_; }
    const std::string& regURL() const { return regURL_; }
    const std::string& forgotUsernameURL() const { return forgotUsernameURL_; }
    const std::string& forgotPasswordURL() const { return forgotPasswordURL_; }
    const std::string& validAuthResponse() const { return validAuthResponse_; }
    const std::string& validRegResponse() const { return validRegResponse_; }
    const std::map<std::string, std::string>& authKeyMapping() const { return authKeyMapping_; }
    const std::map<std::string, std::string>& regKeyMapping() const { return regKeyMapping_; }
    std::int32_t authMethod() const { return authMethod_; }
    std::int32_t regMethod() const { return regMethod_; }
    const std::string& validEmailDomains() const { return validEmailDomains_; }
    void setValidEmailDomains(std::string v) { validEmailDomains_ = std::move(v); }

private:
    bool isInAuthTag_ = false;
    bool isInAuthURLTag_ = false;
    bool isInRegURLTag_ = false;
    bool isInForgotLoginURLTag_ = false;
    bool isInForgotPasswordURLTag_ = false;
    bool isInValidAuthResponseTag_ = false;
    bool isInValidRegResponseTag_ = false;
    bool isInAuthKeyMappingTag_ = false;
    bool isInRegKeyMappingTag_ = false;
    bool isInEmailDomainsTag_ = false;
    bool isInAuthParamTag_ = false;
    bool isInRegParamTag_ = false;
    std::optional<std::string> username_;
    std::optional<std::string> password_;
    std::string authURL_;
    std::string regURL_;
    std::string forgotUsernameURL_;
    std::string forgotPasswordURL_;
    std::string validAuthResponse_;
    std::string validRegResponse_;
    std::map<std::string, std::string> authKeyMapping_;
    std::map<std::string, std::string> regKeyMapping_;
    std::int32_t authMethod_ = kMethodNotGiven;
    std::int32_t regMethod_ = kMethodNotGiven;
    std::string validEmailDomains_;
    std::string paramName_;
};

}  // namespace engine
