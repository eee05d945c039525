/*
 * Reads the app's configuration documents into one settings object and puts the user's saved
 * choices on top. load() parses four documents, then an override file if there is one, and applies
 * the stored defaults last. Parser events go to the sections, which are created when a tag they
 * know appears; what no section claims falls to the object's own fields. Text is gathered in
 * pendingText_ and handed on at the next tag or CDATA block. The layer, overlay and unit queries
 * answer from the resulting state.
 */
#include "engine/services/settings/KZJSettings.hpp"

#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/services/KZJConstants.hpp"
#include "engine/services/ConfigFileNames.hpp"
#include "engine/services/settings/AuthenticationSettings.hpp"
#include "engine/services/settings/DataProviderSettings.hpp"
#include "engine/services/settings/InrixSettings.hpp"
#include "engine/services/settings/KZJXMLParser.hpp"
#include "engine/services/settings/SectionLists.hpp"
#include "engine/services/settings/TilvexSettings.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Digest.hpp"
#include "platform/foundation/Log.hpp"

namespace engine {

namespace {

// The overlay type of the weather-alert category container.
constexpr std::int32_t kCategoryContainerType = 10;
constexpr double kMinimumOverlayPolling = 300;
// The document-tree reader's name in the "XMLParsing" element.
constexpr std::string_view kDocumentReaderName = "XmlDocument";

const char* const kLayersSectionName = "KZJLayersSettings";
const char* const kOverlaysSectionName = "KZJOverlaysSettings";

// Makes one row of the section table: lookup name, tag test and a factory that ignores its
// settings argument. The name becomes the key in subSettings_, so the accessors must ask for
// exactly the same text.
template <class T>
KZJSettings::SectionClass sectionClass(const char* name) {
    return {name, &T::canProcessTag, [](KZJSettings&) { return std::make_shared<T>(); }};
}

std::optional<std::string> readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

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

std::vector<KZJSettings::SectionClass> KZJSettings::defaultSectionClasses() {
    // The sponsor-logo, map-layers, overlays and legends sections join this table when
    // they exist, in the order sponsor logo, authentication, tile service, traffic
    // service, data providers, map layers, overlays, legends.
    return {
        sectionClass<AuthenticationSettings>("AuthenticationSettings"),
        sectionClass<TilvexSettings>("TilvexSettings"),
        sectionClass<InrixSettings>("InrixSettings"),
        sectionClass<DataProviderSettings>("DataProviderSettings"),
    };
}

// Constructed on the first call. The object then knows the stored station name, if there is one,
// but no configuration until load() is called.
KZJSettings& KZJSettings::sharedSettings() {
    static KZJSettings settings;
    return settings;
}

KZJSettings::KZJSettings(std::vector<SectionClass> sectionClasses) : subSettingsClasses_(std::move(sectionClasses)) {
    auto& defaults = platform::UserDefaults::standard();
    stationBundleName_ = defaults.stringForKey("StationBundleName");
    auto& center = platform::NotificationCenter::defaultCenter();
    distanceToolOn_ = center.addObserver(std::string(gDistanceToolSwitchON), nullptr,
                                         [this](const platform::Notification&) { distanceToolIsON_ = true; });
    distanceToolOff_ = center.addObserver(std::string(gDistanceToolSwitchOFF), nullptr,
                                          [this](const platform::Notification&) { distanceToolIsON_ = false; });
}

KZJSettings::~KZJSettings() = default;

// ---------------------------------------------------------------------------------------
// Loading

void KZJSettings::load() {
    // The order sets precedence: an own field given by several documents keeps the value read
    // last, so the station's beats the master's. This must come before the override check, whose
    // file name is built from the member ID and shared key read here.
    for (int type : {kLegendsConfig, kMapLayersConfig, kMasterConfig, kStationConfig}) loadConfig(type);
    activeLayerID_ = defaultLayerID_;
    if (hasOverrideConfigXML()) {
        // The path holds the shared key, so it stays out of the log.
        platform::log("load Loading override config");
        // A malformed override may already have replaced some values, so the station document is
        // read again to put back the ones it defines.
        if (!parseConfig(readBytes(*overrideConfigXMLPath()), true)) loadConfig(kStationConfig);
    }
    // Stored choices come last so that no document read above can overwrite them. Sections also
    // exist only once a document has opened them, so an earlier pass would miss them.
    auto& defaults = platform::UserDefaults::standard();
    loadFromDefaults(defaults);
    for (const auto& section : sectionsInOrder()) section->loadFromDefaults(defaults);
}

// Tells whether the document was well-formed. The built-in document of appSettings_ is asked for
// only when no file was found; a file that exists but cannot be read or parsed gives false without
// that second try.
bool KZJSettings::loadConfig(int type) {
    const char* fileName = documentFileName(type);
    std::optional<std::filesystem::path> path;
    if (type == kStationConfig)
        path = stationConfigXMLPath();
    else if (fileName)
        path = platform::Bundle::main().pathForResource(fileName, "xml");
    if (path) return parseConfig(readBytes(*path), false);

    if (appSettings_ && appSettings_->answers("configForType:")) {
        auto bytes = appSettings_->configForType(type);
        // No built-in document of this type (the station's): nothing to load, nothing to say.
        if (!bytes) return false;
        return parseConfig(bytes, false);
    }
    platform::log(std::string("loadConfig WARNING: failed to find ") + (fileName ? fileName : "?") +
                  ".xml in app bundle!");
    return false;
}

bool KZJSettings::parseConfig(const std::optional<std::string>& bytes, bool saveMD5Digest) {
    if (!bytes) {
        platform::log("Warning: parseConfig unable to process config xml");
        return false;
    }
    // Taken from the raw bytes before parsing, so the digest is kept even when the document proves
    // malformed.
    if (saveMD5Digest) overrideConfigXMLMD5Digest_ = platform::md5Hex(*bytes);
    KZJXMLParser parser(this);
    isProcessingXML_ = true;
    shouldClearOverlays_ = true;
    const bool wellFormed = parser.parse(*bytes);
    // Text still waiting after a broken document is dropped, not stored: if a file ends inside
    // MemberID after the letters AB, AB never becomes the member ID.
    if (wellFormed) flushText(parser);
    isProcessingXML_ = false;
    // Must follow the flush, since it empties pendingText_. Sections live on between documents, so
    // a half-read element must not reach into the next one.
    resetReadingState();
    if (!wellFormed) {
        std::ostringstream line;
        line << "WARNING: configuration document is not well-formed (line " << parser.lineNumber() << ", column "
             << parser.columnNumber() << "); values read before the fault are kept";
        platform::log(line.str());
    }
    return wellFormed;
}

void KZJSettings::resetReadingState() {
    currentNodeName_.clear();
    pendingText_.clear();
    hasPendingText_ = false;
    for (const auto& section : sectionsInOrder()) section->resetReadingState();
}

// ---------------------------------------------------------------------------------------
// Resources

std::optional<std::filesystem::path> KZJSettings::doFindResourcePathForFileName(const std::string& name,
                                                                                const std::string& type) const {
    const auto& bundle = platform::Bundle::main();
    // A station name that fails the check skips both station folders, but the bundle itself is
    // still searched, as it is with no station name.
    if (stationBundleName_ && isSafeConfigFileName(*stationBundleName_)) {
        if (auto path = bundle.pathForResource(name, type, *stationBundleName_)) return path;
        if (auto path = bundle.pathForResource(name, type, *stationBundleName_ + "/Resources")) return path;
    }
    return bundle.pathForResource(name, type);
}

std::optional<std::filesystem::path> KZJSettings::stationConfigXMLPath() const {
    return doFindResourcePathForFileName("app_config", "xml");
}

std::optional<std::filesystem::path> KZJSettings::stationSkinXMLPath() const {
    return doFindResourcePathForFileName("skin", "xml");
}

std::optional<std::filesystem::path> KZJSettings::stationLogoImagePath() const {
    // The extension png is tried in all places before PNG, so a png in the bundle itself wins over
    // a PNG in the station's folder.
    if (auto path = doFindResourcePathForFileName("logo", "png")) return path;
    return doFindResourcePathForFileName("logo", "PNG");
}

std::optional<std::filesystem::path> KZJSettings::stationSplashImagePath() const {
    return doFindResourcePathForFileName("Default", "png");
}

std::optional<std::filesystem::path> KZJSettings::stationSplashImagePathForOrientation(int orientation) const {
    if (orientation == 1 || orientation == 2) return doFindResourcePathForFileName("Default-Portrait", "png");
    if (orientation == 3 || orientation == 4) return doFindResourcePathForFileName("Default-Landscape", "png");
    return std::nullopt;
}

// Member 12 with key ab and app version 3.1 gives 12-ab-3.1.xml. The version is part of the name,
// so a file stored under another app version is not picked up. Without a member ID or a key there
// is no override.
std::optional<std::string> KZJSettings::overrideConfigXMLFileName() const {
    if (memberID_.empty() || sharedKey_.empty()) return std::nullopt;
    const auto name =
        memberID_ + "-" + sharedKey_ + "-" + platform::Bundle::main().infoString("CFBundleVersion") + ".xml";
    if (!isSafeConfigFileName(name)) {
        platform::log("WARNING: the override configuration's file name is not a plain file name; not used");
        return std::nullopt;
    }
    return name;
}

std::optional<std::filesystem::path> KZJSettings::overrideConfigXMLPath() const {
    auto name = overrideConfigXMLFileName();
    if (!name) return std::nullopt;
    return preferencesPath() / *name;
}

bool KZJSettings::hasOverrideConfigXML() const {
    auto path = overrideConfigXMLPath();
    std::error_code ec;
    // The error_code overload keeps a file system failure from throwing; it counts as no override,
    // as does a folder of that name.
    return path && std::filesystem::is_regular_file(*path, ec);
}

std::filesystem::path KZJSettings::preferencesPath() const {
    if (preferencesPath_) return *preferencesPath_;
    return platform::UserDefaults::standardPath().parent_path() / "Preferences";
}

// ---------------------------------------------------------------------------------------
// Sections

std::shared_ptr<XMLParsableObject> KZJSettings::createSubSettingsObjectForClassName(const std::string& className) {
    // An existing section is handed back, so one object per class serves all documents. A new one
    // goes into the map for lookup and into sections_ for event order, which is therefore the
    // order of creation. A name outside the table gives null.
    if (auto existing = subSettings(className)) return existing;
    for (const auto& sectionClass : subSettingsClasses_) {
        if (sectionClass.name != className) continue;
        auto section = sectionClass.create(*this);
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

float KZJSettings::tilvexVersion() const {
    auto tilvex = tilvexSettings();
    return tilvex ? tilvex->version() : 2.0f;
}

// ---------------------------------------------------------------------------------------
// Layers and overlays

const std::vector<std::shared_ptr<KZJMultiLayer>>& KZJSettings::layersArray() const {
    // The static empty list gives the returned reference something lasting to refer to when the
    // section does not exist or offers no layers. The cast of a null pointer stays null, so one
    // test covers both cases.
    static const std::vector<std::shared_ptr<KZJMultiLayer>> none;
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
    return source ? source->overlaysArray() : std::vector<std::shared_ptr<KZJOverlay>>{};
}

std::shared_ptr<KZJOverlay> KZJSettings::overlayAtType(std::int32_t type) const {
    for (const auto& overlay : overlayArray())
        if (overlay->overlayID() == type) return overlay;
    return nullptr;
}

void KZJSettings::switchOverlayAtType(std::int32_t type) {
    if (auto overlay = overlayAtType(type)) overlay->switchOverlay();
}

bool KZJSettings::areOverlaysAvailable() const {
    return !overlayArray().empty();
}

std::vector<std::string> KZJSettings::overlayAllNames() const {
    std::vector<std::string> names;
    for (const auto& overlay : overlayArray())
        if (overlay->overlayID() != kCategoryContainerType && !overlay->isAdditional())
            names.push_back(overlay->name());
    return names;
}

std::vector<std::string> KZJSettings::watchesAndWarningsAllNames() const {
    std::vector<std::string> names;
    for (const auto& overlay : overlayArray())
        if (overlay->getDataType() == kCategoryContainerType) names.push_back(overlay->name());
    return names;
}

void KZJSettings::turnOffOverlays() {
    for (const auto& overlay : overlayArray()) {
        overlay->setIsTurnedON(KZJOverlay::kStateOff);
        overlay->setSelectedCategory(-1);
    }
}

double KZJSettings::pollingTimeAtType(const std::string& type) const {
    // The first layer that both contains the type and polls at more than 300 decides: with 120 in
    // the first match and 600 in the second the result is 600, with 120 alone it is 300.
    for (const auto& layer : layersArray())
        if (layer->containsType(type) && layer->pollingTime() > kMinimumOverlayPolling) return layer->pollingTime();
    return kMinimumOverlayPolling;
}

// ---------------------------------------------------------------------------------------
// Active layer and units

int KZJSettings::activeLayer() const {
    // The choice is kept as a definition ID and turned into an index on each call, so it survives
    // a change in the order of layers. The result is -1 for no layer, an unknown ID or nothing set
    // yet.
    return activeLayerID_ ? layerIndexForDefinitionID(*activeLayerID_) : -1;
}

void KZJSettings::setActiveLayer(int index) {
    activeLayerID_ = layerDefinitionIDforIndex(index);
}

std::string KZJSettings::layerDefinitionIDforIndex(int index) const {
    const auto& layers = layersArray();
    // Negative values have to be caught here, because the cast to size_t below would turn them
    // into huge indexes. An index out of range becomes kNoneLayer, which activeLayer() reports as
    // -1.
    if (index < 0 || index >= static_cast<int>(layers.size())) return kNoneLayer;
    return definitionIDforLayer(*layers[static_cast<std::size_t>(index)]);
}

std::string KZJSettings::definitionIDforLayer(const KZJLayer& layer) {
    auto id = layer.definitionID();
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
    switch (windUnit_) {
        case 0:
            return platform::localized("mph_sign");
        case 1:
            return platform::localized("kph_sign");
        case 2:
            return platform::localized("knots_sign");
        default:
            return std::nullopt;
    }
}

namespace {
// The order must match the units arrays in loadFromDefaults and saveToDefaults, which pair keys
// and fields by index; a swap in one place would read one unit from another's key.
const char* const kUnitKeys[] = {"TemperatureUnit", "WindUnit", "PressureUnit", "DistanceMKmUnit", "DistanceFMUnit"};
}

void KZJSettings::loadFromDefaults(platform::UserDefaults& defaults) {
    // A stored layer replaces the configured one. Otherwise the configured default stays, or
    // kNoneLayer if there is none.
    if (auto stored = defaults.stringForKey("ActiveLayerID")) {
        activeLayerID_ = *stored;
    } else {
        if (!activeLayerID_) activeLayerID_ = kNoneLayer;
        defaults.removeObjectForKey("ActiveLayer");
    }
    int* units[] = {&temperatureUnit_, &windUnit_, &pressureUnit_, &distanceMKmUnit_, &distanceFMUnit_};
    for (std::size_t i = 0; i < std::size(units); ++i) {
        // Units are stored one higher than they are, which leaves 0 free for "nothing stored":
        // wind unit 2 is saved as 3 and read back as 2, while a 0 keeps the configured unit.
        const auto stored = defaults.integerForKey(kUnitKeys[i]);
        if (stored != 0) *units[i] = static_cast<int>(stored - 1);
    }
}

void KZJSettings::saveToDefaults(platform::UserDefaults& defaults) {
    if (activeLayerID_)
        defaults.setString("ActiveLayerID", *activeLayerID_);
    else
        defaults.removeObjectForKey("ActiveLayerID");
    const int units[] = {temperatureUnit_, windUnit_, pressureUnit_, distanceMKmUnit_, distanceFMUnit_};
    for (std::size_t i = 0; i < std::size(units); ++i) defaults.setInteger(kUnitKeys[i], units[i] + 1);
}

// ---------------------------------------------------------------------------------------
// Parser events

void KZJSettings::flushText(platform::xml::XmlParser& parser) {
    // Runs before each start tag, end tag and CDATA block, so the gathered text is credited to the
    // element it stood in. pendingText_ is emptied before the handlers run, so they find no text
    // waiting.
    if (!hasPendingText_) return;
    std::string text;
    text.swap(pendingText_);
    hasPendingText_ = false;
    handleText(parser, text);
}

void KZJSettings::finishDocument(platform::xml::XmlParser& parser) {
    flushText(parser);
}

void KZJSettings::didStartElement(platform::xml::XmlParser& parser, std::string_view name,
                                  const platform::xml::XmlAttributes& attributes) {
    // Must run while currentNodeName_ still names the enclosing element; after the next line its
    // text would be taken for the new element's.
    flushText(parser);
    currentNodeName_ = name;
    if (appSettings_) appSettings_->didStartElement(parser, name, attributes);
    // Sections are created before the loop below, since adding to sections_ while walking it could
    // invalidate the loop's iterators.
    for (const auto& sectionClass : subSettingsClasses_)
        if (sectionClass.canProcessTag(name)) createSubSettingsObjectForClassName(sectionClass.name);
    // The first section that reports it is processing keeps the tag: later sections and the own
    // fields do not see it. appSettings_ was served above, whether or not a section claims the
    // tag.
    for (const auto& section : sectionsInOrder()) {
        section->didStartElement(parser, name, attributes);
        if (section->isProcessingXML()) return;
    }
    resetOwnFieldAtStart(name);
}

// Clearing at the start tag matters because an element without text brings no text event: an empty
// VideoURL in the station document thus removes the master document's address. Fields not named
// here, such as the units, keep their earlier value in that case.
void KZJSettings::resetOwnFieldAtStart(std::string_view name) {
    if (name == "VideoURL")
        videoURL_.clear();
    else if (name == "Enterprise")
        isEnterprise_ = false;
    else if (name == "SharedKey")
        sharedKey_.clear();
    else if (name == "MemberID")
        memberID_.clear();
    else if (name == "ServiceID")
        serviceID_.clear();
    else if (name == "ClientAdvertisingID")
        clientAdvertisingID_.clear();
    else if (name == "KZJAdvertisingID")
        KZJAdvertisingID_.clear();
    else if (name == "OverrideConfigURL")
        overrideConfigURL_.clear();
    else if (name == "MSG")
        messageToUser_.clear();
    else if (name == "SiteCode")
        siteCode_.clear();
    else if (name == "PushRegisterURL")
        pushRegisterURL_.clear();
    else if (name == "PushUnregisterURL")
        pushUnregisterURL_.clear();
    else if (name == "ServicesURL")
        servicesURL_.clear();
    else if (name == "LocationServicesURL")
        locationServicesURL_.clear();
    else if (name == "LayerTilesURL")
        layerTilesURL_.clear();
}

void KZJSettings::foundCharacters(platform::xml::XmlParser&, std::string_view text) {
    // The parser may deliver one text in pieces, for example a&b, written with an entity, as a, &
    // and b. They are joined first because handleOwnText assigns: passed on singly, only b would
    // remain.
    pendingText_.append(text);
    hasPendingText_ = true;
}

void KZJSettings::handleText(platform::xml::XmlParser& parser, std::string_view text) {
    // A section in the middle of its element keeps the text. Unlike tags, text reaches
    // appSettings_ only when no section has claimed it.
    for (const auto& section : sectionsInOrder()) {
        section->foundCharacters(parser, text);
        if (section->isProcessingXML()) return;
    }
    handleOwnText(text);
    if (appSettings_) appSettings_->foundCharacters(parser, text);
}

void KZJSettings::handleOwnText(std::string_view text) {
    const std::string_view node = currentNodeName_;
    // No name means the text stands after an end tag, usually as indentation, and belongs to no
    // field.
    if (node.empty()) return;
    // Flags need exactly TRUE: lower case or a space beside the word counts as false.
    if (node == "Enterprise")
        isEnterprise_ = text == "TRUE";
    else if (node == "SharedKey")
        sharedKey_ = text;
    else if (node == "MemberID")
        memberID_ = text;
    else if (node == "ServiceID")
        serviceID_ = text;
    else if (node == "SiteCode")
        siteCode_ = text;
    else if (node == "XMLParsing") {
        if (text == "NSXMLParser")
            xmlParsingType_ = 0;
        else if (text == kDocumentReaderName)
            xmlParsingType_ = 1;
    } else if (node == "UseShortPhrase")
        useShortPhrase_ = text == "TRUE";
    else if (node == "WIFI" || node == "CELL")
        loopCounts_[std::string(node)] = text;
    else if (node == "TemperatureUnit")
        temperatureUnit_ = equalsIgnoringCase(text, "F") ? 0 : 1;
    else if (node == "WindUnit")
        windUnit_ = equalsIgnoringCase(text, "Mph") ? 0 : 1;
    else if (node == "PressureUnit")
        pressureUnit_ = equalsIgnoringCase(text, "Inches") ? 0 : 1;
    else if (node == "VideoURL")
        videoURL_ = text;
    else if (node == "OverrideConfigURL")
        overrideConfigURL_ = text;
    else if (node == "PushRegisterURL")
        pushRegisterURL_ = text;
    else if (node == "PushUnregisterURL")
        pushUnregisterURL_ = text;
    else if (node == "ServicesURL")
        servicesURL_ = text;
    else if (node == "LocationServicesURL")
        locationServicesURL_ = text;
    else if (node == "LayerTilesURL")
        layerTilesURL_ = text;
    else if (node == "ClientAdvertisingID")
        clientAdvertisingID_ = text;
    else if (node == "KZJAdvertisingID")
        KZJAdvertisingID_ = text;
}

void KZJSettings::foundCDATA(platform::xml::XmlParser& parser, std::string_view bytes) {
    // CDATA is passed on at once, not gathered, so the text before it has to go first to keep
    // document order.
    flushText(parser);
    for (const auto& section : sectionsInOrder()) {
        section->foundCDATA(parser, bytes);
        if (section->isProcessingXML()) return;
    }
    // MSG takes its value from CDATA alone; handleOwnText has no branch for it.
    if (currentNodeName_ == "MSG") messageToUser_ = bytes;
    if (appSettings_) appSettings_->foundCDATA(parser, bytes);
}

void KZJSettings::didEndElement(platform::xml::XmlParser& parser, std::string_view name) {
    flushText(parser);
    // Without this, the line break after a closed element would be stored as its value: a MemberID
    // of 12 followed by a newline and the next tag would end up as the newline.
    currentNodeName_.clear();
    if (appSettings_) appSettings_->didEndElement(parser, name);
    for (const auto& section : sectionsInOrder()) {
        section->didEndElement(parser, name);
        if (section->isProcessingXML()) return;
    }
}

}  // namespace engine
