#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {
class Image;
}

namespace engine {

class KZJSettings;
struct KZJStationResources;

/// One tab of the engine's configured tab bar: its type (which picks the icon), display
/// name, ad and parameters. Read from the "Tabs" element of the configuration.
class KZJTab {
public:
    std::int32_t tabID() const { return tabID_; }
    void setTabID(std::int32_t v) { tabID_ = v; }
    const std::string& name() const { return name_; }
    void setName(std::string v) { name_ = std::move(v); }
    /// Index into `adTypes()`; 0 none.
    std::int32_t adType() const { return adType_; }
    void setAdType(std::int32_t v) { adType_ = v; }
    const std::optional<std::string>& adId() const { return adId_; }
    void setAdId(std::optional<std::string> v) { adId_ = std::move(v); }
    std::map<std::string, std::string>& adParameters() { return adParameters_; }
    const std::map<std::string, std::string>& adParameters() const { return adParameters_; }
    float x() const { return x_.load(); }
    void setX(float v) { x_.store(v); }
    float y() const { return y_.load(); }
    void setY(float v) { y_.store(v); }
    std::map<std::string, std::string>& parameters() { return parameters_; }
    const std::map<std::string, std::string>& parameters() const { return parameters_; }
    /// The "type" attribute of each parameter, by parameter name.
    std::map<std::string, std::string>& parameterTypes() { return parameterTypes_; }
    const std::map<std::string, std::string>& parameterTypes() const { return parameterTypes_; }

    /// The icon image of a tab type ("ic_menu_maps.png" for 1); nothing for 18 and above.
    static std::optional<std::string> iconNameForType(std::int32_t type);
    /// That icon, found as the engine finds its images (in `resources`, the station folder
    /// first); null for 18 and above, or when no such image is found.
    static std::shared_ptr<platform::ui::Image> iconForType(std::int32_t type, const KZJStationResources& resources);
    /// The first tab of that type in the tab list of `settings`, or null.
    static std::shared_ptr<KZJTab> getTabForTabID(const KZJSettings& settings, std::int32_t tabID);
    /// The ad types by index: 0 "None", 6 "Sponsor", 9 "GenericHTML", the rest ad networks.
    static const std::vector<std::string>& adTypes();

private:
    std::int32_t tabID_ = 0;
    std::string name_;
    std::int32_t adType_ = 0;
    std::optional<std::string> adId_;
    std::map<std::string, std::string> adParameters_;
    std::atomic<float> x_{0};
    std::atomic<float> y_{0};
    std::map<std::string, std::string> parameters_;
    std::map<std::string, std::string> parameterTypes_;
};

}  // namespace engine
