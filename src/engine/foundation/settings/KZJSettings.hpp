#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/foundation/images/KZJStationResources.hpp"
#include "engine/foundation/layers/KZJLayerChoices.hpp"
#include "engine/foundation/layers/KZJMultiLayer.hpp"
#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/foundation/localization/KZJLocaleHandler.hpp"
#include "engine/foundation/locations/KZJLocationChoices.hpp"
#include "engine/foundation/settings/ApplicationSettingsDelegate.hpp"
#include "engine/foundation/settings/KZJConfigValues.hpp"
#include "engine/foundation/settings/KZJMapPreferences.hpp"
#include "engine/foundation/settings/KZJRuntimeState.hpp"
#include "engine/foundation/settings/KZJSettingsSnapshot.hpp"
#include "engine/foundation/settings/KZJSponsorLogo.hpp"
#include "engine/foundation/settings/KZJTab.hpp"
#include "engine/foundation/settings/XMLParsableObject.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/Result.hpp"
#include "platform/foundation/UserDefaults.hpp"

namespace platform::xml {
class XmlAttributes;
class XmlParser;
}  // namespace platform::xml

namespace platform::ui {
class AlertView;
}

namespace engine {

class AuthenticationSettings;
class DataProviderSettings;
class InrixSettings;
class KZJLayersSettings;
class KZJLegendsSettings;
class KZJLocationsStorage;
class KZJOverlaysSettings;
class KZJSponsorLogo;
class TilvexSettings;
struct KZJServiceAddresses;

/// An entry of the quick-pick list: a layer, an overlay or an overlay category.
using QuickPickItem =
    std::variant<std::shared_ptr<KZJMultiLayer>, std::shared_ptr<KZJOverlay>, std::shared_ptr<KZJOverlayCategory>>;

/// The engine's settings, read from its configuration documents: the built-in or bundled
/// legends, map-layers and master documents, then the station's document, then an
/// optional override document, then the user's stored choices; each layer adds to or
/// overwrites what the previous ones set. Top-level values are kept here; each section
/// element is handed to its section object, created when its element is first met.
///
/// Loading runs on the caller's thread (the main thread) and takes no lock. Worker threads
/// never read the live settings: they take `snapshot()`, an immutable copy that the
/// settings replace after every load and every change the workers must see, so a reload
/// cannot change a list a worker is iterating.
class KZJSettings : public XMLParsableObject, public KZJLayerChoices, public KZJLocationChoices {
public:
    /// One row of the section table: the class name (the key in `subSettings`), the
    /// element test and the factory. Sections get the settings they belong to.
    struct SectionClass {
        std::string name;
        bool (*canProcessTag)(std::string_view element);
        std::function<std::shared_ptr<XMLParsableObject>(KZJSettings&)> create;
    };
    /// The engine's sections, in dispatch-creation order.
    static std::vector<SectionClass> defaultSectionClasses();

    /// Configuration document types of `loadConfig`.
    enum : int { kLegendsConfig = 0, kMapLayersConfig = 1, kMasterConfig = 2, kStationConfig = 3 };
    static constexpr const char* kNoneLayer = "NoneLayer";

    /// Settings keeping the user's choices (preferences, saved locations, the connection
    /// manager's offline mode) in `defaults`, the store of the engine context they belong to.
    explicit KZJSettings(std::shared_ptr<platform::UserDefaults> defaults = std::make_shared<platform::UserDefaults>(),
                         std::vector<SectionClass> sectionClasses = defaultSectionClasses());
    ~KZJSettings() override;
    KZJSettings(const KZJSettings&) = delete;
    KZJSettings& operator=(const KZJSettings&) = delete;

    // Loading.
    /// Loads every document, restores the stored choices and publishes a new snapshot.
    void load();
    /// Domain of the configuration readers' errors, and their codes.
    static constexpr const char* kConfigErrorDomain = "engine.config";
    enum ConfigError : long {
        kConfigMissing = 1,
        kConfigUnreadable = 2,
        kConfigTooLarge = 3,
        kConfigMalformed = 4,
        kConfigUnsafeName = 5
    };
    /// Reads the document of `type` from the bundle, or from the settings delegate when the
    /// bundle has none; `kConfigMissing` when neither has it.
    platform::Result<void> loadConfig(int type);
    /// Parses one document. An error (with a log line) for no bytes and for a document that
    /// is not well-formed; what was read before the fault stays.
    platform::Result<void> parseConfig(const std::optional<std::string>& bytes, bool saveMD5Digest);
    /// Parses the document in a file, read in pieces so that only what the sections keep
    /// costs memory. A file past `kMaxConfigBytes` is read no further: `kConfigTooLarge`, with
    /// a log line, and what was read before stays, as for a document that is not well-formed.
    platform::Result<void> parseConfigFile(const std::filesystem::path& path, bool saveMD5Digest);
    /// A station's configuration is a few hundred kilobytes; a file this size is no
    /// configuration to read on.
    static constexpr std::size_t kMaxConfigBytes = std::size_t{16} << 20;
    static constexpr std::size_t kConfigPieceBytes = std::size_t{1} << 20;

    const std::shared_ptr<ApplicationSettingsDelegate>& appSettings() const { return appSettings_; }
    void setAppSettings(std::shared_ptr<ApplicationSettingsDelegate> v) { appSettings_ = std::move(v); }

    /// The settings as worker threads see them; never null. Any thread.
    std::shared_ptr<const KZJSettingsSnapshot> snapshot() const;
    /// Replaces the snapshot with a copy of the present state (main thread).
    void publishSnapshot();

    // Resources and the override document.
    /// The folders of the station these settings name (its images and documents).
    KZJStationResources stationResources() const { return {preferences_.stationBundleName}; }
    std::optional<std::filesystem::path> doFindResourcePathForFileName(const std::string& name,
                                                                       const std::string& type) const;
    std::optional<std::filesystem::path> stationConfigXMLPath() const;
    std::optional<std::filesystem::path> stationSkinXMLPath() const;
    std::optional<std::filesystem::path> stationLogoImagePath() const;
    /// "Default.png"; on a tablet without one, the picture for the current orientation.
    std::optional<std::filesystem::path> stationSplashImagePath() const;
    std::optional<std::filesystem::path> stationSplashImagePathForOrientation(int orientation) const;
    /// "<memberID>-<sharedKey>-<app version>.xml" when both ids are configured, nothing when
    /// one is not; `kConfigUnsafeName` when the name is not a plain file name (not used then).
    platform::Result<std::optional<std::string>> overrideConfigXMLFileName() const;
    /// That name in the preferences folder.
    platform::Result<std::optional<std::filesystem::path>> overrideConfigXMLPath() const;
    /// Whether the override document is there; not for a name that is not a plain file name.
    bool hasOverrideConfigXML() const;
    /// The engine's preferences folder (`KZJConstants::preferencesPath` unless set).
    std::filesystem::path preferencesPath() const;
    void setPreferencesPath(std::filesystem::path path) { preferencesPath_ = std::move(path); }

    // Sections.
    const std::vector<SectionClass>& subSettingsClasses() const { return subSettingsClasses_; }
    /// Creates and registers the section of that class unless it exists; the section.
    std::shared_ptr<XMLParsableObject> createSubSettingsObjectForClassName(const std::string& className);
    /// The section registered under the class name, or null.
    std::shared_ptr<XMLParsableObject> subSettings(const std::string& className) const;
    std::shared_ptr<KZJSponsorLogo> sponsorLogo() const;
    /// The network of the engine whose settings these are, for the sponsor logo section (now
    /// and once it is read); main thread.
    void setSponsorLogoNetwork(KZJSponsorLogoNetwork network);
    std::shared_ptr<AuthenticationSettings> authSettings() const;
    std::shared_ptr<TilvexSettings> tilvexSettings() const;
    std::shared_ptr<InrixSettings> inrixSettings() const;
    std::shared_ptr<DataProviderSettings> dataProviderSettings() const;
    std::shared_ptr<KZJLegendsSettings> legendsSettings() const;
    std::shared_ptr<KZJLayersSettings> layersSettings() const;
    std::shared_ptr<KZJOverlaysSettings> overlaysSettings() const;
    /// The tile-service section's version, 2.0 while there is none.
    float tilvexVersion() const;

    // Layers and overlays (empty while their sections do not exist). Choosing one is the
    // layer model's (`KZJLayer::enable`, `KZJOverlay::enableForTilvexID`, …), over these
    // settings as the `KZJLayerChoices` it is handed.
    const std::vector<std::shared_ptr<KZJMultiLayer>>& layersArray() const override;
    const std::vector<std::shared_ptr<KZJLayer>>& basemapLayers() const;
    std::vector<std::shared_ptr<KZJOverlay>> overlayArray() const override;
    std::shared_ptr<KZJOverlay> overlayAtType(std::int32_t type) const;
    void switchOverlayAtType(std::int32_t type) override;
    std::shared_ptr<DataProviderConfiguration> providerConfigurationById(
        const std::string& definitionID) const override;
    /// The sender of what a layer choice and the saved-locations store post.
    const void* notificationSender() const override { return this; }
    bool areOverlaysAvailable() const;
    std::vector<std::string> overlayAllNames() const;
    std::vector<std::string> watchesAndWarningsAllNames() const;
    void turnOffOverlays();
    /// Seconds: the polling of the first layer holding the type that polls slower than
    /// every 300 s; otherwise 300.
    double pollingTimeAtType(const std::string& type) const;
    /// The storm-cell exclusion rules of the overlays section's GlobalStormCellsOptions
    /// element; null when none was read.
    std::shared_ptr<KZJOverlayExcludeOptions> globalStormCellOptions() const;

    // The parts the settings own, each with one job: the configuration documents' own values
    // (`configValues`, copied into every snapshot), the user's stored choices
    // (`preferences`) and what the screens set while the app runs (`runtimeState`). Their
    // fields are read and set on the parts.
    const KZJConfigValues& configValues() const { return config_; }
    /// The weather services' addresses the configuration gives now.
    KZJServiceAddresses serviceAddresses() const;
    /// The store the user's choices are kept in.
    platform::UserDefaults& defaults() const override { return *defaults_; }
    KZJMapPreferences& preferences() { return preferences_; }
    const KZJMapPreferences& preferences() const { return preferences_; }
    KZJRuntimeState& runtimeState() { return runtime_; }
    const KZJRuntimeState& runtimeState() const { return runtime_; }

    // Active layer.
    /// The layers section sets the configured default layer; nothing else writes the
    /// configuration values.
    void setDefaultLayerID(std::optional<std::string> v) { config_.defaultLayerID = std::move(v); }
    int activeLayer() const override;
    void setActiveLayer(int index) override;
    std::string layerDefinitionIDforIndex(int index) const;
    static std::string definitionIDforLayer(const KZJLayer& layer);
    int layerIndexForDefinitionID(const std::string& definitionID) const;
    /// The entry at the index; out of range with a basemap chosen, a new multi-layer holding
    /// only that basemap; otherwise null.
    std::shared_ptr<KZJMultiLayer> mapLayerAtIndex(int index) const;
    std::shared_ptr<KZJLayer> basemapLayerAtIndex(int index) const;
    /// Whether some basemap's provider layer id, read as an integer, equals `layerID`.
    bool isBasemapLayerID(int layerID) const;
    /// Puts `replacement` in the place of `old` in the quick-pick list and the layer list.
    void replaceLayer(const std::shared_ptr<KZJMultiLayer>& old, const std::shared_ptr<KZJMultiLayer>& replacement);
    /// Makes basemap `index` the bottom sublayer of the active entry in place of any other
    /// basemap; an index out of range strips every basemap from it.
    void prepareLayerToShowBaseMap(int index);
    /// The key under which the layers section keeps a layer's choices.
    static std::string userDefaultsKeyForLayer(const KZJMultiLayer& layer);

    /// The localized sign of the wind unit ("mph_sign", "kph_sign", "knots_sign").
    std::optional<std::string> stringFromCurrentSpeedUnit() const;

    /// Stores a changed value at once ("AlreadyDisplayedMessageToUser").
    void setAlreadyDisplayedMessageToUser(bool v);
    /// Layers, overlays and categories marked for quick selection, rebuilt by every `load`.
    const std::vector<QuickPickItem>& quickPickList() const { return quickPickList_; }
    std::vector<QuickPickItem>& quickPickList() { return quickPickList_; }

    // Tabs.
    const std::vector<std::shared_ptr<KZJTab>>& tabArray() const { return tabArray_; }
    int launchTabID() const { return launchTabID_; }
    std::shared_ptr<KZJTab> tabOfType(std::int32_t type) const;
    int tabOfTypePosition(std::int32_t type) const;
    bool hasTabOfType(std::int32_t type) const { return tabOfTypePosition(type) >= 0; }
    /// Index of the text in `KZJTab::adTypes()`, 0 when absent.
    static std::int32_t adOfType(const std::string& text);
    /// Removes the survey tabs (type 16) unless the survey is enabled.
    void checkTabArray();

    /// Writes the settings', then every section's choices to the standard user defaults.
    void save();
    /// Forgets that the message to the user was shown and shows every layer's warning again.
    void reset();
    /// The about screen's language diagnostic (`showPreferredLanguagesOverrideAlert`).
    std::shared_ptr<platform::ui::AlertView> overridePreferredLanguages();

    bool shouldClearOverlays() const { return shouldClearOverlays_; }
    void setShouldClearOverlays(bool v) { shouldClearOverlays_ = v; }
    const std::string& currentNodeName() const { return currentNodeName_; }
    /// Left, right, top, bottom of world-wide overlay requests; set by the facade.
    struct WorldBound {
        float left = 0, right = 0, top = 0, bottom = 0;
    };
    const WorldBound& worldBound() const { return worldBound_; }
    /// Tiles across the longer side of the screen: round(longer side / 256) + 1.
    int tilesInRow() const { return tilesInRow_; }
    /// The saved-locations store, restored by `load` and written by `save`; made over these
    /// settings as the `KZJLocationChoices` it reads and changes.
    const std::shared_ptr<KZJLocationsStorage>& locationStorage() const { return locationStorage_; }
    /// Latitude and longitude of the selected saved location (0, 0 without one).
    struct Coordinates {
        double latitude = 0, longitude = 0;
    };
    Coordinates currentCoordinates() const;
    void setWorldBound(WorldBound v) { worldBound_ = v; }

    // XMLParsableObject: the settings claim every element they are given.
    static bool canProcessTag(std::string_view) { return true; }
    bool isProcessingXML() const override { return isProcessingXML_; }
    /// Restores the stored preferences over the configured values: active layer, units
    /// (stored as value + 1, so a stored 0 means nothing stored), flags, transparency,
    /// survey data, push registration and basemap.
    void loadFromDefaults(platform::UserDefaults& defaults) override;
    void saveToDefaults(platform::UserDefaults& defaults) override;
    void resetReadingState() override;

    // Parser events. Text is gathered per run and handed on whole, before the next element
    // event, so a value split by the reader (line breaks, entities, input chunks) is read
    // as one text by the settings and by every section.
    void didStartElement(platform::xml::XmlParser& parser, std::string_view name,
                         const platform::xml::XmlAttributes& attributes) override;
    void foundCharacters(platform::xml::XmlParser& parser, std::string_view text) override;
    void foundCDATA(platform::xml::XmlParser& parser, std::string_view bytes) override;
    void didEndElement(platform::xml::XmlParser& parser, std::string_view name) override;
    /// Hands on text still pending at the end of a document read with `feed`.
    void finishDocument(platform::xml::XmlParser& parser);

private:
    // KZJLocationChoices: the store's view of the parts' fields. Everyone else reads and sets
    // them on the parts (`preferences()`, `runtimeState()`).
    bool isVeryFirstRun() const override { return preferences_.isVeryFirstRun; }
    bool didUserSelectLocationOnStartup() const override { return preferences_.didUserSelectLocationOnStartup; }
    void setDidUserSelectLocationOnStartup(bool selected) override {
        preferences_.didUserSelectLocationOnStartup = selected;
    }
    void setIsShowDirection(bool show) override { runtime_.isShowDirection = show; }
    void setIsAuthorizedForLocationServices(bool authorized) override {
        runtime_.isAuthorizedForLocationServices = authorized;
    }

    template <class T>
    std::shared_ptr<T> section(const char* className) const {
        return std::dynamic_pointer_cast<T>(subSettings(className));
    }
    void flushText(platform::xml::XmlParser& parser);
    void beginDocument();
    platform::Result<void> endDocument(platform::xml::XmlParser& parser, bool wellFormed);
    /// Ends a document read only in part: nothing half-read stays pending.
    void abandonDocument();
    void handleText(platform::xml::XmlParser& parser, std::string_view text);
    void handleOwnText(std::string_view text);
    void resetOwnFieldAtStart(std::string_view name);
    /// The document's own text fields (emptied when their element starts, then set from its
    /// text) and its own TRUE flags, by element.
    static std::span<const std::pair<std::string_view, std::string KZJConfigValues::*>> ownTextFields();
    static std::span<const std::pair<std::string_view, bool KZJConfigValues::*>> ownFlags();
    const std::vector<std::shared_ptr<XMLParsableObject>>& sectionsInOrder() const;
    void buildQuickPickList();
    // Tab elements.
    bool startTabElement(std::string_view name, const platform::xml::XmlAttributes& attributes);
    bool handleTabText(std::string_view text);
    bool endTabElement(std::string_view name);
    void applyAdDefaults(KZJTab& tab) const;
    void resetTabReadingState();

    std::shared_ptr<ApplicationSettingsDelegate> appSettings_;
    std::shared_ptr<platform::UserDefaults> defaults_;
    std::vector<SectionClass> subSettingsClasses_;
    std::map<std::string, std::shared_ptr<XMLParsableObject>> subSettings_;
    std::vector<std::shared_ptr<XMLParsableObject>> sections_;  // in creation order
    bool isProcessingXML_ = false;
    bool shouldClearOverlays_ = false;
    std::string currentNodeName_;
    std::string pendingText_;
    bool hasPendingText_ = false;
    KZJConfigValues config_;
    KZJMapPreferences preferences_;
    KZJRuntimeState runtime_;
    WorldBound worldBound_;
    int tilesInRow_ = 0;
    std::shared_ptr<KZJLocationsStorage> locationStorage_;
    std::vector<QuickPickItem> quickPickList_;

    std::vector<std::shared_ptr<KZJTab>> tabArray_;
    int launchTabID_ = 1;
    // Reading state of a Tab element.
    bool inTab_ = false;
    /// The language versions of the name of the Tab element being read.
    KZJLocaleHandler tabLocaleStrings_;
    bool inTabAd_ = false;
    std::shared_ptr<KZJTab> currentTab_;
    std::optional<std::string> tabParameterName_;
    std::optional<std::string> tabParameterType_;
    std::optional<std::filesystem::path> preferencesPath_;
    KZJSponsorLogoNetwork sponsorLogoNetwork_;
    mutable std::mutex snapshotMutex_;
    std::shared_ptr<const KZJSettingsSnapshot> snapshot_ = std::make_shared<KZJSettingsSnapshot>();
    platform::ObserverToken distanceToolOn_;
    platform::ObserverToken distanceToolOff_;
};

}  // namespace engine
