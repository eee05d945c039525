/*
 * Holds the data of one overlay category and reads its provider ids from the attached
 * configuration on each call, so replacing the configuration changes the ids at once. The overlay
 * finds a category by that id or by name and uses its configuration while it is selected.
 */
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/foundation/layers/DataProviderConfiguration.hpp"
#include "engine/foundation/util/KZJConstants.hpp"

namespace engine {

// A declaration is enough to hold a shared_ptr; code that looks into the legend needs the full
// type.
class MapLegendConfig;

/// One category of an overlay (a kind of weather alert), with its own provider ids.
class KZJOverlayCategory {
public:
    const std::string& name() const { return name_; }
    // The overlay saves quick-pick flags under this name, so a flag saved under an earlier name is
    // not found after renaming, and categories with equal names share one entry.
    void setName(std::string v) { name_ = std::move(v); }
    /// The "tilvex20FeatureId" parameter of the configuration.
    std::optional<std::string> featureID() const { return parameter(gTilvex20LayerIdKey); }
    /// The "tilvex30LayerId" parameter of the configuration.
    std::optional<std::string> tilvexID() const { return parameter(gTilvex30LayerIdKey); }
    const std::string& logoName() const { return logoName_; }
    void setLogoName(std::string v) { logoName_ = std::move(v); }
    bool inQuickPick() const { return inQuickPick_; }
    void setInQuickPick(bool v) { inQuickPick_ = v; }
    bool isShowLegend() const { return isShowLegend_; }
    void setIsShowLegend(bool v) { isShowLegend_ = v; }
    const std::string& sourceURL() const { return sourceURL_; }
    void setSourceURL(std::string v) { sourceURL_ = std::move(v); }
    /// Colours by wind speed; null until a WindArrowColor is read.
    const std::shared_ptr<std::map<std::string, std::string>>& colorParameters() const { return colorParameters_; }
    void setColorParameters(std::shared_ptr<std::map<std::string, std::string>> v) { colorParameters_ = std::move(v); }
    const std::shared_ptr<DataProviderConfiguration>& dataProviderConfig() const { return dataProviderConfig_; }
    void setDataProviderConfig(std::shared_ptr<DataProviderConfiguration> v) { dataProviderConfig_ = std::move(v); }
    const std::shared_ptr<MapLegendConfig>& legendConfig() const { return legendConfig_; }
    void setLegendConfig(std::shared_ptr<MapLegendConfig> v) { legendConfig_ = std::move(v); }

private:
    // Gives nothing both without a configuration and when the configuration lacks the key, so
    // callers cannot tell the two apart.
    std::optional<std::string> parameter(std::string_view key) const {
        return dataProviderConfig_ ? dataProviderConfig_->parameter(key) : std::nullopt;
    }

    std::string name_;
    std::string logoName_;
    bool inQuickPick_ = false;
    bool isShowLegend_ = false;
    std::string sourceURL_;
    std::shared_ptr<std::map<std::string, std::string>> colorParameters_;
    std::shared_ptr<DataProviderConfiguration> dataProviderConfig_;
    std::shared_ptr<MapLegendConfig> legendConfig_;
};

}  // namespace engine
