/*
 * Checks address lookup over HTTP and the clearing of a client's URL cache without leaving the
 * machine. The lookup tests run a loopback server and point the main bundle's ReverseGeocodingURL
 * entry at it, so handler, server and entry must be in place before the utility is called. The
 * cache test reads its results from captured log lines.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/foundation/util/KZJUtil.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/net/UrlCache.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoopTest.hpp"

using engine::KZJUtil;

namespace {

class ReverseGeocodingTest : public ::testing::Test {
protected:
    testing_support::LoopbackServer service_;
    platform::net::HttpClient http_{nullptr};
};

TEST_F(ReverseGeocodingTest, AsksTheConfiguredServiceAndKeepsTheAddress) {
    std::string query;
    service_.server.Get("/maps/geo", [&](const httplib::Request& request, httplib::Response& response) {
        query = request.get_param_value("q");
        // The quoted field holds commas of its own, so a plain split would cut the address after
        // Springfield; the lookup has to return the whole third field without its quotes.
        response.set_content("200,8,\"Springfield, IL 62701, USA\"", "text/csv");
    });
    service_.start();
    platform::Bundle::main().setInfoOverride("ReverseGeocodingURL", service_.baseUrl());

    EXPECT_EQ(KZJUtil::synchronousGetAddressFromLatitude(http_, 39.8, -89.65), "Springfield, IL 62701, USA");
    // Latitude goes first and both numbers carry six decimals, so 39.8 is sent as 39.800000.
    EXPECT_EQ(query, "39.800000,-89.650000");
}

TEST_F(ReverseGeocodingTest, AnswersNothingWithoutAServiceOrAnAnswer) {
    EXPECT_EQ(KZJUtil::synchronousGetAddressFromLatitude(http_, 1, 2), "");

    service_.server.Get("/maps/geo", [](const httplib::Request&, httplib::Response& response) {
        response.status = 500;
        response.set_content("500,0,\"error\"", "text/csv");
    });
    service_.start();
    platform::Bundle::main().setInfoOverride("ReverseGeocodingURL", service_.baseUrl());
    EXPECT_EQ(KZJUtil::synchronousGetAddressFromLatitude(http_, 1, 2), "");
}

TEST(UrlCacheClearTest, ReportsUsageAroundTheCleanUpOfTheClientsOwnCache) {
    const auto folder = testing_support::makeTempDir("engine-url-cache-clear");
    platform::net::HttpClient http(std::make_shared<platform::net::UrlCache>(4096, 8192, folder));
    platform::LogCapture log;
    KZJUtil::clearURLCache(http);
    // Two blocks of three lines, a heading followed by memory and disk use. The assertion ends the
    // test before the indexing below can run past a shorter log.
    ASSERT_EQ(log.lines().size(), 6u);
    EXPECT_EQ(log.lines()[0], "*** BEFORE clean up ***");
    EXPECT_EQ(log.lines()[2], "URL cache disk: 0 of 8192");
    EXPECT_EQ(log.lines()[3], "*** AFTER clean up ***");
    EXPECT_EQ(log.lines()[4], "URL cache memory: 0 of 4096");
}

}  // namespace
