/*
 * Registers the device with the Inrix service, obtains an authorization token and server paths,
 * and builds request addresses for traffic tiles, incidents and routes. An address operation first
 * asks for the token, which registers and authorizes over the network if needed, then takes the
 * server path that the authorization reply left behind, then appends escaped parameters. Reply
 * parsing is kept apart from the state it feeds. Two mutexes share the work: authorizationMutex_
 * lets one thread at a time register or authorize, and mutex_ guards the stored device id, token,
 * expiry, domain and paths for short reads and writes, not during a request.
 */
#include "engine/datasources/KZJInrixDataProvider.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "engine/connectivity/KZJConnectionManager.hpp"
#include "engine/foundation/layers/KZJLayer.hpp"
#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/foundation/util/KZJUtil.hpp"
#include "engine/foundation/util/KZJUtilString.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/UserDefaults.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/xml/XmlDocument.hpp"

namespace engine {
namespace {

/// Parameter names by code; the code is the index.
constexpr const char* kParameterNames[] = {
    "Action",   "HardwareId", "VendorId", "DeviceModel", "SystemVersion", "AppVersion", "DeviceId",
    "token",    "Layers",     "Opacity",  "Format",      "Quadkey",       "Corner1",    "Corner2",
    "PenWidth", "Height",     "Width",    "FRCLevel",    "GeoId",         "Center",     "Radius",
};

/// Road classes shown from zoom 8 up: index zoom − 8, the last entry for every deeper zoom.
constexpr const char* kFRCLevels[] = {"1", "1,2", "1,2", "1,2", "1,2", "1,2,3", "1,2,3,4", "1,2,3,4,5", "1,2,3,4,5,6"};

// Works byte by byte. The cast to unsigned char is needed because std::tolower is undefined for
// negative char values other than EOF.
std::string lowerCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Prepares a base address for appendURL, which starts each parameter with '&'; the first one
// therefore follows as "?&Action=...".
std::string withQuestionMark(std::string url) {
    if (!url.ends_with('?')) url += '?';
    return url;
}

// The format must take exactly one double. Output beyond 63 characters is cut off by snprintf
// rather than overflowing the buffer.
std::string printed(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Yields no status when the root element is not "Inrix", which the parsers treat as a foreign
// reply. Missing attributes become empty strings, so such a reply still has a status, but not the
// one handleResponseError accepts as success.
std::optional<KZJInrixDataProvider::Status> statusOf(const platform::xml::XmlElement& root) {
    if (root.name() != "Inrix") return std::nullopt;
    return KZJInrixDataProvider::Status{std::string(root.attribute("statusId").value_or("")),
                                        std::string(root.attribute("statusText").value_or(""))};
}

const platform::xml::XmlElement* firstChild(const platform::xml::XmlElement& element) {
    return element.firstChild();
}

/// The expiry attribute ("yyyy-MM-dd'T'HH:mm:ssZ") in seconds since 1970.
std::optional<double> expirySeconds(std::string_view text) {
    // Built once on first use and shared by later calls. The text must match the pattern; anything
    // the formatter cannot parse gives no value, and the caller then leaves the expiry unset.
    static const platform::DateFormatter formatter("yyyy-MM-dd'T'HH:mm:ssZ", "en_US_POSIX", platform::TimeZone::utc());
    auto date = formatter.parse(std::string(text));
    if (!date) return std::nullopt;
    return platform::secondsSince1970(*date);
}

// Both parts are lower-cased by splitUrl, so they can be compared with == directly. The port is
// not kept.
struct UrlParts {
    std::string scheme, host;
};

/// Scheme and host of an absolute http(s) URL; nothing for anything else, or when the
/// authority carries a user part or a character a host may not have.
std::optional<UrlParts> splitUrl(std::string_view url) {
    const auto colon = url.find("://");
    if (colon == std::string_view::npos) return std::nullopt;
    UrlParts parts{lowerCase(std::string(url.substr(0, colon))), {}};
    if (parts.scheme != "http" && parts.scheme != "https") return std::nullopt;
    auto rest = url.substr(colon + 3);
    // The authority ends at the first of '/', '?' or '#'. Stopping only at '/' would take a query
    // or fragment for part of the host when there is no path.
    const auto authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.find('@') != std::string_view::npos) return std::nullopt;
    std::string_view host = authority;
    // A bracketed IPv6 literal contains colons of its own, so it is cut after the ']' and not at
    // the first ':', which would otherwise be taken for the port separator.
    if (!host.empty() && host.front() == '[') {
        const auto close = host.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        host = host.substr(0, close + 1);
    } else {
        host = host.substr(0, host.find(':'));
    }
    // Checked after the port is removed. Any other character, such as a space, '%' or a backslash,
    // rejects the whole address, because URL parsers could disagree on where such a host ends.
    for (char c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '[' && c != ']' && c != ':')
            return std::nullopt;
    if (host.empty()) return std::nullopt;
    parts.host = lowerCase(std::string(host));
    return parts;
}

// Needs a non-empty host, which splitUrl guarantees; front() on an empty string is undefined.
// Counts bracketed literals and strings of only digits and dots.
bool isNumericHost(const std::string& host) {
    return host.front() == '[' || host.find_first_not_of("0123456789.") == std::string::npos;
}

}  // namespace

KZJInrixDataProvider::KZJInrixDataProvider(const KZJSettings& settings, platform::UserDefaults& defaults,
                                           platform::net::HttpClient& http)
    : settings_(settings), defaults_(defaults), http_(http) {
    // A device id kept from an earlier run makes registerIfNeeded return at once, without a
    // request. An absent entry is held as the empty string, which stands for "not registered"
    // throughout this class.
    inrixDeviceID_ = defaults_.stringForKey(kDeviceIDDefaultsKey).value_or("");
}

// Reads all three values from one settings snapshot, so that a settings change in between cannot
// pair one account's domain with another's token or vendor id.
KZJInrixDataProvider::Credentials KZJInrixDataProvider::credentials() const {
    const auto snapshot = settings_.snapshot();
    const auto& traffic = snapshot->trafficService;
    return {traffic.domain, traffic.mobileToken, traffic.vendorID};
}

// ---------------------------------------------------------------------------------------
// URL pieces

void KZJInrixDataProvider::appendURL(std::string& url, int code, std::string_view value) {
    // The code indexes kParameterNames directly, so it is checked at both ends. An unknown code
    // leaves the address unchanged and the request goes on without that parameter.
    if (code < 0 || code >= static_cast<int>(std::size(kParameterNames))) {
        // The value may be a credential: only the code is named.
        platform::log("WARNING! Inrix URL wasn't appended with parameter: " + std::to_string(code));
        return;
    }
    url += '&';
    url += kParameterNames[code];
    url += '=';
    // Only the value is escaped; the names are fixed constants. Characters such as '&', '=' and
    // '|' in a value therefore cannot start a new parameter.
    url += platform::net::escapeUnreserved(value);
}

// Builds the key from the last digit to the first: each step takes the lowest bit of column and
// row, forms the digit x + 2y and puts it in front. For X=5, Y=1, Z=3 the flipped row is 8-1-1=6,
// the digits come out as 1, 2, 3, and the key is "321". Zoom 0 or less gives an empty key.
std::string KZJInrixDataProvider::getQuadKeyForTilePosition(const KZJTilePosition& position) {
    std::string key;
    if (position.Z <= 0) return key;
    // The key has one digit per zoom level; deeper zooms are treated as 30.
    const int z = std::min(position.Z, 30);
    const std::int64_t rows = std::int64_t{1} << z;
    std::int64_t x = position.X;
    // Tile rows are counted from the opposite edge to the rows of the key, so the row is mirrored:
    // at zoom 3, row 0 becomes 7.
    std::int64_t y = rows - 1 - position.Y;
    for (int step = 0; step < z; ++step) {
        // Negative or out-of-range rows and columns wrap into the world rather than giving
        // digits outside 0 to 3.
        const auto xBit = static_cast<int>(((x % 2) + 2) % 2);
        const auto yBit = static_cast<int>(((y % 2) + 2) % 2);
        key.insert(key.begin(), static_cast<char>('0' + xBit + 2 * yBit));
        // Removing the bit before halving makes the division exact for negative numbers too.
        // Column -1 gives bit 1 and (-1-1)/2 = -1 again, so every bit is 1 and it wraps to the
        // last column.
        x = (x - xBit) / 2;
        y = (y - yBit) / 2;
    }
    return key;
}

float KZJInrixDataProvider::interpolateValue(float value, float domainMin, float domainMax, float rangeMin,
                                             float rangeMax) {
    // Clamping keeps the result within the range's ends. domainMin must be less than domainMax:
    // equal bounds would divide by zero, and std::clamp is undefined for reversed ones.
    value = std::clamp(value, domainMin, domainMax);
    return rangeMin + (value - domainMin) / (domainMax - domainMin) * (rangeMax - rangeMin);
}

// Zoom 10 takes row 2, road classes "1,2", and pen width 2 + 7/13 * 14, printed as "9.538". Pen
// widths run from "2.000" at zoom 3 and below to "16.000" at zoom 16 and above.
void KZJInrixDataProvider::getParametersForZoomLevel(int zoom, std::string& penWidth, std::string& frcLevel) {
    // Zooms below 8 use the first entry and those above 16 the last, so the table is never read
    // outside its bounds.
    const int row = std::clamp(zoom - 8, 0, static_cast<int>(std::size(kFRCLevels)) - 1);
    frcLevel = kFRCLevels[row];
    penWidth = printed("%0.3f", interpolateValue(static_cast<float>(zoom), 3, 16, 2, 16));
}

// Gives the UTC time of day rounded down to five minutes behind a constant date part: 13:47:20
// becomes "19700101134500". Calls within the same five minutes thus agree on the version.
std::string KZJInrixDataProvider::versionForDate(platform::Date now) {
    const auto seconds = static_cast<long long>(std::floor(platform::secondsSince1970(now)));
    // The second modulo keeps the result between 0 and 86399 for times before 1970, where % alone
    // would be negative.
    const long long ofDay = ((seconds % 86400) + 86400) % 86400;
    const int hour = static_cast<int>(ofDay / 3600);
    // Integer division from left to right does the rounding: 47 / 5 * 5 is 9 * 5 = 45.
    const int minute = static_cast<int>(ofDay % 3600 / 60) / 5 * 5;
    char text[32];
    std::snprintf(text, sizeof text, "19700101%02d%02d00", hour, minute);
    return text;
}

// Takes an offset in seconds from the present, not an absolute time, and writes the moment in the
// device's local time zone with its UTC offset.
std::string KZJInrixDataProvider::getInrixDateTimeStringForTimeFromNow(double seconds) {
    const auto when =
        platform::now() + std::chrono::duration_cast<platform::Date::duration>(std::chrono::duration<double>(seconds));
    static const platform::DateFormatter day("yyyy-MM-dd", "en_US_POSIX", platform::TimeZone::local());
    static const platform::DateFormatter time("HH:mm:ssZZZZZ", "en_US_POSIX", platform::TimeZone::local());
    std::string clock = time.format(when);
    // The zone may be written with a "GMT" prefix; dropping it turns "14:05:00GMT+02:00" into
    // "14:05:00+02:00".
    if (auto gmt = clock.find("GMT"); gmt != std::string::npos) clock.erase(gmt, 3);
    return day.format(when) + "T" + clock;
}

// Decides whether a server path from a reply may be used, given the configured gateway address.
// With gateway host "na.api.traffic.example", the hosts "tiles.traffic.example" and
// "traffic.example" pass, while "othertraffic.example" does not. An address that splitUrl rejects
// on either side fails.
bool KZJInrixDataProvider::isServerPathOnDomain(std::string_view url, std::string_view gateway) {
    const auto path = splitUrl(url);
    const auto configured = splitUrl(gateway);
    if (!path || !configured) return false;
    // An https gateway does not hand over to http, since the token travels in the query of later
    // requests. The reverse step, from http to https, is accepted.
    if (configured->scheme == "https" && path->scheme != "https") return false;
    if (path->host == configured->host) return true;
    if (isNumericHost(configured->host) || isNumericHost(path->host)) return false;
    // The configured host's domain: its last two labels ("na.api.traffic.example" →
    // "traffic.example"); the service's servers are its subdomains.
    const auto last = configured->host.rfind('.');
    // A host of a single label has no parent domain, so only the exact match counts. The test for
    // 0 also keeps last - 1 below from wrapping around.
    if (last == std::string::npos || last == 0) return false;
    const auto before = configured->host.rfind('.', last - 1);
    const std::string domain = before == std::string::npos ? configured->host : configured->host.substr(before + 1);
    // The leading dot makes the suffix match begin at a label boundary.
    return path->host == domain || path->host.ends_with("." + domain);
}

// ---------------------------------------------------------------------------------------
// Replies

void KZJInrixDataProvider::handleResponseError(const std::optional<Status>& reply) const {
    // No status means that the reply was not parsed as an Inrix document; there is nothing to
    // report.
    if (!reply) return;
    const Status& status = *reply;
    // Success needs both an empty text and the id "0". For the remaining statuses this method only
    // logs or notifies; it changes no stored state, and the callers go on with whatever the reply
    // contained.
    if (status.statusText.empty() && status.statusId == "0") return;
    if (status.statusText == "BadToken" && status.statusId == "42") {
        platform::log("WARNING! Device register failed.");
    } else if (status.statusText == "TokenExpired" && status.statusId == "43") {
        platform::log("WARNING! Authorization token has espired.");
    } else if (status.statusText == "vendor forbidden") {
        // The settings object is passed along with the notification to tell which configuration it
        // concerns. On the way from registration or authorization, authorizationMutex_ is held at
        // this point but mutex_ is not.
        platform::NotificationCenter::defaultCenter().post(gInvalidInrixVendorErrorNotification, &settings_);
        platform::log("WARNING! Invalid vendor error (" + status.statusId + ": " + status.statusText + ")");
    } else {
        platform::log("WARNING! Inrix returns error #" + status.statusId + ": " + status.statusText);
    }
}

// Keeps status and id separate: an unreadable or foreign document leaves both unset, while an
// error reply sets the status alone so the caller can report it.
KZJInrixDataProvider::Registration KZJInrixDataProvider::getDeviceIDFromData(std::string_view data) {
    Registration result;
    auto document = platform::xml::XmlDocument::parse(data);
    if (!document || !document.value().root()) return result;
    const auto& root = *document.value().root();
    result.status = statusOf(root);
    if (!result.status) return result;
    // Only the first child is looked at, so a DeviceId element further down is not found.
    const auto* child = firstChild(root);
    if (child && child->name() == "DeviceId" && !child->text().empty()) result.deviceID = child->text();
    return result;
}

// Collects what the reply offers without touching the provider's state; authorizeIfNeeded decides
// what to store. A status without an AuthResponse as first child returns with neither token nor
// paths.
KZJInrixDataProvider::Authorization KZJInrixDataProvider::getAuthorizationFromData(std::string_view data) {
    Authorization result;
    auto document = platform::xml::XmlDocument::parse(data);
    if (!document || !document.value().root()) return result;
    const auto& root = *document.value().root();
    result.status = statusOf(root);
    if (!result.status) return result;
    const auto* response = firstChild(root);
    if (!response || response->name() != "AuthResponse") return result;
    for (const auto* child : response->children()) {
        if (child->name() == "AuthToken") {
            // The margin moves the expiry forward in time, so a token is renewed before the
            // service stops accepting it. A missing or unreadable expiry leaves the field unset,
            // and authorizeIfNeeded then stores 0.
            if (auto expiry = child->attribute("expiry"))
                if (auto seconds = expirySeconds(*expiry)) result.expireTimeSecondsSince1970 = *seconds - kExpiryMargin;
            result.token = child->text();
        } else if (child->name() == "ServerPath") {
            // A single ServerPath has no type or region and is filed under the default key.
            if (!child->text().empty()) result.serverPaths.emplace_back(kDefaultServerPathKey, child->text());
        } else if (child->name() == "ServerPaths") {
            for (const auto* path : child->children()) {
                const auto type = path->attribute("type");
                const auto region = path->attribute("region");
                // Both attributes are needed to form the key "type_region" under which
                // getServerURL looks the path up; incomplete entries are skipped and the others
                // kept.
                if (path->text().empty() || !type || !region) continue;
                result.serverPaths.emplace_back(std::string(*type) + "_" + std::string(*region), path->text());
            }
        } else {
            platform::log("getAuthorizationFromData: Unexpected XML tag " + child->name());
        }
    }
    return result;
}

// ---------------------------------------------------------------------------------------
// Registration and authorization

platform::Result<std::string> KZJInrixDataProvider::getDataForURL(const std::string& url) const {
    // Blocks the calling thread until the reply or the time-out, so callers must not hold mutex_.
    // Both the failure of the request and an unsuccessful reply come back as an error.
    platform::net::Request request;
    request.url = url;
    request.timeoutSeconds = kRequestTimeout;
    // Registration and token replies must be fresh: a cached one could bring back an expired
    // token.
    request.cachePolicy = platform::net::CachePolicy::ReloadIgnoringLocalCacheData;
    // Limits the reply to 1 MiB (1,048,576 bytes).
    request.maxBodyBytes = 1u << 20;
    auto data = KZJConnectionManager::bodyOfSuccess(http_.sendSync(request));
    // The address carries the hash and device identifiers, so it goes through addressForLog
    // instead of being logged as it is.
    if (!data)
        platform::log("Error on INRIX request:\n Request: " + KZJUtilString::addressForLog(url) +
                      "\n Error: " + data.error().description);
    return data;
}

// Expects the caller to hold authorizationMutex_, as inrixDeviceID and the authorization path do;
// otherwise two threads could register at the same time. Returns the known id, or an empty string
// if there is no domain or registration fails.
std::string KZJInrixDataProvider::registerIfNeeded() {
    {
        std::lock_guard lock(mutex_);
        if (!inrixDeviceID_.empty()) return inrixDeviceID_;
    }
    const auto account = credentials();
    if (account.domain.empty()) return {};
    const std::string hardwareID = KZJUtil::getDeviceIdLowerCase();
    const std::string appName = lowerCase(platform::Bundle::main().infoString("CFBundleName"));
    const std::string model = KZJUtil::getDeviceModelLowerCase();
    const std::string system = lowerCase(KZJUtil::getSystemVersion());
    // The hash joins the values sent below with the mobile token, which itself is not sent. The
    // order, the '|' separators and the lower-casing are part of the hashed text, so the
    // parameters must use these same variables.
    const std::string token = KZJUtil::sha1HashForString(account.vendorID + "|" + hardwareID + "|" + appName + "|" +
                                                         model + "|" + system + "|" + account.mobileToken);
    std::string url = withQuestionMark(account.domain);
    appendURL(url, kAction, "Mobile.Device.Register");
    appendURL(url, kHardwareId, hardwareID);
    appendURL(url, kVendorId, account.vendorID);
    appendURL(url, kDeviceModel, model);
    appendURL(url, kSystemVersion, system);
    appendURL(url, kAppVersion, appName);
    appendURL(url, kToken, token);
    std::string deviceID;
    if (auto data = getDataForURL(url)) {
        const auto reply = getDeviceIDFromData(*data);
        handleResponseError(reply.status);
        deviceID = reply.deviceID.value_or("");
    }
    // After a failure the id is empty, which also clears the saved entry, so the next call tries
    // to register again.
    setInrixDeviceID(deviceID);
    return deviceID;
}

// Runs under authorizationMutex_. It checks the token again first, because another thread may have
// authorized while this one waited for the mutex.
std::string KZJInrixDataProvider::authorizeIfNeeded() {
    if (auto token = currentToken()) return *token;
    {
        // The old token is dropped before the requests, so a failure below leaves none behind.
        std::lock_guard lock(mutex_);
        inrixAuthorizationToken_.clear();
    }
    const std::string deviceID = registerIfNeeded();
    const auto account = credentials();
    if (account.domain.empty()) return {};
    std::string url = withQuestionMark(account.domain);
    appendURL(url, kAction, "Mobile.Device.Auth");
    appendURL(url, kVendorId, account.vendorID);
    appendURL(url, kDeviceId, deviceID);
    appendURL(url, kToken,
              KZJUtil::sha1HashForString(account.vendorID + "|" + deviceID + "|" + KZJUtil::getDeviceIdLowerCase()));
    auto data = getDataForURL(url);
    if (!data) return {};
    const auto reply = getAuthorizationFromData(*data);
    handleResponseError(reply.status);
    // Taken only now, after the network calls and the error report, so that readers of the state
    // do not wait for the service.
    std::lock_guard lock(mutex_);
    // Paths of a different domain are discarded. For the same domain the reply is merged: a key it
    // repeats is replaced, and a key it leaves out keeps its earlier path.
    if (authorizedDomain_ != account.domain) serverPaths_.clear();
    authorizedDomain_ = account.domain;
    for (const auto& [key, path] : reply.serverPaths) {
        // A reply that could send the token elsewhere is not followed.
        if (isServerPathOnDomain(path, account.domain))
            serverPaths_[key] = path;
        else
            platform::log("WARNING! Inrix server path outside the configured domain was ignored: " + key);
    }
    // Paths from a reply without a token are still kept.
    if (!reply.token) return {};
    inrixAuthorizationToken_ = *reply.token;
    // With 0 as the expiry this call still returns the token, but currentToken regards it as
    // expired, so the next request authorizes again.
    authorizationExpireTimeSecondsSince1970_ = reply.expireTimeSecondsSince1970.value_or(0);
    return inrixAuthorizationToken_;
}

std::optional<std::string> KZJInrixDataProvider::currentToken() const {
    // Read before the lock, so mutex_ is not held while the settings are consulted.
    const std::string domain = credentials().domain;
    std::lock_guard lock(mutex_);
    // A token and server paths belong to the service that gave them.
    if (inrixAuthorizationToken_.empty() || domain != authorizedDomain_ ||
        platform::secondsSince1970(platform::now()) >= authorizationExpireTimeSecondsSince1970_)
        return std::nullopt;
    return inrixAuthorizationToken_;
}

std::string KZJInrixDataProvider::inrixDeviceID() {
    // The order is authorizationMutex_ first, then mutex_ inside registerIfNeeded. Taking them the
    // other way round elsewhere could deadlock.
    std::lock_guard authorizing(authorizationMutex_);
    return registerIfNeeded();
}

std::string KZJInrixDataProvider::inrixAuthorizationToken() {
    // The common case: a valid token is returned without waiting for an authorization in progress.
    if (auto token = currentToken()) return *token;
    // Whoever waited here while another thread authorized finds its token valid.
    std::lock_guard authorizing(authorizationMutex_);
    return authorizeIfNeeded();
}

// Updates the member under the lock and the user defaults after releasing it. The string is copied
// into the member because it is still needed for the defaults.
void KZJInrixDataProvider::setInrixDeviceID(std::string deviceID) {
    {
        std::lock_guard lock(mutex_);
        inrixDeviceID_ = deviceID;
    }
    if (deviceID.empty())
        defaults_.removeObjectForKey(kDeviceIDDefaultsKey);
    else
        defaults_.setString(kDeviceIDDefaultsKey, std::move(deviceID));
}

// Ties the token to the domain configured now, so a later change of domain invalidates it. The
// expiry is used as given, without subtracting kExpiryMargin, and the server paths stay as they
// are.
void KZJInrixDataProvider::setInrixAuthorizationToken(std::string token, double expireTimeSecondsSince1970) {
    const std::string domain = credentials().domain;
    std::lock_guard lock(mutex_);
    authorizedDomain_ = domain;
    inrixAuthorizationToken_ = std::move(token);
    authorizationExpireTimeSecondsSince1970_ = expireTimeSecondsSince1970;
}

std::map<std::string, std::string> KZJInrixDataProvider::serverPaths() const {
    std::lock_guard lock(mutex_);
    return serverPaths_;
}

// Replaces the whole map, whereas authorizeIfNeeded merges into it.
void KZJInrixDataProvider::setServerPaths(std::map<std::string, std::string> paths) {
    std::lock_guard lock(mutex_);
    serverPaths_ = std::move(paths);
}

// Looks only at the stored state and never starts a request.
bool KZJInrixDataProvider::isAuthorizationValid() const {
    return currentToken().has_value();
}

std::string KZJInrixDataProvider::description() const {
    // Says only whether the id and token are set, so the text can be logged without revealing
    // them.
    std::lock_guard lock(mutex_);
    return std::string("\nInrix URL Builder:\n InrixDeviceID = ") + (inrixDeviceID_.empty() ? "(none)" : "(set)") +
           "\n Authorization = " + (inrixAuthorizationToken_.empty() ? "(none)" : "(set)") +
           "\n ExpirationDate = " + printed("%.0f", authorizationExpireTimeSecondsSince1970_);
}

// Only looks the path up and does not authorize. Callers therefore ask for the token first, since
// that is what fills the map; an absent or empty path gives the "not initialized" error.
platform::Result<std::string> KZJInrixDataProvider::getServerURL(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto it = serverPaths_.find(key);
    if (it == serverPaths_.end() || it->second.empty())
        return platform::Error{kDataProviderErrorDomain, kDataProviderNotInitialized,
                               "WARNING! Inrix servers urls are not initialized!"};
    return withQuestionMark(it->second);
}

// ---------------------------------------------------------------------------------------
// Data-provider operations

std::vector<std::string> KZJInrixDataProvider::versionsForLayer(const std::string&) {
    // The layer plays no part: there is one version, which changes every five minutes.
    return {versionForDate(platform::now())};
}

KZJDataProviderProtocol::UrlResult KZJInrixDataProvider::urlForLayer(const std::string&,
                                                                     const KZJTilePosition& position,
                                                                     const std::string&) {
    // Must come before getServerURL and may block on the network. If a first authorization fails,
    // no path exists and the lookup below returns the error.
    const std::string token = inrixAuthorizationToken();
    auto url = getServerURL(kTilesServerPathKey);
    if (!url) return url.error();
    std::string penWidth, frcLevel;
    getParametersForZoomLevel(position.Z, penWidth, frcLevel);
    appendURL(*url, kAction, "Mobile.Tile");
    appendURL(*url, kToken, token);
    appendURL(*url, kLayers, "T");
    appendURL(*url, kOpacity, "100");
    appendURL(*url, kQuadkey, getQuadKeyForTilePosition(position));
    appendURL(*url, kPenWidth, penWidth);
    appendURL(*url, kHeight, "256");
    appendURL(*url, kWidth, "256");
    appendURL(*url, kFormat, "png");
    appendURL(*url, kFRCLevel, frcLevel);
    return std::optional<std::string>(std::move(*url));
}

KZJDataProviderProtocol::UrlResult KZJInrixDataProvider::urlForOverlay(KZJOverlay& overlay, int) {
    const auto& parameters = overlay.parameters();
    if (parameters.empty())
        return platform::Error{kDataProviderErrorDomain, kDataProviderMissingParameters,
                               "KZJInrixDataProvider: missing parameters for overlay!"};
    // A parameter the overlay lacks becomes an empty string and is sent as an empty value; only a
    // wholly empty parameter map is an error.
    auto value = [&](const char* key) {
        auto it = parameters.find(key);
        return it == parameters.end() ? std::string() : it->second;
    };
    return getGeoDataURLForDataTypeForLocation(KZJOverlay::kTrafficIncidentsType, value(gOverlayParamLatitude),
                                               value(gOverlayParamLongitude), value(gOverlayParamRadius))
        .map([](const std::string& url) { return std::optional<std::string>(url); });
}

platform::Result<std::string> KZJInrixDataProvider::getGeoDataURLForDataTypeForLocation(int,
                                                                                        const std::string& latitude,
                                                                                        const std::string& longitude,
                                                                                        const std::string& radius) {
    const std::string token = inrixAuthorizationToken();
    auto url = getServerURL(kMobileServerPathKey);
    if (!url) return url;
    appendURL(*url, kAction, "Mobile.Incidents.Radius");
    appendURL(*url, kToken, token);
    // Latitude comes first. Escaping applies to the joined value, so "52.5|13.4" is sent as
    // "52.5%7C13.4".
    appendURL(*url, kCenter, latitude + "|" + longitude);
    appendURL(*url, kRadius, radius);
    return url;
}

std::optional<std::string> KZJInrixDataProvider::getGeoDataURLForDataTypeZoom(int, int) {
    KZJUtil::methodNotImplemented("-[KZJInrixDataProvider getGeoDataURLForDataType:zoom:]");
}

platform::Result<std::string> KZJInrixDataProvider::getGeoDataURLForDataTypeBounds(int, double top, double left,
                                                                                   double bottom, double right) {
    const std::string token = inrixAuthorizationToken();
    auto url = getServerURL(kMobileServerPathKey);
    if (!url) return url;
    appendURL(*url, kAction, "Mobile.Incidents.Box");
    appendURL(*url, kToken, token);
    // Corner1 is top|left and Corner2 bottom|right, each latitude before longitude with six
    // decimals, such as "52.500000|13.400000".
    appendURL(*url, kCorner1, printed("%f", top) + "|" + printed("%f", left));
    appendURL(*url, kCorner2, printed("%f", bottom) + "|" + printed("%f", right));
    return url;
}

platform::Result<std::string> KZJInrixDataProvider::urlForRouteWithWaypoints(const std::vector<Waypoint>& waypoints,
                                                                             int maxRoutes, double departure,
                                                                             double arrival, bool metricUnits) {
    // Tested before the token is requested, so an unusable call costs no network traffic.
    if (waypoints.size() < 2)
        return platform::Error{kDataProviderErrorDomain, kDataProviderMissingParameters,
                               "KZJInrixDataProvider: a route needs two waypoints at least"};
    const std::string token = inrixAuthorizationToken();
    auto url = getServerURL(kMobileServerPathKey);
    if (!url) return url;
    appendURL(*url, kAction, "Mobile.Route.Find");
    appendURL(*url, kToken, token);
    // These parameters have no code in kParameterNames, so they are added by name, with the same
    // escaping of the value.
    auto append = [&](const std::string& name, const std::string& value) {
        *url += "&" + name + "=" + platform::net::escapeUnreserved(value);
    };
    // Waypoints beyond kMaxWaypoints are left out; the names count from 1, starting with "wp_1".
    const auto count = std::min<std::size_t>(waypoints.size(), kMaxWaypoints);
    for (std::size_t i = 0; i < count; ++i)
        append("wp_" + std::to_string(i + 1),
               printed("%f", waypoints[i].first) + "," + printed("%f", waypoints[i].second));
    // Both times are seconds from now, and zero or less means not given. A departure takes
    // precedence, so at most one of the two is sent.
    if (departure > 0)
        append("DepartureTime", getInrixDateTimeStringForTimeFromNow(departure));
    else if (arrival > 0)
        append("ArrivalTime", getInrixDateTimeStringForTimeFromNow(arrival));
    // maxRoutes includes the main route while the service is told the alternates: 2 sends 1, 3 or
    // more sends 2, and 1 or less leaves the parameter out.
    if (maxRoutes >= 2) append("MaxAlternates", std::to_string(std::min(maxRoutes - 1, 2)));
    if (metricUnits) append("Units", "1");
    append("RouteOutputFields", "D,S");
    return url;
}

bool KZJInrixDataProvider::isLayerSupported(const KZJLayer& layer) {
    // A layer without a provider configuration is unsupported; the test for it must precede the
    // access to its parameter.
    const auto& config = layer.dataProviderConfig();
    return config && config->parameter(gInrixLayerIdKey) == "INRIX";
}

bool KZJInrixDataProvider::isOverlaySupported(const KZJOverlay& overlay) {
    // Additional overlays are refused whatever their configuration says. The others are matched
    // like layers, but under a different parameter key.
    if (overlay.isAdditional()) return false;
    const auto config = overlay.dataProviderConfig();
    return config && config->parameter(gTilvex30LayerIdKey) == "INRIX";
}

}  // namespace engine
