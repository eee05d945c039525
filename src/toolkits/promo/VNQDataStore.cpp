/*
 * Keeps the values the toolkit's services share behind one mutex, and passes their requests to the
 * HTTP client with completions directed to the store's own queue. Each request is counted before
 * it is handed over and carries a ticket that lowers the count when the last copy of its
 * completion goes. The destructor raises a shared cancel flag and waits for the count to reach
 * zero, so no completion can reach a queue that is gone. The rest turns hardware identifiers into
 * display names and builds the toolkit's errors.
 */
#include "toolkits/promo/VNQDataStore.hpp"

#include <string_view>
#include <utility>

#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Device.hpp"
#include "toolkits/promo/VNQInstalled.hpp"

namespace promo {

namespace {

// Without a limit of its own the queue would start a thread per request; the platform's
// queue starts workers on demand up to this many, enough for the toolkit's few requests.
constexpr int kQueueWorkers = 4;

// Searched from the top for an exact match. Names are not unique: iPad2,1 and iPad2,4 share one,
// so a name cannot be turned back into an identifier.
constexpr std::pair<std::string_view, std::string_view> kModelNames[] = {
    {"iPhone1,1", "iPhone 1G"},
    {"iPhone1,2", "iPhone 3G"},
    {"iPhone2,1", "iPhone 3GS"},
    {"iPhone3,1", "iPhone 4"},
    {"iPhone3,3", "Verizon iPhone 4"},
    {"iPhone4,1", "iPhone 4S"},
    {"iPhone5,1", "iPhone 5 (GSM)"},
    {"iPhone5,2", "iPhone 5 (GSM+CDMA)"},
    {"iPhone5,3", "iPhone 5c (GSM)"},
    {"iPhone5,4", "iPhone 5c (GSM+CDMA)"},
    {"iPhone6,1", "iPhone 5s (GSM)"},
    {"iPhone6,2", "iPhone 5s (GSM+CDMA)"},
    {"iPhone7,1", "iPhone 6 Plus"},
    {"iPhone7,2", "iPhone 6"},
    {"iPod1,1", "iPod Touch 1G"},
    {"iPod2,1", "iPod Touch 2G"},
    {"iPod3,1", "iPod Touch 3G"},
    {"iPod4,1", "iPod Touch 4G"},
    {"iPod5,1", "iPod Touch 5G"},
    {"iPad1,1", "iPad"},
    {"iPad2,1", "iPad 2 (WiFi)"},
    {"iPad2,2", "iPad 2 (GSM)"},
    {"iPad2,3", "iPad 2 (CDMA)"},
    {"iPad2,4", "iPad 2 (WiFi)"},
    {"iPad2,5", "iPad Mini (WiFi)"},
    {"iPad2,6", "iPad Mini (GSM)"},
    {"iPad2,7", "iPad Mini (GSM+CDMA)"},
    {"iPad3,1", "iPad 3 (WiFi)"},
    {"iPad3,2", "iPad 3 (GSM+CDMA)"},
    {"iPad3,3", "iPad 3 (GSM)"},
    {"iPad3,4", "iPad 4 (WiFi)"},
    {"iPad3,5", "iPad 4 (GSM)"},
    {"iPad3,6", "iPad 4 (GSM+CDMA)"},
    {"iPad4,1", "iPad Air (WiFi)"},
    {"iPad4,2", "iPad Air (Cellular)"},
    {"iPad4,4", "iPad mini 2G (WiFi)"},
    {"iPad4,5", "iPad mini 2G (Cellular)"},
    {"i386", "Simulator"},
    {"x86_64", "Simulator"},
};

}  // namespace

VNQDataStore& VNQDataStore::sharedStore() {
    return VNQInstalled<VNQDataStore>::object("VNQDataStore::sharedStore");
}

VNQDataStore::VNQDataStore(platform::net::HttpClient& http, platform::UserDefaults* defaults)
    : http_(http), defaults_(defaults), operationQueue_("VNQDataStore", kQueueWorkers) {}

// A request whose completion is still to come, or to be dropped: it ends with the last copy
// of the completion, whether the completion ran or its operation was cancelled.
class VNQDataStore::RequestTicket {
public:
    explicit RequestTicket(VNQDataStore& store) : store_(store) {}
    ~RequestTicket() { store_.requestEnded(); }
    RequestTicket(const RequestTicket&) = delete;
    RequestTicket& operator=(const RequestTicket&) = delete;

private:
    VNQDataStore& store_;
};

VNQDataStore::~VNQDataStore() {
    // A completion delivered later would reach the queue after it is gone.
    cancelled_->store(true);
    std::unique_lock lock(mutex_);
    // A running completion still holds its ticket, so destroying the store from inside one would
    // wait here for ever.
    requestsEnded_.wait(lock, [this] { return requestsUnderWay_ == 0; });
}

void VNQDataStore::send(platform::net::Request request, platform::net::Completion completion) {
    {
        // Counted before the ticket exists, so the decrement in requestEnded has its increment
        // already made.
        std::lock_guard lock(mutex_);
        ++requestsUnderWay_;
    }
    request.cancelled = cancelled_;
    // This local copy keeps the request counted until http_.send has returned, even when the
    // completion has already run and gone.
    auto ticket = std::make_shared<RequestTicket>(*this);
    http_.send(
        std::move(request),
        [completion = std::move(completion), ticket](platform::net::Reply reply) { completion(std::move(reply)); },
        &operationQueue_);
}

void VNQDataStore::requestEnded() {
    std::lock_guard lock(mutex_);
    // Notified with the lock still held: the waiting destructor cannot go on to destroy the
    // condition variable until this thread lets go of the mutex.
    if (--requestsUnderWay_ == 0) requestsEnded_.notify_all();
}

// Callers pass a reference, and the copy is made here under the lock. Two calls lock separately,
// so a pair of fields may not come from the same moment.
std::string VNQDataStore::get(const std::string& field) const {
    std::lock_guard lock(mutex_);
    return field;
}

void VNQDataStore::set(std::string& field, std::string value) {
    std::lock_guard lock(mutex_);
    field = std::move(value);
}

bool VNQDataStore::debug() const {
    std::lock_guard lock(mutex_);
    return debug_;
}

void VNQDataStore::setDebug(bool debug) {
    std::lock_guard lock(mutex_);
    debug_ = debug;
}

platform::Error VNQDataStore::customErrorWithMessage(const std::optional<std::string>& message) {
    platform::Error error{kErrorDomain, kErrorCode, {}, nlohmann::json::object()};
    if (message) {
        error.description = platform::localized(*message);
        error.userInfo["NSLocalizedDescription"] = error.description;
    }
    return error;
}

std::string VNQDataStore::platform() {
    return platform::Device::current().machineModelId();
}

// iPhone7,1 becomes iPhone 6 Plus, while iPhone8,1 is not in the table and comes back unchanged.
std::string VNQDataStore::platformName(const std::string& identifier) {
    for (const auto& [id, name] : kModelNames)
        if (id == identifier) return std::string(name);
    return identifier;
}

std::string VNQDataStore::platformString() {
    return platformName(platform());
}

}  // namespace promo
