/*
 * Reads a station's skin XML into a set of style records. Each start tag passes three steps:
 * rememberNodeName notes which section is open, readElementValues decodes the common properties,
 * and applyToSection hands the element to the record of the open section. The same property name,
 * such as Size or StrokeColor, thus lands in different records depending on the section opened
 * before it. Unknown elements are ignored, missing numbers become 0, and a skin without a readable
 * file keeps its initial values.
 */
#include "engine/forecast/KZJSkinManager.hpp"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/foundation/images/KZJImage.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/util/KZJXMLParser.hpp"

namespace engine {

namespace {

using platform::xml::XmlAttributes;

// A number attribute; 0 when missing or unreadable (never throws, never NaN).
double number(const XmlAttributes& attributes, std::string_view name) {
    auto value = attributes.value(name);
    if (!value) return 0;
    // strtod needs a terminating zero, which a string_view does not promise, hence the copy.
    const std::string text(*value);
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    // The end pointer stays at the start when no number was read. Trailing text is accepted, so
    // "12px" gives 12, while "nan" and an overflowing "1e999" give 0.
    if (end == text.c_str() || !std::isfinite(parsed)) return 0;
    return parsed;
}

int integer(const XmlAttributes& attributes, std::string_view name) {
    // The limits are checked before the cast because converting an out-of-range double to int is
    // undefined. Fractions are cut toward zero, so "2.9" gives 2 and "-2.9" gives -2.
    const double value = number(attributes, name);
    if (value >= 2147483647.0) return 2147483647;
    if (value <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(value);
}

float floatValue(const XmlAttributes& attributes, std::string_view name) {
    const double value = number(attributes, name);
    // The bound lies just under the largest float, so the narrowing below stays in range and the
    // sign is kept.
    if (std::fabs(value) > 3.4e38) return value > 0 ? 3.4e38f : -3.4e38f;
    return static_cast<float>(value);
}

platform::ui::Size size(const XmlAttributes& attributes) {
    return {floatValue(attributes, "width"), floatValue(attributes, "height")};
}

// Compares byte by byte. The casts matter because tolower is undefined for a negative char, which
// bytes above 127 can be.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// A file that cannot be opened gives none, but an empty file gives an empty string, which the
// caller still hands to the parser.
std::optional<std::string> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

bool isOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    for (auto candidate : names)
        if (name == candidate) return true;
    return false;
}

// A font element's font and text colour; a stroke element's width and colour.
void readFontAndColor(const XmlAttributes& attributes, SkinFont& font, SkinColor& colour) {
    font = KZJBaseSkinManager::font(attributes);
    colour = KZJBaseSkinManager::color(attributes);
}

// The stroke's width stands in the attribute "size" of the same element that carries the colour
// channels, so the two are always set together.
void readStroke(const XmlAttributes& attributes, float& width, SkinColor& colour) {
    width = floatValue(attributes, "size");
    colour = KZJBaseSkinManager::color(attributes);
}

}  // namespace

platform::ui::Color KZJBaseSkinManager::color(const XmlAttributes& attributes) {
    // Channels run from 0 to 255 in the document and from 0 to 1 here, so 128 becomes about 0.502.
    // A missing channel counts as 0, which makes an element without channels opaque black; an
    // alpha in the document is not read.
    return platform::ui::Color::rgba(number(attributes, "red") / 255.0, number(attributes, "green") / 255.0,
                                     number(attributes, "blue") / 255.0, 1.0);
}

SkinFont KZJBaseSkinManager::font(const XmlAttributes& attributes) {
    auto name = attributes.value("fontName");
    // Without a font name there is no font, even if a size is given.
    if (!name || name->empty()) return std::nullopt;
    std::string fontName(*name);
    // The typeface is joined on with a hyphen: "OpenSans" with "Bold" asks for "OpenSans-Bold".
    // "Regular", matched with its exact case, or no typeface keeps the bare name.
    if (auto typeface = attributes.value("fontTypeface"); typeface && *typeface != "Regular")
        fontName += "-" + std::string(*typeface);
    double pointSize = number(attributes, "fontSize");
    if (pointSize < 0) pointSize = 0;
    return platform::ui::Font::named(fontName, pointSize);
}

// The codes are 1 for left, 2 for right and 0 for any other text, such as "center". A missing
// attribute means left, not 0.
int KZJBaseSkinManager::horizontalAlignFromString(std::optional<std::string_view> text) {
    if (!text) return 1;
    if (equalsIgnoringCase(*text, "left")) return 1;
    if (equalsIgnoringCase(*text, "right")) return 2;
    return 0;
}

// Uses the same codes as the horizontal one, with 1 for top, 2 for bottom and 0 for other texts;
// missing means top.
int KZJBaseSkinManager::verticalAlignFromString(std::optional<std::string_view> text) {
    if (!text) return 1;
    if (equalsIgnoringCase(*text, "top")) return 1;
    if (equalsIgnoringCase(*text, "bottom")) return 2;
    return 0;
}

// The result is never null. With no skin path, or a file that cannot be opened, the caller gets a
// skin on which nothing was parsed.
std::unique_ptr<KZJSkinManager> KZJSkinManager::stationSkin(const KZJSettings& station) {
    auto skin = std::make_unique<KZJSkinManager>(station);
    if (auto path = station.stationSkinXMLPath())
        if (auto bytes = readFile(*path)) skin->parse(*bytes);
    return skin;
}

KZJSkinManager::KZJSkinManager(const KZJSettings& station) : station_(station) {}

// The parser exists only for this call and reports back to this object. Nothing is reset first: a
// second document overwrites the fields it names, but its additional locations are added to those
// already there.
void KZJSkinManager::parse(std::string_view bytes) {
    KZJXMLParser parser(this);
    // A malformed document keeps what was read before the fault.
    (void)parser.parse(bytes);
}

std::optional<KZJSkinImage> KZJSkinManager::skinImgAtID(std::string_view text) const {
    // The given text need only be part of an icon's name, in the same case: "sun" finds "sunny".
    // If several names contain it, the first in the container's order is returned.
    for (const auto& [name, icon] : weatherIcons_)
        if (name.find(text) != std::string::npos) return icon;
    return std::nullopt;
}

void KZJSkinManager::didStartElement(platform::xml::XmlParser&, std::string_view name,
                                     const XmlAttributes& attributes) {
    // This must come first, since applyToSection picks the record by the section set here.
    rememberNodeName(name, attributes);
    const auto values = readElementValues(name, attributes);
    applyToSection(name, attributes, values);
}

void KZJSkinManager::rememberNodeName(std::string_view name, const XmlAttributes& attributes) {
    if (name == "Logo") {
        // Without a logo path an earlier image stays, but a file that fails to decode clears it.
        // The size is taken from the element in either case.
        if (auto path = station_.stationLogoImagePath())
            logo_.image = platform::ui::Image::fromFile(*path).valueOr(nullptr);
        logo_.size = size(attributes);
        // Logo is complete in itself and does not become the current section.
        return;
    }
    // These sections carry nothing of their own to store here; opening one only redirects the
    // property elements that follow. A name listed here also needs its branch in applyToSection,
    // or its properties go nowhere.
    if (isOneOf(name, {"Banner", "CurrentCondition", "WeatherPanel", "TempLimitMin", "TempLimitMax", "TempLimit10Min",
                       "TempLimit10Max", "TenDayPanel", "Icons", "HourlyHeaderPanel", "HourlyContentPanel",
                       "HourlyTempPanel", "TenDayDetailView", "DefaultLocation", "AdditionalLocations"})) {
        currentSection_ = name;
        return;
    }
    // The text sections hold their shadow flag on the opening element, so it is stored here and
    // not with their other properties. Any whole number but 0 switches it on; a missing one
    // switches it off.
    const bool shadow = integer(attributes, "isShadow") != 0;
    if (name == "PrecipitationText")
        precipitationText_.isShadow = shadow;
    else if (name == "DayOfTheWeekText")
        dayOfWeek_.isShadow = shadow;
    else if (name == "DayOfTheWeekText10Days")
        dayOfWeek10Days_.isShadow = shadow;
    else if (name == "DayOfTheWeekText10DayDetailView")
        dayOfWeek10DaysDetailView_.isShadow = shadow;
    else if (name == "CurrentConditionTitle")
        currentConditionTitle_.isShadow = shadow;
    else if (name == "HourText")
        hourlyForecastContent_.dayOfWeek.isShadow = shadow;
    else
        return;
    // Reached only by the text sections. All other names have returned above with the section
    // untouched, which is what lets a Size or StrokeColor belong to the section it stands in.
    currentSection_ = name;
}

KZJSkinManager::ElementValues KZJSkinManager::readElementValues(std::string_view name,
                                                                const XmlAttributes& attributes) {
    ElementValues values;
    if (name == "Size") {
        values.size = size(attributes);
    } else if (name == "BackgroundColor" || name == "HighlightedBG") {
        values.color = color(attributes);
    } else if (name == "StrokeColor" || name == "HighlightedStrokeColor") {
        values.stroke = floatValue(attributes, "size");
        values.color = color(attributes);
    } else if (isOneOf(name, {"CurrentTextFont", "ConditionTextFont", "PrecipitationTextFont", "WindTextFont",
                              "TempTextFont", "DateTextFont"})) {
        values.font = font(attributes);
        values.color = color(attributes);
    } else if (name == "Location") {
        // Only a missing attribute leaves the code unset; an empty one is passed on as an empty
        // string.
        if (auto zip = attributes.value("zipcode")) values.zipCode = std::string(*zip);
    } else if (name == "Map") {
        auto type = attributes.value("type");
        // A missing type counts as hybrid and gives 2, as does "Hybrid" in any case; any other
        // type gives 0.
        mapType_ = !type || equalsIgnoringCase(*type, "hybrid") ? 2 : 0;
    } else if (name == "BackgroundImage") {
        auto file = attributes.value("filename");
        // An element without a file name clears a name read earlier, and a missing alpha is stored
        // as 0.
        backgroundImage_ = file ? std::optional<std::string>(std::string(*file)) : std::nullopt;
        backgroundImageAlpha_ = floatValue(attributes, "alpha");
    } else if (name == "Copyright") {
        showCopyright_ = integer(attributes, "shouldDisplay") != 0;
    }
    return values;
}

// Serves the five records of this shape: the lowest and highest temperature, their ten-day
// counterparts and the hourly temperature panel. Only the fields belonging to the named element
// are written, because the rest of the values are mere defaults at that point and would wipe what
// earlier elements set.
void KZJSkinManager::updateTempLimit(KZJSkinTempLimit& limit, std::string_view name, const ElementValues& values) {
    if (name == "Size") {
        limit.size = values.size;
    } else if (name == "BackgroundColor") {
        limit.bgColor = values.color;
    } else if (name == "HighlightedBG") {
        limit.bgColorHighlighted = values.color;
    } else if (name == "StrokeColor") {
        limit.strokeSize = values.stroke;
        limit.strokeColor = values.color;
    } else if (name == "HighlightedStrokeColor") {
        limit.strokeSizeHighlighted = values.stroke;
        limit.strokeColorHighlighted = values.color;
    } else if (name == "CurrentTextFont") {
        limit.currentFont = values.font;
        limit.currentColor = values.color;
    }
}

// The decoded values serve the temperature limits and the locations. The other sections read the
// attributes again in their own methods, since they know elements that readElementValues does not,
// such as LabelsTextFont or AlternativeBG.
void KZJSkinManager::applyToSection(std::string_view name, const XmlAttributes& attributes,
                                    const ElementValues& values) {
    const std::string_view section = currentSection_;
    if (section == "Banner") {
        parseBannerExtents(name, attributes);
    } else if (section == "CurrentCondition") {
        parseCurrentCondition(name, attributes);
    } else if (section == "WeatherPanel") {
        parseWeatherPanel(name, attributes);
    } else if (section == "TempLimitMin") {
        updateTempLimit(minTemp_, name, values);
    } else if (section == "TempLimitMax") {
        updateTempLimit(maxTemp_, name, values);
    } else if (section == "TempLimit10Min") {
        updateTempLimit(min10Temp_, name, values);
    } else if (section == "TempLimit10Max") {
        updateTempLimit(max10Temp_, name, values);
    } else if (section == "HourlyTempPanel") {
        updateTempLimit(hourlyForecastTemp_, name, values);
    } else if (section == "HourlyHeaderPanel") {
        parseHourlyHeader(name, attributes);
    } else if (section == "TenDayPanel") {
        parseTenDaysPanel(name, attributes);
    } else if (section == "Icons") {
        parseNodeIcons(name, attributes);
    } else if (section == "PrecipitationText") {
        parseDayOfTheWeekText(precipitationText_, name, attributes);
    } else if (section == "DayOfTheWeekText") {
        parseDayOfTheWeekText(dayOfWeek_, name, attributes);
    } else if (section == "DayOfTheWeekText10Days") {
        parseDayOfTheWeekText(dayOfWeek10Days_, name, attributes);
    } else if (section == "DayOfTheWeekText10DayDetailView") {
        parseDayOfTheWeekText(dayOfWeek10DaysDetailView_, name, attributes);
    } else if (section == "CurrentConditionTitle") {
        parseDayOfTheWeekText(currentConditionTitle_, name, attributes);
    } else if (section == "HourText") {
        parseHourText(name, attributes);
    } else if (section == "HourlyContentPanel") {
        parseHourlyContentPanel(name, attributes);
    } else if (section == "TenDayDetailView") {
        parseTenDayDetailView(name, attributes);
    } else if (section == "DefaultLocation") {
        // The last Location wins here, and one without a zip code resets the default to none.
        if (name == "Location") defaultLocation_.zipCode = values.zipCode;
    } else if (section == "AdditionalLocations") {
        // Codes are collected in document order; those without a zip code are skipped, and
        // duplicates are kept.
        if (name == "Location" && values.zipCode) defaultLocation_.additionalLocations.push_back(*values.zipCode);
    }
}

void KZJSkinManager::parseBannerExtents(std::string_view name, const XmlAttributes& attributes) {
    if (name == "Size") banner_.size = size(attributes);
    if (name == "Alignment") {
        // An Alignment element sets both directions, so leaving one attribute out puts that
        // direction back to left or top.
        banner_.halign = horizontalAlignFromString(attributes.value("horizontal"));
        banner_.valign = verticalAlignFromString(attributes.value("vertical"));
    }
}

// The tests in this and the following section methods are independent, but a name equals at most
// one of them, so each element changes one property or one font or stroke pair.
void KZJSkinManager::parseCurrentCondition(std::string_view name, const XmlAttributes& attributes) {
    auto& record = currentCondition_;
    if (name == "Size") record.size = size(attributes);
    if (name == "BackgroundColor") record.bgColor = color(attributes);
    if (name == "StrokeColor") readStroke(attributes, record.strokeSize, record.strokeColor);
    if (name == "CurrentTextFont") readFontAndColor(attributes, record.currentFont, record.currentColor);
    if (name == "LabelsTextFont") readFontAndColor(attributes, record.labelsFont, record.labelsColor);
    if (name == "ValuesTextFont") readFontAndColor(attributes, record.valuesFont, record.valuesColor);
    if (name == "AlternativeBG") record.altBG = color(attributes);
}

void KZJSkinManager::parseWeatherPanel(std::string_view name, const XmlAttributes& attributes) {
    auto& record = weatherPanel_;
    if (name == "Size") record.size = size(attributes);
    if (name == "BackgroundColor") record.bgColor = color(attributes);
    if (name == "HighlightedBG") record.bgColorHighlighted = color(attributes);
    if (name == "StrokeColor") readStroke(attributes, record.strokeSize, record.strokeColor);
    // The highlighted look has its own stroke and background fields; a skin that leaves them out
    // does not inherit the normal ones here.
    if (name == "HighlightedStrokeColor")
        readStroke(attributes, record.strokeSizeHighlighted, record.strokeColorHighlighted);
}

void KZJSkinManager::parseHourlyHeader(std::string_view name, const XmlAttributes& attributes) {
    auto& record = hourlyForecastHeader_;
    if (name == "Size") record.size = size(attributes);
    if (name == "BackgroundColor") record.bgColor = color(attributes);
    if (name == "StrokeColor") readStroke(attributes, record.strokeSize, record.strokeColor);
    if (name == "CurrentTextFont") readFontAndColor(attributes, record.currentFont, record.currentColor);
    if (name == "DateTextFont") readFontAndColor(attributes, record.dateFont, record.dateColor);
}

void KZJSkinManager::parseTenDaysPanel(std::string_view name, const XmlAttributes& attributes) {
    auto& record = tenDaysPanel_;
    if (name == "Size") record.size = size(attributes);
    if (name == "BackgroundColor") record.bgColor = color(attributes);
    if (name == "AlternativeBG") record.altBG = color(attributes);
    if (name == "StrokeColor") readStroke(attributes, record.strokeSize, record.strokeColor);
    if (name == "DayTextFont") readFontAndColor(attributes, record.dayFont, record.dayColor);
    if (name == "PopTextFont") readFontAndColor(attributes, record.popFont, record.popColor);
}

// Shared by all text sections. The shadow flag is not touched, because rememberNodeName has stored
// it already.
void KZJSkinManager::parseDayOfTheWeekText(KZJSkinDayOfTheWeekText& record, std::string_view name,
                                           const XmlAttributes& attributes) {
    if (name == "StrokeColor") readStroke(attributes, record.strokeSize, record.strokeColor);
    if (name == "CurrentTextFont") readFontAndColor(attributes, record.currentFont, record.currentColor);
}

void KZJSkinManager::parseHourText(std::string_view name, const XmlAttributes& attributes) {
    // The hour's text style lives inside the hourly content record. It shares no field with those
    // parseHourlyContentPanel writes, so the two sections may come in either order.
    parseDayOfTheWeekText(hourlyForecastContent_.dayOfWeek, name, attributes);
}

void KZJSkinManager::parseHourlyContentPanel(std::string_view name, const XmlAttributes& attributes) {
    auto& record = hourlyForecastContent_;
    if (name == "Size") record.size = size(attributes);
    if (name == "BackgroundColor") record.bgColor = color(attributes);
    if (name == "StrokeColor") readStroke(attributes, record.strokeSize, record.strokeColor);
    if (name == "ConditionTextFont") readFontAndColor(attributes, record.conditionFont, record.conditionColor);
    // This element sets the precipitation font inside the hourly content; the separate section
    // PrecipitationText fills a record of its own.
    if (name == "PrecipitationTextFont")
        readFontAndColor(attributes, record.precipitationFont, record.precipitationColor);
    if (name == "WindTextFont") readFontAndColor(attributes, record.windFont, record.windColor);
    if (name == "TempTextFont") readFontAndColor(attributes, record.tempFont, record.tempColor);
}

// Unlike the other panels this one takes neither a size nor a stroke: the outline and the four
// separators are colours only, each read from the channels on its own element.
void KZJSkinManager::parseTenDayDetailView(std::string_view name, const XmlAttributes& attributes) {
    auto& record = tenDayDetailView_;
    if (name == "BackgroundColor") record.bgColor = color(attributes);
    if (name == "AlternativeBG") record.altColor = color(attributes);
    if (name == "OutlineColor") record.outlineColor = color(attributes);
    if (name == "HeaderTopSeparator") record.headerTopSeparator = color(attributes);
    if (name == "HeaderBottomSeparator") record.headerBottomSeparator = color(attributes);
    if (name == "MiddleTopSeparator") record.middleTopSeparator = color(attributes);
    if (name == "MiddleBottomSeparator") record.middleBottomSeparator = color(attributes);
    if (name == "LabelsTextFont") readFontAndColor(attributes, record.labelsFont, record.labelsColor);
    if (name == "ValuesTextFont") readFontAndColor(attributes, record.valuesFont, record.valuesColor);
    if (name == "TenDayDateTextFont") readFontAndColor(attributes, record.dateTextFont, record.dateTextColor);
    if (name == "DetailLabelsTextFont") readFontAndColor(attributes, record.detailLabelsFont, record.detailLabelsColor);
    if (name == "DetailValuesTextFont") readFontAndColor(attributes, record.detailValuesFont, record.detailValuesColor);
}

void KZJSkinManager::parseNodeIcons(std::string_view name, const XmlAttributes& attributes) {
    auto url = attributes.value("url");
    // In the Icons section any element with a url counts as an icon, and its element name becomes
    // the key that skinImgAtID searches. Elements without a url are passed over.
    if (!url || url->empty()) return;
    // A plain resource file name; anything that names a folder is refused by the loader.
    auto image = KZJImage::imageNamed(std::string(*url), station_.stationResources());
    // When the image cannot be loaded, an icon stored earlier under the same name stays; otherwise
    // the later element replaces it.
    if (!image) return;
    weatherIcons_[std::string(name)] = KZJSkinImage{std::move(image), size(attributes)};
}

}  // namespace engine
