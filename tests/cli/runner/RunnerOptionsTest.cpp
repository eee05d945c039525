/*
 * Checks how the runner turns text into settings: whole argument lists go in, and either a filled
 * RunnerOptions or an error comes out. The first tests cover accepted options with their defaults,
 * then a table of refusals with the error each must carry. The rest look closer at single values:
 * how deep a --set value may nest, how an instant is resolved against a time zone, and which paths
 * are cut from a service URL. The tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/runner/AppRunner.hpp"
#include "cli/runner/RunnerOptions.hpp"

namespace {

using runner::parseRunnerOptions;
using runner::RunnerOptions;

// One long command line sets many options at once, so an option that swallowed its neighbour's
// argument would show in the fields after it. --window takes no value: the --feature-delay right
// behind it must still be read as an option.
TEST(RunnerOptionsTest, OptionsAreReadInOrder) {
    auto parsed =
        parseRunnerOptions({"--base-url", "http://127.0.0.1:9000", "--station", "WXYZ", "--data-dir", "/tmp/d",
                            "--screen", "320x568@3", "--script", "-", "--launch-push", "p.json", "--set", "a=true",
                            "--set", "b={\"x\": [1]}", "--window", "--feature-delay", "8"});
    ASSERT_TRUE(parsed) << parsed.error().description;
    const auto& o = *parsed;
    EXPECT_EQ(o.baseUrl, "http://127.0.0.1:9000");
    EXPECT_EQ(o.station, "WXYZ");
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.width, 320);
    EXPECT_EQ(o.height, 568);
    EXPECT_EQ(o.scale, 3);
    EXPECT_EQ(o.script, "-");
    EXPECT_EQ(o.launchPush, "p.json");
    ASSERT_EQ(o.settings.size(), 2u);
    EXPECT_EQ(o.settings[0].first, "a");
    // The text after the equals sign is parsed as JSON, so this is a boolean; the string "true"
    // would compare unequal.
    EXPECT_EQ(o.settings[0].second, true);
    EXPECT_EQ(o.settings[1].second, (nlohmann::json{{"x", {1}}}));
    EXPECT_TRUE(o.window);
    EXPECT_EQ(o.featureDelay, std::chrono::seconds(8));
    // "never" is stored as the largest millisecond count, not as an empty value, so arithmetic on
    // this delay has to allow for overflow.
    EXPECT_EQ(parseRunnerOptions({"--feature-delay", "never"})->featureDelay, std::chrono::milliseconds::max());
    // Each --hostile adds one service=reply pair to the same hostility value. It is copied out
    // because the parse result is a temporary that dies with the statement; a reference taken
    // through the arrow would dangle.
    const auto hostility = parseRunnerOptions({"--hostile", "tiles=endless", "--hostile", "traffic=bomb", "--hostile",
                                               "features=trickle", "--hostile", "news=trickle"})
                               ->hostility;
    EXPECT_EQ(hostility.tiles, demo::HostileReply::Endless);
    EXPECT_EQ(hostility.traffic, demo::HostileReply::GzipBomb);
    EXPECT_EQ(hostility.features, demo::HostileReply::Trickle);
    EXPECT_EQ(hostility.news, demo::HostileReply::Trickle);
    // A service that no --hostile names stays empty.
    EXPECT_EQ(hostility.capabilities, std::nullopt);
    const auto answered =
        parseRunnerOptions({"--hostile", "traffic=portal", "--hostile", "news=redirect-loop", "--hostile",
                            "capabilities=broken-chunks", "--hostile", "tiles=status500"})
            ->hostility;
    EXPECT_EQ(answered.traffic, demo::HostileReply::Portal);
    EXPECT_EQ(answered.news, demo::HostileReply::RedirectLoop);
    EXPECT_EQ(answered.capabilities, demo::HostileReply::BrokenChunks);
    EXPECT_EQ(answered.tiles, demo::HostileReply::Status500);
    EXPECT_EQ(parseRunnerOptions({"--request-log", "requests.txt"})->requestLog, "requests.txt");

    auto defaults = *parseRunnerOptions({});
    EXPECT_EQ(defaults.width, 375);
    EXPECT_EQ(defaults.height, 667);
    EXPECT_EQ(defaults.scale, 2);
    EXPECT_FALSE(defaults.script);
    EXPECT_EQ(defaults.featureDelay, std::chrono::milliseconds(0));
    // These are presence tests: an optional holding any reply counts as true, whichever reply it
    // is.
    EXPECT_FALSE(defaults.hostility.tiles || defaults.hostility.features || defaults.hostility.capabilities ||
                 defaults.hostility.traffic || defaults.hostility.news);
    EXPECT_FALSE(defaults.walkSeed);
    EXPECT_FALSE(defaults.requestLog);

    auto walk = *parseRunnerOptions({"--walk", "42", "--walk-steps", "500", "--walk-seconds", "60", "--walk-replay",
                                     "steps.txt", "--known-fault", "a bare window", "--known-fault", "at \\(1, 2\\)"});
    EXPECT_EQ(walk.walkSeed, 42u);
    EXPECT_EQ(walk.walkSteps, 500);
    EXPECT_EQ(walk.walkSeconds, 60);
    EXPECT_EQ(walk.walkReplay, "steps.txt");
    // Repeated --known-fault values pile up in the order given, with their text untouched. They
    // are patterns: the backslashes make the parentheses literal, and the next test has an
    // unbalanced one refused.
    EXPECT_EQ(walk.knownFaults, (std::vector<std::string>{"a bare window", "at \\(1, 2\\)"}));
}

TEST(RunnerOptionsTest, BadOptionsAreRefused) {
    // Each row is a whole command line. Most fail on a single value, such as a missing argument, a
    // scale of 0 or an empty key in "=true". --walk and --script are both accepted in the test
    // above, so their row is refused for the combination. 30 February has the right shape but is
    // no real day.
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"--station"},
        {"--screen", "375x667@0"},
        {"--screen", "375by667"},
        {"--screen", "-3x667@2"},
        {"--set", "noequals"},
        {"--set", "=true"},
        {"--set", "key={broken"},
        {"--base-url", "file:///etc/passwd"},
        {"--feature-delay", "-1"},
        {"--feature-delay", "soon"},
        {"--feature-delay", "1e9"},
        {"--hostile", "tiles"},
        {"--hostile", "tiles=slow"},
        {"--hostile", "weather=endless"},
        {"--walk", "-3"},
        {"--walk", "seed"},
        {"--walk-steps", "0"},
        {"--walk-seconds", "never"},
        {"--known-fault", "(unclosed"},
        {"--walk", "1", "--script", "tour.txt"},
        {"--now", "tomorrow"},
        {"--now", "2026-02-30T12:00Z"},
        {"--zone", "Springfield/Illinois"},
    };
    for (const auto& args : cases) {
        auto parsed = parseRunnerOptions(args);
        // Stops at the first row that is accepted, since there would be no error to read below.
        // The label is only the option's name, which several rows share.
        ASSERT_FALSE(parsed) << args[0];
        EXPECT_EQ(parsed.error().domain, runner::kRunnerErrorDomain) << args[0];
        EXPECT_EQ(parsed.error().code, runner::kErrorBadOption) << args[0];
        EXPECT_FALSE(parsed.error().description.empty()) << args[0];
    }
}

// The store reads back values nested up to 127 levels (its file nests them once more): a
// deeper one is refused here, naming the key, instead of being written into a file the next
// start would have to set aside with every choice in it.
TEST(RunnerOptionsTest, ASettingTheStoreCouldNotReadBackIsRefused) {
    // Builds empty arrays inside one another: nested(2) is "[[]]", two levels. The two calls below
    // sit on either side of the limit.
    const auto nested = [](std::size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); };
    EXPECT_TRUE(parseRunnerOptions({"--set", "deep=" + nested(127)}));
    auto parsed = parseRunnerOptions({"--set", "deep=" + nested(128)});
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.error().code, runner::kErrorBadOption);
    EXPECT_EQ(
        parsed.error().description,
        "--set deep: the value is nested more than 127 levels deep, deeper than the settings store can read back");
}

// A run's instant as a harness writes it: with its offset from UTC, or as a time of day in the
// run's zone (--zone, else the machine's), which a daylight-saving change moves.
TEST(RunnerOptionsTest, TheRunsInstantIsReadWithItsOffsetOrInItsZone) {
    // The zone for rows that carry no offset of their own. In December New York is five hours
    // behind UTC, so 00:10 is 05:10Z, the same second as the first row; in July it is four hours
    // behind, so 00:10 is 04:10Z.
    const auto newYork = *platform::TimeZone::named("America/New_York");
    const struct {
        const char* text;
        std::optional<long long> seconds;
    } cases[] = {
        {"2026-12-17T05:10:00Z", 1'797'484'200},
        {"2026-12-17 05:10Z", 1'797'484'200},
        {"2026-12-17T00:10:00-05:00", 1'797'484'200},
        {"2026-12-17T10:40+0530", 1'797'484'200},
        {"2026-12-17T00:10", 1'797'484'200},          // EST
        {"2026-07-01T00:10", 1'782'879'000},          // EDT
        {"2026-03-08T03:30", 1'772'955'000},          // the first hour after the clocks went forward
        {"2026-12-17", std::nullopt},                 // no time of day
        {"2026-13-01T00:00Z", std::nullopt},          // no such month
        {"2026-02-29T00:00Z", std::nullopt},          // no such day in 2026
        {"2026-12-17T24:00Z", std::nullopt},          // no such hour
        {"2026-12-17T05:10:00+25:00", std::nullopt},  // no such offset
        {"2026-12-17T05:10:00Z trailing", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto read = runner::parseInstant(c.text, newYork);
        // Both sides must agree on whether there is an instant before either is dereferenced;
        // after this, a value in read means the row has one too.
        ASSERT_EQ(read.has_value(), c.seconds.has_value()) << c.text;
        if (read) {
            EXPECT_EQ(platform::secondsSince1970(*read), *c.seconds) << c.text;
        }
    }
    // --now stands before --zone on purpose: the text can't be settled in the machine's zone when
    // it is met, but has to wait for the zone. 10:40 at +05:30 is 05:10Z, the second used in the
    // table above.
    const auto options = *parseRunnerOptions({"--now", "2026-12-17T10:40", "--zone", "Asia/Kolkata"});
    EXPECT_EQ(options.zone, "Asia/Kolkata");
    ASSERT_TRUE(options.now);
    EXPECT_EQ(platform::secondsSince1970(*options.now), 1'797'484'200) << "read in the zone given after it";
    EXPECT_FALSE(parseRunnerOptions({})->now);
}

TEST(RunnerOptionsTest, NewsServiceHostDropsTheServicePath) {
    // Only known service paths are dropped, with or without a slash at the end. An unknown path
    // such as /other is kept, so the function is not a plain cut after the host and port.
    const std::pair<std::string, std::string> cases[] = {
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"http://127.0.0.1:8080/", "http://127.0.0.1:8080"},
        {"http://127.0.0.1:8080/ws/v2", "http://127.0.0.1:8080"},
        {"http://127.0.0.1:8080/ws/v2/", "http://127.0.0.1:8080"},
        {"http://h/clients/xjq/news-webservice", "http://h"},
        {"http://h/other", "http://h/other"},
    };
    for (const auto& [url, host] : cases) EXPECT_EQ(runner::newsServiceHost(url), host) << url;
}

}  // namespace
