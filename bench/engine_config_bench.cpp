// Loading the engine's configuration documents (legends, map layers, master, station) from
// bytes into a ready KZJSettings, against a bare expat pass over the same bytes. The
// documents are generated at the size of the built-in ones.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <expat.h>

#include "engine/services/settings/DataProviderSettings.hpp"
#include "engine/services/settings/KZJSettings.hpp"

namespace {

std::string legendsDocument() {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<LegendsConfig>\n";
    for (int legend = 0; legend < 10; ++legend) {
        xml += "  <LayerLegend id=\"Legend" + std::to_string(legend) + "\">\n";
        xml +=
            "    <BackgroundImageName>map_legend.png</BackgroundImageName>\n"
            "    <LegendItemsOrder>VerticalOrder</LegendItemsOrder>\n"
            "    <MarginTop>5</MarginTop><MarginLeft>5</MarginLeft><MarginRight>5</MarginRight>"
            "<MarginBottom>5</MarginBottom>\n"
            "    <CustomLineLegendItem>\n      <ScaleImageName>LegendTemp_line.png</ScaleImageName>\n"
            "      <Title type=\"TextType\"><Text>kzjsdk_LegendTemp</Text></Title>\n"
            "      <SubTitle type=\"TemperatureType\"><MetricUnit>kzjsdk_LegendCelcius</MetricUnit>"
            "<ImperialUnit>kzjsdk_LegendFarenheit</ImperialUnit></SubTitle>\n"
            "      <ScaleImageMarginX>3</ScaleImageMarginX><ScaleImageMarginY>2</ScaleImageMarginY>\n";
        for (int mark = 0; mark < 5; ++mark)
            xml += "      <SubScaleItem type=\"TemperatureType\"><Position>0." + std::to_string(mark * 2) +
                   "</Position><UnitDependentText><MetricUnit>-15</MetricUnit><ImperialUnit>5</ImperialUnit>"
                   "</UnitDependentText></SubScaleItem>\n";
        xml += "    </CustomLineLegendItem>\n  </LayerLegend>\n";
    }
    return xml + "</LegendsConfig>\n";
}

std::string mapLayersDocument() {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<MapLayersConfiguration>\n<LayerDefinitions>\n";
    for (int i = 0; i < 21; ++i)
        xml += "  <Layer id=\"Layer" + std::to_string(i) +
               "\">\n    <DataProvider type=\"TilVex30\">\n      <Parameters>\n"
               "        <Parameter name=\"tilvex30PastLayerId\">07" +
               std::to_string(10 + i) +
               "</Parameter>\n        <Parameter name=\"tilvex30FutureLayerId\">0054</Parameter>\n"
               "      </Parameters>\n    </DataProvider>\n  </Layer>\n";
    xml += "</LayerDefinitions>\n<OverlayDefinitions>\n";
    for (int i = 0; i < 14; ++i)
        xml += "  <Overlay id=\"Overlay" + std::to_string(i) +
               "\">\n    <DataProvider type=\"TilVex30\">\n      <Parameters>\n"
               "        <Parameter name=\"tilvex30LayerId\">01" +
               std::to_string(10 + i) + "</Parameter>\n      </Parameters>\n    </DataProvider>\n  </Overlay>\n";
    return xml + "</OverlayDefinitions>\n</MapLayersConfiguration>\n";
}

std::string masterDocument() {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Configuration>\n"
        "<XMLService><ServiceID>100200300</ServiceID></XMLService>\n"
        "<Tilvex><Version>3.0</Version><Domain>https://tiles.example.test</Domain><Release>201109</Release>"
        "<Culture>en-US</Culture><MemberID>member</MemberID><MapID>map</MapID></Tilvex>\n"
        "<Inrix><Domain>https://traffic.example.test/MobileGateway/Mobile.ashx</Domain>"
        "<MobileToken>token</MobileToken><VendorID>1</VendorID></Inrix>\n<Overlays>\n";
    for (int i = 0; i < 5; ++i)
        xml += "  <Overlay>\n    <OverlayDefinitionId>Overlay" + std::to_string(i) +
               "</OverlayDefinitionId>\n    <OverlayID>" + std::to_string(i + 2) +
               "</OverlayID>\n    <Name>kzjsdk_Overlay</Name>\n    <Polling units=\"sec\">300</Polling>\n"
               "    <Decluttering>TRUE</Decluttering>\n    <TurnOnByDefault>FALSE</TurnOnByDefault>\n"
               "    <LogoName>QuickPick_Earthquake.png</LogoName>\n  </Overlay>\n";
    xml += "</Overlays>\n<RasterLayers>\n";
    for (int i = 0; i < 16; ++i)
        xml += "  <Layer>\n    <LayerDefinitionId>Layer" + std::to_string(i) +
               "</LayerDefinitionId>\n    <Name>kzjsdk_LayerRadar</Name>\n    <Polling units=\"sec\">120</Polling>\n"
               "    <ShowLegend>TRUE</ShowLegend>\n    <LayerLegendId>Legend1</LayerLegendId>\n"
               "    <ShowLoop>TRUE</ShowLoop>\n    <Transparency units=\"percent\">40</Transparency>\n"
               "    <LogoName>MapSettings_Icon_PrecipRadar.png</LogoName>\n  </Layer>\n";
    return xml +
           "</RasterLayers>\n<TemperatureUnit>F</TemperatureUnit><WindUnit>MPH</WindUnit>"
           "<PressureUnit>INCHES</PressureUnit>\n<LoopingRestrictions><WIFI>12</WIFI><CELL>5</CELL>"
           "</LoopingRestrictions>\n<ServicesURL>https://services.example.test</ServicesURL>\n"
           "<LayerTilesURL>https://layers.example.test</LayerTilesURL>\n</Configuration>\n";
}

const std::vector<std::string>& documents() {
    static const std::vector<std::string> all = {
        legendsDocument(), mapLayersDocument(), masterDocument(),
        "<Station><TemperatureUnit>C</TemperatureUnit><Inrix><VendorID>2</VendorID></Inrix></Station>"};
    return all;
}

void BM_LoadConfigurationDocuments(benchmark::State& state) {
    std::size_t bytes = 0;
    for (const auto& document : documents()) bytes += document.size();
    for (auto _ : state) {
        engine::KZJSettings settings;
        for (const auto& document : documents())
            if (!settings.parseConfig(document, false)) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(settings.dataProviderSettings()->configurationById("Layer3"));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["documentBytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_LoadConfigurationDocuments);

void BM_BareExpatPass(benchmark::State& state) {
    std::size_t bytes = 0;
    for (const auto& document : documents()) bytes += document.size();
    for (auto _ : state) {
        std::size_t events = 0;
        for (const auto& document : documents()) {
            XML_Parser parser = XML_ParserCreate(nullptr);
            XML_SetUserData(parser, &events);
            XML_SetElementHandler(
                parser, [](void* data, const XML_Char*, const XML_Char**) { ++*static_cast<std::size_t*>(data); },
                [](void* data, const XML_Char*) { ++*static_cast<std::size_t*>(data); });
            XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char*, int length) {
                *static_cast<std::size_t*>(data) += static_cast<std::size_t>(length);
            });
            if (XML_Parse(parser, document.data(), static_cast<int>(document.size()), 1) != XML_STATUS_OK)
                state.SkipWithError("parse failed");
            XML_ParserFree(parser);
        }
        benchmark::DoNotOptimize(events);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_BareExpatPass);

}  // namespace
