/*
 * Builds the callout content for storm cells and earthquakes as a column of text labels beside an
 * icon in the left margin. Each layout casts the held geo object to its own family and collapses
 * to an empty frame when the cast fails. beginLines must come before any addLine, because it
 * zeroes the line counter that addLine advances and linesBottom turns into a height. The storm
 * cells finish by setting their frame to that height, so the frame follows the number of lines
 * really added.
 */
#include "engine/geodata/families/GeoInfoCells.hpp"

#include <cctype>
#include <cstdio>

#include "engine/foundation/images/KZJImage.hpp"
#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/foundation/localization/KZJLocalization.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/foundation/util/KZJUnitsConvertor.hpp"
#include "engine/foundation/util/KZJUtil.hpp"
#include "engine/foundation/util/KZJUtilUI.hpp"
#include "engine/geodata/callouts/CalloutsConstants.hpp"
#include "engine/geodata/families/GeoEarthquakeObject.hpp"
#include "engine/geodata/families/GeoStormCellObject.hpp"
#include "engine/geodata/families/GeoVRDNCellObject.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/View.hpp"

namespace engine {

using platform::ui::Rect;

namespace {

double dimension(const char* key) {
    return CalloutsConstants::sharedCalloutsConstants().dimentionForKey(key);
}

std::string joined(const std::string& caption, const std::string& value) {
    return caption + " " + value;
}

}  // namespace

// Both the caption and the date pattern are looked up by localization key, so wording and field
// order follow the language rather than this code.
std::string calloutDateLine(double secondsSince1970) {
    const platform::Date date = platform::dateFromSecondsSince1970(secondsSince1970);
    return joined(KZJLocalization::localizedString("geo_callout_date"),
                  KZJLocalization::localizedDateStringfromDate(date, "geo_callout_date_pattern"));
}

// Works in two steps: the instant is written as a UTC time of day, then that text is converted to
// the device's zone and the localized pattern. Only hours and minutes pass between the steps; 3600
// seconds since 1970 travels as "01:00".
std::string calloutTimeLine(double secondsSince1970) {
    const platform::Date date = platform::dateFromSecondsSince1970(secondsSince1970);
    // The POSIX locale keeps this intermediate text in a fixed 24-hour form, whatever the user's
    // regional settings; the converter depends on that shape.
    const std::string gmt = platform::DateFormatter("HH:mm", "en_US_POSIX", platform::TimeZone::utc()).format(date);
    return joined(KZJLocalization::localizedString("geo_callout_time"),
                  KZJUtil::convertGMTToTimeZoneGMTStrWithDateFormat(
                      platform::TimeZone::local(), gmt, KZJLocalization::localizedString("geo_callout_time_pattern")));
}

void GeoInfoLinesCell::beginLines() {
    lines_ = 0;
    setFrame({0, 0, dimension(gGeoObjectCellWidth), dimension(gGeoObjectCellHeight)});
    setBackgroundColor(platform::ui::Color::clear());
}

// A null image simply leaves the margin empty. The lines do not move, since their position never
// depends on the icon.
void GeoInfoLinesCell::addIcon(const std::shared_ptr<platform::ui::Image>& image, double side) {
    if (!image) return;
    auto icon = std::make_shared<platform::ui::ImageView>(KZJUtilUI::imageWithSizeSize(image, {side, side}));
    // Centres the icon in the left margin: with a margin of 40 and a side of 30 it starts at x =
    // 5. Its top matches the top of the first line.
    icon->setFrame(
        {(dimension(gGeoObjectInfoLabelMarginX) - side) / 2, dimension(gGeoObjectInfoLabelMarginY), side, side});
    icon->setContentMode(platform::ui::ContentMode::ScaleAspectFit);
    addSubview(icon);
}

Rect GeoInfoLinesCell::addLine(const std::string& text) {
    const double marginX = dimension(gGeoObjectInfoLabelMarginX);
    const double labelHeight = dimension(gGeoObjectCellLabelHeight);
    // The top grows by one label height per line already added: with a margin of 10 and a height
    // of 20, the third line (lines_ is 2) starts at 50. The width gives up the margin on both
    // sides.
    const Rect frame{marginX, dimension(gGeoObjectInfoLabelMarginY) + lines_ * labelHeight,
                     dimension(gGeoObjectCellWidth) - 2 * marginX, labelHeight};
    addSubview(infoLabelWithFrame(frame, text));
    // Advanced only after the frame is computed, so the first line gets offset 0.
    ++lines_;
    return frame;
}

// Counts the margin above the first line and again below the last. With a margin of 10, a label
// height of 20 and four lines, this gives 10 + 80 + 10 = 100.
double GeoInfoLinesCell::linesBottom() const {
    return dimension(gGeoObjectInfoLabelMarginY) + lines_ * dimension(gGeoObjectCellLabelHeight) +
           dimension(gGeoObjectInfoLabelMarginY);
}

void GeoInfoLinesCell::addStormCellLines(float milesPerHour, int heading, double validTime) {
    // Speed and heading stand or fall together, so a cell that does not move gets two lines and a
    // moving one four. Callers therefore take the height from linesBottom instead of assuming a
    // count.
    if (milesPerHour > 0) {
        addLine(joined(KZJLocalization::localizedString("geo_callout_storm_speed"),
                       GeoStormTrackInfoCell::speedInWindUnit(milesPerHour, settings_.units.wind)));
        addLine(joined(KZJLocalization::localizedString("geo_callout_storm_direction"),
                       KZJUnitsConvertor::strDirectionFromAzimuth(static_cast<float>(heading))));
    }
    addLine(calloutDateLine(validTime));
    addLine(calloutTimeLine(validTime));
}

std::shared_ptr<platform::ui::View> GeoInfoLinesCell::keptLegend() const {
    // Fills the mutable member from a const method. Only a real view is remembered: while there is
    // no object, or it yields no legend, each call tries again.
    if (!legendView_ && geoObject()) legendView_ = geoObject()->createCalloutLegend(settings().resources);
    return legendView_;
}

// Asking for the height already creates the legend, and the view handed out later is the same one
// that was measured here.
double GeoInfoLinesCell::keptLegendHeight() const {
    auto legend = keptLegend();
    return legend ? legend->frame().height() : 0;
}

// ---- storm cells ------------------------------------------------------------------------

std::string GeoStormTrackInfoCell::speedInWindUnit(float milesPerHour, int windUnit) {
    // Any code other than 1 or 2 falls back to miles, unconverted. A distance conversion can serve
    // for a speed because the "per hour" part is unchanged: 10 mph is about 16 km/h.
    switch (windUnit) {
        case 1:
            return KZJUnitsConvertor::stringKilometers(KZJUnitsConvertor::kilometersFromMiles(milesPerHour));
        case 2:
            return KZJUnitsConvertor::stringKnots(KZJUnitsConvertor::knotsFromMph(milesPerHour));
        default:
            return KZJUnitsConvertor::stringMiles(milesPerHour);
    }
}

void GeoStormTrackInfoCell::setViewContent() {
    // The cast yields null both for a missing object and for one of another family, so one test
    // covers the two cases.
    const auto* cell = dynamic_cast<const GeoStormCellObject*>(geoObject().get());
    if (!cell) {
        setFrame({});
        return;
    }
    // A view from the delegate replaces the built-in layout entirely and dictates the cell's size.
    // When the delegate returns none, control falls through to the standard lines.
    if (const auto& delegate = settings().calloutCreator) {
        if (auto view = delegate->createCalloutViewForGeoObject(*cell)) {
            addSubview(view);
            setFrame(view->frame());
            return;
        }
    }
    beginLines();
    const auto icon = cell->imageName();
    // A missing icon name is logged but does not stop the layout: addIcon then receives null and
    // the text lines still appear.
    if (!icon) platform::log(icon.error().description);
    addIcon(icon ? KZJImage::imageNamed(*icon, settings().resources) : nullptr,
            CalloutsConstants::kCalloutIconSizeWidth);
    addStormCellLines(cell->speed(), cell->direction(), cell->validTime());
    // Keeps the width set by beginLines and replaces the provisional height with the one the lines
    // need.
    setFrame({0, 0, frame().width(), linesBottom()});
}

std::optional<std::string> GeoStormTrackInfoCell::headerForItemsCount(long) const {
    // The object is checked as well because it is dereferenced for the delegate. Without a
    // delegate, an object or a delegate title, the standard title is used.
    if (const auto& delegate = settings().calloutCreator; delegate && geoObject())
        if (auto title = delegate->calloutHeaderTitleForGeoObject(*geoObject())) return title;
    return KZJConstants::stormCellCalloutTitle();
}

// ---- storm cells of the storm-cell feed --------------------------------------------------

void GeoVRDNInfoCell::setViewContent() {
    // Must run first: setDefaultViewContent adds lines without resetting the counter itself.
    beginLines();
    setDefaultViewContent();
}

void GeoVRDNInfoCell::setDefaultViewContent() {
    const auto* cell = dynamic_cast<const GeoVRDNCellObject*>(geoObject().get());
    if (!cell) {
        setFrame({});
        return;
    }
    if (const auto icon = cell->imageName())
        addIcon(KZJImage::imageNamed(*icon, settings().resources), CalloutsConstants::kCalloutIconSizeWidth);
    else
        platform::log(icon.error().description);
    addStormCellLines(cell->speed(), cell->direction(), cell->validTime());
    setFrame({0, 0, frame().width(), linesBottom()});
}

std::optional<std::string> GeoVRDNInfoCell::headerForItemsCount(long) const {
    return KZJConstants::stormCellCalloutTitle();
}

// ---- earthquakes ------------------------------------------------------------------------

void GeoEarthquakesInfoCell::setViewContent() {
    const auto* quake = dynamic_cast<const GeoEarthquakeObject*>(geoObject().get());
    if (!quake) {
        setFrame({});
        return;
    }
    // Comes after the cast, so an object of another family leaves without any layout being
    // started.
    beginLines();
    addIcon(quake->formatedImage(settings().resources), CalloutsConstants::kCalloutIconSizeWidth);
    char magnitude[32];
    // Two decimals are always shown, so 5.5 reads "5.50". snprintf never writes past the buffer; a
    // longer number would be cut at 31 characters.
    std::snprintf(magnitude, sizeof magnitude, "%.2f", static_cast<double>(quake->magnitude()));
    addLine(joined(KZJLocalization::localizedString("geo_callout_earthquake_magnitude"), magnitude));
    addLine(joined(KZJLocalization::localizedString("iphone_geo_callout_earthquake_region"), quake->region()));
    const platform::Date date = platform::dateFromSecondsSince1970(quake->validDate());
    addLine(calloutDateLine(quake->validDate()));
    // The time is formatted straight from the date, without the GMT text step of calloutTimeLine.
    // The frame keeps the full cell height from beginLines.
    addLine(joined(KZJLocalization::localizedString("geo_callout_time"),
                   KZJLocalization::localizedDateStringfromDate(date, "geo_callout_time_pattern")));
}

std::optional<std::string> GeoEarthquakesInfoCell::headerForItemsCount(long) const {
    return KZJConstants::earthQuakeCalloutTitle();
}

// Makes a new legend on each call instead of using keptLegend; the header height of this cell is a
// constant and does not depend on the view.
std::shared_ptr<platform::ui::View> GeoEarthquakesInfoCell::legendForSection(long) {
    return geoObject() ? geoObject()->createCalloutLegend(settings().resources) : nullptr;
}

}  // namespace engine
