/*
 * Chooses the colours, line width and path mode for geo objects, from fixed fields or from a style
 * document. For document styles, keys are first collected by `addStyleName`; a reload then parses
 * the XML, keeps the entries for those keys and swaps them in, and drawing looks entries up by
 * key. Properties an entry leaves out come from the style's default fields, which the document can
 * also change. One mutex guards the table, the waiting keys and the reloaded defaults, because
 * loading and drawing may run on different threads.
 */
#include "engine/geodata/drawing/GeoDrawingStyle.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/geodata/callouts/GeoDrawingContext.hpp"
#include "engine/geodata/families/GeoStormCellObject.hpp"
#include "engine/geodata/families/GeoVRDNCellObject.hpp"
#include "engine/geodata/gml/GmlElement.hpp"
#include "engine/geodata/objects/GeoObject.hpp"
#include "engine/geodata/objects/KZJAreaObject.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/UnderlyingError.hpp"
#include "platform/xml/XmlParser.hpp"

namespace engine {

namespace {

platform::ui::Color withAlpha(platform::ui::Color color, double alpha) {
    color.a = alpha;
    return color;
}

}  // namespace

int GeoDrawingStyle::applyStyleForObject(const GeoObject*, GeoDrawingContext&) {
    return kPathFillStroke;
}

platform::ui::Color GeoDrawingStyle::colorForObject(const GeoObject*) {
    return fillColor.value_or(platform::ui::Color{});
}

int StormCellsDrawingStyle::applyStyleForObject(const GeoObject* object, GeoDrawingContext& context) {
    std::optional<platform::ui::Color> color;
    if (const auto* cell = dynamic_cast<const GeoStormCellObject*>(object)) color = cell->severityColor();
    if (const auto* cell = dynamic_cast<const GeoVRDNCellObject*>(object)) color = cell->severityColor();
    // An object of neither family leaves the colours already in the context and changes only the
    // line width.
    if (color) {
        context.setStrokeColor(*color);
        context.setFillColor(*color);
    }
    context.setLineWidth(outlineThickness);
    return kPathStroke;
}

int OutlineDrawingStyle::applyStyleForObject(const GeoObject*, GeoDrawingContext& context) {
    if (outlineColor) context.setStrokeColor(*outlineColor);
    context.setLineWidth(outlineThickness);
    return kPathStroke;
}

int HurricaneWindsDrawingStyle::applyStyleForObject(const GeoObject*, GeoDrawingContext& context) {
    if (fillColor) context.setFillColor(*fillColor);
    return kPathFill;
}

// ---- AreaDrawingStyle ------------------------------------------------------------------

AreaDrawingStyle::AreaDrawingStyle(std::string documentName) : documentName_(std::move(documentName)) {
    // These defaults hold until a document's default properties replace them. A reload does not
    // reset them, so a property the document does not name keeps its current value.
    fillColor = platform::ui::Color::white();
    fillOpacity = 0.3f;
    outlineColor = platform::ui::Color::white();
    outlineOpacity = 1.0f;
}

int AreaDrawingStyle::applyStyleForObject(const GeoObject* object, GeoDrawingContext& context) {
    // No lock is held here: the keyed method takes the mutex itself, and a `std::mutex` must not
    // be locked twice by one thread. Without a key the context's colours stay as they are and the
    // mode is fill-and-stroke.
    if (object)
        if (auto key = styleKeyForObject(*object)) return applyStyleForObjectWithStyleKey(object, context, *key);
    return GeoDrawingStyle::applyStyleForObject(object, context);
}

platform::ui::Color AreaDrawingStyle::colorForObject(const GeoObject* object) {
    if (object)
        if (auto key = styleKeyForObject(*object)) return colorForObjectWithStyleKey(*key);
    // Locked only after the keyed branch has returned, since `colorForObjectWithStyleKey` locks
    // the same mutex.
    std::lock_guard lock(mutex_);
    return fillColor.value_or(platform::ui::Color{});
}

int AreaDrawingStyle::applyStyleForObjectWithStyleKey(const GeoObject*, GeoDrawingContext& context,
                                                      const std::string& key) {
    std::lock_guard lock(mutex_);
    auto it = stylesCollection_.find(key);
    // A key without an entry, or whose Style element set no property, is not drawn at all; the
    // defaults do not step in for it.
    if (it == stylesCollection_.end() || it->second.empty()) return gGeoDrawerStyleIsNotSet;
    const StyleEntry& entry = it->second;
    // Each property falls back on its own. An entry with just drawFilled="N" gives filled = false
    // and, with `drawOutlined` still true, an outline in the default colour, opacity and
    // thickness, and the mode is `kPathStroke`.
    const bool filled = entry.drawFilled ? boolFromText(*entry.drawFilled) : drawFilled;
    const bool outlined = entry.drawOutlined ? boolFromText(*entry.drawOutlined) : drawOutlined;
    const auto fill = entry.fillColor ? entry.fillColor : fillColor;
    const auto outline = entry.outlineColor ? entry.outlineColor : outlineColor;
    const float fillAlpha = entry.fillOpacity ? GmlElement::leadingFloat(*entry.fillOpacity) : fillOpacity;
    const float outlineAlpha = entry.outlineOpacity ? GmlElement::leadingFloat(*entry.outlineOpacity) : outlineOpacity;
    const float thickness =
        entry.outlineThickness ? GmlElement::leadingFloat(*entry.outlineThickness) : outlineThickness;
    // Colours parsed from a document are opaque; the separate opacity value replaces their alpha
    // only here.
    if (filled && fill) context.setFillColor(withAlpha(*fill, fillAlpha));
    if (outlined && outline) {
        context.setStrokeColor(withAlpha(*outline, outlineAlpha));
        context.setLineWidth(thickness);
    }
    if (filled && outlined) return kPathFillStroke;
    if (outlined) return kPathStroke;
    return kPathFill;
}

platform::ui::Color AreaDrawingStyle::colorForObjectWithStyleKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    auto it = stylesCollection_.find(key);
    // The entry's opacity and draw flags are not applied, so a callout cell gets the fill colour
    // as parsed, even for an area that is only outlined.
    if (it != stylesCollection_.end() && it->second.fillColor) return *it->second.fillColor;
    return fillColor.value_or(platform::ui::Color{});
}

void AreaDrawingStyle::addStyleName(const std::string& key) {
    std::lock_guard lock(mutex_);
    // Many objects share a key, so it is stored once, however often it is added before a reload.
    if (std::find(tmpStyleNames_.begin(), tmpStyleNames_.end(), key) == tmpStyleNames_.end())
        tmpStyleNames_.push_back(key);
}

void AreaDrawingStyle::reloadStyles() {
    if (!documentName_.empty()) reloadStylesFromResource(documentName_);
}

void AreaDrawingStyle::reloadStylesFromResource(const std::string& documentName) {
    auto& bundle = platform::Bundle::main();
    // The "styles" folder is searched before the top level of the bundle, so a document there
    // takes precedence. When neither has it, the table and the waiting keys stay, and a later
    // reload can try again.
    auto path = bundle.pathForResource(documentName, "xml", "styles");
    if (!path) path = bundle.pathForResource(documentName, "xml");
    if (!path) {
        platform::log("WARNING! No file with styles is present - " + documentName);
        return;
    }
    // The whole file is read into memory because the parser takes text. The result of the parse is
    // dropped: a failure is logged there and leaves the styles unchanged.
    std::ifstream file(*path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    (void)reloadStylesFromDocument(bytes.str(), path->string());
}

platform::ui::Color AreaDrawingStyle::parseUIColor(const std::string& text) {
    double components[3] = {0, 0, 0};
    std::string_view rest = text;
    // Each round reads up to the next comma and cuts that part off; the last part has no comma and
    // ends the loop. "255,128" gives 1, about 0.5 and 0, "300,-5,10" is clamped to 255, 0 and 10,
    // and a fourth component is ignored.
    for (double& component : components) {
        const std::size_t comma = rest.find(',');
        component = std::clamp(static_cast<double>(GmlElement::leadingFloat(rest.substr(0, comma))), 0.0, 255.0);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return platform::ui::Color::rgba(components[0] / 255, components[1] / 255, components[2] / 255, 1);
}

bool AreaDrawingStyle::boolFromText(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '0')) ++i;
    // Text that is empty or holds only blanks and zeros is false. "01" skips the zero and is true
    // by its 1, while "0.5" stops at the point and is false.
    if (i == text.size()) return false;
    const char c = text[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

std::map<std::string, AreaDrawingStyle::StyleEntry> AreaDrawingStyle::stylesCollection() const {
    // The table is copied under the lock, so the caller can go through it while a reload replaces
    // the original.
    std::lock_guard lock(mutex_);
    return stylesCollection_;
}

std::vector<std::string> AreaDrawingStyle::tmpStyleNames() const {
    std::lock_guard lock(mutex_);
    return tmpStyleNames_;
}

MarineForecastDrawingStyle::MarineForecastDrawingStyle() {
    // The alpha is part of these colours, and `applyStyleForObject` passes them on as they are, so
    // the inherited opacity fields play no part here.
    fillColor = platform::ui::Color::rgb255(160, 160, 160, 0.4);
    outlineColor = platform::ui::Color::rgba(0, 0, 0, 128 / 255.0);
    outlineThickness = 1;
}

int MarineForecastDrawingStyle::applyStyleForObject(const GeoObject* object, GeoDrawingContext& context) {
    context.setLineWidth(outlineThickness);
    if (outlineColor) context.setStrokeColor(*outlineColor);
    if (fillColor) context.setFillColor(*fillColor);
    const auto* area = dynamic_cast<const KZJAreaObject*>(object);
    // A null object, or one that is not an area, also gets fill-and-stroke. The even-odd mode
    // fills without stroking the path.
    return area && !area->linePoints().empty() ? kPathEOFill : kPathFillStroke;
}

platform::ui::Color MarineForecastDrawingStyle::colorForObject(const GeoObject*) {
    return platform::ui::Color{};
}

int TFRsDrawingStyle::applyStyleForObject(const GeoObject*, GeoDrawingContext&) {
    // The colours come from `TFRsDrawer::drawInContext`, which sets them before its loop.
    return kPathFillStroke;
}

platform::ui::Color TFRsDrawingStyle::colorForObject(const GeoObject*) {
    return KZJConstants::fillTFRsColor();
}

namespace {

// Reads a style document: default properties and the styles of the requested keys.
struct StyleDocumentReader : platform::xml::XmlParserDelegate {
    // Must be filled before parsing, because `parseStyle` drops every key not in this list.
    std::vector<std::string> requested;
    std::map<std::string, AreaDrawingStyle::StyleEntry> styles;
    // Kept in document order, so when a property is repeated the last value wins.
    std::vector<std::pair<std::string, std::string>> defaults;  // property name, value
    bool wrongRoot = false;
    // The nesting level of the current element: 1 is the root, 2 a Style or DefaultProperties
    // element, 3 a Property.
    int depth = 0;
    bool inDefaults = false;

    static std::optional<std::string> present(const platform::xml::XmlAttributes& attributes, std::string_view name) {
        auto value = attributes.value(name);
        // An empty attribute counts as missing, so the default applies instead of a value read
        // from empty text, such as false or black.
        if (!value || value->empty()) return std::nullopt;
        return std::string(*value);
    }

    void didStartElement(platform::xml::XmlParser& parser, std::string_view name,
                         const platform::xml::XmlAttributes& attributes) override {
        ++depth;
        if (depth == 1) {
            if (name != "Styles") {
                // The flag is set before aborting, so the caller can tell a wrong root from a
                // malformed document.
                wrongRoot = true;
                parser.abort();
            }
        } else if (depth == 2) {
            if (name == "DefaultProperties") {
                inDefaults = true;
            } else if (name == "Style") {
                parseStyle(attributes);
            } else {
                platform::log("-[AreaDrawingStyle reloadStylesFromResource:]: Unexpected XML tag " + std::string(name));
            }
        } else if (depth == 3 && inDefaults) {
            if (name == "Property") {
                auto key = attributes.value("name");
                auto value = attributes.value("value");
                if (key && value) defaults.emplace_back(*key, *value);
            } else {
                platform::log("-[AreaDrawingStyle parseDefaultProperties:]: Unexpected XML tag " + std::string(name));
            }
        }
    }
    void didEndElement(platform::xml::XmlParser&, std::string_view) override {
        // Tested before `depth` is lowered, while it is still the level of the closing element:
        // the end of a Property (3) keeps the flag, the end of DefaultProperties (2) clears it.
        if (depth == 2) inDefaults = false;
        --depth;
    }

    void parseStyle(const platform::xml::XmlAttributes& attributes) {
        const std::string type(attributes.value("type").value_or(""));
        const std::string subtype(attributes.value("subtype").value_or(""));
        // Type "A" with subtype "B" gives "A_B", and without a subtype just "A". The objects'
        // style keys must be built the same way to match.
        const std::string key = subtype.empty() ? type : type + "_" + subtype;
        if (std::find(requested.begin(), requested.end(), key) == requested.end()) return;
        AreaDrawingStyle::StyleEntry entry;
        entry.drawFilled = present(attributes, "drawFilled");
        entry.drawOutlined = present(attributes, "drawOutlined");
        entry.fillOpacity = present(attributes, "fillOpacity");
        entry.outlineOpacity = present(attributes, "outlineOpacity");
        entry.outlineThickness = present(attributes, "outlineThickness");
        if (auto c = present(attributes, "fillColor")) entry.fillColor = AreaDrawingStyle::parseUIColor(*c);
        if (auto c = present(attributes, "outlineColor")) entry.outlineColor = AreaDrawingStyle::parseUIColor(*c);
        // A second Style element with the same key replaces the first one whole; their properties
        // are not merged.
        styles[key] = std::move(entry);
    }
};

}  // namespace

platform::Result<void> AreaDrawingStyle::reloadStylesFromDocument(const std::string& bytes, const std::string& source) {
    StyleDocumentReader reader;
    // A snapshot of the waiting keys. `tmpStyleNames` locks and unlocks the mutex itself, and
    // parsing then runs without the lock, so drawing does not wait for it.
    reader.requested = tmpStyleNames();
    platform::xml::XmlParser parser(&reader);
    const auto result = parser.parse(bytes);
    if (reader.wrongRoot || !result.ok()) {
        platform::log("-[AreaDrawingStyle reloadStylesFromResource:]: Incorrect data file format in file " + source);
        // Checked first, because an aborted parse may also report a failure of its own, which
        // would otherwise pass for a malformed document.
        if (reader.wrongRoot)
            return platform::Error{kStyleDocumentErrorDomain, kStyleDocumentWrongRoot,
                                   "The style document's root is not \"Styles\"."};
        platform::Error error{kStyleDocumentErrorDomain, kStyleDocumentMalformed,
                              "The style document is malformed or truncated."};
        error.userInfo[platform::kUnderlyingErrorKey] = platform::errorToJson(result.error());
        return error;
    }
    // From here on everything changes under one lock, so a keyed lookup sees the state before the
    // reload or after it, not a mixture.
    std::lock_guard lock(mutex_);
    for (const auto& [name, value] : reader.defaults) {
        if (name == "fillColor")
            fillColor = parseUIColor(value);
        else if (name == "outlineColor")
            outlineColor = parseUIColor(value);
        else if (name == "fillOpacity")
            fillOpacity = GmlElement::leadingFloat(value);
        else if (name == "outlineOpacity")
            outlineOpacity = GmlElement::leadingFloat(value);
        else if (name == "outlineThickness")
            outlineThickness = GmlElement::leadingFloat(value);
    }
    // The table is replaced, not merged. With entries for A and B in force, a reload that asked
    // for B and C and found both leaves B and C, and A is not drawn until it is asked for again.
    // If no requested key was found, the old table stays.
    if (!reader.styles.empty()) stylesCollection_ = std::move(reader.styles);
    // Only the keys this reload asked for: a key a load thread added meanwhile waits for
    // the next reload.
    std::erase_if(tmpStyleNames_, [&](const std::string& key) {
        // Requested keys the document did not contain are removed too, so they are looked for
        // again only after another `addStyleName`.
        return std::find(reader.requested.begin(), reader.requested.end(), key) != reader.requested.end();
    });
    return {};
}

}  // namespace engine
