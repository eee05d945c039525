#include <gtest/gtest.h>

#include "engine/datasources/KZJDataService.hpp"
#include "engine/services/settings/KZJSettings.hpp"
#include "platform/foundation/Device.hpp"
#include "support/MainLoopTest.hpp"

namespace {

using namespace engine;

class DataServiceTest : public testing_support::MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        ASSERT_TRUE(KZJSettings::sharedSettings().parseConfig(
            "<Configuration><ServicesURL>http://wx.test</ServicesURL><LocationServicesURL/>"
            "<XMLService><ServiceID>S1</ServiceID></XMLService></Configuration>",
            false));
        previousLanguages_ = platform::Device::current().preferredLanguages();
        platform::Device::current().setPreferredLanguages({"en"});
    }
    void TearDown() override {
        (void)KZJSettings::sharedSettings().parseConfig("<Configuration><ServicesURL/></Configuration>", false);
        platform::Device::current().setPreferredLanguages(previousLanguages_);
        MainLoopTest::TearDown();
    }
    std::vector<std::string> previousLanguages_;
};

TEST_F(DataServiceTest, LocationAddresses) {
    const std::string base = "http://wx.test/200904-01/S1/Locations/Cities/";
    struct Case {
        std::optional<std::string> query;
        std::string expected;
    } cases[] = {
        {std::nullopt, base},
        {"62701", base + "62701"},
        {"42.5, -71.2", base + "42.5/-71.2"},
        {"95, 10", base},  // out of range: nothing appended
        {"Paris, FR", base + "US/FR/Paris"},
        {"Boston, MA", base + "US/MA/Boston"},
        // Outside text cannot leave its path segment.
        {"../../admin", base + "..%2F..%2Fadmin"},
        {"x/y?z, MA", base + "US/MA/x%2Fy%3Fz"},
    };
    for (const auto& c : cases) EXPECT_EQ(KZJDataService::makeRequestForLocationID(c.query), c.expected);
}

TEST_F(DataServiceTest, ForecastAddresses) {
    const std::string base = "http://wx.test/200904-01/S1/Weather/Report/USIL1104";
    EXPECT_EQ(KZJDataService::makeRequestForForecastWithLocationID("USIL1104", std::string("1"), 5),
              base + "?filter=1&locale=en");
    EXPECT_EQ(KZJDataService::makeRequestForForecastWithLocationID("USIL1104", std::string("4"), 5),
              base + "?filter=4&days=5%20&locale=en");
    EXPECT_EQ(KZJDataService::makeRequestForForecastWithLocationID("USIL1104", std::nullopt, 0), base + "?locale=en");

    struct Case {
        std::vector<std::string> languages;
        std::string expected;
    } cases[] = {{{"fr", "es"}, "es"}, {{"de"}, "en"}, {{"es"}, "es"}};
    for (const auto& c : cases) {
        platform::Device::current().setPreferredLanguages(c.languages);
        EXPECT_EQ(KZJDataService::forecastLanguage(), c.expected) << c.languages.front();
    }
}

}  // namespace
