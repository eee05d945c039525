/*
 * Checks how a skin document in XML becomes values a caller can read, and how the images it names
 * are loaded. The parsing cases feed text to a KZJSkinManager built on the fixture's settings and
 * then read its getters; the station case lets stationSkin pick the document from the bundle
 * instead. The download case leaves the manager out and drives KZJSkinImageURL against a server on
 * the loopback interface. The last case feeds in damaged text and expects what was read before the
 * damage to survive.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/forecast/KZJSkinImageURL.hpp"
#include "engine/forecast/KZJSkinManager.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/net/HttpClient.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoopTest.hpp"

namespace {

using namespace engine;

class SkinManagerTest : public testing_support::MainLoopTest {
protected:
    // Stays without a station name, so it stands for an engine that uses the app's own skin.
    KZJSettings settings_;
};

TEST_F(SkinManagerTest, DefaultsWithoutADocument) {
    // A manager that has parsed nothing must still answer with usable values, so a caller need not
    // check whether a skin was read.
    KZJSkinManager skin{settings_};
    EXPECT_FALSE(skin.defaultLocation().zipCode);
    EXPECT_TRUE(skin.defaultLocation().additionalLocations.empty());
    EXPECT_EQ(skin.mapType(), 2u);
    EXPECT_TRUE(skin.showCopyright());
    EXPECT_EQ(skin.backgroundImageAlpha(), 1.0f);
    EXPECT_EQ(skin.banner().size.width, 320);
    EXPECT_EQ(skin.banner().size.height, 53);
    EXPECT_EQ(skin.banner().halign, 1);
    EXPECT_EQ(skin.banner().valign, 1);
}

TEST_F(SkinManagerTest, ReadsSectionsAndLocations) {
    KZJSkinManager skin{settings_};
    skin.parse(R"(<Skin>
        <Banner><Alignment horizontal="Right" vertical="bottom"/></Banner>
        <TempLimit10Max><Size width="40" height="20"/>
          <CurrentTextFont fontName="Oswald" fontTypeface="Regular" fontSize="18" red="255" green="0" blue="51"/>
        </TempLimit10Max>
        <DayOfTheWeekText isShadow="1"><CurrentTextFont fontName="Oswald" fontTypeface="regular" fontSize="9"/>
        </DayOfTheWeekText>
        <Map type="HYBRID"/><Copyright shouldDisplay="0"/><BackgroundImage filename="bg.png"/>
        <DefaultLocation><Location zipcode="11111"/><Location zipcode="62701"/></DefaultLocation>
        <AdditionalLocations><Location zipcode="62521"/><Location/></AdditionalLocations>
        <Location zipcode="61820"/>
      </Skin>)");
    // Alignment words are matched whatever their case: "Right" and "bottom" both become 2, where
    // the defaults are 1.
    EXPECT_EQ(skin.banner().halign, 2);
    EXPECT_EQ(skin.banner().valign, 2);
    EXPECT_EQ(skin.max10Temp().size.width, 40);
    ASSERT_TRUE(skin.max10Temp().currentFont);
    // The typeface "Regular" adds nothing to the font name, but it is matched by exact case: the
    // lower-case "regular" of the other section is appended and gives "Oswald-regular".
    EXPECT_EQ(skin.max10Temp().currentFont->name(), "Oswald");
    // Colour channels are written as 0 to 255 and kept as fractions: 51 / 255 = 0.2.
    EXPECT_DOUBLE_EQ(skin.max10Temp().currentColor->b, 0.2);
    EXPECT_TRUE(skin.dayOfWeek().isShadow);
    EXPECT_EQ(skin.dayOfWeek().currentFont->name(), "Oswald-regular");
    EXPECT_EQ(skin.mapType(), 2u);
    EXPECT_FALSE(skin.showCopyright());
    EXPECT_EQ(skin.backgroundImage(), "bg.png");
    // A BackgroundImage element without an alpha reads as 0, while a manager that has read no
    // document answers 1.
    EXPECT_EQ(skin.backgroundImageAlpha(), 0.0f);
    // Two locations stand in DefaultLocation and the later one wins, so 11111 is gone. The
    // Location without a zipcode in the next section adds no entry.
    EXPECT_EQ(skin.defaultLocation().zipCode, "62701");
    // A Location after the section's end still belongs to it until another section starts.
    EXPECT_EQ(skin.defaultLocation().additionalLocations, (std::vector<std::string>{"62521", "61820"}));

    struct Case {
        const char* type;
        unsigned expected;
    } maps[] = {{R"(<Map/>)", 2}, {R"(<Map type="satellite"/>)", 0}, {R"(<Map type="hybrid"/>)", 2}};
    // One manager parses the three documents in turn, so "hybrid" must bring the type back to 2
    // after "satellite" set it to 0.
    for (const auto& c : maps) {
        skin.parse(c.type);
        EXPECT_EQ(skin.mapType(), c.expected) << c.type;
    }
}

TEST_F(SkinManagerTest, EachEngineReadsTheSkinOfItsOwnStation) {
    // Both skins are looked up under this path, so it has to be set before stationSkin is called.
    platform::Bundle::main().setResourcePath(testing_support::fixturePath("engine/resources"));
    KZJSettings station;
    station.preferences().stationBundleName = "QZX";
    const auto stationSkin = KZJSkinManager::stationSkin(station);
    const auto appSkin = KZJSkinManager::stationSkin(settings_);

    EXPECT_EQ(stationSkin->defaultLocation().zipCode, "62701");
    EXPECT_EQ(stationSkin->defaultLocation().additionalLocations, std::vector<std::string>{"61820"});
    EXPECT_EQ(appSkin->defaultLocation().zipCode, "10001") << "without a station folder, the app's own skin";
    EXPECT_TRUE(appSkin->defaultLocation().additionalLocations.empty());
}

TEST_F(SkinManagerTest, IconsAreFoundByAnyPartOfTheirName) {
    KZJSkinManager skin{settings_};
    EXPECT_FALSE(skin.skinImgAtID("sun")) << "no icons yet";
    skin.parse(R"(<Skin><Icons>
        <PartlyCloudy url="earthquake_date1.png" width="30" height="30"/>
        <Sunny url="earthquake_date2.png" width="20" height="20"/>
        <Missing url="no_such_icon.png"/>
      </Icons></Skin>)");
    // The element's name serves as the icon's ID, not its url, and a part of it is enough: "Cloud"
    // finds PartlyCloudy.
    auto cloudy = skin.skinImgAtID("Cloud");
    ASSERT_TRUE(cloudy);
    EXPECT_EQ(cloudy->size.width, 30);
    ASSERT_TRUE(skin.skinImgAtID("Sunny"));
    EXPECT_EQ(skin.skinImgAtID("Sunny")->size.width, 20);
    EXPECT_FALSE(skin.skinImgAtID("Missing")) << "an icon whose image is not there is not kept";
    EXPECT_FALSE(skin.skinImgAtID("Snow"));
}

TEST_F(SkinManagerTest, AnImageAtAnAddressIsFetchedAndDecoded) {
    std::ifstream file(testing_support::fixturePath("engine/forecast/chart.png"), std::ios::binary);
    std::ostringstream png;
    png << file.rdbuf();
    // Must be declared after png, because the handlers hold png by reference: locals are destroyed
    // in reverse order, so the server goes before the stream it reads.
    testing_support::LoopbackServer loopback;
    loopback.server.Get("/icon.png",
                        [&](const httplib::Request&, httplib::Response& r) { r.set_content(png.str(), "image/png"); });
    // Half of the PNG's bytes are served with a normal status, so the failure has to be found
    // while decoding and not from the HTTP code.
    loopback.server.Get("/truncated.png", [&](const httplib::Request&, httplib::Response& r) {
        r.set_content(png.str().substr(0, png.str().size() / 2), "image/png");
    });
    loopback.server.Get("/gone.png", [](const httplib::Request&, httplib::Response& r) {
        r.status = 404;
        r.set_content("not here", "text/plain");
    });
    loopback.start();

    platform::net::HttpClient http(nullptr);
    KZJSkinImageURL icon;
    icon.url = loopback.baseUrl() + "/icon.png";
    icon.loadImage(http);
    ASSERT_NE(icon.image, nullptr);
    EXPECT_GT(icon.image->size().width, 0);
    // On the first pass the icon still holds the picture of the successful load, so a failed load
    // must clear the image and not just leave it alone.
    for (const char* path : {"/truncated.png", "/gone.png"}) {
        icon.url = loopback.baseUrl() + path;
        icon.loadImage(http);
        EXPECT_EQ(icon.image, nullptr) << path;
    }
    icon.url = "file:///etc/passwd";
    icon.loadImage(http);
    EXPECT_EQ(icon.image, nullptr) << "only http and https are fetched";
}

// Skin documents ship with a station; a broken or hostile one must neither crash the reader
// nor lose what was read before the fault.
TEST_F(SkinManagerTest, SurvivesTruncatedAndHostileDocuments) {
    const char* documents[] = {
        R"(<Skin><DefaultLocation><Location zipcode="62701"/><Additional)",
        R"(<Skin><Banner><Size width="1e999" height="-nan"/><Alignment horizontal=""/></Banner></Skin>)",
        R"(<Skin><CurrentCondition><CurrentTextFont fontSize="99999999999999999999" red="x"/></CurrentCondition>)",
        R"(<Skin><Icons><Sun url="../../../etc/passwd" width="9"/><Moon url=""/></Icons></Skin>)",
        R"(<!DOCTYPE s [<!ENTITY x SYSTEM "file:///etc/passwd">]><Skin><Location zipcode="&x;"/></Skin>)",
        "\x00\x01garbage",
        "",
    };
    for (const char* document : documents) {
        // A new manager for each document keeps values of one from hiding a failure in the next.
        KZJSkinManager skin{settings_};
        skin.parse(document);
        EXPECT_TRUE(skin.weatherIcons().empty()) << document;
        // A comparison with NaN is false, so this rejects a NaN width as well as a negative one.
        EXPECT_GE(skin.banner().size.width, 0) << document;
    }
    KZJSkinManager truncated{settings_};
    truncated.parse(documents[0]);
    // The text breaks off inside a tag that follows the complete Location, and that Location's zip
    // code is kept.
    EXPECT_EQ(truncated.defaultLocation().zipCode, "62701");
}

}  // namespace
