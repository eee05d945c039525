#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/foundation/Date.hpp"
#include "toolkits/promo/VNQString.hpp"

namespace promo {

/// One promotion of the active set: its type, title, display address, the promotion page
/// (with tracking parameters added), asset addresses, whether it opens in the system
/// browser, and its launch and end dates.
class VNQPromoConfiguration {
public:
    /// `appUUID`: the installation's id (the store's `uuid`), the last tracking parameter;
    /// none while the installation has none.
    static std::shared_ptr<VNQPromoConfiguration> promoConfigurationWithKey(const std::string& key,
                                                                            const nlohmann::json& data,
                                                                            std::optional<std::string> appUUID);
    VNQPromoConfiguration(const std::string& key, const nlohmann::json& data, std::optional<std::string> appUUID);

    const std::string& configKey() const { return configKey_; }
    const std::optional<std::string>& configType() const { return configType_; }
    const std::optional<std::string>& displayURL() const { return displayURL_; }
    const std::optional<std::string>& promoTitle() const { return promoTitle_; }
    bool openInNativeBrowser() const { return openInNativeBrowser_; }
    const std::map<std::string, std::string>& assetURLs() const { return assetURLs_; }
    const std::optional<platform::Date>& launchDate() const { return launchDate_; }
    const std::optional<platform::Date>& endDate() const { return endDate_; }
    const std::optional<std::string>& originalEndpointURL() const { return originalEndpointURL_; }
    const FormFields& endpointURLData() const { return endpointURLData_; }

    /// The tracking parameters, built in a fixed order up to the first absent value:
    /// utm_source (the app's name), utm_medium (type), utm_campaign (title), utm_content
    /// (key), app_uuid (the installation's id).
    void resetEndpointURL();
    /// Sets each entry, replacing one of the same name.
    void appendEndpointURLWithData(const FormFields& data);
    /// The promotion page with the parameters after "?" (or "&" when it has a query);
    /// "" without a page address.
    std::string endpointURL() const;
    /// Every field for a log, the assets by name and the dates in UTC; "(null)" for an
    /// absent value.
    std::string description() const;

private:
    std::string configKey_;
    std::optional<std::string> configType_, displayURL_, promoTitle_, originalEndpointURL_, appUUID_;
    bool openInNativeBrowser_ = false;
    std::map<std::string, std::string> assetURLs_;
    std::optional<platform::Date> launchDate_, endDate_;
    FormFields endpointURLData_;
};

using VNQPromoConfigurationPtr = std::shared_ptr<VNQPromoConfiguration>;

}  // namespace promo
