#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Image.hpp"
#include "toolkits/settingskit/ConnectivityHelper.hpp"
#include "toolkits/settingskit/QJAppearance.hpp"
#include "toolkits/settingskit/QJCreditItem.hpp"

namespace platform::web {
class WebPagePool;
}

namespace settingskit {

/// What the toolkit's settings screen offers: the app's names and numbers, the client to
/// contact, the optional privacy, terms and credits pages and the feedback form's
/// categories. Every field is plain data; the screens read it afresh each time.
class QJSettingsData {
public:
    /// The app's name, version and build from the app's information.
    QJSettingsData();
    QJSettingsData(std::optional<std::string> appId, std::optional<std::string> clientName,
                   std::optional<std::string> clientEmail, std::optional<std::string> privacyLink,
                   std::optional<std::string> termsLink, std::vector<QJCreditItemPtr> creditsList,
                   std::shared_ptr<platform::ui::Image> appImage, std::vector<std::string> feedbackCatList,
                   bool showContactInFeedback, bool showAbout);

    /// Takes the app's display name, version and build from the app's information.
    void setupDefaultValues();

    const std::string& appName() const { return appName_; }
    void setAppName(std::string v) { appName_ = std::move(v); }
    const std::optional<std::string>& appId() const { return appId_; }
    void setAppId(std::optional<std::string> v) { appId_ = std::move(v); }
    const std::optional<std::string>& clientName() const { return clientName_; }
    void setClientName(std::optional<std::string> v) { clientName_ = std::move(v); }
    /// None removes the e-mail row.
    const std::optional<std::string>& clientEmail() const { return clientEmail_; }
    void setClientEmail(std::optional<std::string> v) { clientEmail_ = std::move(v); }
    const std::string& versionNumber() const { return versionNumber_; }
    void setVersionNumber(std::string v) { versionNumber_ = std::move(v); }
    const std::string& buildNumber() const { return buildNumber_; }
    void setBuildNumber(std::string v) { buildNumber_ = std::move(v); }
    const std::optional<std::chrono::system_clock::time_point>& buildDate() const { return buildDate_; }
    void setBuildDate(std::optional<std::chrono::system_clock::time_point> v) { buildDate_ = v; }
    const std::optional<std::string>& privacyLink() const { return privacyLink_; }
    void setPrivacyLink(std::optional<std::string> v) { privacyLink_ = std::move(v); }
    const std::optional<std::string>& termsLink() const { return termsLink_; }
    void setTermsLink(std::optional<std::string> v) { termsLink_ = std::move(v); }
    const std::vector<QJCreditItemPtr>& creditsList() const { return creditsList_; }
    void setCreditsList(std::vector<QJCreditItemPtr> v) { creditsList_ = std::move(v); }
    const std::shared_ptr<platform::ui::Image>& appImage() const { return appImage_; }
    void setAppImage(std::shared_ptr<platform::ui::Image> v) { appImage_ = std::move(v); }
    const std::vector<std::string>& feedbackCatList() const { return feedbackCatList_; }
    void setFeedbackCatList(std::vector<std::string> v) { feedbackCatList_ = std::move(v); }
    bool showContactInFeedback() const { return showContactInFeedback_; }
    void setShowContactInFeedback(bool v) { showContactInFeedback_ = v; }
    bool showAbout() const { return showAbout_; }
    void setShowAbout(bool v) { showAbout_ = v; }
    /// The colours of the screens this data opens: the toolkit's light look unless the app
    /// hands in its own.
    const QJAppearance& appearance() const { return appearance_; }
    void setAppearance(const QJAppearance& v) { appearance_ = v; }
    /// Where the web pages this data opens take their page from (the app's ready pages);
    /// unset, each makes its own.
    const std::weak_ptr<platform::web::WebPagePool>& pagePool() const { return pagePool_; }
    void setPagePool(std::weak_ptr<platform::web::WebPagePool> v) { pagePool_ = std::move(v); }
    /// How the screens this data opens test the connection: the platform's reachability
    /// unless the app hands in its own.
    const ConnectivityHelper& connectivity() const { return connectivity_; }
    void setConnectivity(ConnectivityHelper v) { connectivity_ = std::move(v); }
    /// Whether the screens this data opens write their diagnostic log lines (off by default).
    bool debugLogging() const { return debugLogging_; }
    void setDebugLogging(bool v) { debugLogging_ = v; }

    /// Whether a link names a page (neither none nor empty).
    static bool hasLink(const std::optional<std::string>& link) { return link && !link->empty(); }

private:
    std::string appName_, versionNumber_, buildNumber_;
    std::optional<std::string> appId_, clientName_, clientEmail_, privacyLink_, termsLink_;
    std::optional<std::chrono::system_clock::time_point> buildDate_;
    std::vector<QJCreditItemPtr> creditsList_;
    std::shared_ptr<platform::ui::Image> appImage_;
    std::vector<std::string> feedbackCatList_;
    bool showContactInFeedback_ = false;
    bool showAbout_ = false;
    QJAppearance appearance_;
    std::weak_ptr<platform::web::WebPagePool> pagePool_;
    ConnectivityHelper connectivity_;
    bool debugLogging_ = false;
};

using QJSettingsDataPtr = std::shared_ptr<QJSettingsData>;

}  // namespace settingskit
