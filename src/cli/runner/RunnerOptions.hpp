#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "cli/demo/DemoHostileReplies.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/foundation/Result.hpp"

namespace runner {

/// The app runner's command line.
struct RunnerOptions {
    std::string baseUrl;            // empty: start the demo service and use it
    std::string station;            // empty: the app's default call letters
    std::filesystem::path dataDir;  // empty: platform::Device::defaultDataDirectory()
    double width = 375, height = 667, scale = 2;
    std::optional<std::string> script;  // a file, or "-" for standard input
    std::optional<std::filesystem::path> launchPush;
    std::vector<std::pair<std::string, nlohmann::json>> settings;  // --set, in order
    bool window = false;
    bool help = false;
    /// The in-process demo's feature documents answered this late (--feature-delay SECONDS|never).
    std::chrono::milliseconds featureDelay{0};
    /// In-process demo services that misbehave (--hostile SERVICE=REPLY, repeatable).
    demo::DemoHostility hostility;
    /// --request-log FILE: a line for every request the in-process demo services answer.
    std::optional<std::filesystem::path> requestLog;
    /// --walk SEED: the whole-app walker drives the app instead of a script.
    std::optional<std::uint64_t> walkSeed;
    int walkSteps = 1000;                   // --walk-steps N
    std::optional<double> walkSeconds;      // --walk-seconds S
    std::optional<std::string> walkReplay;  // --walk-replay FILE (default: DATA_DIR/walk-SEED.txt)
    /// --known-fault REGEX (repeatable): faults `check` finds that are being fixed elsewhere, told once.
    std::vector<std::string> knownFaults;
    /// --now INSTANT: the calendar time the run begins at, on the app's clock and the in-process
    /// demo station's alike; none: the machine's (or STATION_NOW's, see `runnerMain`).
    std::optional<platform::Date> now;
    /// --zone ZONE: the device's time zone for the run ("Asia/Kolkata"); none: the machine's (TZ).
    std::optional<std::string> zone;
};

/// The environment variable that gives --now to every run that has none, so a harness runs
/// every app it starts (the runner tests') at one chosen instant.
inline constexpr const char* kStartInstantVariable = "STATION_NOW";

/// An instant as "2026-12-17T05:10:00Z" or "2026-12-17T00:10:00-05:00", or as a time of day in
/// `zone` without an offset ("2026-12-17T00:10"); a blank may stand for the "T" and the seconds
/// may be left out. None when malformed or not a date of the calendar.
std::optional<platform::Date> parseInstant(const std::string& text, const platform::TimeZone& zone);

/// "SERVICE=REPLY" (SERVICE tiles, features, capabilities, traffic or news; REPLY as
/// `demo::hostileReplyNamed` names them) applied to `hostility`; false when malformed.
bool parseHostility(const std::string& text, demo::DemoHostility& hostility);

/// "SECONDS" (a number of seconds, 0 or more) or "never"; none when malformed.
std::optional<std::chrono::milliseconds> parseFeatureDelay(const std::string& text);

/// Domain of the runner's own errors; a refused command line has code `kErrorBadOption`.
inline constexpr const char* kRunnerErrorDomain = "runner";
inline constexpr long kErrorBadOption = 1;

/// The options in `args` (without the program name), or an error whose description says
/// what is wrong with them.
platform::Result<RunnerOptions> parseRunnerOptions(const std::vector<std::string>& args);

/// "WxH@S" (the "@S" part may be left out: scale 1); none when malformed or not positive.
std::optional<std::pair<std::pair<double, double>, double>> parseScreenSpec(const std::string& text);

/// "KEY=JSON"; `kErrorBadOption` saying why when there is no key, the value is not JSON, or
/// the settings store could not read it back (`platform::UserDefaults::checkStorable`).
platform::Result<std::pair<std::string, nlohmann::json>> parseSetting(const std::string& text);

/// The usage text.
std::string runnerUsage();

}  // namespace runner
