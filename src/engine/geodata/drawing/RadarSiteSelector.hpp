#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/map/MapGeometry.hpp"

namespace engine {

/// Hears of the changes of the radar a map shows (every callback optional), on the thread of
/// the event (a download's thread, the settings queue or a notification's thread).
class RadarSiteListener {
public:
    virtual ~RadarSiteListener() = default;
    /// A sweep download for the site started.
    virtual void radarWillChange(const std::string& /*radarID*/) {}
    /// The download finished and its site became the selected one.
    virtual void radarDidChange() {}
    /// The site's download was cancelled or failed.
    virtual void radarChangeCanceled(const std::string& /*radarID*/) {}
    virtual void radarSettingsWillUpdate() {}
    virtual void radarSettingsDidUpdate() {}
};

/// What the radar-site overlay needs of a map's sweeping radar: show a site's sweep, tell
/// which site is shown, and report changes. The sweeping radar (which sits above the geo
/// features) implements it and hands it to its map's geo overlay controller.
class RadarSiteSelector {
public:
    virtual ~RadarSiteSelector() = default;
    /// Shows the sweep of the site: nothing when it is already shown.
    virtual void displayRadar(const std::string& radarID, const std::string& radarSite,
                              platform::map::LocationCoordinate2D coordinate) = 0;
    virtual std::optional<std::string> selectedRadarID() const = 0;
    /// Takes the shown sweep off the map (the radar-site overlay was switched off).
    virtual void removeRadar() = 0;
    /// Listeners are held weakly.
    virtual void addListener(const std::shared_ptr<RadarSiteListener>& listener) = 0;
    virtual void removeListener(const RadarSiteListener* listener) = 0;
};

}  // namespace engine
