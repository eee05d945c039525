#include "engine/geodata/managers/GeoWeatherFamilyManagers.hpp"

#include "engine/foundation/layers/DataProviderConfiguration.hpp"
#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/geodata/families/GeoHurricaneObject.hpp"
#include "engine/geodata/families/GeoVRDNCellObject.hpp"
#include "engine/geodata/families/GeoWatchesAndWarningsObject.hpp"
#include "engine/geodata/gml/GeoObjectParsingContext.hpp"
#include "engine/geodata/managers/GeoOutlines.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/NotificationCenter.hpp"

namespace engine {

// ---- Hurricanes ------------------------------------------------------------------------

std::shared_ptr<GeoObject> GeoHurricaneObjectManager::createParserObject() {
    const std::string element = currentElementName();
    if (element == "STORM_POSITION") return std::make_shared<GeoHurricanePositionObject>();
    if (element == "STORM_TRACK") return std::make_shared<GeoHurricaneTrackObject>();
    if (element == "WIND_BANDS_AREA") return std::make_shared<GeoHurricaneWindObject>();
    if (element == "FORECAST_CONE") return std::make_shared<GeoHurricaneConeObject>();
    return nullptr;
}

std::unique_ptr<KZJLock> GeoHurricaneObjectManager::createMutexInstance() {
    // The parser object depends on the element being read; the lock is named for the family.
    return std::make_unique<KZJLock>(GeoHurricaneObject().uniqueObjectID() + " Manager.mutex");
}

bool GeoHurricaneObjectManager::filterOutParsedObject(const GeoObject& object) {
    return object.uniqueObjectID() == "Hurricane Cone";
}

void GeoHurricaneObjectManager::resetCones() {
    leftConeSide_.reset();
    rightConeSide_.reset();
}

void GeoHurricaneObjectManager::didParseMember(const std::shared_ptr<GeoObject>& object,
                                               SortedGeoObjectBlocks& objects) {
    if (auto side = std::dynamic_pointer_cast<GeoHurricaneConeObject>(object)) {
        // A third side in a row replaces the second.
        if (!leftConeSide_)
            leftConeSide_ = std::move(side);
        else
            rightConeSide_ = std::move(side);
        return;
    }
    addHurricaneCone(objects);
}

void GeoHurricaneObjectManager::didParseDocument(SortedGeoObjectBlocks& objects, bool whole) {
    if (whole) {
        addHurricaneCone(objects);
        setCurrentElementName({});
    }
    resetCones();
}

void GeoHurricaneObjectManager::addHurricaneCone(SortedGeoObjectBlocks& objects) {
    if (!leftConeSide_ || !rightConeSide_) return;
    auto cone = std::make_shared<GeoHurricaneConeObject>();
    cone->setRawColor(leftConeSide_->rawColor());
    // The left side's first half and the right side's second half make the outline.
    const auto& left = leftConeSide_->trackArray();
    if (left.size() >= 2)
        for (std::size_t i = 0; i < left.size() / 2; ++i) cone->addLocation(left[i]);
    const auto& right = rightConeSide_->trackArray();
    for (std::size_t i = right.size() / 2; i < right.size(); ++i) cone->addLocation(right[i]);
    insertGeoObject(std::move(cone), objects, 0, static_cast<std::ptrdiff_t>(objects.size()) - 1);
    resetCones();
}

// ---- Watches and warnings --------------------------------------------------------------

namespace {

template <typename Kind>
std::shared_ptr<GeoObject> makeKind() {
    return std::make_shared<Kind>();
}

constexpr char kMissingDataTypeMessage[] =
    "DataProvider config for WatchesAndWarnings overlay should have defined dataType param.";

struct WarningKindRow {
    const char* dataType;
    std::shared_ptr<GeoObject> (*make)();
};

constexpr WarningKindRow kWarningKinds[] = {
    {"Tropical", &makeKind<GeoWatchesAndWarningsTropicalObject>},
    {"Severe", &makeKind<GeoWatchesAndWarningsSevereObject>},
    {"Flood", &makeKind<GeoWatchesAndWarningsFloodObject>},
    {"Winter", &makeKind<GeoWatchesAndWarningsWinterObject>},
    {"Marine", &makeKind<GeoWatchesAndWarningsMarineObject>},
    {"Other", &makeKind<GeoWatchesAndWarningsOtherObject>},
};

/// The kind the overlay's "dataType" parameter names; none when it names no known kind.
const WarningKindRow* configuredKind(const KZJOverlay* overlay) {
    std::optional<std::string> dataType;
    if (overlay)
        if (auto config = overlay->dataProviderConfig()) dataType = config->parameter(gDataTypeParamName);
    if (dataType)
        for (const auto& row : kWarningKinds)
            if (*dataType == row.dataType) return &row;
    return nullptr;
}

}  // namespace

std::shared_ptr<GeoObject> GeoWatchesAndWarningsObjectManager::createParserObject() {
    const KZJOverlay& overlay = loadOverlay();
    if (overlay.isCategory()) return std::make_shared<GeoWatchesAndWarningsObject>();
    if (const auto* kind = configuredKind(&overlay)) return kind->make();
    // Only a manager `checkConfiguration` refused gets here, and its refusal told why.
    return nullptr;
}

platform::Result<void> GeoWatchesAndWarningsObjectManager::checkConfiguration() const {
    if ((overlay() && overlay()->isCategory()) || configuredKind(overlay().get())) return {};
    return platform::Error{kGeoFamilyErrorDomain, kGeoFamilyMisconfigured, kMissingDataTypeMessage, {}};
}

std::unique_ptr<KZJLock> GeoWatchesAndWarningsObjectManager::createMutexInstance() {
    // Every kind shares the family's object id: the lock's name needs no parser object, so a
    // misconfigured overlay is refused once, by its configuration error, and nothing more.
    return std::make_unique<KZJLock>(GeoWatchesAndWarningsObject().uniqueObjectID() + " Manager.mutex");
}

void GeoWatchesAndWarningsObjectManager::finalizeAreaObject(GeoObject& object, std::size_t index) {
    KZJAreaObjectManager::finalizeAreaObject(object, index);
    auto* warning = dynamic_cast<GeoWatchesAndWarningsObject*>(&object);
    if (!warning || warning->areaPoints().empty()) return;
    warning->linePoints() = GeoOutlines::watchesAndWarnings(warning->areaPoints());
    platform::postNotification(platform::NotificationCenter::defaultCenter(), gReloadStylesNotificationName, this,
                               GeoStyleChange{warning, {}});
}

// ---- Storm cells of the storm-cell feed -----------------------------------------------

std::unique_ptr<GeoObjectParsingContext> GeoVRDNObjectManager::createParsingContext() {
    // "VT" is a UTC clock time: read in the device's zone it would be off by the zone's offset.
    return std::make_unique<GeoObjectParsingContext>(std::make_shared<const platform::DateFormatter>(
        *geoObjectDateFormat(), "en_US_POSIX", platform::TimeZone::utc()));
}

}  // namespace engine
