/*
 * Reads a storm cell from its feature element and supplies its icon, colour, sort order and motion
 * lengths. Parsing runs the base class first and then the field table, which fills the members the
 * other methods read. Severity is the shared key: one table maps its code to both the icon and the
 * colour, and sorting compares the same raw code. Valid time is held as seconds since 1970, with 0
 * standing for a time that could not be read.
 */
#include "engine/geodata/families/GeoStormCellObject.hpp"

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "engine/foundation/images/KZJImage.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/foundation/util/KZJUtil.hpp"
#include "engine/geodata/families/GeoInfoCells.hpp"
#include "engine/geodata/gml/GeoObjectParsingContext.hpp"
#include "engine/geodata/gml/GmlElement.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/ui/ImageView.hpp"

namespace engine {

namespace {

// The colour is held as a function pointer, so the table can be constexpr while the colour itself
// is fetched at the time of the lookup.
struct SeverityRow {
    std::int32_t code;
    const char* imageName;
    platform::ui::Color (*color)();
};

// Codes are matched exactly, not as ranges: 4 and 7 share a row's look, but 5 has no row and
// counts as impossible. A new code needs its own row here, or its cells get no icon and a white
// colour.
constexpr SeverityRow kSeverities[] = {
    {0, "non_svr_new.png", &KZJConstants::greenStormCellColor},
    {3, "hail_new.png", &KZJConstants::blueStormCellColor},
    {4, "meso_new.png", &KZJConstants::yellowStormCellColor},
    {7, "meso_new.png", &KZJConstants::yellowStormCellColor},
    {8, "tvs_new.png", &KZJConstants::redStormCellColor},
    {11, "tvs_new.png", &KZJConstants::redStormCellColor},
    {12, "tvs_new.png", &KZJConstants::redStormCellColor},
    {15, "tvs_new.png", &KZJConstants::redStormCellColor},
};

// Null for a code without a row; callers must test the pointer before using it.
const SeverityRow* severityRow(std::int32_t code) {
    for (const auto& row : kSeverities)
        if (row.code == code) return &row;
    return nullptr;
}

/// Where the offset of "yyyy-MM-dd HH:mm:ss±hh" starts: a sign after the date.
std::size_t offsetStart(std::string_view text) {
    // The search starts at index 10, just past "yyyy-MM-dd", so the hyphens at 4 and 7 are not
    // taken for a sign. The result is npos for a text of ten characters or fewer.
    return text.size() > 10 ? text.find_first_of("+-", 10) : std::string_view::npos;
}

// Tells only that a sign follows the date, not that the offset is well formed; timeWithOffset
// makes that check.
bool hasOffset(std::string_view text) {
    return offsetStart(text) != std::string_view::npos;
}

/// "2014-05-20 18:41:00+00" (also "+05:30", "-0500"): the clock time and the offset from UTC
/// of the zone it is written in, as seconds since 1970. Nothing for another shape.
std::optional<double> timeWithOffset(std::string_view text) {
    const auto sign = offsetStart(text);
    if (sign == std::string_view::npos) return std::nullopt;
    // sscanf needs a terminated string, which a string_view does not promise, hence the copy.
    const std::string value(text);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, offsetHours = 0, offsetMinutes = 0;
    int used = 0;
    // %n stores how many characters were consumed and is not counted in the six results. Requiring
    // it to equal the sign's position rejects anything between the seconds and the offset, such as
    // a fraction: in "2014-05-20 18:41:00+00" both are 19.
    if (std::sscanf(value.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &year, &month, &day, &hour, &minute, &second, &used) !=
            6 ||
        static_cast<std::size_t>(used) != sign)
        return std::nullopt;
    // The part after the sign may be "05", "0530" or "05:30"; three characters such as "530" are
    // refused as ambiguous. With hours alone sscanf returns 1 and the minutes keep their initial
    // 0.
    const std::string offset = value.substr(sign + 1);
    const bool withColon = offset.size() == 5 && offset[2] == ':';
    if (!(offset.size() == 2 || offset.size() == 4 || withColon) ||
        std::sscanf(offset.c_str(), withColon ? "%2d:%2d" : "%2d%2d", &offsetHours, &offsetMinutes) < 1)
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    // date.ok() refuses days the month lacks, such as 30 February. A second of 60 is let through
    // for leap seconds and rolls into the next minute; 14 hours is the largest offset in civil
    // use.
    if (!date.ok() || hour > 23 || minute > 59 || second > 60 || offsetHours > 14 || offsetMinutes > 59)
        return std::nullopt;
    const auto clock = std::chrono::sys_days(date).time_since_epoch() + std::chrono::hours(hour) +
                       std::chrono::minutes(minute) + std::chrono::seconds(second);
    // A zone ahead of UTC shows a later clock, so a plus offset is subtracted and a minus offset
    // added: 18:41 at +05:30 is 13:11 UTC, and 18:41 at -0500 is 23:41 UTC.
    const auto shift = std::chrono::hours(offsetHours) + std::chrono::minutes(offsetMinutes);
    return static_cast<double>(
        std::chrono::duration_cast<std::chrono::seconds>(text[sign] == '+' ? clock - shift : clock + shift).count());
}

}  // namespace

const GeoFieldTable<GeoStormCellObject>& GeoStormCellObject::fieldRules() {
    using Rules = GeoFieldTable<GeoStormCellObject>;
    // Built once, on the first call, and shared by all cells. VALID_TIME clears the old time
    // before parsing, so a bad text leaves 0 instead of a stale value, and a text with a malformed
    // offset is not retried through the context's date parser. DIRECTION is turned by half a
    // circle: 270 is stored as 90, and 180 as 0.
    static const Rules rules{
        Rules::special("VALID_TIME",
                       [](GeoStormCellObject& cell, const GmlElement& child, GeoObjectParsingContext& context) {
                           // The offset names the zone the clock time is written in (UTC for the
                           // feed's "+00"): dropped, the time was read in the device's zone and the
                           // callout was off by that zone's offset anywhere but UTC. A time
                           // without an offset is read in the formatter's zone.
                           const std::string_view text = child.text();
                           cell.validTime_ = 0;
                           if (hasOffset(text))
                               cell.validTime_ = context.rememberedSeconds(
                                   text, [](std::string_view time) { return timeWithOffset(time).value_or(0); });
                           else if (auto date = context.parseDate(text))
                               cell.validTime_ = platform::secondsSince1970(*date);
                       }),
        Rules::number<&GeoStormCellObject::height_>("HEIGHT", "ft"),
        Rules::special(
            "DIRECTION",
            [](GeoStormCellObject& cell, const GmlElement& child, GeoObjectParsingContext&) {
                // The feed gives where the cell comes from; in 64 bits, so a hostile value near
                // the integer limit cannot overflow.
                cell.direction_ = static_cast<std::int32_t>((static_cast<std::int64_t>(child.intValue()) + 180) % 360);
            },
            "deg"),
        Rules::number<&GeoStormCellObject::speed_>("SPEED", "mph"),
        Rules::number<&GeoStormCellObject::severity_>("SEVERITY"),
        Rules::text<&GeoStormCellObject::stormId_>("STORM_ID"),
    };
    return rules;
}

// The base class reads its part of the element before the table's rows are applied to the
// children.
void GeoStormCellObject::parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) {
    KZJGeoObject::parseXMLElement(element, context);
    fieldRules().readChildren(*this, element, context);
}

std::string GeoStormCellObject::description() const {
    return KZJGeoObject::description() + " " + std::to_string(severity_) + ", date = " + std::to_string(validTime_);
}

// The error from imageName is logged here and becomes a null image, so callers must accept null.
std::shared_ptr<platform::ui::Image> GeoStormCellObject::formatedImage(const KZJStationResources& resources) const {
    // A cell without an icon is drawn without one; the drawer has nothing else to do.
    const auto name = imageName();
    if (!name) platform::log(name.error().description);
    return name ? KZJImage::imageNamed(*name, resources) : nullptr;
}

std::shared_ptr<platform::ui::View> GeoStormCellObject::createCalloutLegend(
    const KZJStationResources& resources) const {
    return legendForImage(KZJImage::imageNamed("Legend_StormCells.png", resources));
}

// Positive means this cell sorts after the other: severity 3 against 8 gives 1, so the 8 comes
// first. The raw code decides, so 7 precedes 4 although both share an icon. Another family is left
// to the base comparison.
int GeoStormCellObject::compareToObject(const GeoObject& other) const {
    const auto* cell = asFamily<GeoStormCellObject>(other);
    if (!cell) return KZJGeoObject::compareToObject(other);
    if (severity_ == cell->severity_) return validTime_ < cell->validTime_ ? 1 : -1;
    return severity_ < cell->severity_ ? 1 : -1;
}

// A cell whose severity was never set holds 0, which has a row, so it gets an icon and not the
// error.
platform::Result<std::string> GeoStormCellObject::imageName() const {
    if (const auto* row = severityRow(severity_)) return std::string(row->imageName);
    return platform::Error{kGeoObjectErrorDomain, kGeoObjectImpossibleValue,
                           "Impossible severity = " + std::to_string(severity_)};
}

platform::ui::Color GeoStormCellObject::severityColor() const {
    if (const auto* row = severityRow(severity_)) return row->color();
    platform::log("Impossible severity = " + std::to_string(severity_) + ". Color is white.");
    return platform::ui::Color::white();
}

// Half the cone length for the same speed and map size: at speed 30 the factor is multiplied by 15
// here and by 30 there. A zero or negative speed gives 0, so no length is ever negative.
float GeoStormCellObject::pixelArrowLengthForMapSize(float mapSize) const {
    return speed_ > 0 ? speed_ * 0.5f * KZJUtil::kmPerPixel(mapSize) : 0;
}

float GeoStormCellObject::pixelConeLengthForMapSize(float mapSize) const {
    return speed_ > 0 ? speed_ * KZJUtil::kmPerPixel(mapSize) : 0;
}

// shared_from_this needs the cell to be owned by a shared_ptr already; one made on the stack
// cannot open a callout.
std::shared_ptr<GeoObjectInfoCell> GeoStormCellObject::createCalloutViewCell(const GeoCalloutSettings& settings) {
    return GeoObjectInfoCell::create<GeoStormTrackInfoCell>(shared_from_this(), settings);
}

}  // namespace engine
