#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/foundation/layers/DataProviderConfiguration.hpp"
#include "engine/foundation/layers/KZJOverlayCategory.hpp"
#include "engine/foundation/layers/KZJOverlayExcludeOptions.hpp"
#include "platform/foundation/Result.hpp"

namespace platform::ui {
class View;
}

namespace engine {

class KZJLayerChoices;
class KZJSettings;
class GeoObject;
class MapLegendConfig;

/// What an embedding app may offer for an overlay's callouts: a view of its own for an
/// object's callout cell and the callout's title. Both are optional: the defaults answer
/// nothing, and the cells then make their own. Nothing in the engine sets one.
class CalloutViewCreatorProtocol {
public:
    virtual ~CalloutViewCreatorProtocol() = default;
    virtual std::shared_ptr<platform::ui::View> createCalloutViewForGeoObject(const GeoObject& object) {
        (void)object;
        return nullptr;
    }
    virtual std::optional<std::string> calloutHeaderTitleForGeoObject(const GeoObject& object) {
        (void)object;
        return std::nullopt;
    }
};

/// Error domain of the overlay look-ups.
inline constexpr const char* kOverlayLookupErrorDomain = "OverlayLookup";
enum OverlayLookupError : long { kOverlayNotFound = 1, kOverlayWithoutTilvexID = 2 };

/// A geo-feature overlay. `overlayID` is the geo data type that picks the object family;
/// the on/off state (1 on, 2 off, 0 not yet set and counted as off), the category
/// selection and the quick-pick flags are user choices and persisted.
///
/// An overlay is a plain value, read and changed on the main thread only: a geo load takes a
/// copy of it when it is queued (`GeoLoadRequest`), and the settings snapshot clones the
/// overlays, so no load thread reads a live overlay.
class KZJOverlay : public std::enable_shared_from_this<KZJOverlay> {
public:
    enum : std::int32_t { kStateNotSet = 0, kStateOn = 1, kStateOff = 2 };
    /// The geo data type of the weather-alert container, whose categories are the alert kinds.
    static constexpr std::int32_t kCategoryContainerType = 10;
    /// The geo data type of traffic incidents, the one overlay with a location and radius.
    static constexpr std::int32_t kTrafficIncidentsType = 17;
    /// The refresh interval, in seconds, of an overlay whose configuration names none.
    static constexpr double kDefaultPolling = 300;

    bool isShowLegend() const { return isShowLegend_; }
    void setIsShowLegend(bool v) { isShowLegend_ = v; }
    bool hasDecluttering() const { return hasDecluttering_; }
    void setHasDecluttering(bool v) { hasDecluttering_ = v; }
    bool inQuickPick() const { return inQuickPick_; }
    void setInQuickPick(bool v) { inQuickPick_ = v; }
    bool supportsMultiselection() const { return supportsMultiselection_; }
    void setSupportsMultiselection(bool v) { supportsMultiselection_ = v; }
    bool showInMapSettings() const { return showInMapSettings_; }
    void setShowInMapSettings(bool v) { showInMapSettings_ = v; }
    bool isAdditional() const { return isAdditional_; }
    void setIsAdditional(bool v) { isAdditional_ = v; }
    double polling() const { return polling_; }
    void setPolling(double v) { polling_ = v; }
    std::int32_t overlayID() const { return overlayID_; }
    void setOverlayID(std::int32_t v) { overlayID_ = v; }
    /// The "tilvex30LayerId" parameter of the current configuration (see `dataProviderConfig`).
    std::optional<std::string> tilvexID() const;
    const std::string& name() const { return name_; }
    void setName(std::string v) { name_ = std::move(v); }
    const std::string& logoName() const { return logoName_; }
    void setLogoName(std::string v) { logoName_ = std::move(v); }
    const std::string& pollingFromFileName() const { return pollingFromFileName_; }
    void setPollingFromFileName(std::string v) { pollingFromFileName_ = std::move(v); }
    /// The version of the overlay's last data URL (stamped when a load is queued).
    const std::string& timestamp() const { return timestamp_; }
    void setTimestamp(std::string v) { timestamp_ = std::move(v); }
    std::int32_t selectedCategory() const { return selectedCategory_; }
    void setSelectedCategory(std::int32_t v) { selectedCategory_ = v; }
    /// The categories; null or empty for a plain overlay.
    const std::shared_ptr<std::vector<std::shared_ptr<KZJOverlayCategory>>>& categories() const { return categories_; }
    void setCategories(std::shared_ptr<std::vector<std::shared_ptr<KZJOverlayCategory>>> v) {
        categories_ = std::move(v);
    }
    const std::set<std::uint32_t>& selectedCategories() const { return selectedCategories_; }
    const std::shared_ptr<MapLegendConfig>& legendConfig() const { return legendConfig_; }
    void setLegendConfig(std::shared_ptr<MapLegendConfig> v) { legendConfig_ = std::move(v); }
    const std::shared_ptr<KZJOverlayExcludeOptions>& excludeOptions() const { return excludeOptions_; }
    void setExcludeOptions(std::shared_ptr<KZJOverlayExcludeOptions> v) { excludeOptions_ = std::move(v); }
    const std::string& definitionID() const { return definitionID_; }
    void setDefinitionID(std::string v) { definitionID_ = std::move(v); }
    /// The selected category's configuration when a valid one is selected, else the
    /// overlay's own, so `tilvexID` follows the selection.
    std::shared_ptr<DataProviderConfiguration> dataProviderConfig() const;
    void setDataProviderConfig(std::shared_ptr<DataProviderConfiguration> v) { dataProviderConfig_ = std::move(v); }
    std::int32_t isTurnedON() const { return isTurnedON_; }
    void setIsTurnedON(std::int32_t v) { isTurnedON_ = v; }
    std::int32_t getDataType() const { return overlayID_; }
    std::int32_t amountOfParticles() const { return amountOfParticles_; }
    void setAmountOfParticles(std::int32_t v) { amountOfParticles_ = v; }
    /// Request parameters ("latitude", "longitude", "radius" for traffic incidents).
    std::map<std::string, std::string>& parameters() { return parameters_; }
    const std::map<std::string, std::string>& parameters() const { return parameters_; }
    std::optional<std::string> parameter(const std::string& name) const;

    /// "Overlay" + the type, + the configuration's "dataType" parameter when present: the
    /// key of the overlay's persisted choices.
    std::string overlayKey() const;
    bool isActive() const { return isTurnedON_ == kStateOn; }
    void switchOverlay();
    bool isCategory() const { return categories_ && !categories_->empty(); }
    bool isActiveCategory(const std::string& categoryName) const;
    bool categoryIsSelected(std::int32_t index) const;
    void selectCategory(std::int32_t index);
    void deselectCategory(std::int32_t index);
    bool isAnyCategorySelected() const;

    bool hasLocation() const { return overlayID_ == kTrafficIncidentsType; }
    bool hasRadius() const { return overlayID_ == kTrafficIncidentsType; }
    /// With `refreshIn`, a switched-on overlay asks the engine of those settings to fetch its
    /// data again ("GeoObjectForceRefresh"); without, the value is only stored.
    void setLocation(double latitude, double longitude, const KZJSettings* refreshIn);
    void setRadius(float radius, const KZJSettings* refreshIn);

    nlohmann::json settingsToSave() const;
    void loadSettingsFrom(const nlohmann::json& settings);
    /// Category name -> "1" for every category in the quick-pick list.
    nlohmann::json getQuickPickCategories() const;
    void loadQuickPickCategories(const nlohmann::json& categories);

    std::string getNameForTilvexID(const std::string& tilvexID) const;
    bool isEnabledForTilvexID(const std::string& tilvexID) const;
    /// The index of the category whose tile-service id is `tilvexID`; -1 when none is.
    int indexOfCategoryWithTilvexID(const std::string& tilvexID) const;
    /// Turns this overlay on for `tilvexID` in `engine` (its settings, whose overlay list
    /// holds it). A plain overlay is switched on. An overlay with categories selects the
    /// category with that id unless it is selected: switched on, the engine fetches its data
    /// again ("GeoObjectForceRefresh"); off, the engine's category container (type 10) is
    /// switched and "updateOverlay" posted. Posted from the engine's settings with this overlay.
    void enableForTilvexID(KZJLayerChoices& engine, const std::string& tilvexID);

    // Look-ups by tile-service id. A miss is an error of `kOverlayLookupErrorDomain` whose
    // text is the line to log; the caller decides whether to.
    using OverlayList = std::vector<std::shared_ptr<KZJOverlay>>;
    static platform::Result<std::shared_ptr<KZJOverlay>> getOverlayForTilvexID(const OverlayList& overlays,
                                                                               const std::string& tilvexID);
    /// The tile-service id that `engine`'s data providers give `definitionID`, when an overlay
    /// or category of its overlay list carries it; a miss is logged when `logErrors` asks.
    static platform::Result<std::string> getTilvexIDForDefinitionID(const KZJLayerChoices& engine,
                                                                    const std::string& definitionID, bool logErrors);

    /// The host's callout creator for this overlay's objects; none unless an app sets one.
    const std::shared_ptr<CalloutViewCreatorProtocol>& delegate() const { return delegate_; }
    void setDelegate(std::shared_ptr<CalloutViewCreatorProtocol> v) { delegate_ = std::move(v); }

private:
    std::shared_ptr<CalloutViewCreatorProtocol> delegate_;
    bool matchesTilvexID(const std::string& tilvexID) const;
    /// Asks the engine whose settings are `sender` to fetch this overlay's data again.
    void postForceRefresh(const void* sender);

    bool isShowLegend_ = false;
    bool hasDecluttering_ = false;
    bool inQuickPick_ = false;
    bool supportsMultiselection_ = false;
    bool showInMapSettings_ = true;
    bool isAdditional_ = false;
    double polling_ = kDefaultPolling;
    std::int32_t overlayID_ = 0;
    std::string name_;
    std::string logoName_;
    std::string pollingFromFileName_;
    std::string timestamp_;
    std::int32_t selectedCategory_ = -1;
    std::shared_ptr<std::vector<std::shared_ptr<KZJOverlayCategory>>> categories_;
    std::set<std::uint32_t> selectedCategories_;
    std::shared_ptr<MapLegendConfig> legendConfig_;
    std::shared_ptr<KZJOverlayExcludeOptions> excludeOptions_;
    std::string definitionID_;
    std::shared_ptr<DataProviderConfiguration> dataProviderConfig_;
    std::int32_t isTurnedON_ = kStateNotSet;
    std::int32_t amountOfParticles_ = 0;
    std::map<std::string, std::string> parameters_;
};

}  // namespace engine
