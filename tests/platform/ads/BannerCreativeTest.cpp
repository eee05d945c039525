/*
 * Checks the two ends of fetching a banner without any network: building the address of the
 * creative document from a server, unit, size and request, and reading the document that comes
 * back. The parser also gets the document's own address, because image links may be relative to
 * it. Results are compared as whole strings, so the order of the query parameters is part of what
 * is checked.
 */
#include "platform/ads/BannerCreative.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace ads = platform::ads;

namespace {

TEST(BannerCreative, RequestAddressCarriesUnitSizeTestFlagLocationAndExtras) {
    auto request = ads::AdRequest::request();
    request.setTestDevices({ads::kSimulatorDeviceID});
    request.setLocation(39.78, -89.65, 100);
    request.setExtra("segments", "sports,weather fans");
    request.setExtra("w", "999");  // cannot replace the size
    auto url = ads::creativeRequestURL("http://127.0.0.1:8080/ads/", "/6499/qzx/news", ads::kAdSizeBanner, request);
    ASSERT_TRUE(url);
    EXPECT_EQ(*url,
              "http://127.0.0.1:8080/ads/banner/%2F6499%2Fqzx%2Fnews.json?w=320&h=50&test=1"
              "&lat=39.780000&lon=-89.650000&acc=100&segments=sports%2Cweather%20fans");

    // The slash in the unit is escaped, so ../x stays a single path segment and cannot climb out
    // of banner/. A server address without a final slash gets one, and a request without extras
    // adds nothing after the size.
    auto plain = ads::creativeRequestURL("https://ads.example.com", "../x", ads::kAdSizeMediumRectangle,
                                         ads::AdRequest::request());
    EXPECT_EQ(plain, "https://ads.example.com/banner/..%2Fx.json?w=300&h=250");

    // An address is refused if it is empty, has no host, or has a scheme other than http or https.
    for (const char* server : {"", "ftp://ads.example.com", "file:///etc", "http://", "ads.example.com"}) {
        EXPECT_FALSE(ads::creativeRequestURL(server, "u", ads::kAdSizeBanner, request)) << server;
    }
}

TEST(BannerCreative, DocumentsAreReadOrRefused) {
    const std::string doc = "http://127.0.0.1:9/ads/banner/u.json?w=320&h=50";
    struct Case {
        std::string body;
        bool ok;
        std::string image;
        std::string click;
    };
    // A relative image replaces the last path segment of doc and drops its query, while /art/u.png
    // replaces the whole path. The two links are judged differently: an unusable click link is
    // blanked and the creative kept, but an unusable image fails the document.
    const std::vector<Case> cases = {
        {R"x({"image": "u.png", "click": "https://shop.example.com/a"})x", true, "http://127.0.0.1:9/ads/banner/u.png",
         "https://shop.example.com/a"},
        {R"x({"image": "/art/u.png"})x", true, "http://127.0.0.1:9/art/u.png", ""},
        {R"x({"image": "https://cdn.example.com/u.png", "click": "javascript:alert(1)"})x", true,
         "https://cdn.example.com/u.png", ""},
        {R"x({"image": "u.png", "click": "tel:5551234"})x", true, "http://127.0.0.1:9/ads/banner/u.png", ""},
        {R"x({"image": "file:///etc/passwd"})x", false, "", ""},
        {R"x({"image": ""})x", false, "", ""},
        {R"x({"image": 5})x", false, "", ""},
        {R"x({"click": "https://a.example.com"})x", false, "", ""},
        {R"x(["u.png"])x", false, "", ""},
        {R"x({"image": "u.pn)x", false, "", ""},
        {"", false, "", ""},
    };
    for (const auto& c : cases) {
        auto creative = ads::parseCreative(c.body, doc);
        // This has to stop the test on a mismatch, because the lines below read either the value
        // or the error.
        ASSERT_EQ(creative.ok(), c.ok) << c.body;
        if (c.ok) {
            EXPECT_EQ(creative->imageURL, c.image) << c.body;
            EXPECT_EQ(creative->clickURL, c.click) << c.body;
        } else {
            EXPECT_EQ(creative.error().domain, ads::kErrorDomain);
            EXPECT_EQ(creative.error().code, ads::kErrorBadResponse);
        }
    }
}

}  // namespace
