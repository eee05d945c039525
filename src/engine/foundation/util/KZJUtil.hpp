#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/foundation/Date.hpp"
#include "platform/foundation/Error.hpp"
#include "platform/foundation/Result.hpp"
#include "platform/net/CookieStorage.hpp"
#include "platform/ui/Geometry.hpp"

namespace platform::net {
class HttpClient;
}
namespace platform::ui {
class AlertView;
class AlertViewDelegate;
class Font;
}  // namespace platform::ui

namespace engine {

/// Error domain of the engine's utilities' look-ups.
inline constexpr const char* kUtilErrorDomain = "engine.util";
inline constexpr long kUtilErrorNoCookie = 1;

/// Device facts, map-scale arithmetic, digests and small text and time functions shared
/// by the engine. Stateless apart from the operating-system version, computed once.
class KZJUtil {
public:
    /// Reports an abstract operation a subclass failed to override: logs
    /// "ABORT: Method <name> not implemented" and stops the program.
    [[noreturn]] static void methodNotImplemented(const char* name, const char* file = __builtin_FILE(),
                                                  int line = __builtin_LINE());

    /// "Name, ST" for a United States location, "Name, Country" elsewhere, the "Alias"
    /// when wanted and set; empty for a missing info.
    static std::string locationNameFromDictionary(const nlohmann::json& info);
    static std::string locationNameFromDictionaryUseAlias(const nlohmann::json& info, bool useAlias);

    /// The value of the dictionary's first key; null for an empty or non-object value.
    static nlohmann::json getFirstEntryFromDict(const nlohmann::json& dictionary);
    /// The latitude where the line through the two points crosses longitude 0.
    static double lineInterpolationForPointOne(double latitude1, double longitude1, double latitude2,
                                               double longitude2);
    static double calculateDistanceBetweenPointFirst(platform::ui::Point first, platform::ui::Point second);

    /// The text when it fits `width` in `font`; otherwise as much of its start as fits
    /// together with a trailing "...". Main thread only (text measurement).
    static std::string shortString(const std::string& text, const platform::ui::Font& font, double width);
    /// Shows the "network_error_header" alert with a single "button_retry" button.
    static std::shared_ptr<platform::ui::AlertView> showLocationAlert(
        std::weak_ptr<platform::ui::AlertViewDelegate> delegate);
    /// "(x,y) W:w H:h" and "(x,y)", two decimals each.
    static std::string stringFromRect(const platform::ui::Rect& rect);
    static std::string stringFromPoint(platform::ui::Point point);

    static float kmPerPixel(float worldWidthPixels);
    /// Kilometres to pixels at a zoom level (above 32 counts as 32).
    static std::int32_t kmDistToPixel(float km, unsigned zoomLevel);
    static float geoDistToKm(float degrees);
    static float pagesToMB(float pages);
    /// 2^n for n 0..31; any larger n gives 4,294,967,295.
    static std::uint32_t pow2(unsigned n);

    /// Does nothing: the engine keeps no memory statistics of its own.
    static void reportMemoryUsage();
    static bool isEventTouchHandling();
    /// The system version as major + minor / 10, computed once.
    static float getOSVersion();
    static int deviceMajorVersion();
    /// `getOSVersion` written with one decimal ("6.1").
    static std::string getSystemVersion();

    static bool amIAnIPad();
    static bool amIAnIPhone5();
    static bool isRetinaDisplay();
    static bool isRetina4Inch();

    /// Lower-case hexadecimal digests.
    static std::string md5FromData(std::string_view bytes);
    static std::string sha1HashForString(std::string_view text);
    /// Each byte as one character.
    static std::string stringFromData(std::string_view bytes);

    /// The number followed by the localized degree sign.
    static std::string formatedTemperature(int temperature);
    /// The pattern with "%s" as "%@" and "{0}" to "{4}" as "%1$@" to "%5$@", the placeholders
    /// `KZJUtilString::stringWithFormat` fills. The localization corrects every text it looks
    /// up so, and this is its correction.
    static std::string stringWithCorrectedPatternFormat(const std::string& pattern);
    /// The user's first preferred language; "en" without one.
    static std::string preferredLanguage();

    /// Free space of the file system holding the app's data folder, in MiB.
    static double freeDiskSpaceInMb();

    static std::string getDeviceId();
    static std::string getDeviceIdLowerCase();
    static std::string getDeviceModelLowerCase();
    static std::string deviceModelID();
    /// A readable name of the device's model id.
    static std::string deviceName();
    /// `deviceName`, with the model id in parentheses when asked.
    static std::string deviceNameWithDeviceModel(bool withModel);
    /// The readable name of any model id.
    static std::string deviceNameForModelID(const std::string& modelID);

    /// An "HH:mm" time of day taken as GMT, shifted by the zone's offset and written with
    /// the localized time pattern (24-hour when the clock is); the localized
    /// "no_current_time_text" for a missing or unreadable time.
    static std::string convertGMTToTimeZoneGMTStr(const platform::TimeZone& zone,
                                                  const std::optional<std::string>& gmt);
    static std::string convertGMTToTimeZoneGMTStrWithDateFormat(const platform::TimeZone& zone,
                                                                const std::optional<std::string>& gmt,
                                                                const std::string& format);

    /// The localized "version_info" filled with the bundle version, the build stamp
    /// (yyMMddHHmm) and, when the bundle has one, the "ChangelistNumber".
    static std::string buildInfo();
    /// The build stamp of a compiler date and time ("Jan  2 2026", "13:45:00").
    static std::string buildStamp(const std::string& compileDate, const std::string& compileTime);

    /// The address text a reverse-geocoding service gives for a coordinate (its CSV reply
    /// without double quotes and without its leading status fields); empty when the service
    /// is not configured (information key "ReverseGeocodingURL") or does not answer. Asked
    /// through `http`, its engine's client.
    static std::string synchronousGetAddressFromLatitude(platform::net::HttpClient& http, double latitude,
                                                         double longitude);
    /// Empties `http`'s URL cache (its engine's), logging its usage before and after.
    static void clearURLCache(platform::net::HttpClient& http);

    /// The first cookie of the shared cookie store (the one the engine's requests use)
    /// named `key`; an error (`kUtilErrorNoCookie`) when there is none.
    static platform::Result<platform::net::Cookie> cookieForNameKey(const std::string& key);
    static platform::Result<std::string> cookieValueForKey(const std::string& key);

    /// Shows a notification with `text` at once, without an action button.
    static void sendLocalNotification(const std::string& text);

    static void logJsonError(const platform::Error& error, std::string_view data, const std::string& infoString);
};

}  // namespace engine
