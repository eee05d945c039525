/*
 * Gathers stateless helpers for the rest of the engine: place names, text fitting, map scale
 * arithmetic, device and system queries, time and build stamps, logging, cookies and cache
 * clearing. Most read the platform's shared objects at call time and keep nothing; the system
 * version and the lookup tables are built once, on first use. Failures mostly come back as an
 * empty text, a zero, a fallback text or an error result, so callers have to check for those. The
 * device queries build on each other, from the raw version or model id up to the readable name.
 */
#include "engine/foundation/util/KZJUtil.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "engine/foundation/localization/KZJLocalization.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/foundation/util/KZJUtilString.hpp"
#include "engine/foundation/util/KZJUtilTime.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Device.hpp"
#include "platform/foundation/Digest.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/LogExcerpt.hpp"
#include "platform/foundation/Text.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/net/UrlCache.hpp"
#include "platform/ui/AlertView.hpp"
#include "platform/ui/Font.hpp"
#include "platform/ui/SystemIntents.hpp"
#include "platform/ui/TextLayout.hpp"

namespace engine {
namespace {

std::string utilLowerCase(std::string text) {
    // The bytes are taken as unsigned char because tolower is undefined for negative values other
    // than EOF.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

float computeOSVersion() {
    auto version = platform::Device::current().systemVersion();
    int major = 0;
    int minor = 0;
    // Reads the first two numbers and ignores the rest: "6.1.3" becomes 6 + 1 * 0.1 = 6.1. A part
    // that cannot be read stays 0.
    std::sscanf(version.c_str(), "%d.%d", &major, &minor);
    return static_cast<float>(major) + static_cast<float>(minor) * 0.1f;
}

// The generation number after `family` in the first part of a model id ("iPhone4" -> 4).
std::optional<int> generation(const std::string& head, const std::string& family) {
    // The family must occur in head, which the callers check first; otherwise the offset made from
    // npos would be meaningless. An empty or partly non-numeric rest gives no number.
    auto rest = head.substr(head.find(family) + family.size());
    if (rest.empty() || !std::all_of(rest.begin(), rest.end(), [](unsigned char c) { return std::isdigit(c); }))
        return std::nullopt;
    return std::atoi(rest.c_str());
}

}  // namespace

void KZJUtil::methodNotImplemented(const char* name, const char* file, int line) {
    // A null name is logged as empty, but file is used unchecked and must not be null.
    platform::log(std::string("ABORT: Method ") + (name ? name : "") + " not implemented (" + file + ":" +
                  std::to_string(line) + ")");
    // Ends the process, so control does not return to the caller.
    std::abort();
}

std::string KZJUtil::locationNameFromDictionary(const nlohmann::json& info) {
    return locationNameFromDictionaryUseAlias(info, true);
}

std::string KZJUtil::locationNameFromDictionaryUseAlias(const nlohmann::json& info, bool useAlias) {
    if (!info.is_object()) return {};
    // A missing key and a value that is not a string both read as empty text, so odd input does
    // not throw.
    auto text = [&](const char* key) {
        auto it = info.find(key);
        return it != info.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    if (useAlias && !text("Alias").empty()) return text("Alias");
    // Inside the United States the state stands in for the country: "Austin" with "TX" gives
    // "Austin, TX", while "Paris" with "France" gives "Paris, France". If the second part is
    // empty, the name stands alone without a comma.
    auto second = text("CountryName") == "United States" ? text("StateAbbr") : text("CountryName");
    return second.empty() ? text("Name") : text("Name") + ", " + second;
}

nlohmann::json KZJUtil::getFirstEntryFromDict(const nlohmann::json& dictionary) {
    if (!dictionary.is_object() || dictionary.empty()) return nullptr;
    // The json type keeps object keys sorted, so the first entry is the one with the smallest key,
    // not the one inserted first. Empty or non-object input gives a JSON null.
    return dictionary.begin().value();
}

double KZJUtil::lineInterpolationForPointOne(double latitude1, double longitude1, double latitude2, double longitude2) {
    // Gives the latitude at which the line through both points crosses longitude 0. For (10, 20)
    // and (15, 40) the slope is 5 / 20 = 0.25, so the result is 10 - 20 * 0.25 = 5. The two
    // longitudes must differ, as their difference is the divisor.
    return latitude1 - longitude1 * (latitude2 - latitude1) / (longitude2 - longitude1);
}

double KZJUtil::calculateDistanceBetweenPointFirst(platform::ui::Point first, platform::ui::Point second) {
    return std::hypot(second.x - first.x, second.y - first.y);
}

namespace {

double textWidth(const std::string& text, const platform::ui::Font& font) {
    return platform::ui::measureText(text, font, 0, 1).width;
}

/// Drops the last UTF-8 character, never leaving half of one.
void dropLastCharacter(std::string& text) {
    auto end = text.size();
    while (end > 0) {
        --end;
        // Continuation bytes have the form 10xxxxxx, so the walk back stops at the first byte that
        // does not. For a two-byte C3 A9, A9 is passed over, C3 ends the loop and both are
        // dropped.
        if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80) break;
    }
    text.resize(end);
}

}  // namespace

std::string KZJUtil::shortString(const std::string& text, const platform::ui::Font& font, double width) {
    if (textWidth(text, font) <= width) return text;
    static const std::string ellipsis = "...";
    // Space for the dots is set aside first, and the kept text must be narrower than what remains.
    // If the dots alone fill the width, the text is dropped entirely and "..." is returned even if
    // it is too wide.
    const double room = width - textWidth(ellipsis, font);
    std::string shortened = text;
    while (!shortened.empty() && textWidth(shortened, font) >= room) dropLastCharacter(shortened);
    return shortened + ellipsis;
}

std::shared_ptr<platform::ui::AlertView> KZJUtil::showLocationAlert(
    std::weak_ptr<platform::ui::AlertViewDelegate> delegate) {
    // The texts are those of a failed connection, with a retry button. The alert is already
    // showing when the caller receives it.
    auto alert = platform::ui::AlertView::create(KZJLocalization::localizedString("network_error_header"),
                                                 KZJLocalization::localizedString("connection_failed_message"),
                                                 std::move(delegate), KZJLocalization::localizedString("button_retry"));
    alert->show();
    return alert;
}

std::string KZJUtil::stringFromRect(const platform::ui::Rect& rect) {
    char text[200];
    // Writes, for example, "(1.00,2.50) W:10.00 H:4.00"; snprintf cuts longer output at the
    // buffer's size and still terminates it.
    std::snprintf(text, sizeof text, "(%.2f,%.2f) W:%.2f H:%.2f", rect.x(), rect.y(), rect.width(), rect.height());
    return text;
}

std::string KZJUtil::stringFromPoint(platform::ui::Point point) {
    char text[100];
    std::snprintf(text, sizeof text, "(%.2f,%.2f)", point.x, point.y);
    return text;
}

float KZJUtil::kmPerPixel(float worldWidthPixels) {
    // The quotient is pixels per kilometre, which is why kmDistToPixel multiplies by it.
    return worldWidthPixels / gEarthExtent;
}

std::int32_t KZJUtil::kmDistToPixel(float km, unsigned zoomLevel) {
    // The world is 256 pixels wide at zoom 0 and doubles with each level, so zoom 3 gives 256 * 8
    // = 2048. The cast drops the fraction rather than rounding.
    return static_cast<std::int32_t>(km * kmPerPixel(256.0f * static_cast<float>(pow2(zoomLevel))));
}

float KZJUtil::geoDistToKm(float degrees) {
    // A full circle of 360 degrees spans the whole extent, so 90 degrees gives a quarter of it.
    return degrees * gEarthExtent / 360.0f;
}

float KZJUtil::pagesToMB(float pages) {
    // Counts a page as 4 KB: 256 pages make 1 MB.
    return pages * 4.0f / 1024.0f;
}

std::uint32_t KZJUtil::pow2(unsigned n) {
    static const auto table = [] {
        std::array<std::uint32_t, 33> t{};
        for (unsigned i = 0; i < 32; ++i) t[i] = std::uint32_t{1} << i;
        // 2^32 does not fit in 32 bits, and shifting by 32 would be undefined, so the last entry
        // holds the largest value instead. Larger n are clamped to this entry.
        t[32] = 4294967295u;
        return t;
    }();
    return table[std::min(n, 32u)];
}

bool KZJUtil::isEventTouchHandling() {
    return deviceMajorVersion() == 6;
}

float KZJUtil::getOSVersion() {
    // Computed on the first call and kept for the life of the process; initialization of a local
    // static is thread-safe.
    static const float version = computeOSVersion();
    return version;
}

int KZJUtil::deviceMajorVersion() {
    return static_cast<int>(std::floor(getOSVersion()));
}

std::string KZJUtil::getSystemVersion() {
    char text[32];
    // The stored value holds just the major and minor numbers, so version "6.1.3" is written as
    // "6.1".
    std::snprintf(text, sizeof text, "%0.1f", static_cast<double>(getOSVersion()));
    return text;
}

bool KZJUtil::amIAnIPad() {
    return platform::Device::current().userInterfaceIdiom() == platform::UserInterfaceIdiom::Pad;
}

bool KZJUtil::amIAnIPhone5() {
    // Screen height decides, not the model, so any non-pad device taller than 480 counts.
    return !amIAnIPad() && platform::Device::current().screenHeight() > 480;
}

bool KZJUtil::isRetinaDisplay() {
    // An exact comparison: a scale of 3 gives false, and isRetina4Inch then gives false as well.
    return platform::Device::current().screenScale() == 2.0;
}

bool KZJUtil::isRetina4Inch() {
    return isRetinaDisplay() && platform::Device::current().screenHeight() == 568;
}

std::string KZJUtil::md5FromData(std::string_view bytes) {
    return platform::md5Hex(bytes);
}

std::string KZJUtil::sha1HashForString(std::string_view text) {
    return platform::sha1Hex(text);
}

std::string KZJUtil::stringFromData(std::string_view bytes) {
    // Copies the bytes as they are, embedded zeros included, without checking their encoding.
    return std::string(bytes);
}

std::string KZJUtil::formatedTemperature(int temperature) {
    return std::to_string(temperature) + KZJLocalization::localizedString("degree_sign");
}

std::string KZJUtil::stringWithCorrectedPatternFormat(const std::string& pattern) {
    return KZJLocalization::stringWithCorrectedPatternFormat(pattern);
}

std::string KZJUtil::preferredLanguage() {
    return KZJLocalization::preferredLanguage();
}

double KZJUtil::freeDiskSpaceInMb() {
    // The error_code overload reports failure without throwing. A failure gives 0, which a caller
    // cannot tell from a full disk.
    std::error_code ec;
    auto space = std::filesystem::space(platform::Device::current().dataDirectory(), ec);
    if (ec) return 0;
    // 1048576 is 1024 * 1024, the bytes in a megabyte.
    return static_cast<double>(space.available) / 1048576.0;
}

std::string KZJUtil::getDeviceId() {
    return platform::Device::current().machineId();
}

std::string KZJUtil::getDeviceIdLowerCase() {
    return utilLowerCase(getDeviceId());
}

std::string KZJUtil::getDeviceModelLowerCase() {
    return utilLowerCase(platform::Device::current().model());
}

std::string KZJUtil::deviceModelID() {
    return platform::Device::current().machineModelId();
}

std::string KZJUtil::deviceName() {
    return deviceNameForModelID(deviceModelID());
}

std::string KZJUtil::deviceNameWithDeviceModel(bool withModel) {
    // With the model, "iPhone3,1" reads "iPhone4 (iPhone3,1)".
    return withModel ? deviceName() + " (" + deviceModelID() + ")" : deviceName();
}

std::string KZJUtil::deviceNameForModelID(const std::string& modelID) {
    static const std::map<std::string, std::string> known{
        {"i386", "Simulator"},     {"iPhone1,1", "iPhone1G"}, {"iPhone1,2", "iPhone3G"}, {"iPhone2,1", "iPhone3GS"},
        {"iPhone3,1", "iPhone4"},  {"iPhone3,2", "iPhone4"},  {"iPhone3,3", "iPhone4"},  {"iPhone4,1", "iPhone4S"},
        {"iPhone5,1", "iPhone5"},  {"iPhone5,2", "iPhone5"},  {"iPod1,1", "iPod1stGen"}, {"iPod2,1", "iPod2ndGen"},
        {"iPod3,1", "iPod3rdGen"}, {"iPod4,1", "iPod4thGen"}, {"iPod5,1", "iPod5thGeb"}, {"iPad1,1", "iPad1"},
        {"iPad1,2", "iPad1"},      {"iPad2,1", "iPad2"},      {"iPad2,2", "iPad2"},      {"iPad2,3", "iPad2"},
        {"iPad2,4", "iPad2A"},     {"iPad2,5", "iPadMini"},   {"iPad2,6", "iPadMini"},   {"iPad2,7", "iPadMini"},
        {"iPad3,1", "iPad3rdGen"}, {"iPad3,2", "iPad3rdGen"}, {"iPad3,3", "iPad3rdGen"}, {"iPad3,4", "iPad4thGen"},
        {"iPad3,5", "iPad4thGen"}, {"iPad3,6", "iPad4thGen"},
    };
    // Exact ids must be tried before the family rules, which are coarser: "iPad2,5" is "iPadMini"
    // here, while its family part would give "iPad2".
    if (auto it = known.find(modelID); it != known.end()) return it->second;

    // Unlisted ids are judged by the part before the comma: "iPhone4,2" yields generation 4 and
    // "iPhone4s", "iPhone6,1" yields "Newer iPhone". An id without a comma is used whole.
    const auto head = modelID.substr(0, modelID.find(','));
    if (head.find("iPhone") != std::string::npos) {
        auto number = generation(head, "iPhone");
        if (number == 3) return "iPhone4";
        if (number == 4) return "iPhone4s";
        return "Newer iPhone";
    }
    // An absent generation compares unequal to 4, so an unreadable number also gives "Newer iPod".
    if (head.find("iPod") != std::string::npos) return generation(head, "iPod") == 4 ? "iPod4thGen" : "Newer iPod";
    if (head.find("iPad") != std::string::npos) {
        auto number = generation(head, "iPad");
        if (number == 1) return "iPad3G";
        if (number == 2) return "iPad2";
        return "Newer iPad";
    }
    // An id of no known family is returned unchanged, so the result is empty just when the id is.
    return modelID;
}

std::string KZJUtil::convertGMTToTimeZoneGMTStr(const platform::TimeZone& zone, const std::optional<std::string>& gmt) {
    // The user's clock setting picks the pattern; the conversion itself is shared with the variant
    // that takes a format.
    auto pattern = KZJUtilTime::timeIs24HourFormat() ? "timeZone_time_pattern_h24" : "timeZone_time_pattern";
    return convertGMTToTimeZoneGMTStrWithDateFormat(zone, gmt, KZJLocalization::localizedString(pattern));
}

std::string KZJUtil::convertGMTToTimeZoneGMTStrWithDateFormat(const platform::TimeZone& zone,
                                                              const std::optional<std::string>& gmt,
                                                              const std::string& format) {
    // Serves both a missing time and one that does not parse as "HH:mm".
    auto fallback = KZJLocalization::localizedString("no_current_time_text");
    if (!gmt) return fallback;
    // The time of day is today's, read in UTC and written in the zone: the zone's offset of
    // today moves the clock time, and a format that names the zone ("zzz") names this one.
    // Written in UTC after a shift by the offset, it was labelled "UTC" in every zone.
    auto parsed = platform::DateFormatter("HH:mm", "en_US_POSIX", platform::TimeZone::utc()).parse(*gmt);
    if (!parsed) return fallback;
    // Whole UTC days since the epoch. Added to the parsed time of day they give an instant today,
    // so "14:30" in a zone two hours ahead is written as 16:30.
    const auto today = std::chrono::floor<std::chrono::days>(platform::now().time_since_epoch());
    return platform::DateFormatter(format, platform::Device::current().localeIdentifier(), zone)
        .format(*parsed + today);
}

std::string KZJUtil::buildStamp(const std::string& compileDate, const std::string& compileTime) {
    // The compiler pads a one-digit day with a blank ("Jan  2 2026"); the pattern wants one.
    auto date = compileDate;
    platform::replaceAll(date, "  ", " 0");
    // The POSIX locale matches the English month names of __DATE__ on any device. Parsing and
    // writing both use UTC, so the digits pass through unshifted: "Jan  2 2026" at "03:04:05"
    // becomes "2601020304".
    auto parsed = platform::DateFormatter("MMM dd yyyy HH:mm:ss", "en_US_POSIX", platform::TimeZone::utc())
                      .parse(date + " " + compileTime);
    if (!parsed) return {};
    return platform::DateFormatter("yyMMddHHmm", "en_US_POSIX", platform::TimeZone::utc()).format(*parsed);
}

std::string KZJUtil::buildInfo() {
    auto& bundle = platform::Bundle::main();
    auto changelist = bundle.objectForInfoDictionaryKey("ChangelistNumber");
    std::string changelistText;
    // The number may be stored as text or as a JSON number; both end up as plain text.
    if (changelist.is_string()) changelistText = changelist.get<std::string>();
    if (changelist.is_number()) changelistText = changelist.dump();
    const bool hasChangelist = !changelist.is_null();
    auto pattern = KZJLocalization::localizedString("version_info");
    // The localized pattern has one slot for the whole version, which is widened here to two or
    // three dotted parts. The changelist is passed in either case but has a slot only when the key
    // exists.
    platform::replaceAll(pattern, "%@", hasChangelist ? "%@.%@.%@" : "%@.%@");
    // __DATE__ and __TIME__ are fixed when this source is compiled, so the stamp tells when that
    // happened, not when the program was linked.
    return KZJUtilString::stringWithFormat(
        pattern, {bundle.infoString("CFBundleVersion"), buildStamp(__DATE__, __TIME__), changelistText});
}

void KZJUtil::logJsonError(const platform::Error& error, std::string_view data, const std::string& infoString) {
    std::string where;
    // The offset is optional: it is added when the error carries it as an unsigned number and left
    // out otherwise.
    if (auto byte = error.userInfo.json().find("byte");
        byte != error.userInfo.json().end() && byte->is_number_unsigned())
        where = " at byte " + std::to_string(byte->get<std::size_t>());
    platform::log("JSON parsing error (" + infoString + ")" + where + ": " + platform::logExcerpt(error.description));
    // A hostile document may be tens of megabytes of anything: its start is enough.
    if (!data.empty()) platform::log("  errorString='" + platform::logExcerpt(data) + "'");
}

std::string KZJUtil::synchronousGetAddressFromLatitude(platform::net::HttpClient& http, double latitude,
                                                       double longitude) {
    // Without a configured host no request is made.
    const auto host = platform::Bundle::main().infoString("ReverseGeocodingURL");
    if (host.empty()) return {};
    char query[96];
    // "%f" writes six decimals, so coordinates in the usual degree ranges need about 45
    // characters, well within the buffer.
    std::snprintf(query, sizeof query, "/maps/geo?q=%f,%f&output=csv", latitude, longitude);
    platform::net::Request request;
    request.url = host + query;
    request.timeoutSeconds = gTimeoutURLConnection;
    // Blocks the calling thread until the reply arrives or the request fails, so it does not
    // belong on a thread that must stay responsive.
    auto reply = http.sendSync(request);
    if (!reply || !reply->isSuccess()) return {};
    auto text = reply->body;
    // Quotes have to go first, because the cut below counts characters of the unquoted text. A
    // reply of ten characters keeps its last four; one of six or fewer gives an empty text.
    platform::replaceAll(text, "\"", "");
    return text.size() > 6 ? text.substr(6) : std::string();
}

void KZJUtil::reportMemoryUsage() {}

platform::Result<platform::net::Cookie> KZJUtil::cookieForNameKey(const std::string& key) {
    // The cookie is moved out of the local optional, sparing a copy.
    if (auto cookie = platform::net::CookieStorage::shared()->cookieNamed(key)) return std::move(*cookie);
    return platform::Error{kUtilErrorDomain, kUtilErrorNoCookie, "Can not find requested cookie for key " + key};
}

platform::Result<std::string> KZJUtil::cookieValueForKey(const std::string& key) {
    // Relies on cookieForNameKey for the lookup and takes just the value from a cookie it finds.
    return cookieForNameKey(key).map([](const platform::net::Cookie& cookie) { return cookie.value; });
}

void KZJUtil::sendLocalNotification(const std::string& text) {
    platform::ui::SystemIntents::shared().presentLocalNotificationNow(text, false);
}

void KZJUtil::clearURLCache(platform::net::HttpClient& http) {
    const auto& cache = http.urlCache();
    // A client may have no cache, in which case nothing is logged or cleared.
    if (!cache) return;
    // Run before and after the clearing so that the log shows both states; it captures by
    // reference and reads the figures anew each time.
    auto report = [&] {
        platform::log("URL cache memory: " + std::to_string(cache->currentMemoryUsage()) + " of " +
                      std::to_string(cache->memoryCapacity()));
        platform::log("URL cache disk: " + std::to_string(cache->currentDiskUsage()) + " of " +
                      std::to_string(cache->diskCapacity()));
    };
    platform::log("*** BEFORE clean up ***");
    report();
    cache->removeAllCachedResponses();
    // The limit has to be read before it is set to zero, or there would be nothing to restore it
    // from. The disk limit is left alone.
    const auto capacity = cache->memoryCapacity();
    cache->setMemoryCapacity(0);
    cache->setMemoryCapacity(capacity);
    platform::log("*** AFTER clean up ***");
    report();
}

}  // namespace engine
