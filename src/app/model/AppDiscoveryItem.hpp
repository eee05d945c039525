#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace app {

/// One entry of the station's recommended-apps list; the screen fills `name` and `iconURL`
/// from the app store's record.
class AppDiscoveryItem {
public:
    static std::shared_ptr<AppDiscoveryItem> appDiscoveryItemWithData(const nlohmann::json& data);
    AppDiscoveryItem() = default;
    explicit AppDiscoveryItem(const nlohmann::json& data);

    /// The app's store address.
    const std::optional<std::string>& batchID() const { return batchID_; }
    void setBatchID(std::optional<std::string> v) { batchID_ = std::move(v); }
    const std::optional<std::string>& name() const { return name_; }
    void setName(std::optional<std::string> v) { name_ = std::move(v); }
    const std::optional<std::string>& iconURL() const { return iconURL_; }
    void setIconURL(std::optional<std::string> v) { iconURL_ = std::move(v); }

    /// The store id cut out of `batchID`: what follows "/id", without a "?mt=8" marker.
    std::optional<std::string> appID() const;
    std::string description() const;

private:
    std::optional<std::string> batchID_, name_, iconURL_;
};

using AppDiscoveryItemPtr = std::shared_ptr<AppDiscoveryItem>;

}  // namespace app
