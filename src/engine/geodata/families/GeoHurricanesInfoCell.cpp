/*
 * Fills a callout cell for a cyclone position, either with a view from the host's callout creator
 * or with an icon and text lines built here. Header and legend are asked for separately: the
 * header tries the same creator first, while the legend comes from the geo object and is kept once
 * made. Captions go through KZJLocalization, and speeds are converted to the wind unit of the
 * settings.
 */
#include "engine/geodata/families/GeoHurricanesInfoCell.hpp"

#include <cctype>

#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/foundation/localization/KZJLocalization.hpp"
#include "engine/foundation/settings/ApplicationSettingsDelegate.hpp"
#include "engine/geodata/families/GeoHurricaneObject.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/ui/View.hpp"

namespace engine {

namespace {

std::string caption(const char* key) {
    return KZJLocalization::localizedString(key);
}

}  // namespace

// Only white space starts a new word; a digit, hyphen or apostrophe does not. "TROPICAL storm"
// becomes "Tropical Storm", but "ANA-MARIA" becomes "Ana-maria" and "2ND" becomes "2nd".
std::string GeoHurricanesInfoCell::capitalized(const std::string& text) {
    std::string out = text;
    bool start = true;
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalpha(u)) {
            c = static_cast<char>(start ? std::toupper(u) : std::tolower(u));
            start = false;
        } else {
            start = std::isspace(u) != 0;
        }
    }
    return out;
}

std::string GeoHurricanesInfoCell::localizedStormType(const std::string& stormType) {
    // The two lists run in parallel: a word and its localization key must keep the same index.
    return KZJLocalization::localizedSubString(
        stormType, {"Tropical Depression", "Tropical Storm", "Hurricane", "Typhoon", "Cyclone"},
        {"geo_callout_legend_hurricane_tropical_depression", "geo_callout_legend_hurricane_tropical_strom",
         "geo_callout_legend_hurricane_hurricane", "geo_callout_legend_hurricane_typhoon",
         "geo_callout_legend_hurricane_cyclone"});
}

void GeoHurricanesInfoCell::setViewContent() {
    const auto* position = dynamic_cast<const GeoHurricanePositionObject*>(geoObject().get());
    if (!position) {
        // With no object, or one of another kind, the cell collapses to an empty frame.
        setFrame({});
        return;
    }
    if (const auto& delegate = settings().calloutCreator) {
        // A view from the creator replaces the whole content, and the cell takes over its frame.
        // If the creator returns none, the standard lines follow.
        if (auto view = delegate->createCalloutViewForGeoObject(*position)) {
            addSubview(view);
            setFrame(view->frame());
            return;
        }
    }
    beginLines();
    addIcon(position->formatedImage(settings().resources), kIconSide);
    const int windUnit = settings().units.wind;
    auto speed = [windUnit](std::int32_t mph) {
        return GeoStormTrackInfoCell::speedInWindUnit(static_cast<float>(mph), windUnit);
    };
    addLine(caption("geo_callout_storm_name") + " " + capitalized(position->stormName()));
    if (position->isHurricane()) addLine(caption("geo_callout_hurricane_strength") + " " + position->strength());
    addLine(caption("geo_callout_storm_direction") + " " +
            KZJLocalization::localizedWindDirection(position->direction()) + " " + speed(position->speed()));
    addLine(caption("geo_callout_hurricane_max_winds") + " " + speed(position->maxWind()));
    addLine(caption("geo_callout_hurricane_gusts") + " " + speed(position->gusts()));

    // The advisory time is a text; the host's settings delegate knows its form.
    std::optional<platform::Date> advisory;
    if (const auto& delegate = settings().appSettings) {
        std::optional<platform::DateFormatter> formatter;
        // Without a settings delegate, or when it returns no date, both the date and time lines
        // are left out and the rest of the cell stays.
        advisory = delegate->getHurricaneDate(position->validTime(), formatter);
    }
    if (advisory) {
        addLine(caption("geo_callout_date") + " " +
                KZJLocalization::localizedDateStringfromDate(*advisory, "geo_callout_date_pattern"));
        addLine(caption("geo_callout_time") + " " +
                KZJLocalization::localizedDateStringfromDate(*advisory, "geo_callout_time_pattern"));
    }
    // Must come after the last line is added, since linesBottom() supplies the height.
    setFrame({0, 0, frame().width(), linesBottom()});
}

std::optional<std::string> GeoHurricanesInfoCell::headerForItemsCount(long) const {
    if (const auto& delegate = settings().calloutCreator; delegate && geoObject())
        if (auto title = delegate->calloutHeaderTitleForGeoObject(*geoObject())) return title;
    const auto* position = dynamic_cast<const GeoHurricanePositionObject*>(geoObject().get());
    // An object that is no cyclone position gives an empty title, not a missing one.
    return position ? localizedStormType(position->stormType()) : std::string();
}

std::shared_ptr<platform::ui::View> GeoHurricanesInfoCell::legendForSection(long) {
    // Made on first request and then reused for every section. A null result is not remembered, so
    // the next call asks the object again.
    if (!legendView_ && geoObject()) legendView_ = geoObject()->createCalloutLegend(settings().resources);
    return legendView_;
}

}  // namespace engine
