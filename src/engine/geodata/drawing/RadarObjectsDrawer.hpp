#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/geodata/drawing/GeoObjectsDrawer.hpp"
#include "engine/geodata/drawing/RadarSiteSelector.hpp"
#include "platform/foundation/NotificationCenter.hpp"

namespace platform {
class Timer;
}

namespace engine {

class GeoRadarObject;
class KZJOverlay;

/// Shows the radar sites as icon views over the map (reused from draw to draw, keyed by
/// position) and answers a tap on an operational site by showing its sweep through the
/// map's `RadarSiteSelector`. While a sweep is shown the icons fade to 0.3 after 5 s without
/// interaction and come back when the map is touched; the icon of the site whose sweep is
/// on screen is hidden, and one whose sweep is loading animates.
///
/// Everything runs on the main thread; the selector's callbacks, which come from download
/// threads, are handed over with `dispatchMain`.
class RadarObjectsDrawer : public GeoObjectsDrawer,
                           public RadarSiteListener,
                           public std::enable_shared_from_this<RadarObjectsDrawer> {
public:
    static constexpr double kHideIconsDelay = 5.0;
    static constexpr double kObscuredAlpha = 0.3;
    static constexpr double kFadeDuration = 1.0;

    static std::shared_ptr<RadarObjectsDrawer> create();
    ~RadarObjectsDrawer() override;

    /// The map's sweeping radar; the drawer joins its listeners. Null detaches.
    void setRadarSiteSelector(std::shared_ptr<RadarSiteSelector> selector);
    const std::shared_ptr<RadarSiteSelector>& radarSiteSelector() const { return selector_; }

    /// Shows the sweep of the operational site nearest the tap's centre; radar sites never
    /// add callout cells, so this always answers none.
    std::optional<std::vector<std::shared_ptr<GeoObjectInfoCell>>> objectsInRect(
        const platform::ui::Rect& rect, const platform::map::MapView& mapView) override;
    /// Places the icon views of the visible sites; draws nothing into the context.
    void drawInContext(GeoDrawingContext& context, const platform::map::MapView& mapView,
                       const platform::ui::View& drawerView) override;

    /// Whether the site's sweep is the one shown.
    bool isActive(const GeoRadarObject& site) const;
    std::shared_ptr<GeoRadarObject> radarObjectByID(const std::string& radarID) const;
    double visibleObjectsAlpha() const { return visibleObjectsAlpha_; }
    bool isIconsHidingScheduled() const { return hideIconsTimer_ != nullptr; }
    const std::map<std::string, std::shared_ptr<GeoRadarObject>>& visibleObjects() const { return visibleObjects_; }
    static std::string keyForObject(const GeoObject& object);

    void showVisibleObjects();
    void obscureVisibleObjects();
    void scheduleIconsToHide();
    void cancelIconsFromHiding();

    // RadarSiteListener (any thread).
    void radarWillChange(const std::string& radarID) override;
    void radarDidChange() override;
    void radarChangeCanceled(const std::string& radarID) override;
    void radarSettingsWillUpdate() override;
    void radarSettingsDidUpdate() override;

private:
    RadarObjectsDrawer() = default;
    void observeGestures();
    /// Whether `sender` is the settings of the engine the drawer draws for: the drawer is
    /// made, and observes, before its geo view hands it those settings.
    bool isOwnEngine(const void* sender) const { return settings() && sender == settings(); }
    void hideVisibleObjects();
    void geoObjectsWasRefreshed(const std::shared_ptr<KZJOverlay>& overlay);
    void tileWasChanged();
    void updateVisibleObjects(const GeoObjectList& sites, platform::ui::View& drawerView);
    /// Runs `work` on the main thread with the drawer, when it still exists then.
    template <typename Work>
    void onMain(Work&& work);

    std::shared_ptr<RadarSiteSelector> selector_;
    std::map<std::string, std::shared_ptr<GeoRadarObject>> visibleObjects_;
    std::shared_ptr<platform::Timer> hideIconsTimer_;
    double visibleObjectsAlpha_ = 1.0;
    bool isPinch_ = false;
    std::vector<platform::ObserverToken> observers_;
};

}  // namespace engine
