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

std::optional<double> positiveNumber(std::string_view text) {
    double value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value) || value <= 0) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<std::pair<std::pair<double, double>, double>> parseScreenSpec(const std::string& text) {
    const auto x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    const auto at = text.find('@', x);
    const std::string_view all(text);
    auto width = positiveNumber(all.substr(0, x));
    auto height = positiveNumber(all.substr(x + 1, at == std::string::npos ? std::string::npos : at - x - 1));
    auto scale = at == std::string::npos ? std::optional<double>(1) : positiveNumber(all.substr(at + 1));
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
    const auto equals = text.find('=');
    if (equals == std::string::npos || equals == 0) return malformed();
    auto value = platform::json::parse(std::string_view(text).substr(equals + 1));
    if (!value) return malformed();
    auto key = text.substr(0, equals);
    // Refused here, with the key named, rather than dropped by the store.
    if (auto storable = platform::UserDefaults::checkStorable(*value); !storable)
        return refuse("--set " + key + ": " + storable.error().description);
    return std::pair{std::move(key), std::move(value).value()};
}

std::optional<std::chrono::milliseconds> parseFeatureDelay(const std::string& text) {
    if (text == "never") return std::chrono::milliseconds::max();
    double seconds = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(seconds) || seconds < 0 ||
        seconds > 86400)
        return std::nullopt;
    return std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
}

bool parseHostility(const std::string& text, demo::DemoHostility& hostility) {
    const auto equals = text.find('=');
    if (equals == std::string::npos) return false;
    const auto reply = demo::hostileReplyNamed(std::string_view(text).substr(equals + 1));
    if (!reply) return false;
    const std::string service = text.substr(0, equals);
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
    static const std::regex form(
        R"(([0-9]{4})-([0-9]{2})-([0-9]{2})[T ]([0-9]{2}):([0-9]{2})(?::([0-9]{2}))?(Z|[+-][0-9]{2}:?[0-9]{2})?)");
    std::smatch match;
    if (!std::regex_match(text, match, form)) return std::nullopt;
    const auto number = [&](int group) { return match[group].matched ? std::stoi(match[group].str()) : 0; };
    const platform::DateComponents written{number(1), number(2), number(3), number(4), number(5), number(6), 0};
    // Read first as a UTC time, whose calendar has every time of every date: a date or a time
    // that is none (30 February, 24:00) reads back as another.
    const platform::Calendar utc(platform::TimeZone::utc());
    const auto asUTC = utc.date(written);
    if (!asUTC || written.hour > 23 || written.minute > 59 || written.second > 59) return std::nullopt;
    const auto read = utc.components(*asUTC);
    if (read.year != written.year || read.month != written.month || read.day != written.day) return std::nullopt;
    if (!match[7].matched) return platform::Calendar(zone).date(written);
    const std::string offset = match[7].str();
    if (offset == "Z") return asUTC;
    const int hours = std::stoi(offset.substr(1, 2));
    const int minutes = std::stoi(offset.substr(offset.size() - 2));
    if (hours > 18 || minutes > 59) return std::nullopt;
    const auto east = std::chrono::hours(hours) + std::chrono::minutes(minutes);
    return offset[0] == '+' ? *asUTC - east : *asUTC + east;
}

std::string runnerUsage() {
    return "usage: station-app [--base-url URL] [--station CALL] [--data-dir DIR] [--screen WxH@S]\n"
           "                   [--script FILE|-] [--launch-push FILE] [--set KEY=JSON]... [--window]\n"
           "                   [--feature-delay SECONDS|never] [--hostile SERVICE=REPLY]...\n"
           "                   [--request-log FILE]\n"
           "                   [--walk SEED [--walk-steps N] [--walk-seconds S] [--walk-replay FILE]]\n"
           "                   [--known-fault REGEX]... [--now INSTANT] [--zone ZONE]\n";
}

platform::Result<RunnerOptions> parseRunnerOptions(const std::vector<std::string>& args) {
    auto refuse = [](std::string reason) {
        return platform::Error{kRunnerErrorDomain, kErrorBadOption, std::move(reason)};
    };
    RunnerOptions options;
    std::optional<std::string> nowText;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const auto& arg = args[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            continue;
        }
        if (arg == "--window") {
            options.window = true;
            continue;
        }
        static const char* const withValue[] = {
            "--base-url",    "--station",       "--data-dir", "--screen", "--script",     "--launch-push",
            "--set",         "--feature-delay", "--hostile",  "--walk",   "--walk-steps", "--walk-seconds",
            "--walk-replay", "--known-fault",   "--now",      "--zone",   "--request-log"};
        if (std::find(std::begin(withValue), std::end(withValue), arg) == std::end(withValue)) {
            return refuse("unknown option '" + arg + "'");
        }
        auto text = value();
        if (!text) return refuse("option " + arg + " needs a value");
        if (arg == "--base-url") {
            if (text->rfind("http://", 0) != 0 && text->rfind("https://", 0) != 0) {
                return refuse("--base-url must be an http or https URL");
            }
            options.baseUrl = *text;
        } else if (arg == "--station") {
            if (text->empty()) return refuse("--station needs call letters");
            options.station = *text;
        } else if (arg == "--data-dir") {
            options.dataDir = *text;
        } else if (arg == "--screen") {
            auto screen = parseScreenSpec(*text);
            if (!screen) return refuse("--screen expects WxH@S, e.g. 375x667@2");
            options.width = screen->first.first;
            options.height = screen->first.second;
            options.scale = screen->second;
        } else if (arg == "--script") {
            options.script = *text;
        } else if (arg == "--launch-push") {
            options.launchPush = *text;
        } else if (arg == "--set") {
            auto setting = parseSetting(*text);
            if (!setting) return setting.error();
            options.settings.push_back(std::move(*setting));
        } else if (arg == "--feature-delay") {
            auto delay = parseFeatureDelay(*text);
            if (!delay) return refuse("--feature-delay expects seconds or never, e.g. 8");
            options.featureDelay = *delay;
        } else if (arg == "--hostile") {
            if (!parseHostility(*text, options.hostility))
                return refuse(
                    "--hostile expects SERVICE=REPLY: tiles, features, capabilities, traffic or news, "
                    "and endless, bomb, trickle, portal, redirect-loop, redirect-file, broken-chunks or status500");
        } else if (arg == "--request-log") {
            options.requestLog = *text;
        } else if (arg == "--walk") {
            std::uint64_t seed = 0;
            auto [ptr, ec] = std::from_chars(text->data(), text->data() + text->size(), seed);
            if (ec != std::errc() || ptr != text->data() + text->size())
                return refuse("--walk expects a seed, e.g. 42");
            options.walkSeed = seed;
        } else if (arg == "--walk-steps") {
            int steps = 0;
            auto [ptr, ec] = std::from_chars(text->data(), text->data() + text->size(), steps);
            if (ec != std::errc() || ptr != text->data() + text->size() || steps < 1)
                return refuse("--walk-steps expects a number of steps, e.g. 500");
            options.walkSteps = steps;
        } else if (arg == "--walk-seconds") {
            auto seconds = positiveNumber(*text);
            if (!seconds) return refuse("--walk-seconds expects seconds, e.g. 60");
            options.walkSeconds = *seconds;
        } else if (arg == "--walk-replay") {
            options.walkReplay = *text;
        } else if (arg == "--known-fault") {
            try {
                std::regex check(*text);
            } catch (const std::regex_error&) {
                return refuse("--known-fault expects a regular expression");
            }
            options.knownFaults.push_back(*text);
        } else if (arg == "--now") {
            nowText = *text;
        } else if (arg == "--zone") {
            if (!platform::TimeZone::named(*text)) return refuse("--zone expects a time zone, e.g. America/New_York");
            options.zone = *text;
        }
    }
    // A time of day without an offset is read in the run's zone, whichever option came first.
    if (nowText) {
        const auto zone = options.zone ? *platform::TimeZone::named(*options.zone) : platform::TimeZone::local();
        options.now = parseInstant(*nowText, zone);
        if (!options.now)
            return refuse(
                "--now expects an instant, e.g. 2026-12-17T05:10:00Z, or a local time, e.g. 2026-12-17T00:10");
    }
    if (options.walkSeed && options.script) return refuse("--walk and --script cannot be given together");
    return options;
}

}  // namespace runner
