#include "engine/geodata/families/GeoStormCellObject.hpp"

#include <cstdio>

#include "engine/geodata/families/GeoInfoCells.hpp"
#include "engine/geodata/gml/GeoObjectParsingContext.hpp"
#include "engine/geodata/gml/GmlElement.hpp"
#include "engine/services/KZJConstants.hpp"
#include "engine/services/KZJImage.hpp"
#include "engine/services/KZJUtil.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/ui/ImageView.hpp"

namespace engine {

namespace {

struct SeverityRow {
    std::int32_t code;
    const char* imageName;
    platform::ui::Color (*color)();
};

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

const SeverityRow* severityRow(std::int32_t code) {
    for (const auto& row : kSeverities)
        if (row.code == code) return &row;
    return nullptr;
}

}  // namespace

const GeoFieldTable<GeoStormCellObject>& GeoStormCellObject::fieldRules() {
    using Rules = GeoFieldTable<GeoStormCellObject>;
    static const Rules rules{
        Rules::special("VALID_TIME",
                       [](GeoStormCellObject& cell, const GmlElement& child, GeoObjectParsingContext& context) {
                           // The offset after "+" is dropped: the time is taken in the formatter's zone.
                           const std::string_view text = child.text();
                           cell.validTime_ = 0;
                           if (auto date = context.parseDate(text.substr(0, text.find('+'))))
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

void GeoStormCellObject::parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) {
    KZJGeoObject::parseXMLElement(element, context);
    fieldRules().readChildren(*this, element, context);
}

std::string GeoStormCellObject::description() const {
    return KZJGeoObject::description() + " " + std::to_string(severity_) + ", date = " + std::to_string(validTime_);
}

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

int GeoStormCellObject::compareToObject(const GeoObject& other) const {
    const auto* cell = asFamily<GeoStormCellObject>(other);
    if (!cell) return KZJGeoObject::compareToObject(other);
    if (severity_ == cell->severity_) return validTime_ < cell->validTime_ ? 1 : -1;
    return severity_ < cell->severity_ ? 1 : -1;
}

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

float GeoStormCellObject::pixelArrowLengthForMapSize(float mapSize) const {
    return speed_ > 0 ? speed_ * 0.5f * KZJUtil::kmPerPixel(mapSize) : 0;
}

float GeoStormCellObject::pixelConeLengthForMapSize(float mapSize) const {
    return speed_ > 0 ? speed_ * KZJUtil::kmPerPixel(mapSize) : 0;
}

std::shared_ptr<GeoObjectInfoCell> GeoStormCellObject::createCalloutViewCell(const GeoCalloutSettings& settings) {
    return GeoObjectInfoCell::create<GeoStormTrackInfoCell>(shared_from_this(), settings);
}

}  // namespace engine
