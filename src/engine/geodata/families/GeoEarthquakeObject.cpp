/*
 * Reads an earthquake's fields and position, works out its time for sorting, and builds its icon
 * and callout. DATE and TIME arrive as separate elements, and each triggers
 * updateValidDateInObject, which acts once both are there; compareToObject then orders quakes by
 * the result. The icon is made in steps: imageName picks a file by date class, scaledIcon loads
 * and sizes it, and formatedImage turns any error into log lines and a null image.
 */
#include "engine/geodata/families/GeoEarthquakeObject.hpp"

#include <cmath>

#include "engine/foundation/images/KZJImage.hpp"
#include "engine/geodata/families/GeoInfoCells.hpp"
#include "engine/geodata/families/GeoLightningObject.hpp"
#include "engine/geodata/gml/GeoObjectParsingContext.hpp"
#include "engine/geodata/gml/GmlElement.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/UnderlyingError.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/ImageView.hpp"

namespace engine {

const GeoFieldTable<GeoEarthquakeObject>& GeoEarthquakeObject::fieldRules() {
    using Rules = GeoFieldTable<GeoEarthquakeObject>;
    // The valid date needs both the date and the time, in whichever order they come.
    static const Rules rules{
        Rules::text<&GeoEarthquakeObject::region_>("REGION"),
        Rules::number<&GeoEarthquakeObject::magnitude_>("MAGNITUDE"),
        Rules::special<&GeoEarthquakeObject::date_>(
            "DATE",
            [](GeoEarthquakeObject& quake, const GmlElement& child, GeoObjectParsingContext& context) {
                quake.date_ = child.text();
                // The text is stored first because the update reads both texts from the object.
                // Whichever of DATE and TIME comes second completes the pair.
                updateValidDateInObject(quake, context.dateFormatter());
            }),
        Rules::special<&GeoEarthquakeObject::time_>(
            "TIME",
            [](GeoEarthquakeObject& quake, const GmlElement& child, GeoObjectParsingContext& context) {
                quake.time_ = child.text();
                updateValidDateInObject(quake, context.dateFormatter());
            }),
        Rules::number<&GeoEarthquakeObject::dateIndex_>("DATE_INDEX"),
    };
    return rules;
}

void GeoEarthquakeObject::parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) {
    fieldRules().readChildren(*this, element, context);
    // The table has no rule for the position, so this second pass over the same element reads it
    // with the code shared with the lightning family.
    GeoLightningObject::parsePointProperties(*this, element, context);
}

void GeoEarthquakeObject::updateValidDateInObject(GeoEarthquakeObject& target,
                                                  const platform::DateFormatter* formatter) {
    // With one half still missing, the valid date keeps its present value, including one given
    // through setValidDate.
    if (target.date_.empty() || target.time_.empty()) return;
    // Reset before parsing, so that texts that don't parse, or a null formatter, leave 0 and not
    // the time of an earlier pair.
    target.validDate_ = 0;
    if (!formatter) return;
    if (auto date = formatter->parse(target.date_ + " " + target.time_))
        target.validDate_ = platform::secondsSince1970(*date);
}

platform::Result<std::string> GeoEarthquakeObject::imageName() const {
    // A quake whose DATE_INDEX was never read still has class 0 and so ends in the error below.
    if (dateIndex_ >= 1 && dateIndex_ <= 4) return "earthquake_date" + std::to_string(dateIndex_) + ".png";
    return platform::Error{kGeoObjectErrorDomain, kGeoObjectImpossibleValue,
                           "Impossible dateIndex = " + std::to_string(dateIndex_)};
}

double GeoEarthquakeObject::iconSide(float magnitude) {
    // Magnitude 5 gives 4 x 5 + 14 = 34, and 5.3 gives 35.2, rounded up to 36. The formula would
    // reach 46 at 8, so the size doesn't jump there. Magnitudes of 1 or less, including the
    // default 0, also get 46, as does NaN, for which both comparisons are false.
    return magnitude > 1 && magnitude < 8 ? std::ceil(4.0 * magnitude + 14.0) : 46.0;
}

platform::Result<std::shared_ptr<platform::ui::Image>> GeoEarthquakeObject::scaledIcon(
    const KZJStationResources& resources) const {
    const auto name = imageName();
    // A null image has two possible causes, a date class with no name or a name with no image.
    // Only the first has an error of its own to attach below.
    auto image = name ? KZJImage::imageNamed(*name, resources) : nullptr;
    if (!image) {
        platform::Error error{kGeoObjectErrorDomain, kGeoObjectNoImage,
                              "could not scale Earthquake image for " + description()};
        if (!name) error.userInfo[platform::kUnderlyingErrorKey] = platform::errorToJson(name.error());
        return error;
    }
    // Width and height get the same side, so the icon is always scaled to a square.
    const double side = iconSide(magnitude_);
    return image->scaledToSize({side, side});
}

std::shared_ptr<platform::ui::Image> GeoEarthquakeObject::formatedImage(const KZJStationResources& resources) const {
    // The drawer can only draw the earthquake without an icon; the log tells why.
    const auto icon = scaledIcon(resources);
    if (!icon) {
        // The underlying cause, such as an impossible date index, is logged before the general
        // message.
        if (const auto cause = platform::underlyingError(icon.error())) platform::log(cause->description);
        platform::log(icon.error().description);
    }
    return icon.valueOr(nullptr);
}

std::shared_ptr<platform::ui::View> GeoEarthquakeObject::createCalloutLegend(
    const KZJStationResources& resources) const {
    return legendForImage(KZJImage::imageNamed("Legend_EarthQuakes.png", resources));
}

int GeoEarthquakeObject::compareToObject(const GeoObject& other) const {
    const auto* quake = asFamily<GeoEarthquakeObject>(other);
    if (!quake) return KZJGeoObject::compareToObject(other);
    // An older quake returns 1 and so sorts after a newer one: times 100 against 200 give 1, 200
    // against 100 give -1. Objects of other families are left to the base class comparison above.
    return validDate_ < quake->validDate_ ? 1 : -1;
}

std::shared_ptr<GeoObjectInfoCell> GeoEarthquakeObject::createCalloutViewCell(const GeoCalloutSettings& settings) {
    return GeoObjectInfoCell::create<GeoEarthquakesInfoCell>(shared_from_this(), settings);
}

}  // namespace engine
