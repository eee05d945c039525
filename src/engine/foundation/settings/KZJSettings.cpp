/*
 * Loads the configuration documents in a fixed order, lays the user's stored choices over them and
 * answers the application's questions about layers, overlays, tabs and files. Parser events arrive
 * here first and go to sections made on demand; a section that is inside its own element keeps the
 * events to itself, and what no section claims feeds the tabs and the plain fields. Text is
 * collected until the next tag, so handlers see it joined. Loading, saving and resetting belong to
 * the main thread, while other threads can read a snapshot published under a lock.
 */
#include "engine/foundation/settings/KZJSettings.hpp"

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <sstream>

#include "engine/foundation/localization/KZJLocaleHandler.hpp"
#include "engine/foundation/localization/KZJLocalization.hpp"
#include "engine/foundation/localization/KZJPreferredLanguagesAlert.hpp"
#include "engine/foundation/locations/KZJLocationsStorage.hpp"
#include "engine/foundation/settings/AuthenticationSettings.hpp"
#include "engine/foundation/settings/ConfigText.hpp"
#include "engine/foundation/settings/DataProviderSettings.hpp"
#include "engine/foundation/settings/InrixSettings.hpp"
#include "engine/foundation/settings/KZJLayersSettings.hpp"
#include "engine/foundation/settings/KZJLegendsSettings.hpp"
#include "engine/foundation/settings/KZJOverlaysSettings.hpp"
#include "engine/foundation/settings/KZJSponsorLogo.hpp"
#include "engine/foundation/settings/SectionLists.hpp"
#include "engine/foundation/settings/TilvexSettings.hpp"
#include "engine/foundation/util/ConfigFileNames.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/foundation/util/KZJUtil.hpp"
#include "engine/foundation/util/KZJUtilUI.hpp"
#include "engine/foundation/util/KZJXMLParser.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Digest.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/MainThread.hpp"
#include "platform/foundation/RegularFile.hpp"
#include "platform/ui/AlertView.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/xml/XmlParser.hpp"

namespace engine {

namespace {

// checkTabArray removes the tab with this id when the survey cannot work.
constexpr std::int32_t kSurveyTab = 16;
// Both the lower bound and the fallback in pollingTimeAtType.
constexpr double kMinimumOverlayPolling = 300;
// The document-tree reader's name in the "XMLParsing" element.
constexpr std::string_view kDocumentReaderName = "XmlDocument";

const char* const kLayersSectionName = "KZJLayersSettings";
const char* const kOverlaysSectionName = "KZJOverlaysSettings";

// Describes a section class by its name, its tag test and a maker, so that the settings can create
// it at the first matching tag without knowing its type.
template <class T>
KZJSettings::SectionClass sectionClass(const char* name) {
    return {name, &T::canProcessTag, [](KZJSettings&) { return std::make_shared<T>(); }};
}

// A section that works with the settings it belongs to.
template <class T>
KZJSettings::SectionClass boundSectionClass(const char* name) {
    // The section receives a reference to its settings and must not be used after they are gone.
    return {name, &T::canProcessTag, [](KZJSettings& settings) { return std::make_shared<T>(settings); }};
}

const char* const kLegendsSectionName = "KZJLegendsSettings";

bool settingsEqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The cast to unsigned char is required: tolower has undefined behavior for negative char
    // values other than EOF.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Gives null for an unknown type, which loadConfig reports as a missing document.
const char* documentFileName(int type) {
    switch (type) {
        case KZJSettings::kLegendsConfig:
            return "legends_config";
        case KZJSettings::kMapLayersConfig:
            return "maplayers_config";
        case KZJSettings::kMasterConfig:
            return "master_config";
        case KZJSettings::kStationConfig:
            return "app_config";
        default:
            return nullptr;
    }
}

}  // namespace

// The names are also the keys by which the typed accessors find the sections, so a name changed
// here has to change there too. The order here decides creation only among classes that accept the
// same tag; otherwise sections stand in the order their tags first appeared.
std::vector<KZJSettings::SectionClass> KZJSettings::defaultSectionClasses() {
    return {
        boundSectionClass<KZJSponsorLogo>("KZJSponsorLogo"),
        sectionClass<AuthenticationSettings>("AuthenticationSettings"),
        sectionClass<TilvexSettings>("TilvexSettings"),
        sectionClass<InrixSettings>("InrixSettings"),
        sectionClass<DataProviderSettings>("DataProviderSettings"),
        boundSectionClass<KZJLayersSettings>(kLayersSectionName),
        boundSectionClass<KZJOverlaysSettings>(kOverlaysSectionName),
        sectionClass<KZJLegendsSettings>(kLegendsSectionName),
    };
}

KZJSettings::KZJSettings(std::shared_ptr<platform::UserDefaults> defaults, std::vector<SectionClass> sectionClasses)
    : defaults_(std::move(defaults)), subSettingsClasses_(std::move(sectionClasses)) {
    const auto screen = platform::ui::Screen::main().bounds().size;
    // The longer side is used, so the count holds for both orientations: 1024 gives 4 tiles of 256
    // plus one spare, 5 in all.
    tilesInRow_ = static_cast<int>(std::lround(std::max(screen.width, screen.height) / 256.0)) + 1;
    locationStorage_ = KZJLocationsStorage::create(*this);
    preferences_.restoreAtCreation(*defaults_);
    auto& center = platform::NotificationCenter::defaultCenter();
    // Both callbacks use this object, so the observations must not outlive the settings.
    distanceToolOn_ = center.addObserver(std::string(gDistanceToolSwitchON), nullptr,
                                         [this](const platform::Notification&) { runtime_.distanceToolIsON = true; });
    distanceToolOff_ = center.addObserver(std::string(gDistanceToolSwitchOFF), nullptr,
                                          [this](const platform::Notification&) { runtime_.distanceToolIsON = false; });
}

KZJSettings::~KZJSettings() = default;

KZJServiceAddresses KZJSettings::serviceAddresses() const {
    return {config_.layerTilesURL, config_.servicesURL, config_.locationServicesURL, config_.serviceID};
}

// ---------------------------------------------------------------------------------------
// Loading

void KZJSettings::load() {
    // The order of the steps decides which value wins. Documents are read from the general to the
    // station's own, the override document comes after them, and the user's stored choices are
    // laid on top. The quick-pick list, the tab check and the snapshot need all of that finished.
    platform::checkMainThread("KZJSettings::load");
    // Each reader logs its own failure; a missing document leaves its sections as they were.
    for (int type : {kLegendsConfig, kMapLayersConfig, kMasterConfig, kStationConfig}) loadConfig(type).ok();
    // Set before the preferences are restored: a stored ActiveLayerID replaces it, and with none
    // stored it stays.
    preferences_.activeLayerID = config_.defaultLayerID;
    if (const auto overridePath = overrideConfigXMLPath(); !overridePath) {
        platform::log("WARNING: " + overridePath.error().description);
    } else if (hasOverrideConfigXML()) {
        // The path holds the shared key, so it stays out of the log.
        platform::log("load Loading override config");
        // If the override document cannot be read to its end, the station's document is read
        // again, so that its elements replace values the broken one has already set.
        if (!parseConfigFile(**overridePath, true)) loadConfig(kStationConfig).ok();
    }
    auto& defaults = *defaults_;
    // The sections come last and restore their own choices onto the layers and overlays that the
    // documents have created.
    loadFromDefaults(defaults);
    locationStorage_->loadFromDefaults(defaults);
    for (const auto& section : sectionsInOrder()) section->loadFromDefaults(defaults);
    // After the sections, so the list follows the user's stored quick-pick choices.
    buildQuickPickList();
    checkTabArray();
    // Published last, so readers on other threads get the finished state and not one halfway
    // through loading.
    publishSnapshot();
}

// The returned pointer keeps its snapshot alive even if a new one is published while the caller is
// still reading.
std::shared_ptr<const KZJSettingsSnapshot> KZJSettings::snapshot() const {
    std::lock_guard lock(snapshotMutex_);
    return snapshot_;
}

void KZJSettings::publishSnapshot() {
    platform::checkMainThread("KZJSettings::publishSnapshot");
    // The capture runs before the lock is taken, so readers wait only for the exchange of the
    // pointer.
    auto fresh = KZJSettingsSnapshot::capture(*this);
    std::lock_guard lock(snapshotMutex_);
    snapshot_ = std::move(fresh);
}

// Looks for a document in three steps: a file (from the station's resources for the station's
// document, from the application bundle for the others), then a built-in source if the application
// settings offer one, and then an error. A file found is used even when it turns out to be
// malformed; the built-in source is not tried after it.
platform::Result<void> KZJSettings::loadConfig(int type) {
    const char* fileName = documentFileName(type);
    std::optional<std::filesystem::path> path;
    if (type == kStationConfig)
        path = stationConfigXMLPath();
    else if (fileName)
        path = platform::Bundle::main().pathForResource(fileName, "xml");
    if (path) return parseConfigFile(*path, false);

    // With no application settings the cast gives null and the built-in step is skipped.
    if (auto* builtIn = dynamic_cast<BuiltInConfigSource*>(appSettings_.get())) {
        auto bytes = builtIn->configForType(type);
        // No built-in document of this type (the station's): nothing to load, nothing to say.
        if (!bytes) return platform::Error{kConfigErrorDomain, kConfigMissing, "No built-in document of this type."};
        return parseConfig(bytes, false);
    }
    const std::string missing = std::string("failed to find ") + (fileName ? fileName : "?") + ".xml in app bundle!";
    platform::log("loadConfig WARNING: " + missing);
    return platform::Error{kConfigErrorDomain, kConfigMissing, missing};
}

// Parses a document that is already in memory; parseConfigFile does the same in pieces. Without
// bytes it returns before any reading state is touched.
platform::Result<void> KZJSettings::parseConfig(const std::optional<std::string>& bytes, bool saveMD5Digest) {
    if (!bytes) {
        platform::log("Warning: parseConfig unable to process config xml");
        return platform::Error{kConfigErrorDomain, kConfigMissing, "No configuration document."};
    }
    // Taken before parsing, so the digest is recorded for a malformed document too.
    if (saveMD5Digest) config_.overrideConfigXMLMD5Digest = platform::md5Hex(*bytes);
    KZJXMLParser parser(this);
    beginDocument();
    return endDocument(parser, parser.parse(*bytes).ok());
}

// Reads the file piece by piece, so memory use does not grow with the file as a whole, and feeds
// the parser and, on request, the digest. A read error or a file over the size limit ends the
// reading early: values already set stay, the reading state is reset and no new digest is stored.
platform::Result<void> KZJSettings::parseConfigFile(const std::filesystem::path& path, bool saveMD5Digest) {
    // The override document lies in the data folder, where anything may stand in its place.
    auto file = platform::RegularFile::open(path);
    if (!file) {
        platform::log("Warning: parseConfig unable to process config xml");
        return platform::Error{kConfigErrorDomain, kConfigUnreadable, "The configuration file could not be opened."};
    }
    auto& reader = *file;
    platform::Md5Stream digest;
    KZJXMLParser parser(this);
    beginDocument();
    std::string piece(kConfigPieceBytes, '\0');
    std::size_t total = 0;
    bool wellFormed = true;
    // After a syntax error the loop goes on only when a digest is wanted; the remaining bytes then
    // reach the digest but not the parser.
    for (bool last = false; !last && (wellFormed || saveMD5Digest);) {
        const auto read = reader.read(piece.data(), piece.size());
        if (!read) {
            platform::log("Warning: parseConfig could not read the whole config xml; values read before are kept");
            abandonDocument();
            return platform::Error{kConfigErrorDomain, kConfigUnreadable, "The configuration file could not be read."};
        }
        const std::size_t count = *read;
        total += count;
        // Tested before the piece is fed, so the piece that crosses the limit is neither parsed
        // nor added to the digest. A file of exactly kMaxConfigBytes is accepted.
        if (total > kMaxConfigBytes) {
            platform::log("WARNING: configuration document is larger than " + std::to_string(kMaxConfigBytes) +
                          " bytes: it is read no further; values read before are kept");
            abandonDocument();
            return platform::Error{
                kConfigErrorDomain, kConfigTooLarge,
                "The configuration document is larger than " + std::to_string(kMaxConfigBytes) + " bytes."};
        }
        // A piece that is not full marks the end. A file of exactly one piece takes two rounds:
        // the second reads 0 bytes and gives the parser an empty last piece, which tells it that
        // the document is complete.
        last = count < piece.size();
        const std::string_view bytes(piece.data(), count);
        // The digest names the file, well-formed or not: it is read to its end.
        if (saveMD5Digest) digest.update(bytes);
        if (wellFormed) wellFormed = parser.feed(bytes, last);
    }
    // Reached only after the loop has read the whole file, so the stored digest does not describe
    // a part of it.
    if (saveMD5Digest) config_.overrideConfigXMLMD5Digest = digest.hex();
    return endDocument(parser, wellFormed);
}

// Has to run before each parse: the raised flag lets the first Overlays element of this document
// replace the overlays of earlier documents.
void KZJSettings::beginDocument() {
    isProcessingXML_ = true;
    shouldClearOverlays_ = true;
}

// Used after complete documents as well as broken ones; it clears the reading state and leaves the
// values.
void KZJSettings::abandonDocument() {
    isProcessingXML_ = false;
    resetReadingState();
}

// Shared end of both parse methods. Text still waiting is delivered only for a well-formed
// document; after a fault it may be cut short, and the reset discards it.
platform::Result<void> KZJSettings::endDocument(platform::xml::XmlParser& parser, bool wellFormed) {
    if (wellFormed) flushText(parser);
    abandonDocument();
    if (wellFormed) return {};
    std::ostringstream where;
    where << "line " << parser.lineNumber() << ", column " << parser.columnNumber();
    platform::log("WARNING: configuration document is not well-formed (" + where.str() +
                  "); values read before the fault are kept");
    return platform::Error{kConfigErrorDomain, kConfigMalformed,
                           "The configuration document is not well-formed (" + where.str() + ")."};
}

// Clears what belongs to the position in the document: the open tab, the node name, the waiting
// text and each section's temporary objects. Without it the next document would begin inside an
// element of the last one.
void KZJSettings::resetReadingState() {
    resetTabReadingState();
    currentNodeName_.clear();
    pendingText_.clear();
    hasPendingText_ = false;
    for (const auto& section : sectionsInOrder()) section->resetReadingState();
}

// ---------------------------------------------------------------------------------------
// Resources

std::optional<std::filesystem::path> KZJSettings::doFindResourcePathForFileName(const std::string& name,
                                                                                const std::string& type) const {
    return stationResources().pathForResource(name, type);
}

std::optional<std::filesystem::path> KZJSettings::stationConfigXMLPath() const {
    return doFindResourcePathForFileName("app_config", "xml");
}

std::optional<std::filesystem::path> KZJSettings::stationSkinXMLPath() const {
    return doFindResourcePathForFileName("skin", "xml");
}

// Tries both spellings of the extension, since file names may be case-sensitive.
std::optional<std::filesystem::path> KZJSettings::stationLogoImagePath() const {
    if (auto path = doFindResourcePathForFileName("logo", "png")) return path;
    return doFindResourcePathForFileName("logo", "PNG");
}

// A plain default image goes before the oriented ones, which are tried on an iPad only.
std::optional<std::filesystem::path> KZJSettings::stationSplashImagePath() const {
    if (auto path = doFindResourcePathForFileName("Default", "png")) return path;
    if (!KZJUtil::amIAnIPad()) return std::nullopt;
    return stationSplashImagePathForOrientation(KZJUtilUI::deviceOrientation());
}

// Orientations 1 and 2 share the portrait image, 3 and 4 the landscape one; other values give no
// path.
std::optional<std::filesystem::path> KZJSettings::stationSplashImagePathForOrientation(int orientation) const {
    if (orientation == 1 || orientation == 2) return doFindResourcePathForFileName("Default-Portrait", "png");
    if (orientation == 3 || orientation == 4) return doFindResourcePathForFileName("Default-Landscape", "png");
    return std::nullopt;
}

// Has three outcomes: no name when the member id or the key is empty, an error when the joined
// name is not a plain file name, and otherwise the name. Member "m1", key "k" and bundle version
// "7" give "m1-k-7.xml". As the version is part of the name, a file kept for another version is
// not picked up.
platform::Result<std::optional<std::string>> KZJSettings::overrideConfigXMLFileName() const {
    if (config_.memberID.empty() || config_.sharedKey.empty()) return std::optional<std::string>();
    const auto name = config_.memberID + "-" + config_.sharedKey + "-" +
                      platform::Bundle::main().infoString("CFBundleVersion") + ".xml";
    // The name holds the shared key, so the error does not.
    if (!isSafeConfigFileName(name))
        return platform::Error{kConfigErrorDomain, kConfigUnsafeName,
                               "the override configuration's file name is not a plain file name; not used"};
    return std::optional<std::string>(name);
}

platform::Result<std::optional<std::filesystem::path>> KZJSettings::overrideConfigXMLPath() const {
    // An error passes through unchanged, and an absent name stays an absent path, so load can tell
    // a refused name from an override that is not configured.
    return overrideConfigXMLFileName().map([this](const std::optional<std::string>& name) {
        return name ? std::optional<std::filesystem::path>(preferencesPath() / *name) : std::nullopt;
    });
}

bool KZJSettings::hasOverrideConfigXML() const {
    // A name that is not plain names no document here; `load` tells why.
    const auto path = overrideConfigXMLPath().valueOr(std::nullopt);
    // With an error code the file test answers false where it would otherwise throw.
    std::error_code ec;
    return path && std::filesystem::is_regular_file(*path, ec);
}

std::filesystem::path KZJSettings::preferencesPath() const {
    // A folder set on this object goes before the platform's usual one.
    if (preferencesPath_) return *preferencesPath_;
    return KZJConstants::preferencesPath();
}

// ---------------------------------------------------------------------------------------
// Sections

std::shared_ptr<XMLParsableObject> KZJSettings::createSubSettingsObjectForClassName(const std::string& className) {
    // Creating is idempotent: a tag met again, in the same or a later document, goes on filling
    // the existing section.
    if (auto existing = subSettings(className)) return existing;
    for (const auto& sectionClass : subSettingsClasses_) {
        if (sectionClass.name != className) continue;
        auto section = sectionClass.create(*this);
        // The network may have been set before the logo section existed, so it is handed over
        // here; setSponsorLogoNetwork covers the opposite order.
        if (auto logo = std::dynamic_pointer_cast<KZJSponsorLogo>(section)) logo->setNetwork(sponsorLogoNetwork_);
        // The map serves lookup by name and the list keeps the order of creation, which is the
        // order in which parser events and stored values are handed out. Both must receive the
        // section.
        subSettings_[className] = section;
        sections_.push_back(section);
        return section;
    }
    return nullptr;
}

std::shared_ptr<XMLParsableObject> KZJSettings::subSettings(const std::string& className) const {
    auto it = subSettings_.find(className);
    return it == subSettings_.end() ? nullptr : it->second;
}

const std::vector<std::shared_ptr<XMLParsableObject>>& KZJSettings::sectionsInOrder() const {
    return sections_;
}

void KZJSettings::setSponsorLogoNetwork(KZJSponsorLogoNetwork network) {
    sponsorLogoNetwork_ = std::move(network);
    if (auto logo = sponsorLogo()) logo->setNetwork(sponsorLogoNetwork_);
}

std::shared_ptr<KZJSponsorLogo> KZJSettings::sponsorLogo() const {
    return section<KZJSponsorLogo>("KZJSponsorLogo");
}
std::shared_ptr<AuthenticationSettings> KZJSettings::authSettings() const {
    return section<AuthenticationSettings>("AuthenticationSettings");
}
std::shared_ptr<TilvexSettings> KZJSettings::tilvexSettings() const {
    return section<TilvexSettings>("TilvexSettings");
}
std::shared_ptr<InrixSettings> KZJSettings::inrixSettings() const {
    return section<InrixSettings>("InrixSettings");
}
std::shared_ptr<DataProviderSettings> KZJSettings::dataProviderSettings() const {
    return section<DataProviderSettings>("DataProviderSettings");
}

std::shared_ptr<KZJLegendsSettings> KZJSettings::legendsSettings() const {
    return section<KZJLegendsSettings>(kLegendsSectionName);
}
std::shared_ptr<KZJLayersSettings> KZJSettings::layersSettings() const {
    return section<KZJLayersSettings>(kLayersSectionName);
}
std::shared_ptr<KZJOverlaysSettings> KZJSettings::overlaysSettings() const {
    return section<KZJOverlaysSettings>(kOverlaysSectionName);
}

KZJSettings::Coordinates KZJSettings::currentCoordinates() const {
    // Without a selected location the result is a default-made Coordinates value.
    auto info = locationStorage_->getSelectedLocationInfo();
    if (!info) return {};
    return {info->latitudeDegrees(), info->longitudeDegrees()};
}

float KZJSettings::tilvexVersion() const {
    auto tilvex = tilvexSettings();
    // Version 2.0 is assumed until a document has brought the section into being.
    return tilvex ? tilvex->version() : 2.0f;
}

// ---------------------------------------------------------------------------------------
// Layers and overlays

const std::vector<std::shared_ptr<KZJMultiLayer>>& KZJSettings::layersArray() const {
    // The method returns a reference, so the empty answer has to be an object that outlives the
    // call.
    static const std::vector<std::shared_ptr<KZJMultiLayer>> none;
    // The cast goes to the list interface and not to the concrete section, so another class
    // registered under this name can supply the layers.
    auto source = std::dynamic_pointer_cast<LayerListSource>(subSettings(kLayersSectionName));
    return source ? source->layersArray() : none;
}

const std::vector<std::shared_ptr<KZJLayer>>& KZJSettings::basemapLayers() const {
    static const std::vector<std::shared_ptr<KZJLayer>> none;
    auto source = std::dynamic_pointer_cast<LayerListSource>(subSettings(kLayersSectionName));
    return source ? source->basemapLayers() : none;
}

std::vector<std::shared_ptr<KZJOverlay>> KZJSettings::overlayArray() const {
    auto source = std::dynamic_pointer_cast<OverlayListSource>(subSettings(kOverlaysSectionName));
    // Returns a new list at each call, though the overlays in it are shared with the section:
    // changing one changes the original, while adding to the list does not.
    return source ? source->overlaysArray() : std::vector<std::shared_ptr<KZJOverlay>>{};
}

std::shared_ptr<KZJOverlay> KZJSettings::overlayAtType(std::int32_t type) const {
    // The first match in list order wins if several overlays have the same id.
    for (const auto& overlay : overlayArray())
        if (overlay->overlayID() == type) return overlay;
    return nullptr;
}

void KZJSettings::switchOverlayAtType(std::int32_t type) {
    if (auto overlay = overlayAtType(type)) overlay->switchOverlay();
}

std::shared_ptr<DataProviderConfiguration> KZJSettings::providerConfigurationById(
    const std::string& definitionID) const {
    auto providers = dataProviderSettings();
    return providers ? providers->configurationById(definitionID) : nullptr;
}

bool KZJSettings::areOverlaysAvailable() const {
    return !overlayArray().empty();
}

// Leaves out the overlay that only holds categories and those marked as additional, so positions
// in this list need not match those in overlayArray.
std::vector<std::string> KZJSettings::overlayAllNames() const {
    std::vector<std::string> names;
    for (const auto& overlay : overlayArray())
        if (overlay->overlayID() != KZJOverlay::kCategoryContainerType && !overlay->isAdditional())
            names.push_back(overlay->name());
    return names;
}

std::vector<std::string> KZJSettings::watchesAndWarningsAllNames() const {
    std::vector<std::string> names;
    for (const auto& overlay : overlayArray())
        if (overlay->getDataType() == KZJOverlay::kCategoryContainerType) names.push_back(overlay->name());
    return names;
}

void KZJSettings::turnOffOverlays() {
    for (const auto& overlay : overlayArray()) {
        overlay->setIsTurnedON(KZJOverlay::kStateOff);
        // The selection -1 means that no category is chosen; a selection left behind would outlive
        // the switched-off state.
        overlay->setSelectedCategory(-1);
    }
}

// Gives the interval of the first layer that contains the type and polls more slowly than every
// 300 seconds. A layer with 600 yields 600. One with 120 is passed over, and if no later layer
// qualifies the answer is 300.
double KZJSettings::pollingTimeAtType(const std::string& type) const {
    for (const auto& layer : layersArray())
        if (layer->containsType(type) && layer->pollingTime() > kMinimumOverlayPolling) return layer->pollingTime();
    return kMinimumOverlayPolling;
}

std::shared_ptr<KZJOverlayExcludeOptions> KZJSettings::globalStormCellOptions() const {
    auto overlays = overlaysSettings();
    return overlays ? overlays->globalStormCellOptions() : nullptr;
}

// ---------------------------------------------------------------------------------------
// Active layer and units

int KZJSettings::activeLayer() const {
    // The index is worked out from the stored id at each call, so it follows the layer when the
    // list changes order. It is -1 when no id is set or no layer has it.
    return preferences_.activeLayerID ? layerIndexForDefinitionID(*preferences_.activeLayerID) : -1;
}

// An index outside the list, such as -1, stores kNoneLayer and so leaves no layer active.
void KZJSettings::setActiveLayer(int index) {
    preferences_.activeLayerID = layerDefinitionIDforIndex(index);
}

std::string KZJSettings::layerDefinitionIDforIndex(int index) const {
    const auto& layers = layersArray();
    if (index < 0 || index >= static_cast<int>(layers.size())) return kNoneLayer;
    return definitionIDforLayer(*layers[static_cast<std::size_t>(index)]);
}

std::string KZJSettings::definitionIDforLayer(const KZJLayer& layer) {
    auto id = layer.definitionID();
    // An empty id becomes kNoneLayer, the value that layerIndexForDefinitionID answers with -1.
    return id.empty() ? std::string(kNoneLayer) : id;
}

int KZJSettings::layerIndexForDefinitionID(const std::string& definitionID) const {
    if (definitionID == kNoneLayer) return -1;
    const auto& layers = layersArray();
    for (std::size_t i = 0; i < layers.size(); ++i)
        if (layers[i]->definitionID() == definitionID) return static_cast<int>(i);
    return -1;
}

std::optional<std::string> KZJSettings::stringFromCurrentSpeedUnit() const {
    // Codes 0, 1 and 2 match those kept in the preferences; another code gives no text.
    switch (preferences_.windUnit) {
        case 0:
            return KZJLocalization::localizedString("mph_sign");
        case 1:
            return KZJLocalization::localizedString("kph_sign");
        case 2:
            return KZJLocalization::localizedString("knots_sign");
        default:
            return std::nullopt;
    }
}

// An index outside the layers, as when none is active, falls back to the active basemap. It is
// wrapped in a layer made for this call, so changes to that wrapper's list of sublayers do not
// reach the settings. Without a basemap the result is null.
std::shared_ptr<KZJMultiLayer> KZJSettings::mapLayerAtIndex(int index) const {
    const auto& layers = layersArray();
    if (index >= 0 && index < static_cast<int>(layers.size())) return layers[static_cast<std::size_t>(index)];
    if (auto basemap = basemapLayerAtIndex(preferences_.activeBasemapIndex)) {
        auto holder = std::make_shared<KZJMultiLayer>();
        holder->layers().push_back(std::move(basemap));
        return holder;
    }
    return nullptr;
}

std::shared_ptr<KZJLayer> KZJSettings::basemapLayerAtIndex(int index) const {
    const auto& basemaps = basemapLayers();
    // The default basemap index of -1 ends here as null.
    if (index < 0 || index >= static_cast<int>(basemaps.size())) return nullptr;
    return basemaps[static_cast<std::size_t>(index)];
}

bool KZJSettings::isBasemapLayerID(int layerID) const {
    for (const auto& basemap : basemapLayers()) {
        auto id = basemap->layerId();
        if (id && config_text::intValue(*id) == layerID) return true;
    }
    return false;
}

// Exchanges a layer in the two places that hold it, the quick-pick list and the layers section.
// Layers are compared by pointer, so a different object with equal contents is not replaced.
void KZJSettings::replaceLayer(const std::shared_ptr<KZJMultiLayer>& old,
                               const std::shared_ptr<KZJMultiLayer>& replacement) {
    for (auto& item : quickPickList_) {
        // Gives null for the overlays and categories that share this list, and they are passed
        // over.
        auto* layer = std::get_if<std::shared_ptr<KZJMultiLayer>>(&item);
        if (layer && *layer == old) *layer = replacement;
    }
    if (auto layers = layersSettings())
        std::replace(layers->layersArray().begin(), layers->layersArray().end(), old, replacement);
}

// Changes the active layer's sublayers in place, so that they contain the basemap with this index
// and no other. An index without a basemap removes the basemaps altogether.
void KZJSettings::prepareLayerToShowBaseMap(int index) {
    auto active = mapLayerAtIndex(activeLayer());
    if (!active) return;
    auto& sublayers = active->layers();
    auto basemap = basemapLayerAtIndex(index);
    if (!basemap) {
        std::erase_if(sublayers, [](const auto& layer) { return layer->isBasemap(); });
        return;
    }
    // Copied first, because the basemap pointer is moved away at the end while the id is needed
    // for the comparisons.
    const auto basemapID = basemap->layerId();
    // The wanted basemap stays if it is already there, which keeps its place and avoids a second
    // entry.
    std::erase_if(sublayers, [&](const auto& layer) { return layer->isBasemap() && layer->layerId() != basemapID; });
    const bool present = std::any_of(sublayers.begin(), sublayers.end(),
                                     [&](const auto& layer) { return layer->layerId() == basemapID; });
    if (!present) sublayers.push_back(std::move(basemap));
}

std::string KZJSettings::userDefaultsKeyForLayer(const KZJMultiLayer& layer) {
    return KZJLayersSettings::userDefaultsKeyForLayer(layer);
}

// ---------------------------------------------------------------------------------------
// Tabs

std::shared_ptr<KZJTab> KZJSettings::tabOfType(std::int32_t type) const {
    // Gives null when no tab has the type, which tabOfTypePosition reports as -1.
    const int position = tabOfTypePosition(type);
    return position < 0 ? nullptr : tabArray_[static_cast<std::size_t>(position)];
}

int KZJSettings::tabOfTypePosition(std::int32_t type) const {
    for (std::size_t i = 0; i < tabArray_.size(); ++i)
        if (tabArray_[i]->tabID() == type) return static_cast<int>(i);
    return -1;
}

std::int32_t KZJSettings::adOfType(const std::string& text) {
    const auto& types = KZJTab::adTypes();
    auto it = std::find(types.begin(), types.end(), text);
    // An unknown text gives 0, the same answer as the first entry of the list.
    return it == types.end() ? 0 : static_cast<std::int32_t>(it - types.begin());
}

void KZJSettings::checkTabArray() {
    // The survey needs two server addresses; without both, its tab would lead nowhere.
    if (!runtime_.surveyFunctionalityEnabled())
        std::erase_if(tabArray_, [](const auto& tab) { return tab->tabID() == kSurveyTab; });
}

// Gives a tab the default ad unit if its ad type is still 0. The tab id selects the unit, so it
// has to be set first. The method is called when a tab id is read and again when an ad unit is
// read, because either may come first in the document.
void KZJSettings::applyAdDefaults(KZJTab& tab) const {
    // The maps tab shows the engine's own ads, every other tab the host's.
    if (tab.adType() != 0) return;
    const std::string& id = tab.tabID() == 1 ? config_.KZJAdvertisingID : config_.clientAdvertisingID;
    // The type stays 0 here, so a later call can still fill in the ad once its unit is known.
    if (id.empty()) return;
    tab.setAdType(1);
    tab.setAdId(id);
}

void KZJSettings::resetTabReadingState() {
    // Matches the allocation made at the Tab start tag; outside a tab there is nothing to clear.
    if (inTab_) tabLocaleStrings_.clearLocaleStrings();
    inTab_ = inTabAd_ = false;
    currentTab_.reset();
    tabParameterName_.reset();
    tabParameterType_.reset();
}

// Returns whether the element was one of the tabs'. Apart from Tabs and Tab themselves, elements
// count only inside an open tab.
bool KZJSettings::startTabElement(std::string_view name, const platform::xml::XmlAttributes& attributes) {
    auto attribute = [&](std::string_view key) {
        auto value = attributes.value(key);
        return value ? std::optional<std::string>(std::string(*value)) : std::nullopt;
    };
    if (name == "Tabs") {
        // A later document with a Tabs element replaces the tabs of the earlier ones and does not
        // add to them.
        tabArray_.clear();
        launchTabID_ = config_text::intValue(attribute("launchTabID").value_or(""));
        return true;
    }
    if (name == "Tab") {
        // Drops a tab that was begun and not finished, so its ad or parameter state does not leak
        // into this one.
        resetTabReadingState();
        tabLocaleStrings_.allocLocaleStrings();
        inTab_ = true;
        return true;
    }
    if (!inTab_) return false;
    if (name == "Name") {
        tabLocaleStrings_.setLocale(attribute(gAttributeLocale).value_or(""), "Name");
    } else if (name == "Ad") {
        inTabAd_ = true;
    } else if (name == "Parameter") {
        tabParameterName_ = attribute("name");
        tabParameterType_ = attribute("type");
    } else {
        return false;
    }
    return true;
}

// Returns true when the text belongs to the tab, which keeps handleOwnText from using it again.
bool KZJSettings::handleTabText(std::string_view text) {
    if (!inTab_) return false;
    // The tab object is made at the first text, so a Tab element without text produces no tab.
    if (!currentTab_) currentTab_ = std::make_shared<KZJTab>();
    auto& tab = *currentTab_;
    const std::string_view node = currentNodeName_;
    if (node == "TabID") {
        tab.setTabID(config_text::intValue(text));
        // The id has to be set before this call, since it decides which of the two ad units
        // applies.
        applyAdDefaults(tab);
    } else if (node == "Name") {
        tabLocaleStrings_.addLocaleString(std::string(text), "Name");
    } else if (node == "Parameter" && tabParameterName_) {
        auto& target = inTabAd_ ? tab.adParameters() : tab.parameters();
        // Two Parameter elements with the same name and the texts "a" and "b" leave "b" in an ad's
        // parameters, but "ab" in the tab's own.
        if (inTabAd_)
            target[*tabParameterName_] = text;
        else
            target[*tabParameterName_] += text;
    } else if (node == "Type" && inTabAd_) {
        const auto& types = KZJTab::adTypes();
        auto it = std::find(types.begin(), types.end(), text);
        // An unknown ad type leaves the tab's present type unchanged.
        if (it != types.end()) tab.setAdType(static_cast<std::int32_t>(it - types.begin()));
    } else if (node == "ID" && inTabAd_) {
        tab.setAdId(tab.adId().value_or("") + std::string(text));
    } else {
        // Text between elements has no node name and counts as handled; text of an element unknown
        // to tabs goes on to the plain fields.
        return node.empty();
    }
    return true;
}

bool KZJSettings::endTabElement(std::string_view name) {
    if (!inTab_) return false;
    if (name == "Tab") {
        if (currentTab_) {
            // The language versions are resolved here because the Name elements of all languages
            // have been read by the end of the tab.
            currentTab_->setName(tabLocaleStrings_.getLocaleStringForKey("Name", false).value_or("???"));
            tabArray_.push_back(currentTab_);
        }
        resetTabReadingState();
    } else if (name == "Ad") {
        inTabAd_ = false;
    } else if (name == "Parameter") {
        // The type is recorded for the tab's own parameters only, and only if the start tag
        // carried both a name and a type.
        if (currentTab_ && tabParameterName_ && tabParameterType_ && !inTabAd_)
            currentTab_->parameterTypes()[*tabParameterName_] = *tabParameterType_;
        // Cleared so that a following Parameter without these attributes does not reuse them.
        tabParameterName_.reset();
        tabParameterType_.reset();
    } else {
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// Stored preferences

void KZJSettings::loadFromDefaults(platform::UserDefaults& defaults) {
    preferences_.loadFromDefaults(defaults, kNoneLayer);
}

void KZJSettings::saveToDefaults(platform::UserDefaults& defaults) {
    preferences_.saveToDefaults(defaults);
}

void KZJSettings::setAlreadyDisplayedMessageToUser(bool v) {
    if (v == preferences_.alreadyDisplayedMessageToUser) return;
    preferences_.alreadyDisplayedMessageToUser = v;
    // Written to the user defaults at once, without waiting for save, so the message counts as
    // shown even if no save follows.
    defaults_->setBool("AlreadyDisplayedMessageToUser", v);
}

void KZJSettings::save() {
    // Writes the preferences, the locations and the sections in the order in which load restores
    // them, and asks the store to synchronize once everything is in it.
    platform::checkMainThread("KZJSettings::save");
    auto& defaults = *defaults_;
    saveToDefaults(defaults);
    locationStorage_->saveToDefaults(defaults);
    for (const auto& section : sectionsInOrder()) section->saveToDefaults(defaults);
    defaults.synchronize();
}

void KZJSettings::reset() {
    platform::checkMainThread("KZJSettings::reset");
    // Only this flag and the layers' settings are reset; units, tabs and overlay choices stay, and
    // save is not called here.
    setAlreadyDisplayedMessageToUser(false);
    for (const auto& layer : layersArray()) layer->resetSettings();
}

std::shared_ptr<platform::ui::AlertView> KZJSettings::overridePreferredLanguages() {
    return showPreferredLanguagesOverrideAlert(*defaults_);
}

void KZJSettings::buildQuickPickList() {
    // Rebuilt, not appended to, so a second load does not list everything twice.
    quickPickList_.clear();
    // The list holds the chosen layers first, then the overlays, and then the categories of the
    // first overlay of the container type, each part in its own order.
    for (const auto& layer : layersArray())
        if (layer->inQuickPick()) quickPickList_.emplace_back(layer);
    const auto overlays = overlayArray();
    for (const auto& overlay : overlays)
        if (overlay->inQuickPick()) quickPickList_.emplace_back(overlay);
    if (auto container = overlayAtType(KZJOverlay::kCategoryContainerType); container && container->categories())
        for (const auto& category : *container->categories())
            if (category->inQuickPick()) quickPickList_.emplace_back(category);
}

// ---------------------------------------------------------------------------------------
// Parser events

void KZJSettings::flushText(platform::xml::XmlParser& parser) {
    // The flag, not the buffer's length, tells whether text has arrived. A second call with
    // nothing new returns here, so both finishDocument and endDocument may flush.
    if (!hasPendingText_) return;
    std::string text;
    // The buffer is emptied before the handlers run, so the next text starts afresh.
    text.swap(pendingText_);
    hasPendingText_ = false;
    handleText(parser, text);
}

void KZJSettings::finishDocument(platform::xml::XmlParser& parser) {
    flushText(parser);
}

void KZJSettings::didStartElement(platform::xml::XmlParser& parser, std::string_view name,
                                  const platform::xml::XmlAttributes& attributes) {
    // The waiting text belongs to the element before this tag, so it is delivered while
    // currentNodeName_ still names that element.
    flushText(parser);
    currentNodeName_ = name;
    if (appSettings_) appSettings_->didStartElement(parser, name, attributes);
    // Sections are created before the event is handed out, so a new section receives the very tag
    // that brought it into being.
    for (const auto& sectionClass : subSettingsClasses_)
        if (sectionClass.canProcessTag(name)) createSubSettingsObjectForClassName(sectionClass.name);
    // Sections are asked in order of creation. The first that reports being inside its element
    // ends the round, so neither later sections nor the tab and plain fields see what lies within
    // it.
    for (const auto& section : sectionsInOrder()) {
        section->didStartElement(parser, name, attributes);
        if (section->isProcessingXML()) return;
    }
    startTabElement(name, attributes);
    resetOwnFieldAtStart(name);
}

// Pairs element names with the text fields they fill. resetOwnFieldAtStart and handleOwnText share
// the table, so a new text element needs just one row here. The array is static because the
// returned span does not own it.
std::span<const std::pair<std::string_view, std::string KZJConfigValues::*>> KZJSettings::ownTextFields() {
    static constexpr std::pair<std::string_view, std::string KZJConfigValues::*> kOwnTextFields[] = {
        {"VideoURL", &KZJConfigValues::videoURL},
        {"SharedKey", &KZJConfigValues::sharedKey},
        {"MemberID", &KZJConfigValues::memberID},
        {"ServiceID", &KZJConfigValues::serviceID},
        {"SiteCode", &KZJConfigValues::siteCode},
        {"OverrideConfigURL", &KZJConfigValues::overrideConfigURL},
        {"PushRegisterURL", &KZJConfigValues::pushRegisterURL},
        {"PushUnregisterURL", &KZJConfigValues::pushUnregisterURL},
        {"ServicesURL", &KZJConfigValues::servicesURL},
        {"LocationServicesURL", &KZJConfigValues::locationServicesURL},
        {"LayerTilesURL", &KZJConfigValues::layerTilesURL},
        {"ClientAdvertisingID", &KZJConfigValues::clientAdvertisingID},
        {"KZJAdvertisingID", &KZJConfigValues::KZJAdvertisingID},
    };
    return kOwnTextFields;
}

// The same scheme for elements read as yes or no by handleOwnText.
std::span<const std::pair<std::string_view, bool KZJConfigValues::*>> KZJSettings::ownFlags() {
    static constexpr std::pair<std::string_view, bool KZJConfigValues::*> kOwnFlags[] = {
        {"Enterprise", &KZJConfigValues::isEnterprise},
        {"UseShortPhrase", &KZJConfigValues::useShortPhrase},
    };
    return kOwnFlags;
}

// Clears a field at its start tag, because an empty element brings no text: an empty VideoURL
// element in a later document thus removes the address set by an earlier one.
void KZJSettings::resetOwnFieldAtStart(std::string_view name) {
    for (const auto& [element, field] : ownTextFields()) {
        if (element == name) (config_.*field).clear();
    }
    if (name == "Enterprise") config_.isEnterprise = false;
    if (name == "MSG") config_.messageToUser.clear();
}

void KZJSettings::foundCharacters(platform::xml::XmlParser&, std::string_view text) {
    // A parser may deliver one text in several runs. "12" followed by "34" is joined here, and the
    // handlers see "1234" once.
    pendingText_.append(text);
    hasPendingText_ = true;
}

// Offers the text to the sections first. A section inside its element ends the round; otherwise
// the tabs and plain fields get the text, and the application settings after them.
void KZJSettings::handleText(platform::xml::XmlParser& parser, std::string_view text) {
    for (const auto& section : sectionsInOrder()) {
        section->foundCharacters(parser, text);
        if (section->isProcessingXML()) return;
    }
    handleOwnText(text);
    if (appSettings_) appSettings_->foundCharacters(parser, text);
}

// Uses the text for an open tab or, failing that, for the field named by the current element. A
// unit is 0 only for its one imperial word, whatever its case, and 1 for other text, so the
// configuration cannot choose knots, code 2.
void KZJSettings::handleOwnText(std::string_view text) {
    if (handleTabText(text)) return;
    const std::string_view node = currentNodeName_;
    if (node.empty()) return;
    for (const auto& [element, field] : ownTextFields()) {
        // The text replaces the value, so the document read last decides.
        if (element == node) config_.*field = text;
    }
    for (const auto& [element, flag] : ownFlags()) {
        if (element == node) config_.*flag = config_text::isTrueFlag(text);
    }
    if (node == "XMLParsing") {
        // A reader name other than these two leaves the present choice as it is.
        if (text == "NSXMLParser")
            config_.xmlParsingType = 0;
        else if (text == kDocumentReaderName)
            config_.xmlParsingType = 1;
    } else if (node == "WIFI" || node == "CELL")
        config_.loopCounts[std::string(node)] = text;
    else if (node == "TemperatureUnit")
        preferences_.temperatureUnit = settingsEqualsIgnoringCase(text, "F") ? 0 : 1;
    else if (node == "WindUnit")
        preferences_.windUnit = settingsEqualsIgnoringCase(text, "Mph") ? 0 : 1;
    else if (node == "PressureUnit")
        preferences_.pressureUnit = settingsEqualsIgnoringCase(text, "Inches") ? 0 : 1;
    else if (node == "ClientAdvertisingID") {
        // The tabs read so far take the new default ad unit too.
        if (currentTab_) applyAdDefaults(*currentTab_);
        // The tab list may include the maps tab; applyAdDefaults picks the right unit for each tab
        // by its id.
        for (const auto& tab : tabArray_) applyAdDefaults(*tab);
    } else if (node == "KZJAdvertisingID") {
        if (currentTab_) applyAdDefaults(*currentTab_);
        // This unit applies to the maps tab alone, so the other finished tabs need no second look.
        if (auto mapsTab = tabOfType(1)) applyAdDefaults(*mapsTab);
    }
}

void KZJSettings::foundCDATA(platform::xml::XmlParser& parser, std::string_view bytes) {
    // Plain text in front of the CDATA section is delivered first, which keeps the document's
    // order.
    flushText(parser);
    for (const auto& section : sectionsInOrder()) {
        section->foundCDATA(parser, bytes);
        if (section->isProcessingXML()) return;
    }
    // Among the plain fields, only the message to the user is taken from CDATA; the bytes replace
    // an earlier message.
    if (currentNodeName_ == "MSG") config_.messageToUser = bytes;
    if (appSettings_) appSettings_->foundCDATA(parser, bytes);
}

void KZJSettings::didEndElement(platform::xml::XmlParser& parser, std::string_view name) {
    // Has to come before the name is cleared, or the element's text would reach the handlers
    // without a name and be ignored.
    flushText(parser);
    // Text after a child's end tag has no node name, so it is not mistaken for the child's or the
    // parent's value.
    currentNodeName_.clear();
    if (appSettings_) appSettings_->didEndElement(parser, name);
    for (const auto& section : sectionsInOrder()) {
        // The section gets the end tag before it is asked whether it is still inside. For its own
        // closing tag it may answer no, and the event then goes on to the later sections and the
        // tabs.
        section->didEndElement(parser, name);
        if (section->isProcessingXML()) return;
    }
    endTabElement(name);
}

}  // namespace engine
