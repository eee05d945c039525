/*
 * Holds the chosen site's scan list and current scan, and turns them into requests for scan
 * documents. Choosing a site clears both; the list is then read on the first request that needs
 * it, or when the data provider reports an update. A scan's address is the layer's newest one with
 * the version text exchanged for the scan's own time. One mutex guards the site, list and choice,
 * also while the list is fetched, whereas scan documents are fetched and the delegate is told with
 * the mutex released.
 */
#include "engine/radar/RadarDataController.hpp"

#include <algorithm>

#include "engine/connectivity/KZJConnectionManager.hpp"
#include "engine/context/KZJEngineContext.hpp"
#include "engine/datasources/KZJDataProvider.hpp"
#include "engine/foundation/geometry/KZJTilePosition.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/foundation/util/KZJUtilTime.hpp"
#include "engine/radar/RadarDataParser.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/Text.hpp"
#include "platform/foundation/UnderlyingError.hpp"

namespace engine {

namespace {

constexpr const char* kStampMask = "yyyyMMddHHmmss";

// Writes a scan time in the form compared with the layer's version strings, in UTC so that the
// device's own time zone cannot shift it.
std::string stampOf(platform::Date date) {
    return KZJUtilTime::stringFromDateMaskTimeZone(date, kStampMask, platform::TimeZone::utc());
}

}  // namespace

RadarDataController::Environment RadarDataController::Environment::forContext(
    const std::shared_ptr<KZJEngineContext>& context) {
    // Both functions capture the context weakly, so a controller that outlives its engine does not
    // keep it alive; it then finds no provider and gets an error for each request.
    const std::weak_ptr<KZJEngineContext> weak = context;
    return {[weak](int type) -> std::shared_ptr<KZJDataProviderProtocol> {
                const auto context = weak.lock();
                return context ? context->dataProvider().providerForType(type) : nullptr;
            },
            [weak](const std::string& url) -> platform::Result<platform::net::Response> {
                const auto context = weak.lock();
                if (!context) return platform::Error{"engine.radar", 1, "the engine is gone", {}};
                return context->connectionManager().requestDataWithErrorReportingReturningResponse(url, true);
            }};
}

std::shared_ptr<RadarDataController> RadarDataController::create(Environment environment) {
    std::shared_ptr<RadarDataController> controller(new RadarDataController(std::move(environment)));
    std::weak_ptr<RadarDataController> weak = controller;
    // Registered here and not in the constructor, because the callback needs a weak pointer, which
    // exists once a shared pointer owns the controller. The observer thus never prolongs the
    // controller's life.
    controller->providerUpdated_ = platform::observeNotification(platform::NotificationCenter::defaultCenter(),
                                                                 gDataProviderWasUpdated, nullptr, [weak] {
                                                                     if (auto self = weak.lock())
                                                                         self->dataProviderUpdated();
                                                                 });
    return controller;
}

RadarDataController::RadarDataController(Environment environment) : environment_(std::move(environment)) {}

RadarDataController::~RadarDataController() {
    providerUpdated_.reset();
    settingsUpdateQueue_.cancelAllOperations();
    settingsUpdateQueue_.waitUntilAllOperationsAreFinished();
}

void RadarDataController::setRadarObject(std::optional<RadarSite> site) {
    std::lock_guard lock(mutex_);
    radarObject_ = std::move(site);
    dataProvider_ = radarObject_ && environment_.providerForType
                        ? environment_.providerForType(radarObject_->dataProviderType)
                        : nullptr;
    // The old list and scan belong to another site. With `current_` empty, the next read also
    // starts from tilt 0 and not from the tilt shown at the previous site.
    list_.reset();
    current_.reset();
}

std::optional<RadarSite> RadarDataController::radarObject() const {
    std::lock_guard lock(mutex_);
    return radarObject_;
}

std::optional<std::string> RadarDataController::radarSite() const {
    std::lock_guard lock(mutex_);
    if (!radarObject_) return std::nullopt;
    return radarObject_->radarSite;
}

std::string RadarDataController::radarLayerURL(std::string* newestVersion) {
    // An empty string stands for no address, whether the site, the provider, its readiness or a
    // version is lacking. `newestVersion` is written only once a version is found.
    if (!radarObject_ || !dataProvider_ || !dataProvider_->isReady()) return {};
    const auto versions = dataProvider_->versionsForLayer(radarObject_->radarID);
    if (versions.empty()) return {};
    if (newestVersion) *newestVersion = versions.back();
    // A radar layer is asked for as if it were a tile layer, always at the zero tile position; the
    // version is what tells one address from another.
    const auto url =
        dataProvider_->urlForLayer(radarObject_->radarID, KZJTilePosition::zeroPosition(), versions.back());
    // Both callers go on without an address and say so; the provider's reason comes first.
    if (!url) platform::log(url.error().description);
    return url.valueOr(std::nullopt).value_or(std::string());
}

bool RadarDataController::radarLayerHasNoVersions() const {
    std::lock_guard lock(mutex_);
    if (!radarObject_) return false;
    if (!dataProvider_) return true;  // the site's overlay names no provider
    // A provider that is not ready gives false: its versions are not known yet, which differs from
    // knowing that there are none.
    return dataProvider_->isReady() && dataProvider_->versionsForLayer(radarObject_->radarID).empty();
}

bool RadarDataController::updateRadarMetaData() {
    std::lock_guard lock(mutex_);
    return updateRadarMetaDataLocked();
}

bool RadarDataController::updateRadarMetaDataLocked() {
    const std::string site = radarObject_ ? radarObject_->radarSite : std::string();
    auto list = RadarMetaDataSource::metaDataForRadarWithSite(site, radarLayerURL(nullptr), environment_.request);
    if (!list) platform::log(list.error().description);
    // Leaving here before `list_` and `current_` are touched is what keeps the earlier list and
    // scan after a failed read. An empty list counts as a failure too.
    if (!list || list->empty()) {
        platform::log("WARNING! No radar metadata objects for radarSite: " + site);
        return false;
    }
    list_ = std::move(*list);
    // Taken before `current_` is cleared, since it steers the choice below; 0 when no scan was
    // shown.
    const float shownTilt = current_ ? current_->tilt : 0.0f;
    current_.reset();
    std::vector<RadarMetaDataObject> ofType;
    std::copy_if(list_->begin(), list_->end(), std::back_inserter(ofType),
                 [this](const auto& scan) { return scan.isEnabledDataType(currentDataType_); });
    if (ofType.empty()) {
        platform::log("WARNING! No radar metadata objects for selected radar data type for radarSite: " + site);
        // Still a success: the list was read, though no scan offers the selected type, so
        // `current_` stays empty.
        return true;
    }
    // Advances until a scan lies above the shown tilt, which relies on the list running from low
    // to high. With tilts 0.5, 1.5 and 2.4 and 1.5 shown, the loop moves to 1.5 and stops at 2.4.
    // With nothing shown, 1.5 is already above 0, so 0.5 stays chosen.
    std::size_t choice = 0;
    for (std::size_t i = 1; i < ofType.size() && !(ofType[i].tilt > shownTilt); ++i) choice = i;
    current_ = ofType[choice];
    return true;
}

std::optional<std::vector<RadarMetaDataObject>> RadarDataController::radarMetaDataArray() const {
    std::lock_guard lock(mutex_);
    return list_;
}

std::optional<std::vector<RadarMetaDataObject>> RadarDataController::metaDataObjectsForDataType(int type) {
    std::lock_guard lock(mutex_);
    // The locked variant is needed here: `updateRadarMetaData` would take the same non-recursive
    // mutex again and deadlock.
    if (!list_ && !updateRadarMetaDataLocked()) return std::nullopt;
    std::vector<RadarMetaDataObject> ofType;
    std::copy_if(list_->begin(), list_->end(), std::back_inserter(ofType),
                 [type](const auto& scan) { return scan.isEnabledDataType(type); });
    return ofType;
}

std::optional<std::vector<RadarMetaDataObject>> RadarDataController::metaDataObjectsForCurrentDataType() {
    return metaDataObjectsForDataType(currentDataType());
}

namespace {

platform::Error notFetched(const std::string& why) {
    return {kRadarScanErrorDomain, kRadarScanNotFetched, "Radar scan not fetched: " + why + ".", {}};
}

}  // namespace

platform::Result<std::string> RadarDataController::radarDataJSONForCurrentMetaDataObject() {
    std::optional<RadarMetaDataObject> scan;
    {
        std::lock_guard lock(mutex_);
        if (!list_ && !updateRadarMetaDataLocked()) return notFetched("the site's scan list could not be read");
        scan = current_;
    }
    // Called with the lock released, as the callee locks the mutex itself. The scan is a copy, so
    // a change of choice in between does not affect it.
    return radarDataJSONForMetaDataObject(scan);
}

platform::Result<std::string> RadarDataController::radarDataJSONForMetaDataObject(
    const std::optional<RadarMetaDataObject>& scan) {
    if (!scan) return notFetched("no scan chosen");
    std::string url;
    std::string radarID;
    int type = 0;
    {
        std::lock_guard lock(mutex_);
        // A scan handed in by the caller does not spare the list: without one that can be read,
        // the request ends here.
        if (!list_ && !updateRadarMetaDataLocked()) return notFetched("the site's scan list could not be read");
        std::string newest;
        url = radarLayerURL(&newest);
        if (url.empty()) {
            platform::log("WARNING! Got empty URL string for requesting radar metadata");
            return notFetched("the site's radar layer has no address");
        }
        if (scan->timestamp) {
            const std::string stamp = stampOf(*scan->timestamp);
            // The address was built for the newest version, so an older scan is reached by
            // exchanging that version's text wherever it occurs. A scan without a timestamp keeps
            // the newest version.
            if (stamp != newest) platform::replaceAll(url, newest, stamp);
        }
        radarID = radarObject_ ? radarObject_->radarID : std::string();
        // Copied under the lock, so the address and the log below use one consistent state even if
        // the settings change during the request.
        type = currentDataType_;
    }
    // The type is the one selected now, not a property of the scan; any type other than velocity
    // is requested as REF.
    url = RadarMetaDataSource::appendingQuery(url, std::string("type=") +
                                                       (type == kRadarDataTypeVelocity ? "VEL" : "REF") +
                                                       "&elv=" + std::to_string(scan->elevation));
    // The mutex is free during this request, so a slow download does not block the getters or a
    // change of settings.
    auto reply = environment_.request(url);
    std::string body = reply.ok() ? reply.value().body : std::string();
    if (body.empty()) {
        platform::log("WARNING! Received empty response for radar data request for radarID: " + radarID);
        platform::log("HTTP request URL: " + url);
        platform::log("HTTP response code: " + std::to_string(reply.ok() ? reply.value().status : 0));
        if (!reply.ok()) {
            auto error = notFetched("the request failed (" + reply.error().description + ")");
            // The request's own error travels along in `userInfo`, so a caller can still get at
            // the cause beneath the general "not fetched" code.
            error.userInfo[platform::kUnderlyingErrorKey] = platform::errorToJson(reply.error());
            return error;
        }
        return notFetched("the reply was empty (HTTP " + std::to_string(reply.value().status) + ")");
    }
    return body;
}

platform::Result<std::shared_ptr<RadarData>> RadarDataController::parseRadarDataJSON(std::string_view bytes) {
    return RadarDataParser::parseJSONData(bytes);
}

platform::Result<std::shared_ptr<RadarData>> RadarDataController::parseRadarDataReply(
    const platform::Result<std::string>& bytes) {
    if (!bytes) return bytes.error();
    return parseRadarDataJSON(*bytes);
}

std::optional<RadarMetaDataObject> RadarDataController::currentMetaDataObject() const {
    std::lock_guard lock(mutex_);
    return current_;
}

int RadarDataController::currentDataType() const {
    std::lock_guard lock(mutex_);
    return currentDataType_;
}

void RadarDataController::setCurrentDataType(int type) {
    {
        std::lock_guard lock(mutex_);
        if (type == currentDataType_) return;
        // A scan that offers the new type as well stays current, which keeps the tilt. Otherwise
        // the first scan in the list with that type takes over, or none if there is no such scan.
        if (!current_ || !current_->isEnabledDataType(type)) {
            current_.reset();
            if (list_) {
                auto it = std::find_if(list_->begin(), list_->end(),
                                       [type](const auto& scan) { return scan.isEnabledDataType(type); });
                if (it != list_->end()) current_ = *it;
            }
        }
        currentDataType_ = type;
    }
    queueSettingsDidChange();
}

void RadarDataController::setNewCurrentMetaDataObject(const RadarMetaDataObject& scan) {
    {
        std::lock_guard lock(mutex_);
        if (current_ && scan.isEqualTo(*current_)) return;
        // Accepts only a scan from the present list, so one picked from a list that has since been
        // replaced is ignored and the delegate hears nothing.
        if (!list_ || std::none_of(list_->begin(), list_->end(), [&](const auto& s) { return s.isEqualTo(scan); }))
            return;
        current_ = scan;
    }
    queueSettingsDidChange();
}

void RadarDataController::queueSettingsDidChange() {
    // Earlier notices are cancelled, so a quick run of changes need not be reported one by one.
    // The operation reads the scan when it runs, not when it is queued, and therefore reports the
    // latest choice.
    settingsUpdateQueue_.cancelAllOperations();
    std::weak_ptr<RadarDataController> weak = weak_from_this();
    settingsUpdateQueue_.addOperation([weak] {
        auto self = weak.lock();
        if (!self) return;
        if (auto delegate = self->updateDelegate()) delegate->settingsDidChange(self->currentMetaDataObject());
    });
}

void RadarDataController::dataProviderUpdated() {
    bool metadataChanged = false;
    bool dataChanged = false;
    {
        std::lock_guard lock(mutex_);
        if (!radarObject_) return;
        auto countOfType = [this] {
            if (!list_) return std::size_t{0};
            return static_cast<std::size_t>(std::count_if(list_->begin(), list_->end(), [this](const auto& scan) {
                return scan.isEnabledDataType(currentDataType_);
            }));
        };
        const std::size_t countBefore = countOfType();
        const auto before = current_;
        // The result can be ignored: a failed read leaves list and scan as they were, so with a
        // scan shown both flags below stay false.
        updateRadarMetaDataLocked();
        // A missing scan before or after counts as a change. A new scan implies new metadata, but
        // not the reverse: going from 4 to 5 scans of the type with the same current scan reports
        // metadata alone.
        const bool scanChanged = !before || !current_ || before->elevation != current_->elevation ||
                                 before->timestamp != current_->timestamp;
        metadataChanged = scanChanged || countBefore != countOfType();
        dataChanged = scanChanged;
    }
    // The delegate is told outside the lock: it asks this controller for the scan again.
    auto delegate = updateDelegate();
    if (!delegate) return;
    if (metadataChanged) delegate->metadataDidChange();
    if (dataChanged) delegate->dataDidChange();
}

void RadarDataController::setUpdateDelegate(std::weak_ptr<RadarDataUpdateProtocol> delegate) {
    std::lock_guard lock(mutex_);
    updateDelegate_ = std::move(delegate);
}

std::shared_ptr<RadarDataUpdateProtocol> RadarDataController::updateDelegate() const {
    std::lock_guard lock(mutex_);
    return updateDelegate_.lock();
}

}  // namespace engine
