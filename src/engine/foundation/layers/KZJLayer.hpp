#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/foundation/layers/DataProviderConfiguration.hpp"
#include "platform/foundation/Result.hpp"

namespace engine {

class KZJLayerChoices;
class KZJOverlay;
class KZJMultiLayer;
class MapLegendConfig;

/// Error domain of the layer look-ups and of a layer id that cannot name a cache folder.
inline constexpr const char* kLayerLookupErrorDomain = "LayerLookup";
enum LayerLookupError : long { kLayerNotFound = 1, kLayerWithoutTilvexID = 2, kLayerUnsafeId = 3 };

/// One raster map layer (radar, satellite, temperature, traffic flow, a local radar...).
/// Built while the configuration documents are read; afterwards only the user choices
/// (transparency, warning and quick-pick flags), the past/future switch and the active
/// mark change, on the main thread.
class KZJLayer {
public:
    virtual ~KZJLayer() = default;

    /// Transparency in percent: 0 opaque, 100 invisible.
    virtual std::uint32_t transparency() { return transparency_; }
    virtual void setTransparency(std::uint32_t value) { transparency_ = value; }

    const std::string& name() const { return name_; }
    void setName(std::string v) { name_ = std::move(v); }
    const std::string& warningMessage() const { return warningMessage_; }
    void setWarningMessage(std::string v) { warningMessage_ = std::move(v); }
    const std::string& warningTitle() const { return warningTitle_; }
    void setWarningTitle(std::string v) { warningTitle_ = std::move(v); }
    const std::string& logoName() const { return logoName_; }
    void setLogoName(std::string v) { logoName_ = std::move(v); }
    bool isShowLegend() const { return isShowLegend_; }
    void setIsShowLegend(bool v) { isShowLegend_ = v; }
    virtual bool isShowLoop() const { return isShowLoop_; }
    void setIsShowLoop(bool v) { isShowLoop_ = v; }
    bool isUnitDependent() const { return isUnitDependent_; }
    void setIsUnitDependent(bool v) { isUnitDependent_ = v; }
    virtual bool isBasemap() const { return isBasemap_; }
    void setIsBasemap(bool v) { isBasemap_ = v; }
    bool showWarningMessage() const { return showWarningMessage_; }
    void setShowWarningMessage(bool v) { showWarningMessage_ = v; }
    bool inQuickPick() const { return inQuickPick_; }
    void setInQuickPick(bool v) { inQuickPick_ = v; }

    bool armNeedDrawArm() const { return armNeedDrawArm_; }
    void setArmNeedDrawArm(bool v) { armNeedDrawArm_ = v; }
    /// Latitude and longitude of the sweeping arm's centre, degrees.
    std::pair<double, double> armPosition() const { return armPosition_; }
    void setArmPosition(std::pair<double, double> v) { armPosition_ = v; }
    float armLength() const { return armLength_; }
    void setArmLength(float v) { armLength_ = v; }
    double armSpeed() const { return armSpeed_; }
    void setArmSpeed(double v) { armSpeed_ = v; }
    float armOpaqueness() const { return armOpaqueness_; }
    void setArmOpaqueness(float v) { armOpaqueness_ = v; }

    /// Overlays configured inside this layer; null when the layer has none.
    const std::shared_ptr<std::vector<std::shared_ptr<KZJOverlay>>>& additionalOverlays() const {
        return additionalOverlays_;
    }
    void setAdditionalOverlays(std::shared_ptr<std::vector<std::shared_ptr<KZJOverlay>>> v) {
        additionalOverlays_ = std::move(v);
    }
    const std::shared_ptr<MapLegendConfig>& legendConfig() const { return legendConfig_; }
    void setLegendConfig(std::shared_ptr<MapLegendConfig> v) { legendConfig_ = std::move(v); }
    virtual std::string definitionID() const { return definitionID_; }
    void setDefinitionID(std::string v) { definitionID_ = std::move(v); }
    const std::shared_ptr<DataProviderConfiguration>& dataProviderConfig() const { return dataProviderConfig_; }
    void setDataProviderConfig(std::shared_ptr<DataProviderConfiguration> v) { dataProviderConfig_ = std::move(v); }
    const std::string& ferroxUserType() const { return ferroxUserType_; }
    void setFerroxUserType(std::string v) { ferroxUserType_ = std::move(v); }
    double polling() const { return polling_; }
    void setPolling(double v) { polling_ = v; }
    bool isFutureActivated() const { return isFutureActivated_; }
    virtual void setIsFutureActivated(bool v) { isFutureActivated_ = v; }
    bool isObjectActive() const { return isObjectActive_; }
    void setIsObjectActive(bool v) { isObjectActive_ = v; }

    /// The provider's layer id: the traffic layer id, or the tile service's past or future
    /// id as `isFutureActivated` chooses; nothing without a provider or parameter.
    std::optional<std::string> layerId() const;
    virtual bool hasFuture() const;
    virtual bool hasPast() const;
    virtual bool containsType(const std::string& type) const;
    virtual bool containsValidTilvexID() const;
    /// The folder of the layer's tiles in the tile cache: the layer id; empty without one; an
    /// error (`kLayerUnsafeId`, the warning to log) when the id is not a plain file name, as
    /// such a layer caches nothing.
    platform::Result<std::string> cacheFolder() const;
    /// `cacheFolder`, empty for a layer that caches nothing (its data source tells why).
    virtual std::string cacheName() const;
    virtual double pollingTime() const { return polling_; }
    virtual std::shared_ptr<KZJOverlay> additionalOverlayAtType(std::int32_t type) const;

    /// The persisted user choices: "ShowWarningMessage", "Transparency", "InQuickPick".
    virtual nlohmann::json settingsToSave();
    virtual void loadSettingsFrom(const nlohmann::json& settings);
    void resetSettings() { showWarningMessage_ = true; }
    virtual std::string description();

    // Look-ups over a layer list (the settings' `layersArray`); only entries with fewer
    // than two sublayers are considered, by their first sublayer. A miss is an error of
    // `kLayerLookupErrorDomain` whose text is the line to log; the caller decides whether to.
    using LayerList = std::vector<std::shared_ptr<KZJMultiLayer>>;
    static platform::Result<std::string> getTilvexIDForDefinitionID(const LayerList& layers, const std::string& id);
    static platform::Result<std::shared_ptr<KZJLayer>> getLayerForTilvexID(const LayerList& layers,
                                                                           const std::string& id);
    static platform::Result<int> getLayerIndexForTilvexID(const LayerList& layers, const std::string& id);

    // The active layer of the engine whose layer list holds the layer (`engine`, its
    // settings). A change is announced from the engine's settings, so only that engine
    // follows it: "tileWasChanged", then "RasterLayerChanged" with the new index as text.
    /// Makes the entry at `index` active. An index below 1, or the active one, changes nothing.
    /// A second road to the active layer beside the facade's `KZJSDK::selectActiveLayer`, which
    /// marks the layers active or not, takes any entry and posts "tileWasChanged" alone. The two
    /// are kept apart on purpose, so what each announces stays what its callers were promised.
    static void enableByIndex(KZJLayerChoices& engine, int index);
    /// Makes the entry holding this layer active, found by the layer's provider id (a miss is
    /// logged and stands for index -1); nothing when that entry is active already.
    void enable(KZJLayerChoices& engine) const;
    /// Whether the entry holding this layer is the engine's active one.
    bool isEnabled(const KZJLayerChoices& engine) const;

protected:
    std::string descriptionBody(const std::string& className);

private:
    /// The index of the entry holding this layer in the engine's list; -1, logged, for none.
    int indexIn(const KZJLayerChoices& engine) const;

    std::uint32_t transparency_ = 0;
    std::string name_;
    std::string warningMessage_;
    std::string warningTitle_;
    std::string logoName_;
    bool isShowLegend_ = false;
    bool isShowLoop_ = false;
    bool isUnitDependent_ = false;
    bool isBasemap_ = false;
    bool showWarningMessage_ = true;
    bool inQuickPick_ = false;
    bool armNeedDrawArm_ = false;
    std::pair<double, double> armPosition_{0, 0};
    float armLength_ = 0;
    double armSpeed_ = 0;
    float armOpaqueness_ = 1.0f;
    std::shared_ptr<std::vector<std::shared_ptr<KZJOverlay>>> additionalOverlays_;
    std::shared_ptr<MapLegendConfig> legendConfig_;
    std::string definitionID_;
    std::shared_ptr<DataProviderConfiguration> dataProviderConfig_;
    std::string ferroxUserType_;
    double polling_ = 0;
    bool isFutureActivated_ = false;
    bool isObjectActive_ = false;
};

}  // namespace engine
