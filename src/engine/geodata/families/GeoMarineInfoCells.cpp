/*
 * Lays out the callout cells for buoys, tide stations and marine forecast zones. Each
 * setViewContent casts the cell's geo object to the family it draws; the buoy and tide cells hand
 * anything else to the base class, while the forecast cell shows its fallback text. Buoy and tide
 * cells stack labels from fittedLabel downwards with a running y that finally sets the cell's
 * height. The forecast cell has a fixed size: it builds spinner, scroll view and label, queues a
 * background operation that may fill the zone, then shows the zone's text through
 * updateDetailedText on the main thread.
 */
#include "engine/geodata/families/GeoMarineInfoCells.hpp"

#include "engine/foundation/localization/KZJLocalization.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/geodata/callouts/CalloutsConstants.hpp"
#include "engine/geodata/families/GeoBuoyObject.hpp"
#include "engine/geodata/families/GeoMarineForecastObject.hpp"
#include "engine/geodata/families/GeoTideObject.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/foundation/OperationQueue.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/ActivityIndicatorView.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/Font.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/ScrollView.hpp"

namespace engine {

using platform::ui::Label;
using platform::ui::Rect;

namespace {

double marineDimension(const char* key) {
    return CalloutsConstants::sharedCalloutsConstants().dimentionForKey(key);
}

// A label of the base factory that wraps and takes the height its text needs at its width.
std::shared_ptr<Label> fittedLabel(platform::ui::View& cell, Rect frame, const std::string& text,
                                   std::optional<platform::ui::Font> font = std::nullopt) {
    auto label = GeoObjectInfoCell::infoLabelWithFrame(frame, text);
    // The font has to be in place before the measuring below, or the height would be that of the
    // factory's font.
    if (font) label->setFont(*font);
    label->setNumberOfLines(0);
    // The height of 10000 stands for "no limit", so only the width constrains the wrapping.
    const platform::ui::Size fitted = label->sizeThatFits({frame.size.width, 10000});
    // Only the height is taken from the measurement. Keeping the requested width holds the columns
    // in line even when a text is narrower than its column.
    label->setFrame({frame.origin, {frame.size.width, fitted.height}});
    cell.addSubview(label);
    return label;
}

platform::ui::Font arialBold() {
    return platform::ui::Font::named("Arial-BoldMT", 12);
}

}  // namespace

// ---- buoys ------------------------------------------------------------------------------

void GeoBuoyInfoCell::setViewContent() {
    setBackgroundColor(platform::ui::Color::clear());
    const auto* buoy = dynamic_cast<const GeoBuoyObject*>(geoObject().get());
    // The cast also yields null when the cell has no object, so the base layout covers both cases.
    if (!buoy) return GeoObjectInfoCell::setViewContent();
    const double m = marineDimension(gGeoObjectInfoLabelMarginY), x1 = marineDimension(gGeoObjectFirstColMargin),
                 x2 = marineDimension(gGeoObjectSecondColMargin), w = marineDimension(gGeoObjectWideCellWidth),
                 w1 = marineDimension(gGeoObjectFirstColumnWidth), w2 = marineDimension(gGeoObjectSecondColumnWidth),
                 h = marineDimension(gGeoObjectCellLabelHeight);
    const auto texts = GeoCalloutFormat::buoyRows(*buoy, units_);
    // The labels are added for their effect on the cell; their fitted heights are kept because the
    // next label starts where this one ends. With m = 5 and a name wrapping to 30, the time starts
    // at 35.
    const double h1 = fittedLabel(*this, {x1, m, w - 2 * x1, h}, texts.name, arialBold())->frame().height();
    const double h2 = fittedLabel(*this, {x1, m + h1, w - 2 * x1, h}, texts.time)->frame().height();
    double y = m + h1 + h2;
    for (const auto& [left, right] : texts.rows) {
        fittedLabel(*this, {x1, y, w1, h}, left);
        // The reading in the second column sets the row's height, so a reading that wraps to two
        // lines pushes the following rows down.
        y += fittedLabel(*this, {x2, y, w2, h}, right)->frame().height();
    }
    // The height is known only now that every row has been placed; m is the bottom margin,
    // matching the one above the name.
    setFrame({0, 0, w, y + m});
}

std::optional<std::string> GeoBuoyInfoCell::headerForItemsCount(long) const {
    return KZJLocalization::localizedString("geo_callout_marine_observation_title");
}

// ---- tides ------------------------------------------------------------------------------

void GeoTideInfoCell::setViewContent() {
    setBackgroundColor(platform::ui::Color::clear());
    const auto* station = dynamic_cast<const GeoTideObject*>(geoObject().get());
    if (!station) return GeoObjectInfoCell::setViewContent();
    const double my = marineDimension(gGeoObjectMarginY), x1 = marineDimension(gGeoObjectFirstColMargin),
                 x2 = marineDimension(gGeoObjectSecondColMargin), x3 = marineDimension(gGeoObjectThirdColMargin),
                 w = marineDimension(gGeoObjectWideCellWidth), h = marineDimension(gGeoObjectCellLabelHeight);
    auto text = [](const char* key) { return KZJLocalization::localizedString(key); };
    // The position is written latitude first: geoY takes the north and south letters, geoX the
    // east and west ones. The letters are borrowed from the wind direction strings, so they follow
    // the user's language.
    const std::string title =
        station->name() + " - " +
        GeoCalloutFormat::formatMapCoordinates(station->geoY(), text("wind_direction_n"), text("wind_direction_s")) +
        "/" +
        GeoCalloutFormat::formatMapCoordinates(station->geoX(), text("wind_direction_e"), text("wind_direction_w"));
    const double g = fittedLabel(*this, {x1, my, w - x1, h}, title)->frame().height();
    double y = my + g;
    if (!station->tides().empty()) {
        // The first two columns stop 10 short of the next one to leave a gap: with x1 = 10 and x2
        // = 110 the label is 90 wide and ends at 100. The third runs to the cell's right edge.
        fittedLabel(*this, {x1, y, x2 - x1 - 10, h}, text("tide_time"), arialBold());
        fittedLabel(*this, {x2, y, x3 - x2 - 10, h}, text("tide_height"), arialBold());
        fittedLabel(*this, {x3, y, w - x3, h}, text("tide_name"), arialBold());
        y += h;
        for (const auto& tide : station->tides()) {
            fittedLabel(*this, {x1, y, x2 - x1 - 10, h}, GeoCalloutFormat::reformatTideDate(tide.time));
            fittedLabel(*this, {x2, y, x3 - x2 - 10, h}, GeoCalloutFormat::tideHeight(tide.height, distanceFMUnit_));
            fittedLabel(*this, {x3, y, w - x3, h}, tide.type);
            // Table rows advance by the fixed label height and not by a fitted one, which gives
            // the three columns a common row step.
            y += h;
        }
    } else {
        // The no-data line stands one title height below the title and leaves its own height free
        // beneath it. With my = 5 and g = t = 15, y is 20, the line covers 35 to 50, y becomes 65
        // and the cell is 70 high.
        const double t = fittedLabel(*this, {x1, y + g, w - x1, h}, text("tide_data_no_available"))->frame().height();
        y = y + g + 2 * t;
    }
    setFrame({0, 0, w, y + my});
}

std::optional<std::string> GeoTideInfoCell::headerForItemsCount(long) const {
    return KZJLocalization::localizedString("geo_callout_tides_title");
}

// ---- marine zones -----------------------------------------------------------------------

void GeoMarineForecastInfoCell::setViewContent() {
    const double w = marineDimension(gGeoObjectWideCellWidth), hc = marineDimension(gGeoObjectWideCellHeight),
                 mx = marineDimension(gGeoObjectMarginX), my = marineDimension(gGeoObjectMarginY);
    setBackgroundColor(platform::ui::Color::clear());
    // The size is fixed before the children are made because the spinner takes its frame from
    // bounds(). A long forecast scrolls inside this size and does not make the cell grow.
    setFrame({0, 0, w, hc});
    activityIndicator_ =
        std::make_shared<platform::ui::ActivityIndicatorView>(platform::ui::ActivityIndicatorView::Style::White);
    activityIndicator_->setFrame(bounds());
    addSubview(activityIndicator_);
    activityIndicator_->startAnimating();
    scrollView_ = std::make_shared<platform::ui::ScrollView>(Rect{mx, my, w - 2 * mx, hc - 2 * my});
    addSubview(scrollView_);
    // The label starts as wide as the scroll view; updateDetailedText reads that width back to
    // wrap the text and replaces only the height.
    detailLabel_ = infoLabelWithFrame({0, 0, scrollView_->frame().width(), scrollView_->frame().height()}, "");
    scrollView_->addSubview(detailLabel_);

    auto zone = std::dynamic_pointer_cast<GeoMarineForecastBaseObject>(geoObject());
    // Without a marine zone there is nothing to fetch. The call is possible only here, after all
    // three views exist, since updateDetailedText uses them unchecked; it stops the spinner and
    // shows kNoForecastText.
    if (!zone) return updateDetailedText();
    // The request holds the cell until it has run; the text goes to the zone, the cell shows
    // it on the main thread.
    auto self = std::static_pointer_cast<GeoMarineForecastInfoCell>(shared_from_this());
    const std::string service = marineServiceURL_;
    // The closure works on its own references to the zone, the client and the service address, so
    // the worker reads no cell member. It is mutable because self is moved out of it: a plain copy
    // would leave a reference on the worker, which might then be the last. The main-thread task is
    // queued even when no fetch was needed or http is null, so the spinner stops in those cases
    // too.
    platform::OperationQueue::global().addOperation([self, zone, service, http = http_]() mutable {
        if (http && zone->needsForecast(platform::now())) zone->requestDetailedText(service, *http);
        // The cell is a view: its last reference goes with the main-thread task.
        platform::dispatchMain([cell = std::move(self)] { cell->updateDetailedText(); });
    });
}

void GeoMarineForecastInfoCell::updateDetailedText() {
    activityIndicator_->stopAnimating();
    auto zone = std::dynamic_pointer_cast<GeoMarineForecastBaseObject>(geoObject());
    const std::string text = zone ? zone->forecastText().value_or("") : "";
    // A zone without text, a zone with an empty text and a missing zone all end here as an empty
    // string and show the same fallback.
    detailLabel_->setText(text.empty() ? kNoForecastText : text);
    detailLabel_->setNumberOfLines(0);
    const double width = detailLabel_->frame().width();
    const platform::ui::Size fitted = detailLabel_->sizeThatFits({width, 100000});
    detailLabel_->setFrame({0, 0, width, fitted.height});
    // The scrollable area must follow the label's new height, or text below the visible part could
    // not be reached.
    scrollView_->setContentSize(detailLabel_->frame().size);
}

std::optional<std::string> GeoMarineForecastInfoCell::headerForItemsCount(long) const {
    return KZJLocalization::localizedString("geo_callout_marine_forecast_title");
}

}  // namespace engine
