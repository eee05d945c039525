/*
 * Drives the analytics, advertising, audience, beacon and crash feedback services through their
 * shared instances, then checks what they return and the records they leave as one JSON object per
 * line in the device's data folder. Tests call a service first and read its file afterwards, so a
 * record's index follows the order of the calls. State set on a shared instance lasts for the rest
 * of a test, which is why checks of an unconfigured service come before its set-up.
 */
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/analytics/AdNetwork.hpp"
#include "platform/analytics/AnalyticsService.hpp"
#include "platform/analytics/AudienceMeasurement.hpp"
#include "platform/analytics/BeaconService.hpp"
#include "platform/analytics/CrashFeedback.hpp"
#include "platform/analytics/CrashReporter.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Device.hpp"
#include "platform/foundation/UserDefaults.hpp"
#include "support/MainLoopTest.hpp"

namespace {

using namespace platform::analytics;

// A missing file yields no lines rather than an error, so callers assert the size before they
// index. A line that is not JSON, a blank one included, makes the parse throw and fails the test.
std::vector<nlohmann::json> readLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// Joins the files directly in the folder, in no particular order, so the result suits a substring
// search and not a comparison.
std::string readAll(const std::filesystem::path& dir) {
    std::string all;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        all += testing_support::readFile(entry.path());
    }
    return all;
}

class ServicesTest : public testing_support::MainLoopTest {};

TEST_F(ServicesTest, RecordsLiveInTheDataFolderTheRunnerChose) {
    auto& device = platform::Device::current();
    // The test does not create this folder itself; the record is found below only if setting the
    // directory or writing the record does.
    device.setDataDirectory(tempDir_ / "elsewhere");
    AdNetwork::shared().initialize("site-7");
    // Switching back before reading shows that the record stays in the folder that was set when
    // the call was made.
    device.setDataDirectory(tempDir_);
    auto lines = readLines(tempDir_ / "elsewhere" / "adnetwork.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["call"], "initialize");
    EXPECT_EQ(lines[0]["siteID"], "site-7");
    EXPECT_EQ(lines[0]["time"], 1767225600.0) << "times come from the main loop's clock";
}

TEST_F(ServicesTest, TrackerRecordsScreenViewsAndEvents) {
    auto& analytics = AnalyticsService::shared();
    analytics.setDispatchInterval(20);
    analytics.setDryRun(true);
    auto tracker = analytics.trackerWithTrackingID("UA-1");
    // Asking again with the same id must give the same tracker, so settings made through one
    // pointer are seen through the other.
    EXPECT_EQ(tracker, analytics.trackerWithTrackingID("UA-1"));
    analytics.setDefaultTracker(tracker);

    analytics.defaultTracker()->setScreenName("Front Page View");
    analytics.defaultTracker()->sendScreenView();
    advance(1.5);
    analytics.defaultTracker()->sendEvent("Article", "View", "Storm hits coast");
    analytics.defaultTracker()->sendEvent("Pre-Roll", "COMPLETE", "Clip", 31.5);

    auto lines = readLines(tempDir_ / "analytics.jsonl");
    // Three set-up records, then one screen view and two events. Six calls come before the screen
    // view, yet it sits at index 3: not every call leaves a record.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0]["setting"], "dispatchInterval");
    EXPECT_EQ(lines[0]["value"], 20);
    EXPECT_EQ(lines[3]["call"], "screenView");
    EXPECT_EQ(lines[3]["screen"], "Front Page View");
    EXPECT_EQ(lines[3]["trackingID"], "UA-1");
    EXPECT_EQ(lines[3]["dryRun"], true);
    EXPECT_EQ(lines[4]["call"], "event");
    EXPECT_EQ(lines[4]["category"], "Article");
    EXPECT_EQ(lines[4]["action"], "View");
    EXPECT_EQ(lines[4]["label"], "Storm hits coast");
    // An event sent without a value has no such key at all, so a reader can tell it from an event
    // whose value is zero.
    EXPECT_FALSE(lines[4].contains("value"));
    // Exact equality is sound here: 1.5 has an exact binary form, and a double still holds halves
    // of a second at this size.
    EXPECT_EQ(lines[4]["time"].get<double>() - lines[3]["time"].get<double>(), 1.5);
    EXPECT_EQ(lines[5]["value"], 31.5);
}

TEST_F(ServicesTest, SecretsAreNeverRecorded) {
    const std::string publisherSecret = platform::Bundle::main().infoString("AudienceMeasurementPublisherSecret");
    ASSERT_EQ(publisherSecret, "5ce21729d9ceec690d5a8645ddcfc3e0") << "the default stays what it was";
    const std::string beaconKey = "beacon-key-0f9e8d";

    AudienceMeasurement::shared().configure("cust-42", publisherSecret, 60, true);
    BeaconService::shared().setup(beaconKey);
    BeaconService::shared().setDebugMode(false);
    EXPECT_TRUE(BeaconService::shared().start());
    CrashFeedback::shared().configure("feedback-app");
    EXPECT_TRUE(CrashFeedback::shared().start());
    // The URL is refused, and its token must stay out of the records all the same.
    EXPECT_FALSE(CrashFeedback::shared().handleOpenURL("fb-app://auth?token=sesame-123", "com.other"));

    // Read after the last call and over the whole folder, so a leak into an unexpected file is
    // found too.
    const auto everything = readAll(tempDir_);
    for (const std::string& secret : {publisherSecret, beaconKey, std::string("sesame-123")}) {
        EXPECT_EQ(everything.find(secret), std::string::npos) << secret;
    }
    // The search above would also pass on an empty folder. These checks prove that records were
    // written and carry a flag where the value would be.
    auto audience = readLines(tempDir_ / "audience.jsonl");
    ASSERT_EQ(audience.size(), 1u);
    EXPECT_EQ(audience[0]["publisherSecretConfigured"], true);
    EXPECT_EQ(audience[0]["customerID"], "cust-42");
    EXPECT_EQ(audience[0]["autoUpdateInterval"], 60);
    EXPECT_EQ(audience[0]["foregroundOnly"], true);
    EXPECT_EQ(readLines(tempDir_ / "beacon.jsonl")[0]["keyConfigured"], true);
}

TEST_F(ServicesTest, ServicesStartOnlyWhenConfigured) {
    // These must run before any set-up in this test, since the same shared instances are
    // configured further down.
    EXPECT_FALSE(BeaconService::shared().start());
    EXPECT_FALSE(BeaconService::shared().restart());
    EXPECT_FALSE(CrashFeedback::shared().start());

    platform::UserDefaults choices;
    // The empty string and the number are there to be dropped: of the four entries only "sports"
    // and "weather" come back, in their stored order.
    choices.setObject("BeaconAudienceSegments", {"sports", "", 3, "weather"});
    EXPECT_TRUE(BeaconService::shared().audienceSegments(choices).empty()) << "no segments before the start";
    BeaconService::shared().setup("k");
    EXPECT_TRUE(BeaconService::shared().start());
    EXPECT_TRUE(BeaconService::shared().restart());
    EXPECT_EQ(BeaconService::shared().audienceSegments(choices), (std::vector<std::string>{"sports", "weather"}));

    CrashFeedback::shared().configure("app");
    CrashFeedback::shared().setSendCrashReportsAutomatically(true, choices);
    // Read once by the raw key and once through the service, so the setter and the getter are held
    // to the same key.
    EXPECT_TRUE(choices.boolForKey(CrashFeedback::kSendAutomaticallyKey));
    EXPECT_TRUE(CrashFeedback::shared().sendsCrashReportsAutomatically(choices));

    AdNetwork::shared().initialize(std::string());
    EXPECT_TRUE(AdNetwork::shared().isInitialized());
    // Checks that no id is held, as distinct from holding an empty one.
    EXPECT_FALSE(AdNetwork::shared().siteID()) << "an empty site id initialises without one";
}

}  // namespace
