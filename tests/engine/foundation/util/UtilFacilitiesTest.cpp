/*
 * Exercises helpers that reach outside their own classes: the shared cookie store, local
 * notifications, a capture of the window, the forced language list and the speed unit texts. Most
 * of these are checked through the platform object that receives the effect, such as the recorded
 * intents or the user defaults. The last test stands apart and compares the built-in XML fragments
 * with the master configuration string. Cookies live in a shared store, so the fixture clears it
 * after each of its tests.
 */
#include <gtest/gtest.h>

#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/settings/MasterConfig.hpp"
#include "engine/foundation/util/KZJUtil.hpp"
#include "engine/foundation/util/KZJUtilUI.hpp"
#include "platform/foundation/Device.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/UserDefaults.hpp"
#include "platform/net/CookieStorage.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/ui/AlertView.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/SystemIntents.hpp"
#include "platform/ui/Window.hpp"
#include "platform/xml/XmlDocument.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoopTest.hpp"

namespace {

using namespace engine;

class UtilFacilitiesTest : public testing_support::MainLoopTest {
protected:
    // Without this, the login cookie would still be in the shared store when later tests look
    // there.
    void TearDown() override {
        platform::net::CookieStorage::shared()->deleteAllCookies();
        MainLoopTest::TearDown();
    }
};

TEST_F(UtilFacilitiesTest, CookiesComeFromTheStoreTheEnginesRequestsUse) {
    testing_support::LoopbackServer service;
    service.server.Get("/login", [](const httplib::Request&, httplib::Response& response) {
        response.set_header("Set-Cookie", "KZJAuth=t0k3n; Path=/");
        response.set_content("ok", "text/plain");
    });
    service.start();
    platform::net::Request request;
    request.url = service.baseUrl() + "/login";
    // A cached reply would let the request succeed without reaching the service, so the local
    // cache is bypassed.
    request.cachePolicy = platform::net::CachePolicy::ReloadIgnoringLocalCacheData;
    ASSERT_TRUE(platform::net::HttpClient::shared().sendSync(request));

    EXPECT_EQ(KZJUtil::cookieValueForKey("KZJAuth").valueOr(""), "t0k3n");
    ASSERT_TRUE(KZJUtil::cookieForNameKey("KZJAuth"));
    // The header names no domain, so the cookie takes the host that was asked, without its port.
    EXPECT_EQ(KZJUtil::cookieForNameKey("KZJAuth")->domain, "127.0.0.1");
    const auto missing = KZJUtil::cookieValueForKey("missing");
    ASSERT_FALSE(missing);
    // A missing cookie is an error with its own code and the key in its text, not an empty value,
    // so callers can tell the two apart.
    EXPECT_EQ(missing.error().code, engine::kUtilErrorNoCookie);
    EXPECT_EQ(missing.error().description, "Can not find requested cookie for key missing");
}

TEST_F(UtilFacilitiesTest, LocalNotificationIsShownWithoutAnAction) {
    KZJUtil::sendLocalNotification("Severe weather ahead");
    auto shown = platform::ui::SystemIntents::shared().intentsOfKind("localNotification");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].details["alertBody"], "Severe weather ahead");
    // The absence of an action is recorded as an explicit false.
    EXPECT_EQ(shown[0].details["hasAction"], false);
}

TEST_F(UtilFacilitiesTest, ScreenImageIsAJpegOfTheKeyWindow) {
    // With no key window the result is an empty string, so this has to be checked before the
    // window below is made.
    EXPECT_EQ(KZJUtilUI::getScreenImage(), "");  // no window yet
    const auto bounds = platform::ui::Screen::main().bounds();
    auto window = std::make_shared<platform::ui::Window>(bounds);
    window->setBackgroundColor(platform::ui::Color::rgba(1, 0, 0));
    window->makeKeyAndVisible();
    auto jpeg = KZJUtilUI::getScreenImage();
    ASSERT_GT(jpeg.size(), 4u);
    // FF D8 is the marker that opens every JPEG stream.
    EXPECT_EQ(jpeg.substr(0, 2), "\xFF\xD8");
    auto image = platform::ui::Image::fromData(jpeg).valueOr(nullptr);
    ASSERT_TRUE(image);
    const double scale = platform::ui::Screen::main().scale();
    // Bounds are in points and the image is in pixels, so both sides are multiplied by the
    // screen's scale; at a scale of 2, a width of 320 points would give 640 pixels.
    EXPECT_EQ(image->pixelWidth(), static_cast<int>(bounds.width() * scale));
    EXPECT_EQ(image->pixelHeight(), static_cast<int>(bounds.height() * scale));
    auto centre = image->pixel(image->pixelWidth() / 2, image->pixelHeight() / 2);
    // JPEG is lossy, so the red of the window is checked with limits instead of exact values.
    EXPECT_GT(centre.r, 0.9);
    EXPECT_LT(centre.g, 0.1);
}

TEST_F(UtilFacilitiesTest, ForcedLanguagesAreAnnouncedWithAWarning) {
    auto window = std::make_shared<platform::ui::Window>(platform::ui::Screen::main().bounds());
    window->makeKeyAndVisible();
    KZJSettings settings;
    auto alert = settings.overridePreferredLanguages();
    ASSERT_TRUE(alert);
    EXPECT_TRUE(alert->isVisible());
    EXPECT_EQ(alert->title(), "WARNING");
    EXPECT_EQ(alert->message(), "device preferred languages forced to\nfr, es, en");
    ASSERT_EQ(alert->numberOfButtons(), 1);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "OK");
    // The list is stored in order of preference, and comparing it as a JSON array checks that
    // order too.
    EXPECT_EQ(settings.defaults().objectForKey("AppleLanguages"), nlohmann::json({"fr", "es", "en"}));
}

TEST_F(UtilFacilitiesTest, SpeedUnitTextsComeFromTheEnginesTable) {
    KZJSettings settings;
    // The texts start with a space so that they can be put straight after a number.
    for (auto [unit, text] : std::vector<std::pair<int, const char*>>{{0, " mph"}, {1, " km/h"}, {2, " kts"}}) {
        settings.preferences().windUnit = unit;
        EXPECT_EQ(settings.stringFromCurrentSpeedUnit(), text) << unit;
    }
    settings.preferences().windUnit = 7;
    // A unit outside the table gives no text at all, rather than falling back to one of the known
    // units.
    EXPECT_EQ(settings.stringFromCurrentSpeedUnit(), std::nullopt);
}

TEST(BuiltInFragmentsTest, EachFragmentIsOneElementOfTheBuiltInDocuments) {
    const std::string master = MasterConfig::getMasterConfigString();
    // Each fragment is paired with the element expected at its root; pointers keep the strings
    // from being copied into the table.
    const std::pair<const std::string*, const char*> fragments[] = {
        {&gCategoriesBase, "Overlay"},
        {&gCategoryWeatherAlertsTropical, "Category"},
        {&gCategoryWeatherAlertsSevere, "Category"},
        {&gCategoryWeatherAlertsFlood, "Category"},
        {&gCategoryWeatherAlertsWinter, "Category"},
        {&gCategoryWeatherAlertsMarine, "Category"},
        {&gCategoryWeatherAlertsOther, "Category"},
        {&gOverlayEarthquakes, "Overlay"},
        {&gOverlayStormTracks, "Overlay"},
        {&gOverlayTropicalTracks, "Overlay"},
        {&gOverlayStormCellDetails, "Overlay"},
        {&gOverlayTrafficIncidents, "Overlay"},
        {&gLayerRadar, "Layer"},
        {&gLayerRadarConus, "Layer"},
        {&gLayerSatellite, "Layer"},
        {&gLayerHDSatelliteNAmerica, "Layer"},
        {&gLayerHDSatelliteTropics, "Layer"},
        {&gLayerRadarOverSatelliteMosaic, "MultiLayer"},
        {&gLayerRadarOverSatellite, "MultiLayer"},
        {&gLayerTemperatureConus, "Layer"},
        {&gLayerWaterTemperature, "Layer"},
        {&gLayerWindSpeed, "Layer"},
        {&gLayerSnowCoverConus, "Layer"},
        {&gLayerRoadWeather, "Layer"},
        {&gLayerTraffic, "Layer"},
        {&gLayerTrafficOverRadar, "MultiLayer"},
        {&gLayerTrafficOverRoadWeather, "MultiLayer"},
    };
    for (const auto& [fragment, element] : fragments) {
        // An XML document has exactly one root, so a fragment with two elements side by side, or
        // one cut short, fails to parse.
        auto document = platform::xml::XmlDocument::parse(*fragment);
        ASSERT_TRUE(document) << *fragment;
        EXPECT_EQ(document->root()->name(), element) << *fragment;
        // The fragment must occur in the master text character for character, so a change of
        // spacing or attribute order in just one of the two places breaks this.
        EXPECT_NE(master.find(*fragment), std::string::npos) << *fragment;
    }
}

}  // namespace
