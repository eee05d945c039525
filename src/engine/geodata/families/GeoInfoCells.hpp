#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/geodata/callouts/GeoObjectInfoCell.hpp"
#include "engine/geodata/objects/GeoCalloutSettings.hpp"
#include "platform/ui/Geometry.hpp"

namespace platform::ui {
class Image;
}

namespace engine {

/// The cells of the weather point families share one layout: an icon centred in the left
/// margin and info lines one label height apart to its right.
class GeoInfoLinesCell : public GeoObjectInfoCell {
public:
    /// A cell showing `settings` (its engine's units and callout creator).
    explicit GeoInfoLinesCell(GeoCalloutSettings settings = {}) : settings_(std::move(settings)) {}

protected:
    const GeoCalloutSettings& settings() const { return settings_; }
    /// Starts the layout: the frame (0, 0, cell width, cell height), a clear background.
    void beginLines();
    /// The icon, resized to `side` points, at ((info margin x - side) / 2, info margin y).
    void addIcon(const std::shared_ptr<platform::ui::Image>& image, double side);
    /// Adds a line below the previous ones; answers its frame.
    platform::ui::Rect addLine(const std::string& text);
    /// The bottom of the last line plus the info margin.
    double linesBottom() const;
    /// The lines of a storm cell: its speed in the settings' wind unit and its compass
    /// heading when it moves (`milesPerHour` above 0), then its date and time.
    void addStormCellLines(float milesPerHour, int heading, double validTime);
    /// The object's callout legend, made on first use and kept; its height, 0 for none.
    std::shared_ptr<platform::ui::View> keptLegend() const;
    double keptLegendHeight() const;

private:
    GeoCalloutSettings settings_;
    int lines_ = 0;
    mutable std::shared_ptr<platform::ui::View> legendView_;
};

/// The callout cell of a storm cell: speed and direction (when it moves), date and time; or
/// the storm-cell overlay's delegate's own view (the settings' callout creator).
class GeoStormTrackInfoCell : public GeoInfoLinesCell {
public:
    using GeoInfoLinesCell::GeoInfoLinesCell;
    void setViewContent() override;
    std::optional<std::string> headerForItemsCount(long count) const override;
    double heightForHeaderInSection(long) const override { return keptLegendHeight(); }
    std::shared_ptr<platform::ui::View> legendForSection(long) override { return keptLegend(); }

    /// A storm speed (miles per hour) in the engine's wind unit: 0 mph, 1 km/h, 2 knots.
    static std::string speedInWindUnit(float milesPerHour, int windUnit);
};

/// The plain one-page callout cell of a storm cell of the storm-cell feed: its severity
/// icon, speed and direction when it moves, date and time. The feed's cells open the
/// extended cell instead; this one serves a callout that wants one line per cell.
class GeoVRDNInfoCell : public GeoInfoLinesCell {
public:
    using GeoInfoLinesCell::GeoInfoLinesCell;
    void setViewContent() override;
    void setDefaultViewContent();
    std::optional<std::string> headerForItemsCount(long count) const override;
    double heightForHeaderInSection(long) const override { return keptLegendHeight(); }
    std::shared_ptr<platform::ui::View> legendForSection(long) override { return keptLegend(); }
};

/// The callout cell of an earthquake: magnitude, region, date and time.
class GeoEarthquakesInfoCell : public GeoInfoLinesCell {
public:
    using GeoInfoLinesCell::GeoInfoLinesCell;
    void setViewContent() override;
    std::optional<std::string> headerForItemsCount(long count) const override;
    double heightForHeaderInSection(long) const override { return 41; }
    std::shared_ptr<platform::ui::View> legendForSection(long section) override;
};

/// The date line ("geo_callout_date" and the date in "geo_callout_date_pattern") and the
/// time line ("geo_callout_time" and the GMT time of day shown in the device's zone with
/// "geo_callout_time_pattern") of a valid date, in seconds since 1970.
std::string calloutDateLine(double secondsSince1970);
std::string calloutTimeLine(double secondsSince1970);

}  // namespace engine
