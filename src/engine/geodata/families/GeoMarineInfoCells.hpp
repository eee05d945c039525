#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/geodata/callouts/GeoObjectInfoCell.hpp"
#include "engine/geodata/families/GeoCalloutFormat.hpp"

namespace platform::ui {
class ActivityIndicatorView;
class Label;
class ScrollView;
}  // namespace platform::ui

namespace engine {

/// A buoy's callout row: its name and observation time over twelve readings in two columns,
/// in the user's units.
class GeoBuoyInfoCell : public GeoObjectInfoCell {
public:
    void setViewContent() override;
    std::optional<std::string> headerForItemsCount(long count) const override;

protected:
    friend class GeoObjectInfoCell;
    explicit GeoBuoyInfoCell(GeoCalloutUnits units) : units_(units) {}

private:
    GeoCalloutUnits units_;
};

/// A tide station's callout row: name and position over a table of tide times, heights and
/// kinds (or a no-data line).
class GeoTideInfoCell : public GeoObjectInfoCell {
public:
    void setViewContent() override;
    std::optional<std::string> headerForItemsCount(long count) const override;

protected:
    friend class GeoObjectInfoCell;
    explicit GeoTideInfoCell(int distanceFMUnit) : distanceFMUnit_(distanceFMUnit) {}

private:
    int distanceFMUnit_;
};

/// A marine zone's callout row: the zone's forecast text, scrolling, fetched in the
/// background when the zone holds none or its forecast expired, with a spinner meanwhile.
class GeoMarineForecastInfoCell : public GeoObjectInfoCell {
public:
    /// What the cell shows when there is no text.
    static constexpr const char* kNoForecastText = "No forecast available";

    void setViewContent() override;
    std::optional<std::string> headerForItemsCount(long count) const override;
    /// Shows the zone's text (main thread).
    void updateDetailedText();

    const std::shared_ptr<platform::ui::Label>& detailLabel() const { return detailLabel_; }
    const std::shared_ptr<platform::ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<platform::ui::ActivityIndicatorView>& activityIndicator() const { return activityIndicator_; }

protected:
    friend class GeoObjectInfoCell;
    /// `marineServiceURL`: the engine's marine service; `http`: the engine's client (null:
    /// nothing is fetched).
    GeoMarineForecastInfoCell(std::string marineServiceURL, std::shared_ptr<platform::net::HttpClient> http)
        : marineServiceURL_(std::move(marineServiceURL)), http_(std::move(http)) {}

private:
    std::string marineServiceURL_;
    std::shared_ptr<platform::net::HttpClient> http_;
    std::shared_ptr<platform::ui::ActivityIndicatorView> activityIndicator_;
    std::shared_ptr<platform::ui::ScrollView> scrollView_;
    std::shared_ptr<platform::ui::Label> detailLabel_;
};

}  // namespace engine
