/*
 * Loads an overlay's geo objects, from a shipped file or over HTTP, and keeps them for drawing.
 * makeLoadRequest captures the overlay and settings, beginLoad numbers the request, load fetches,
 * parses and declutters without touching the kept objects, and finishLoad stores the result unless
 * a newer request has overtaken it. The generation number decides that, and mutex_ guards the
 * stored objects where they are swapped. SortedGeoObjectBlocks keeps a large list in order while
 * it is being read, so that parsing many features stays fast.
 */
#include "engine/geodata/managers/KZJGeoObjectManager.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/connectivity/KZJConnectionManager.hpp"
#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/settings/KZJSettingsSnapshot.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/foundation/util/KZJUtilString.hpp"
#include "engine/geodata/gml/GeoObjectParsingContext.hpp"
#include "engine/geodata/gml/GmlReader.hpp"
#include "engine/geodata/managers/GeoDecluttering.hpp"
#include "engine/geodata/managers/GeoSharedDownload.hpp"
#include "engine/geodata/objects/KZJAreaObject.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/LogExcerpt.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/net/HttpClient.hpp"

namespace engine {

namespace {

/// How much of an unreadable document or a failed reply goes to the log: enough to see what
/// came, never megabytes of someone else's page.
constexpr std::size_t kLoggedBytes = 512;

std::string loggedExcerpt(std::string_view data) {
    return platform::logExcerpt(data, kLoggedBytes);
}

/// The code of a document the GML reader did not read whole.
GeoDocumentError documentErrorCode(GmlReader::Outcome outcome) {
    // Callers ask only after a read that failed, so Read never decides the code here. Naming every
    // outcome without a default lets a compiler warn when one is added.
    switch (outcome) {
        case GmlReader::Outcome::HtmlPage:
            return kGeoDocumentErrorPage;
        case GmlReader::Outcome::WrongRoot:
            return kGeoDocumentWrongRoot;
        case GmlReader::Outcome::Read:
        case GmlReader::Outcome::Malformed:
            break;
    }
    return kGeoDocumentMalformed;
}

}  // namespace

// A manager made outside an engine's geo data source (tests, `GeoFamily::create`) has no
// engine to ask: it reads as for an engine with nothing configured until it is given its
// engine's sources.
KZJGeoObjectManager::KZJGeoObjectManager(std::shared_ptr<KZJOverlay> overlay)
    : overlay_(std::move(overlay)),
      settingsSource_([] { return std::make_shared<const KZJSettingsSnapshot>(); }),
      requestHooksSource_([] { return nullptr; }) {}

// A load sees the settings captured with its request, even if the engine's change meanwhile.
// finishLoad leaves running_ in place, so the last load's settings keep being returned until
// beginLoad replaces them.
std::shared_ptr<const KZJSettingsSnapshot> KZJGeoObjectManager::settingsSnapshot() const {
    if (running_ && running_->settings) return running_->settings;
    return settingsSource_();
}

const KZJOverlay& KZJGeoObjectManager::loadOverlay() const {
    return running_ && running_->overlay ? *running_->overlay : *overlay_;
}

KZJGeoObjectManager::~KZJGeoObjectManager() = default;

// Must run after construction, because createMutexInstance is virtual and a base constructor would
// not reach the override. family_ has to be set by then, as the lock's name and the date format
// can come from it. The methods that lock mutex_ dereference it unchecked, so they need this call
// first.
void KZJGeoObjectManager::initWithOverlay() {
    mutex_ = createMutexInstance();
    if (auto format = geoObjectDateFormat())
        dateFormatter_ = std::make_shared<const platform::DateFormatter>(*format, "en_US_POSIX");
}

// family_ may be null. The methods here then fall back to type 0, no date format, no parser object
// and the base class's name.
std::int32_t KZJGeoObjectManager::currentGeoType() const {
    return family_ ? family_->dataType : 0;
}

std::optional<std::string> KZJGeoObjectManager::geoObjectDateFormat() const {
    if (!family_ || !family_->dateFormat) return std::nullopt;
    return family_->dateFormat;
}

std::shared_ptr<GeoObject> KZJGeoObjectManager::createParserObject() {
    return family_ && family_->newObject ? family_->newObject() : nullptr;
}

const char* KZJGeoObjectManager::managerName() const {
    return family_ ? family_->managerClass : "KZJGeoObjectManager";
}

// Returns a copy made under the lock, so a later change of the name cannot reach the caller's
// string.
std::string KZJGeoObjectManager::currentElementName() const {
    std::lock_guard lock(currentElementMutex_);
    return currentElementName_;
}

void KZJGeoObjectManager::setCurrentElementName(std::string_view name) {
    std::lock_guard lock(currentElementMutex_);
    currentElementName_.assign(name);
}

void KZJGeoObjectManager::reset() {
    clearGeoObjects();
}

// Generation and settings play no part: two requests are the same load when their addresses and
// overlay parameters match. If one overlay is missing, the requests match only if the other is
// missing too.
bool GeoLoadRequest::loadsSameAs(const GeoLoadRequest& other) const {
    if (url != other.url) return false;
    if (!overlay || !other.overlay) return overlay == other.overlay;
    return overlay->parameters() == other.overlay->parameters();
}

GeoLoadRequest KZJGeoObjectManager::makeLoadRequest(std::optional<std::string> url) const {
    GeoLoadRequest request;
    request.url = std::move(url);
    // The overlay is copied, so changes made to the live one during the load do not reach it.
    request.overlay = std::make_shared<const KZJOverlay>(*overlay_);
    request.settings = settingsSource_();
    std::lock_guard lock(*mutex_);
    request.hadObjects = !objectsArray_.empty();
    return request;
}

std::shared_ptr<const GeoLoadRequest> KZJGeoObjectManager::beginLoad(GeoLoadRequest request) {
    // A result is accepted only while its number is still the current one. If this load gets 5 and
    // setPendingLoad then raises the counter to 6, finishLoad turns the result of 5 away.
    request.generation = ++generation_;
    syncUrl_ = request.url;
    busy_ = true;
    running_ = std::make_shared<const GeoLoadRequest>(std::move(request));
    return running_;
}

bool KZJGeoObjectManager::isLoading(const GeoLoadRequest& request) const {
    // A waiting request hides the running one. The running load has been overtaken and its result
    // will be dropped, so matching it would not bring the caller its objects.
    if (pending_) return pending_->loadsSameAs(request);
    return busy_ && running_ && running_->loadsSameAs(request);
}

void KZJGeoObjectManager::setPendingLoad(GeoLoadRequest request) {
    // Raising the counter makes the running load outdated at once. An earlier waiting request is
    // simply replaced: only the newest is kept.
    ++generation_;
    pending_ = std::move(request);
}

std::optional<GeoLoadRequest> KZJGeoObjectManager::takePendingLoad() {
    auto pending = std::move(pending_);
    // Moving from an optional leaves it engaged, so without the reset isLoading would go on
    // comparing against an emptied request.
    pending_.reset();
    return pending;
}

// Works from the request and hands everything back in the result; the kept objects change in
// finishLoad. Cancellation is checked before the start and again between download and parsing. A
// failure fills result.error and leaves the objects unset, so the previous ones stay.
GeoLoadResult KZJGeoObjectManager::load(const GeoLoadRequest& request) {
    GeoLoadResult result;
    result.generation = request.generation;
    if (!request.url || isCancelled()) return result;
    const KZJOverlay& overlay = request.overlay ? *request.overlay : *overlay_;
    const bool fromFile = !overlay.pollingFromFileName().empty();
    // Set ahead of the returns below: a shipped file that was already read still leads to a
    // notification, while a missing one takes it back.
    result.announce = true;
    // The shipped file is read once.
    if (fromFile && request.hadObjects) return result;
    std::optional<std::string> data = getLocalStoredData();
    if (!data && fromFile) {
        platform::log("No data in local file found, skip polling");
        result.announce = false;
        return result;
    }
    if (!data) {
        const auto download = [&] { return getData(*request.url); };
        // With a shared download, getData runs for one load only, and the others receive its reply
        // or its error. Each load still parses the bytes itself.
        auto fetched = request.download ? request.download->fetch(download) : download();
        if (fetched)
            data = std::move(fetched).value();
        else
            result.error = fetched.error();
    }
    if (data && !isCancelled()) {
        auto objects = readObjects(*data);
        if (objects)
            result.objects = std::move(*objects);
        else
            result.error = objects.error();
    }
    if (result.objects) result.decluttering = declutteredOrLogged(*result.objects, overlay);
    // The result carries either the decluttering or the plain objects. declutter has emptied the
    // list by now, and finishLoad must not take it for a reply without features.
    if (result.decluttering) result.objects.reset();
    return result;
}

bool KZJGeoObjectManager::finishLoad(GeoLoadResult result) {
    busy_ = false;
    // A request that failed, even one overtaken since, holds the next automatic one: a service
    // answering with an error page makes the providers reload, and the reload asks for the
    // overlay again, which without a pause is a loop of requests as fast as the service answers.
    if (result.error && !isCancelled()) {
        // A polling interval that is zero, negative, infinite or not a number cannot serve as a
        // pause, so the default takes its place.
        const double polling = overlay_->polling();
        const double interval = std::isfinite(polling) && polling > 0 ? polling : KZJOverlay::kDefaultPolling;
        retryHold_.failed(platform::RunLoop::main().now(), platform::seconds(interval));
    } else if (result.objects || result.decluttering) {
        // A result with neither error nor objects, such as that of a shipped file already read,
        // leaves the hold as it was.
        retryHold_.succeeded();
    }
    // Comes after the hold is updated, so an overtaken load still counts there, but before its
    // objects could replace newer ones.
    if (result.generation != generation_) return false;
    if (!result.announce) return true;
    {
        // The block ends before the notification is posted, so this method no longer holds the
        // lock when observers ask for the objects. After a failed load neither branch applies and
        // the old objects remain.
        std::lock_guard lock(*mutex_);
        if (result.decluttering) {
            decluttering_ = std::move(result.decluttering);
            objectsArray_ = GeoObjectList();
        } else if (result.objects) {
            objectsArray_ = std::move(*result.objects);
        }
    }
    platform::postNotification(platform::NotificationCenter::defaultCenter(),
                               gGeoDataManagerDidRefreshByOverlayNotification, this, overlay_);
    return true;
}

// Runs a whole load on the calling thread, download included, with the address of the last load
// begun.
void KZJGeoObjectManager::refreshData() {
    auto request = beginLoad(makeLoadRequest(syncUrl_));
    finishLoad(load(*request));
}

// No value stands for each way of having no file: no name set, no such resource, a file that won't
// open or one above the size limit. An empty file does give a value, and readObjects then refuses
// it.
std::optional<std::string> KZJGeoObjectManager::getLocalStoredData() {
    const std::string& name = loadOverlay().pollingFromFileName();
    if (name.empty()) return std::nullopt;
    auto path = platform::Bundle::main().pathForResource(name, "gml");
    if (!path) return std::nullopt;
    std::ifstream file(*path, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream bytes;
    bytes << file.rdbuf();
    std::string text = std::move(bytes).str();
    if (text.size() > kMaxDocumentBytes) return std::nullopt;
    return text;
}

std::unique_ptr<GeoObjectParsingContext> KZJGeoObjectManager::createParsingContext() {
    return std::make_unique<GeoObjectParsingContext>(dateFormatter_);
}

std::unique_ptr<KZJLock> KZJGeoObjectManager::createMutexInstance() {
    // The object is made only to name the lock. Overrides of createParserObject that depend on the
    // current element would find none yet, hence the fallback name.
    auto object = createParserObject();
    return std::make_unique<KZJLock>((object ? object->uniqueObjectID() : std::string("(null)")) + " Manager.mutex");
}

bool KZJGeoObjectManager::isCollectionXMLElement(std::string_view name) const {
    return name == "gml:collection" || name == "collection" || name == "Inrix";
}

void KZJGeoObjectManager::parseGeoObject(GeoObject& object, const GmlElement& element,
                                         GeoObjectParsingContext& context) {
    object.parseXMLElement(element, context);
}

void KZJGeoObjectManager::addGeoObject(std::shared_ptr<GeoObject> object) {
    std::lock_guard lock(*mutex_);
    insertGeoObject(std::move(object), objectsArray_, 0, static_cast<std::ptrdiff_t>(objectsArray_.size()) - 1);
}

namespace {

// These overloads give the plain list and the blocks one interface, so that insertSorted can serve
// both.
const GeoObject& objectAt(const GeoObjectList& array, std::size_t index) {
    return *array[index];
}
const GeoObject& objectAt(const SortedGeoObjectBlocks& blocks, std::size_t index) {
    return blocks[index];
}
void insertAt(GeoObjectList& array, std::size_t index, std::shared_ptr<GeoObject> object) {
    array.insert(array.begin() + static_cast<std::ptrdiff_t>(index), std::move(object));
}
void insertAt(SortedGeoObjectBlocks& blocks, std::size_t index, std::shared_ptr<GeoObject> object) {
    blocks.insert(index, std::move(object));
}

// Searches the inclusive range from start to end, which must already be sorted. With keys 10, 20,
// 30 and a new 25, the middle 20 sends it right, then 30 sends it left, and it goes in at index 2.
// A new 20 stops at index 1 and lands before the old one. For an empty list end is -1, so the loop
// is skipped and the object goes in at 0.
template <typename Sequence>
void insertSorted(std::shared_ptr<GeoObject> object, Sequence& array, std::ptrdiff_t start, std::ptrdiff_t end) {
    if (!object) return;
    // The halving, as a loop: a long run of one answer cannot grow the stack.
    while (start <= end) {
        const std::ptrdiff_t mid = start + (end - start) / 2;
        const GeoObject& probe = objectAt(array, static_cast<std::size_t>(mid));
        const int order = object->compareToObject(probe);
        if (order == 1) {
            start = mid + 1;
        } else if (order == -1) {
            end = mid - 1;
        } else if (order == 0) {
            start = mid;
            break;
        } else {
            // Without a usable order there is no place to insert, so the object is dropped and the
            // list stays sorted.
            platform::log("insertGeoObject failed: Unknown comparison result " + std::to_string(order) + " of object " +
                          object->description() + " to object " + probe.description());
            return;
        }
    }
    insertAt(array, static_cast<std::size_t>(start), std::move(object));
}

}  // namespace

// Sorts the deferred objects in one go and cuts them into blocks. It runs before the first access
// by index, insertion or take, and is const because reading can trigger it. blocks_ is empty at
// this point, since defer accepts objects only while size_ is 0.
void SortedGeoObjectBlocks::settle() const {
    if (deferred_.empty()) return;
    // The stable sort keeps equal objects in the order it finds them, so reversing first puts the
    // later arrival ahead. Keys 5, 3, 5 arriving as A, B, C become B, C, A.
    std::reverse(deferred_.begin(), deferred_.end());
    std::stable_sort(deferred_.begin(), deferred_.end(), [](const auto& a, const auto& b) {
        // `a` first when `b` belongs strictly after it.
        return b->compareToObject(*a) == 1;
    });
    // Blocks start half full, leaving room for insertions before a split. If kMaxBlock were 512,
    // 600 objects would make blocks of 256, 256 and 88, starting at 0, 256 and 512.
    for (std::size_t at = 0; at < deferred_.size(); at += kMaxBlock / 2) {
        const auto from = deferred_.begin() + static_cast<std::ptrdiff_t>(at);
        const auto to = deferred_.begin() + static_cast<std::ptrdiff_t>(std::min(at + kMaxBlock / 2, deferred_.size()));
        GeoObjectList& block = blocks_.emplace_back();
        block.reserve(kMaxBlock + 1);
        block.assign(std::make_move_iterator(from), std::make_move_iterator(to));
        starts_.push_back(at);
    }
    size_ = deferred_.size();
    deferred_.clear();
}

// Takes the object only when it returns true; on false the caller still owns it and inserts it by
// search. Deferring needs objects that order by key and share one exact type, and it ends with the
// first settle until take empties the blocks.
bool SortedGeoObjectBlocks::defer(std::shared_ptr<GeoObject>& object) {
    if (size_ != 0 || !object->ordersByKey()) return false;
    const GeoObject& arriving = *object;
    if (!deferred_.empty()) {
        const GeoObject& first = *deferred_.front();
        if (typeid(first) != typeid(arriving)) return false;
    }
    deferred_.push_back(std::move(object));
    return true;
}

GeoObject& SortedGeoObjectBlocks::operator[](std::size_t index) const {
    settle();
    if (index >= size_) return *blocks_.back().back();  // out of range: callers stay below size()
    // Finds the last block that starts at or before the index. With starts 0, 256 and 512, index
    // 256 gives block 1 at offset 0, and index 255 gives block 0 at offset 255.
    const auto block =
        static_cast<std::size_t>(std::upper_bound(starts_.begin(), starts_.end(), index) - starts_.begin()) - 1;
    return *blocks_[block][index - starts_[block]];
}

void SortedGeoObjectBlocks::insert(std::size_t index, std::shared_ptr<GeoObject> object) {
    settle();
    if (blocks_.empty()) {
        blocks_.emplace_back().reserve(kMaxBlock);
        starts_.push_back(0);
    }
    // The block holding the index, or whose end it is (the earlier one, where it is the end
    // of one block and the start of the next); past the end, the last block's end.
    const std::size_t b =
        index == 0
            ? 0
            : static_cast<std::size_t>(std::lower_bound(starts_.begin(), starts_.end(), index) - starts_.begin()) - 1;
    GeoObjectList& block = blocks_[b];
    // With starts 0 and 256, index 256 gives block 0 at offset 256, which is its end. An index
    // past the end is cut back to the block's size.
    const std::size_t at = std::min(index - starts_[b], block.size());
    block.insert(block.begin() + static_cast<std::ptrdiff_t>(at), std::move(object));
    ++size_;
    // Every later block now begins one place further on; lookups by index rely on these starts
    // being exact.
    for (std::size_t later = b + 1; later < starts_.size(); ++later) ++starts_[later];
    if (block.size() > kMaxBlock) {
        // Split in halves so the next insertions on either side stay cheap.
        GeoObjectList upper(std::make_move_iterator(block.begin() + kMaxBlock / 2),
                            std::make_move_iterator(block.end()));
        // Shrinks the lower half first, because inserting into blocks_ may move the blocks and
        // leave the reference dangling.
        block.resize(kMaxBlock / 2);
        blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(b) + 1, std::move(upper));
        starts_.insert(starts_.begin() + static_cast<std::ptrdiff_t>(b) + 1, starts_[b] + kMaxBlock / 2);
    }
}

// Hands over all objects in order and leaves the container empty, ready to defer again.
GeoObjectList SortedGeoObjectBlocks::take() {
    settle();
    GeoObjectList all;
    all.reserve(size_);
    for (auto& block : blocks_)
        for (auto& object : block) all.push_back(std::move(object));
    blocks_.clear();
    starts_.clear();
    size_ = 0;
    return all;
}

void KZJGeoObjectManager::insertGeoObject(std::shared_ptr<GeoObject> object, GeoObjectList& array, std::ptrdiff_t start,
                                          std::ptrdiff_t end) {
    insertSorted(std::move(object), array, start, end);
}

void KZJGeoObjectManager::insertGeoObject(std::shared_ptr<GeoObject> object, SortedGeoObjectBlocks& blocks,
                                          std::ptrdiff_t start, std::ptrdiff_t end) {
    // Into the whole list, the halving's place is the sort's (see SortedGeoObjectBlocks).
    if (object && start == 0 && end + 1 == static_cast<std::ptrdiff_t>(blocks.size()) && blocks.defer(object)) return;
    // Reached for a part of the list, or when defer refused the object and so left it here.
    insertSorted(std::move(object), blocks, start, end);
}

void KZJGeoObjectManager::clearGeoObjects() {
    std::lock_guard lock(*mutex_);
    objectsArray_.clear();
}

void KZJGeoObjectManager::updateGeoObjects(GeoObjectList objects) {
    std::lock_guard lock(*mutex_);
    objectsArray_ = std::move(objects);
}

bool KZJGeoObjectManager::isEmpty() {
    std::lock_guard lock(*mutex_);
    // Both are checked because finishLoad empties the plain list when it stores a decluttering.
    return objectsArray_.empty() && !decluttering_;
}

// Has three outcomes. A null pointer means the overlay is inactive or wants no decluttering, and
// an error means there are no objects or the family doesn't support it; both leave the list alone.
// Success consumes the list.
platform::Result<std::shared_ptr<GeoDecluttering>> KZJGeoObjectManager::declutter(GeoObjectList& objects,
                                                                                  const KZJOverlay& overlay) const {
    if (!overlay.isActive() || !overlay.hasDecluttering()) return std::shared_ptr<GeoDecluttering>();
    if (objects.empty() || (family_ && !family_->declutters))
        return platform::Error{kGeoFamilyErrorDomain, kGeoFamilyDeclutterAborted,
                               "Decluttering aborted - no geo objects in _objectsArray or current geo type doesn't "
                               "support decluttering. Current type is " +
                                   overlay.name() + "!"};
    auto decluttering = std::make_shared<GeoDecluttering>();
    decluttering->setGeoObjects(std::move(objects));
    decluttering->declutter();
    // The working list is released once the decluttering has run. The caller's list is then reset,
    // as it was moved from above.
    decluttering->setGeoObjects({});
    objects = GeoObjectList();
    return decluttering;
}

std::shared_ptr<GeoDecluttering> KZJGeoObjectManager::declutteredOrLogged(GeoObjectList& objects,
                                                                          const KZJOverlay& overlay) const {
    // The objects are drawn as they are; the log is the only one to tell why.
    auto decluttering = declutter(objects, overlay);
    if (!decluttering) platform::log(decluttering.error().description);
    return decluttering.valueOr(nullptr);
}

void KZJGeoObjectManager::declutterGeoObjects() {
    std::lock_guard lock(*mutex_);
    // A null outcome, whether not wanted or failed, keeps the decluttering that was there before.
    if (auto decluttering = declutteredOrLogged(objectsArray_, *overlay_)) decluttering_ = std::move(decluttering);
}

std::optional<GeoObjectList> KZJGeoObjectManager::getGeoObjectsForZLevel(unsigned zoom) {
    // No value means that there is no decluttering to ask, not that the level is empty.
    if (!decluttering_) return std::nullopt;
    return decluttering_->getGeoObjectsForZLevel(zoom);
}

platform::Result<std::string> KZJGeoObjectManager::getData(const std::string& url) {
    platform::net::Request request;
    request.url = url;
    request.timeoutSeconds = kDownloadTimeoutSeconds;
    request.maxBodyBytes = kMaxDocumentBytes;
    request.cancelled = cancelled_;
    // The hook runs last and returns the request that is sent, so it sees the address, limits and
    // cancel flag already filled in.
    if (auto delegate = requestHooksSource_()) request = delegate->addCookieToRequest(std::move(request));
    if (!http_) return documentError(kGeoDocumentNoClient);
    auto reply = http_->sendSync(request);
    // Only status 200 counts as a document; any other, even a 204, ends as an error.
    if (reply.ok() && reply.value().status == 200) return std::move(reply).value().body;
    // Checked before the logging, so a download that was called off is not reported as a failure
    // of the service.
    if (isCancelled()) return documentError(kGeoDocumentCancelled);
    // The log line shows status 0 when no reply came at all.
    const long status = reply.ok() ? reply.value().status : 0;
    const std::string error = reply.ok() ? "(none)" : reply.error().description;
    const std::string body = reply.ok() ? loggedExcerpt(reply.value().body) : "(none)";
    const std::string address = KZJUtilString::addressForLog(url);
    platform::log("Failed retrieving geo objects from " + address + ". Response Code=" + std::to_string(status) +
                  " error Description=" + error + " data=" + body);
    // A transport error is passed on as it came; from here on there was a reply, and its status is
    // the error.
    if (!reply.ok()) return reply.error();
    return platform::Error{kGeoDocumentErrorDomain,
                           kGeoDocumentHttpStatus,
                           "The feature service answered with HTTP status " + std::to_string(status) + ".",
                           {}};
}

void KZJGeoObjectManager::logIncorrectFormat(std::string_view data) const {
    platform::log(std::string(managerName()) + ": Incorrect GML data file format\n" + loggedExcerpt(data));
}

platform::Error KZJGeoObjectManager::documentError(GeoDocumentError code) {
    // Preset for the malformed case, whose branch below just leaves it. The switch has no default,
    // so a compiler can point out a code without a text.
    const char* description = "The feature document is malformed or truncated.";
    switch (code) {
        case kGeoDocumentEmpty:
            description = "The feature document is empty.";
            break;
        case kGeoDocumentErrorPage:
            description = "The feature service answered with an error page.";
            break;
        case kGeoDocumentWrongRoot:
            description = "The document is not a collection of features.";
            break;
        case kGeoDocumentMalformed:
            break;
        case kGeoDocumentHttpStatus:
            description = "The feature service answered with an error status.";
            break;
        case kGeoDocumentCancelled:
            description = "The download was cancelled.";
            break;
        case kGeoDocumentNoClient:
            description = "The feature manager has no HTTP client.";
            break;
    }
    return {kGeoDocumentErrorDomain, code, description};
}

void KZJGeoObjectManager::postErrorPage() const {
    if (engineSettings_)
        platform::NotificationCenter::defaultCenter().post(gUpdateGeoDataSourceNotification, engineSettings_);
}

platform::Result<void> KZJGeoObjectManager::parseData(std::string_view data) {
    auto objects = readObjects(data);
    // On failure the kept objects are untouched; they are replaced only after a complete read.
    if (!objects) return objects.error();
    updateGeoObjects(std::move(*objects));
    return {};
}

platform::Result<GeoObjectList> KZJGeoObjectManager::readObjects(std::string_view data) {
    if (data.empty()) return documentError(kGeoDocumentEmpty);
    SortedGeoObjectBlocks objects;
    auto context = createParsingContext();
    GmlReader reader(std::string("-[") + managerName() + " parseData:objectManager:]");
    const auto outcome = reader.read(
        data, [this](std::string_view root) { return isCollectionXMLElement(root); },
        [&](const GmlElement& member) {
            const GmlElement* first = member.firstChild();
            if (!first) return;
            // Must come before createParserObject: the hurricane manager picks the object's class
            // by this name.
            setCurrentElementName(first->name());
            auto object = createParserObject();
            if (!object) return;
            const std::string tag = object->rootXMLTag();
            if (tag.empty()) return;
            // The feature is looked up by the object's own tag and need not be the member's first
            // child. Members without it are skipped, and the document still counts as read.
            const GmlElement* feature = member.child(tag);
            if (!feature) return;
            parseGeoObject(*object, *feature, *context);
            // Called before the filter, so a manager sees objects that will not be kept. The
            // hurricane manager collects its cone sides here, then filters them out, and inserts
            // the joined cone itself.
            didParseMember(object, objects);
            if (filterOutParsedObject(*object)) return;
            insertGeoObject(std::move(object), objects, 0, static_cast<std::ptrdiff_t>(objects.size()) - 1);
        });
    // Runs after a failed read too, so that state kept for one document is cleared and cannot leak
    // into the next. It comes before take because it may still insert an object.
    didParseDocument(objects, outcome == GmlReader::Outcome::Read);
    if (outcome == GmlReader::Outcome::Read) return objects.take();
    // An error page makes the providers reload; it is no format fault of the feed.
    if (outcome == GmlReader::Outcome::HtmlPage)
        postErrorPage();
    else
        logIncorrectFormat(data);
    return documentError(documentErrorCode(outcome));
}

// ---- KZJAreaObjectManager --------------------------------------------------------------

platform::Result<GeoObjectList> KZJAreaObjectManager::readObjects(std::string_view data) {
    if (data.empty()) return documentError(kGeoDocumentEmpty);
    GeoObjectList objects;
    auto context = createParsingContext();
    GmlReader reader(std::string("-[") + managerName() + " parseData:objectManager:]");
    const auto outcome = reader.read(
        data, [this](std::string_view root) { return isCollectionXMLElement(root); },
        [&](const GmlElement& member) {
            const GmlElement* first = member.firstChild();
            if (!first) return;
            setCurrentElementName(first->name());
            auto object = createParserObject();
            if (!object) return;
            // Here the first child is the feature, whatever its tag, and objects stay in document
            // order, with no sorting and no filter.
            parseGeoObject(*object, *first, *context);
            objects.push_back(std::move(object));
        });
    // Returns before any object is finalized, so overrides that post notifications do so only for
    // documents read whole.
    if (outcome != GmlReader::Outcome::Read) {
        logIncorrectFormat(data);
        return documentError(documentErrorCode(outcome));
    }
    // Only the objects of this read: the kept ones are finalized already and may be drawing
    // on the main thread.
    for (std::size_t i = 0; i < objects.size(); ++i) finalizeAreaObject(*objects[i], i);
    return objects;
}

// Gives an area object the box around its points; other objects are left alone.
// GeoWatchesAndWarningsObjectManager calls this first and then adds its outline.
void KZJAreaObjectManager::finalizeAreaObject(GeoObject& object, std::size_t) {
    auto* area = dynamic_cast<KZJAreaObject*>(&object);
    if (!area) return;
    // The start values lie outside the range of coordinates, so the first point replaces all four.
    // Points 10, 20 and 12, 18 give latitudes 10 to 12 and longitudes 18 to 20.
    double minLatitude = 360, maxLatitude = -360, minLongitude = 360, maxLongitude = -360;
    for (const auto& point : area->areaPoints()) {
        if (point.latitude <= minLatitude) minLatitude = point.latitude;
        if (point.latitude >= maxLatitude) maxLatitude = point.latitude;
        if (point.longitude <= minLongitude) minLongitude = point.longitude;
        if (point.longitude >= maxLongitude) maxLongitude = point.longitude;
    }
    area->setBoundRectWithMinLatitude(minLatitude, maxLatitude, minLongitude, maxLongitude);
}

}  // namespace engine
