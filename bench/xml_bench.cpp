// Event reading of a ~5 MB configuration-like document: our reader with a delegate that
// touches every event, against expat driven directly with handlers doing the same work.
#include <string>

#include <benchmark/benchmark.h>
#include <expat.h>

#include "platform/xml/XmlParser.hpp"

namespace {

using platform::xml::XmlAttributes;
using platform::xml::XmlParser;

// Size is checked only before each Layer block, so blocks are written whole and the result passes
// targetBytes by at most one block plus the closing tags.
std::string makeDocument(std::size_t targetBytes) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Configuration>\n<RasterLayers default=\"radar\">\n";
    for (int i = 0; xml.size() < targetBytes; ++i) {
        const std::string id = std::to_string(i);
        xml += "  <Layer id=\"" + id + "\" type=\"raster\" opacity=\"0.7\" visible=\"TRUE\">\n";
        // The entity makes expat hand over this text in several pieces, so the handlers have to
        // add lengths up rather than expect one call per element.
        xml += "    <Name>Radar layer " + id + " &amp; satellite</Name>\n";
        xml += "    <PollingTime>300</PollingTime>\n";
        xml += "    <URL>https://tiles.example.test/layer/" + id + "/{z}/{x}/{y}.png?key=abc</URL>\n";
        // With no CDATA handlers set, expat sends this content to the character data handler,
        // while the delegate gets it through foundCDATA; both add it to textBytes.
        xml += "    <Legend><![CDATA[<img src=\"legend" + id + ".png\"/> dBZ scale]]></Legend>\n";
        xml += "    <gml:Point><gml:X>-95.37</gml:X><gml:Y>29.76</gml:Y></gml:Point>\n";
        xml += "  </Layer>\n";
    }
    return xml + "</RasterLayers>\n</Configuration>\n";
}

// The static is built on the first call, which both benchmarks make ahead of their timed loops, so
// generating the text is not measured and both read the same 5,242,880-byte target document.
const std::string& document() {
    static const std::string bytes = makeDocument(5u << 20);
    return bytes;
}

struct Tally {
    std::size_t elements = 0;
    std::size_t attributes = 0;
    std::size_t textBytes = 0;
};

class CountingDelegate : public platform::xml::XmlParserDelegate {
public:
    Tally tally;
    void didStartElement(XmlParser&, std::string_view, const XmlAttributes& attributes) override {
        ++tally.elements;
        // Only the lengths of values count, not of names, matching at[1] in the expat handler.
        for (auto attribute : attributes) tally.attributes += attribute.second.size();
    }
    void foundCharacters(XmlParser&, std::string_view text) override { tally.textBytes += text.size(); }
    void foundCDATA(XmlParser&, std::string_view bytes) override { tally.textBytes += bytes.size(); }
    void didEndElement(XmlParser&, std::string_view) override {}
};

void BM_XmlParser(benchmark::State& state) {
    const std::string& bytes = document();
    CountingDelegate delegate;
    XmlParser parser(&delegate);
    for (auto _ : state) {
        if (!parser.parse(bytes)) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(delegate.tally);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_XmlParser)->Unit(benchmark::kMillisecond);

void XMLCALL startElement(void* data, const XML_Char*, const XML_Char** attributes) {
    Tally& tally = *static_cast<Tally*>(data);
    ++tally.elements;
    // Expat passes names and values alternately, ended by a null pointer, hence the step of two.
    // The first Layer adds 1 + 6 + 3 + 4 = 14 for "0", "raster", "0.7" and "TRUE".
    for (const XML_Char** at = attributes; *at; at += 2) tally.attributes += std::string_view(at[1]).size();
}
void XMLCALL endElement(void*, const XML_Char*) {}
void XMLCALL characters(void* data, const XML_Char*, int length) {
    static_cast<Tally*>(data)->textBytes += static_cast<std::size_t>(length);
}

void BM_BareExpat(benchmark::State& state) {
    const std::string& bytes = document();
    Tally tally;
    XML_Parser parser = XML_ParserCreate(nullptr);
    for (auto _ : state) {
        // A parser that has taken its final buffer must be reset before it can parse again, and
        // the reset drops the user data and handlers, so they are set anew in every iteration.
        XML_ParserReset(parser, nullptr);
        XML_SetUserData(parser, &tally);
        XML_SetElementHandler(parser, startElement, endElement);
        XML_SetCharacterDataHandler(parser, characters);
        if (XML_Parse(parser, bytes.data(), static_cast<int>(bytes.size()), XML_TRUE) != XML_STATUS_OK)
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(tally);
    }
    XML_ParserFree(parser);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_BareExpat)->Unit(benchmark::kMillisecond);

}  // namespace
