/*
 * Fills a settings object from two sources: the caller's values, moved into the members by the
 * long constructor, and the main bundle's information dictionary. Both constructors finish with
 * setupDefaultValues, which reads the dictionary, so callers need not pass the app's name or
 * version.
 */
#include "toolkits/settingskit/QJSettingsData.hpp"

#include "platform/foundation/Bundle.hpp"

namespace settingskit {

QJSettingsData::QJSettingsData() {
    setupDefaultValues();
}

QJSettingsData::QJSettingsData(std::optional<std::string> appId, std::optional<std::string> clientName,
                               std::optional<std::string> clientEmail, std::optional<std::string> privacyLink,
                               std::optional<std::string> termsLink, std::vector<QJCreditItemPtr> creditsList,
                               std::shared_ptr<platform::ui::Image> appImage, std::vector<std::string> feedbackCatList,
                               bool showContactInFeedback, bool showAbout)
    : appId_(std::move(appId)),
      clientName_(std::move(clientName)),
      clientEmail_(std::move(clientEmail)),
      privacyLink_(std::move(privacyLink)),
      termsLink_(std::move(termsLink)),
      creditsList_(std::move(creditsList)),
      appImage_(std::move(appImage)),
      feedbackCatList_(std::move(feedbackCatList)),
      showContactInFeedback_(showContactInFeedback),
      showAbout_(showAbout) {
    setupDefaultValues();
}

// Runs after the member initialisers, so it replaces whatever they gave the name, version and
// build number. Those three come from the running app's bundle.
void QJSettingsData::setupDefaultValues() {
    const auto& bundle = platform::Bundle::main();
    appName_ = bundle.infoString("CFBundleDisplayName");
    versionNumber_ = bundle.infoString("CFBundleShortVersionString");
    buildNumber_ = bundle.infoString("CFBundleVersion");
}

}  // namespace settingskit
