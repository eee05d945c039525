#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/map/Annotation.hpp"

namespace engine {

class KZJMapView;

/// The engine's own annotations: the carrier of the geo overlay view and the station
/// marker. Its title and subtitle describe the selected saved location of its map's
/// settings. Main thread only.
class KZJAnnotation : public platform::map::Annotation {
public:
    explicit KZJAnnotation(platform::map::LocationCoordinate2D coordinate) : coordinate_(coordinate) {}

    platform::map::LocationCoordinate2D coordinate() const override { return coordinate_; }
    void setCoordinate(platform::map::LocationCoordinate2D coordinate) { coordinate_ = coordinate; }
    /// "<Name> <StateAbbr>" of the selected location; none without a map or a selection.
    std::optional<std::string> title() const override;
    /// "Latitude: %.2f Longitude: %.2f" of the selected location.
    std::optional<std::string> subtitle() const override;
    std::string description() const;

    /// Not owned: the map owns its annotations.
    std::shared_ptr<KZJMapView> mapView() const { return mapView_.lock(); }
    void setMapView(const std::shared_ptr<KZJMapView>& map) { mapView_ = map; }
    bool isRemovable() const { return isRemovable_; }
    void setIsRemovable(bool removable) { isRemovable_ = removable; }

private:
    bool isRemovable_ = false;
    std::weak_ptr<KZJMapView> mapView_;
    platform::map::LocationCoordinate2D coordinate_;
};

}  // namespace engine
