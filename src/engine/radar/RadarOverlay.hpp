#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "engine/radar/RadarData.hpp"
#include "platform/map/Overlay.hpp"

namespace engine {

class KZJMapView;

/// The map overlay standing for the sweep: it spans the whole world and carries the scan
/// on display (kept even before the map has made its view, which shows it when made).
class RadarOverlay : public platform::map::Overlay {
public:
    explicit RadarOverlay(std::weak_ptr<KZJMapView> mapView) : mapView_(std::move(mapView)) {}

    platform::map::LocationCoordinate2D coordinate() const override { return {0, 0}; }
    platform::map::MapRect boundingMapRect() const override { return platform::map::kMapRectWorld; }

    std::shared_ptr<KZJMapView> mapView() const { return mapView_.lock(); }
    std::shared_ptr<const RadarData> radarData() const;
    void setRadarData(std::shared_ptr<const RadarData> data);
    std::string radarID() const;
    void setRadarID(std::string id);
    /// The site code of the scan on display ("KILX"), for its spoken description.
    std::string radarSite() const;
    void setRadarSite(std::string site);

private:
    std::weak_ptr<KZJMapView> mapView_;
    mutable std::mutex mutex_;
    std::shared_ptr<const RadarData> radarData_;
    std::string radarID_;
    std::string radarSite_;
};

}  // namespace engine
