/*
 * Reads a radar storm cell from its element and derives its image, colour, name and marker
 * lengths. The icon code read from the feed drives the look: it selects one row of a constant
 * table, from which image, colour and name are taken together. A code outside the table is kept as
 * read, and each method that looks it up has its own answer to it, an error, a default or an empty
 * text. The marker lengths depend on the speed and the map size alone.
 */
#include "engine/geodata/families/GeoVRDNCellObject.hpp"

#include <cstdio>

#include "engine/foundation/images/KZJImage.hpp"
#include "engine/foundation/localization/KZJLocalization.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/foundation/util/KZJUtil.hpp"
#include "engine/geodata/families/GeoLightningObject.hpp"
#include "engine/geodata/families/GeoVRDNExtendedInfoCell.hpp"
#include "engine/geodata/gml/GeoObjectParsingContext.hpp"
#include "engine/geodata/gml/GmlElement.hpp"
#include "engine/geodata/objects/GeoCalloutSettings.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/ui/ImageView.hpp"

namespace engine {

namespace {

// What one icon code stands for on the map and in the callout. The colour is a function, called at
// the time of use, so the table itself can be a compile-time constant.
struct RankRow {
    const char* imageName;
    platform::ui::Color (*color)();
    const char* nameKey;
};

// The index is the feed's icon code, 0 to 5, so rows may be added at the end but not reordered.
// Codes 1 and 2 share image and colour and differ only in name.
constexpr RankRow kRanks[] = {
    {"non_svr_new.png", &KZJConstants::greenStormCellColor, "geo_callout_storm_strong"},
    {"hail_new.png", &KZJConstants::blueStormCellColor, "geo_callout_storm_hail"},
    {"hail_new.png", &KZJConstants::blueStormCellColor, "geo_callout_storm_severe_hail"},
    {"meso_new.png", &KZJConstants::yellowStormCellColor, "geo_callout_storm_mesocyclone"},
    {"tvs_new.png", &KZJConstants::redStormCellColor, "geo_callout_storm_tornadic_signature"},
    {"tvs_debris.png", &KZJConstants::redStormCellColor, "geo_callout_storm_tornadic_debris"},
};

// Null for a code outside the table, negative ones included; callers must check before using the
// row.
const RankRow* rankRow(std::int32_t icon) {
    if (icon < 0 || icon >= static_cast<std::int32_t>(std::size(kRanks))) return nullptr;
    return &kRanks[icon];
}

}  // namespace

// Turns the feed's direction by half a circle: 90 gives 270, and 270 gives 450 % 360 = 90. Inputs
// from -180 up give 0 to 359, while lower ones can stay negative: -200 gives -20.
std::int32_t GeoVRDNCellObject::headingFromFeedDirection(std::int32_t feedDirection) {
    // In 64 bits, so a hostile value near the integer limit cannot overflow; the remainder
    // keeps the sign of the dividend.
    return static_cast<std::int32_t>((static_cast<std::int64_t>(feedDirection) + 180) % 360);
}

const GeoFieldTable<GeoVRDNCellObject>& GeoVRDNCellObject::fieldRules() {
    using Rules = GeoFieldTable<GeoVRDNCellObject>;
    using Context = GeoObjectParsingContext;
    static const Rules rules{
        Rules::special("VT",
                       [](GeoVRDNCellObject& cell, const GmlElement& child, Context& context) {
                           // The manager's formatter reads the clock time as UTC, which it is.
                           double seconds = 0;
                           // Without a formatter, or with text it cannot parse, the time is set to
                           // 0, the start of 1970, rather than left as it was.
                           if (const auto* formatter = context.dateFormatter())
                               if (auto date = formatter->parse(std::string(child.text())))
                                   seconds = platform::secondsSince1970(*date);
                           cell.setValidTime(seconds);
                       }),
        Rules::text<&GeoVRDNCellObject::site_>("SITE"),
        Rules::special(
            "DIR",
            [](GeoVRDNCellObject& cell, const GmlElement& child, Context&) {
                // The stored direction is already turned round, so code that reads it must not add
                // the half circle again.
                cell.setDirection(headingFromFeedDirection(child.intValue()));
            },
            "deg"),
        Rules::number<&GeoVRDNCellObject::speed_>("SPD", "mph"),
        Rules::number<&GeoVRDNCellObject::vrdnType_>("TYPE"),
        Rules::text<&GeoVRDNCellObject::vrdnId_>("ID"),
        Rules::number<&GeoVRDNCellObject::icon_>("ICON"),
    };
    return rules;
}

void GeoVRDNCellObject::parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) {
    fieldRules().readChildren(*this, element, context);
    // The point properties are read from the same element by the lightning family's reader, after
    // the cell's own fields.
    GeoLightningObject::parsePointProperties(*this, element, context);
}

std::string GeoVRDNCellObject::description() const {
    return KZJGeoObject::description() + " " + site_ + ", date = " + std::to_string(validTime());
}

std::shared_ptr<platform::ui::Image> GeoVRDNCellObject::formatedImage(const KZJStationResources& resources) const {
    // A cell without an icon is drawn without one; the drawer has nothing else to do.
    const auto name = imageName();
    // An unknown code is logged here, because the null image returned next no longer says why
    // there is none.
    if (!name) platform::log(name.error().description);
    return name ? KZJImage::imageNamed(*name, resources) : nullptr;
}

std::shared_ptr<platform::ui::View> GeoVRDNCellObject::createCalloutLegend(const KZJStationResources& resources) const {
    return legendForImage(KZJImage::imageNamed("Legend_StormCells.png", resources));
}

std::shared_ptr<GeoObjectInfoCell> GeoVRDNCellObject::createCalloutViewCell(const GeoCalloutSettings& settings) {
    // Besides the cell itself, the callout is given the storm cell service's address and the HTTP
    // access from the settings.
    return GeoObjectInfoCell::create<GeoVRDNExtendedInfoCell>(shared_from_this(), settings.units.wind,
                                                              KZJConstants::stormCellsServiceURL(settings.addresses),
                                                              settings.http, settings.resources);
}

platform::Result<std::string> GeoVRDNCellObject::imageName() const {
    if (const auto* row = rankRow(icon())) return std::string(row->imageName);
    // The error text carries the code, so the log entry written by `formatedImage` shows which
    // value came in.
    return platform::Error{kGeoObjectErrorDomain, kGeoObjectImpossibleValue,
                           "Impossible icon = " + std::to_string(icon())};
}

platform::ui::Color GeoVRDNCellObject::severityColor() const {
    if (const auto* row = rankRow(icon())) return row->color();
    // A colour is returned in any case, so the bad code is reported only through the log.
    platform::log("Impossible icon = " + std::to_string(icon()) + ". Color is white.");
    return platform::ui::Color::white();
}

std::string GeoVRDNCellObject::nameKey() const {
    const auto* row = rankRow(icon());
    // An unknown code gives an empty key without a log entry or an error, unlike `nameOfStorm`.
    return row ? row->nameKey : std::string();
}

platform::Result<std::string> GeoVRDNCellObject::nameOfStorm() const {
    if (const auto* row = rankRow(icon())) return KZJLocalization::localizedString(row->nameKey);
    return platform::Error{kGeoObjectErrorDomain, kGeoObjectImpossibleValue,
                           "Impossible type = " + std::to_string(icon()) + ". Name is empty."};
}

float GeoVRDNCellObject::pixelArrowLengthForMapSize(float mapSize) const {
    const float v = speed();
    // Half the cone's length for the same speed and map size: a speed of 40 at a factor of 0.5
    // gives 10 here and 20 for the cone. A speed of zero or less gives 0.
    return v > 0 ? v * 0.5f * KZJUtil::kmPerPixel(mapSize) : 0;
}

float GeoVRDNCellObject::pixelConeLengthForMapSize(float mapSize) const {
    const float v = speed();
    return v > 0 ? v * KZJUtil::kmPerPixel(mapSize) : 0;
}

}  // namespace engine
