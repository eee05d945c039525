/*
 * Turns the runner's command line into a `RunnerOptions`, or into one error that says which word
 * was refused and why. `parseRunnerOptions` reads the words from left to right, trying each as a
 * switch first and then as an option that takes the word after it. A table pairs each such option
 * with a function that checks the value and writes it into a shared `Reading`. What depends on
 * several options waits for `finishReading`, which runs once after the last word. The public
 * parsers know nothing of `Reading`; the apply functions call them and give the refusal its
 * wording.
 */
#include "cli/runner/RunnerOptions.hpp"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <string_view>
#include <utility>

#include "platform/foundation/Json.hpp"
#include "platform/foundation/UserDefaults.hpp"

namespace runner {

namespace {

// The number must fill the whole text: `from_chars` takes no leading blank or plus sign, and the
// end check turns away "375px". It does read "inf" and "nan", hence the `isfinite` test. An empty
// text is no number either.
std::optional<double> positiveNumber(std::string_view text) {
    double value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value) || value <= 0) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

// For "375x667@2" the 'x' is at 3 and the '@' at 7, so the height is the 7 - 3 - 1 = 3 characters
// from 4 on, "667", and the scale is "2".
std::optional<std::pair<std::pair<double, double>, double>> parseScreenSpec(const std::string& text) {
    const auto x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    // Searched from the 'x' on, so an '@' before it stays in the width's text and makes that fail
    // as a number.
    const auto at = text.find('@', x);
    const std::string_view all(text);
    auto width = positiveNumber(all.substr(0, x));
    auto height = positiveNumber(all.substr(x + 1, at == std::string::npos ? std::string::npos : at - x - 1));
    // Only a missing '@' means scale 1; "375x667@" leaves an empty scale, which is refused.
    auto scale = at == std::string::npos ? std::optional<double>(1) : positiveNumber(all.substr(at + 1));
    // The upper limits are themselves allowed: scale 4 and sides of 10000 pass. Zero and negative
    // numbers were already turned away by `positiveNumber`.
    if (!width || !height || !scale || *scale > 4 || *width > 10000 || *height > 10000) return std::nullopt;
    return std::pair{std::pair{*width, *height}, *scale};
}

platform::Result<std::pair<std::string, nlohmann::json>> parseSetting(const std::string& text) {
    const auto refuse = [](std::string reason) {
        return platform::Error{kRunnerErrorDomain, kErrorBadOption, std::move(reason)};
    };
    const auto malformed = [&] {
        return refuse("--set expects KEY=JSON, e.g. com.morlun.morlunnews.UserHasViewedTutorial=true");
    };
    // The first '=' ends the key, so later ones belong to the JSON: a="b=c" sets `a` to the string
    // b=c. A string value needs its JSON quotes.
    const auto equals = text.find('=');
    if (equals == std::string::npos || equals == 0) return malformed();
    auto value = platform::json::parse(std::string_view(text).substr(equals + 1));
    if (!value) return malformed();
    // Taken before the storable check because the refusal names the key.
    auto key = text.substr(0, equals);
    // Refused here, with the key named, rather than dropped by the store.
    if (auto storable = platform::UserDefaults::checkStorable(*value); !storable)
        return refuse("--set " + key + ": " + storable.error().description);
    return std::pair{std::move(key), std::move(value).value()};
}

std::optional<std::chrono::milliseconds> parseFeatureDelay(const std::string& text) {
    // The largest duration stands for "never". Code that uses the delay must test for it before
    // adding it to a time, since the sum would overflow.
    if (text == "never") return std::chrono::milliseconds::max();
    double seconds = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(seconds) || seconds < 0 ||
        seconds > 86400)
        return std::nullopt;
    // Cuts off fractions of a millisecond: 0.0015 seconds become 1 ms. The limit of 86400 seconds
    // keeps the product at 86,400,000 at most, well inside the integer's range.
    return std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
}

// `hostility` is written only once both the reply and the service are known, so a refused text
// leaves it as it was. Naming a service again replaces its earlier reply; the other services keep
// theirs.
bool parseHostility(const std::string& text, demo::DemoHostility& hostility) {
    const auto equals = text.find('=');
    if (equals == std::string::npos) return false;
    const auto reply = demo::hostileReplyNamed(std::string_view(text).substr(equals + 1));
    if (!reply) return false;
    const std::string service = text.substr(0, equals);
    // Each name points at its field in the caller's `hostility`, so assigning through the slot
    // changes the caller's object.
    std::pair<const char*, std::optional<demo::HostileReply>*> services[] = {{"tiles", &hostility.tiles},
                                                                             {"features", &hostility.features},
                                                                             {"capabilities", &hostility.capabilities},
                                                                             {"traffic", &hostility.traffic},
                                                                             {"news", &hostility.news}};
    for (auto& [name, slot] : services) {
        if (service != name) continue;
        *slot = reply;
        return true;
    }
    return false;
}

std::optional<platform::Date> parseInstant(const std::string& text, const platform::TimeZone& zone) {
    // Compiled once, on the first call. Group 6 is the optional seconds and group 7 the optional
    // offset; the groups before them are always matched.
    static const std::regex form(
        R"(([0-9]{4})-([0-9]{2})-([0-9]{2})[T ]([0-9]{2}):([0-9]{2})(?::([0-9]{2}))?(Z|[+-][0-9]{2}:?[0-9]{2})?)");
    std::smatch match;
    if (!std::regex_match(text, match, form)) return std::nullopt;
    // Seconds left out count as 0. The pattern allows four digits at most in a group, so `stoi`
    // cannot throw here.
    const auto number = [&](int group) { return match[group].matched ? std::stoi(match[group].str()) : 0; };
    const platform::DateComponents written{number(1), number(2), number(3), number(4), number(5), number(6), 0};
    // Read first as a UTC time, whose calendar has every time of every date: a date or a time
    // that is none (30 February, 24:00) reads back as another.
    const platform::Calendar utc(platform::TimeZone::utc());
    const auto asUTC = utc.date(written);
    // The comparison below looks at the date alone, so a time that overflows within its day, such
    // as 12:75, has to be refused here.
    if (!asUTC || written.hour > 23 || written.minute > 59 || written.second > 59) return std::nullopt;
    const auto read = utc.components(*asUTC);
    if (read.year != written.year || read.month != written.month || read.day != written.day) return std::nullopt;
    // Without an offset the same fields are read again, now as a local time in `zone`; `asUTC` has
    // served only to check them.
    if (!match[7].matched) return platform::Calendar(zone).date(written);
    const std::string offset = match[7].str();
    if (offset == "Z") return asUTC;
    const int hours = std::stoi(offset.substr(1, 2));
    // Counted from the end, so that "+05:30" and "+0530" both give 30.
    const int minutes = std::stoi(offset.substr(offset.size() - 2));
    if (hours > 18 || minutes > 59) return std::nullopt;
    const auto east = std::chrono::hours(hours) + std::chrono::minutes(minutes);
    // A zone east of UTC is ahead of it, so its offset is taken off: 00:10 at -05:00 is 00:10 plus
    // five hours, 05:10 UTC.
    return offset[0] == '+' ? *asUTC - east : *asUTC + east;
}

std::string runnerUsage() {
    // Written by hand, apart from `kValueOptions` and `applySwitch`: an option added there has to
    // be added here too.
    return "usage: station-app [--base-url URL] [--station CALL] [--data-dir DIR] [--screen WxH@S]\n"
           "                   [--script FILE|-] [--launch-push FILE] [--set KEY=JSON]... [--window]\n"
           "                   [--feature-delay SECONDS|never] [--hostile SERVICE=REPLY]...\n"
           "                   [--request-log FILE]\n"
           "                   [--walk SEED [--walk-steps N] [--walk-seconds S] [--walk-replay FILE]]\n"
           "                   [--known-fault REGEX]... [--now INSTANT] [--zone ZONE]\n";
}

namespace {

platform::Error refusal(std::string reason) {
    return platform::Error{kRunnerErrorDomain, kErrorBadOption, std::move(reason)};
}

// A command line as it is read: the options so far, and --now's text, which is read once the
// run's zone is known.
struct Reading {
    RunnerOptions options;
    std::optional<std::string> nowText;
};

// What a value does to the options; why it is refused, when it is.
using ApplyValue = std::optional<platform::Error> (*)(const std::string& value, Reading& reading);

// A value taken as it is (a path), into a field of the options.
template <auto field>
std::optional<platform::Error> keep(const std::string& value, Reading& reading) {
    // The assignment converts the string to the field's own type, a path or an optional, so one
    // template serves them all. Nothing is checked, not even for emptiness.
    reading.options.*field = value;
    return std::nullopt;
}

std::optional<platform::Error> keepNowText(const std::string& value, Reading& reading) {
    reading.nowText = value;
    return std::nullopt;
}

std::optional<platform::Error> applyBaseUrl(const std::string& value, Reading& reading) {
    if (value.rfind("http://", 0) != 0 && value.rfind("https://", 0) != 0)
        return refusal("--base-url must be an http or https URL");
    reading.options.baseUrl = value;
    return std::nullopt;
}

std::optional<platform::Error> applyStation(const std::string& value, Reading& reading) {
    if (value.empty()) return refusal("--station needs call letters");
    reading.options.station = value;
    return std::nullopt;
}

std::optional<platform::Error> applyScreen(const std::string& value, Reading& reading) {
    auto screen = parseScreenSpec(value);
    if (!screen) return refusal("--screen expects WxH@S, e.g. 375x667@2");
    // Replaces all three defaults at once: "414x736" sets the scale to 1, not to the default 2.
    reading.options.width = screen->first.first;
    reading.options.height = screen->first.second;
    reading.options.scale = screen->second;
    return std::nullopt;
}

std::optional<platform::Error> applySetting(const std::string& value, Reading& reading) {
    auto setting = parseSetting(value);
    // Passed on unchanged, since `parseSetting` already says whether the form or the value was at
    // fault.
    if (!setting) return setting.error();
    // Appended, so a key given twice keeps both entries in the order of the command line.
    reading.options.settings.push_back(std::move(*setting));
    return std::nullopt;
}

std::optional<platform::Error> applyFeatureDelay(const std::string& value, Reading& reading) {
    auto delay = parseFeatureDelay(value);
    if (!delay) return refusal("--feature-delay expects seconds or never, e.g. 8");
    reading.options.featureDelay = *delay;
    return std::nullopt;
}

std::optional<platform::Error> applyHostility(const std::string& value, Reading& reading) {
    if (parseHostility(value, reading.options.hostility)) return std::nullopt;
    return refusal(
        "--hostile expects SERVICE=REPLY: tiles, features, capabilities, traffic or news, "
        "and endless, bomb, trickle, portal, redirect-loop, redirect-file, broken-chunks or status500");
}

// The whole text as a number of type T; none when anything else is in it.
template <class T>
std::optional<T> wholeNumber(const std::string& text) {
    // The type sets the range: "-1" is no `uint64_t`, and a number too large for `T` is an error
    // rather than wrapped. "1e3" is refused as an integer because reading stops at the 'e'.
    T number{};
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
    return number;
}

std::optional<platform::Error> applyWalkSeed(const std::string& value, Reading& reading) {
    const auto seed = wholeNumber<std::uint64_t>(value);
    if (!seed) return refusal("--walk expects a seed, e.g. 42");
    // Seed 0 is a seed like the others; only an empty optional means that no walk was asked for.
    reading.options.walkSeed = *seed;
    return std::nullopt;
}

std::optional<platform::Error> applyWalkSteps(const std::string& value, Reading& reading) {
    const auto steps = wholeNumber<int>(value);
    if (!steps || *steps < 1) return refusal("--walk-steps expects a number of steps, e.g. 500");
    reading.options.walkSteps = *steps;
    return std::nullopt;
}

std::optional<platform::Error> applyWalkSeconds(const std::string& value, Reading& reading) {
    auto seconds = positiveNumber(value);
    if (!seconds) return refusal("--walk-seconds expects seconds, e.g. 60");
    reading.options.walkSeconds = *seconds;
    return std::nullopt;
}

std::optional<platform::Error> applyKnownFault(const std::string& value, Reading& reading) {
    try {
        // Compiled only to learn whether it is valid, as the constructor throws when it is not.
        // The options keep the text, so whoever matches with it compiles it again.
        std::regex check(value);
    } catch (const std::regex_error&) {
        return refusal("--known-fault expects a regular expression");
    }
    reading.options.knownFaults.push_back(value);
    return std::nullopt;
}

std::optional<platform::Error> applyZone(const std::string& value, Reading& reading) {
    // `finishReading` dereferences the lookup of this name without a test, which holds only
    // because unknown names are refused here.
    if (!platform::TimeZone::named(value)) return refusal("--zone expects a time zone, e.g. America/New_York");
    reading.options.zone = value;
    return std::nullopt;
}

// The options that take a value, each with what its value does.
const std::pair<std::string_view, ApplyValue> kValueOptions[] = {
    {"--base-url", applyBaseUrl},
    {"--station", applyStation},
    {"--data-dir", keep<&RunnerOptions::dataDir>},
    {"--screen", applyScreen},
    {"--script", keep<&RunnerOptions::script>},
    {"--launch-push", keep<&RunnerOptions::launchPush>},
    {"--set", applySetting},
    {"--feature-delay", applyFeatureDelay},
    {"--hostile", applyHostility},
    {"--request-log", keep<&RunnerOptions::requestLog>},
    {"--walk", applyWalkSeed},
    {"--walk-steps", applyWalkSteps},
    {"--walk-seconds", applyWalkSeconds},
    {"--walk-replay", keep<&RunnerOptions::walkReplay>},
    {"--known-fault", applyKnownFault},
    {"--now", keepNowText},
    {"--zone", applyZone},
};

// Compares whole words, so "--screen=375x667" matches no entry. A null result means the word is
// not an option with a value.
ApplyValue valueOption(const std::string& arg) {
    for (const auto& [name, apply] : kValueOptions)
        if (arg == name) return apply;
    return nullptr;
}

// The options that stand alone; false for any other word.
bool applySwitch(const std::string& arg, RunnerOptions& options) {
    if (arg == "--help" || arg == "-h") {
        // Reading goes on after this, so a bad word later on the line still yields an error
        // instead of options with `help` set.
        options.help = true;
        return true;
    }
    if (arg == "--window") {
        options.window = true;
        return true;
    }
    return false;
}

// What can be judged only on the whole line: --now, in the run's zone whichever option came
// first, and options that exclude each other.
platform::Result<RunnerOptions> finishReading(Reading reading) {
    auto& options = reading.options;
    if (reading.nowText) {
        // The zone is the run's own when --zone was given, before or after --now, and the
        // machine's otherwise.
        const auto zone = options.zone ? *platform::TimeZone::named(*options.zone) : platform::TimeZone::local();
        options.now = parseInstant(*reading.nowText, zone);
        if (!options.now)
            return refusal(
                "--now expects an instant, e.g. 2026-12-17T05:10:00Z, or a local time, e.g. 2026-12-17T00:10");
    }
    if (options.walkSeed && options.script) return refusal("--walk and --script cannot be given together");
    // `options` is a reference into `reading`, so without the move the whole struct would be
    // copied.
    return std::move(options);
}

}  // namespace

// Stops at the first refusal, dropping what was read so far. An option given twice keeps its last
// value, except for --set and --known-fault, which collect theirs, and --hostile, which keeps one
// reply per service.
platform::Result<RunnerOptions> parseRunnerOptions(const std::vector<std::string>& args) {
    Reading reading;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const auto& arg = args[i];
        if (applySwitch(arg, reading.options)) continue;
        const auto apply = valueOption(arg);
        if (!apply) return refusal("unknown option '" + arg + "'");
        // Has to come before the `++i` below, which would otherwise index past the end when the
        // option is the last word.
        if (i + 1 >= args.size()) return refusal("option " + arg + " needs a value");
        // Takes the next word whatever it looks like: in "--script --window" the script is named
        // "--window", and no window is asked for.
        if (auto refused = apply(args[++i], reading)) return *refused;
    }
    return finishReading(std::move(reading));
}

}  // namespace runner
