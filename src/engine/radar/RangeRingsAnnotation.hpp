#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "platform/foundation/Result.hpp"
#include "platform/map/Annotation.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/Geometry.hpp"

namespace platform::ui {
class Image;
}

namespace engine {

inline constexpr const char* kRangeRingsErrorDomain = "RangeRings";
inline constexpr long kRangeRingsErrorNothingToDraw = 1;

class KZJMapView;

/// One ring: its radius in the user's distance unit and its colour.
class RangeRingObject {
public:
    float radius() const { return radius_.load(); }
    void setRadius(float radius) { radius_.store(radius); }
    platform::ui::Color color() const { return color_; }
    void setColor(platform::ui::Color color) { color_ = color; }

private:
    std::atomic<float> radius_{1.0f};
    platform::ui::Color color_ = platform::ui::Color::black();
};

/// Concentric range rings around a point of a map, drawn as one picture.
class RangeRingsAnnotation : public platform::map::Annotation {
public:
    /// The largest picture side, in pixels: larger rings are drawn reduced.
    static constexpr double kMaxImageSide = 1024;

    RangeRingsAnnotation(platform::map::LocationCoordinate2D coordinate, std::weak_ptr<KZJMapView> mapView)
        : coordinate_(coordinate), mapView_(std::move(mapView)) {}

    platform::map::LocationCoordinate2D coordinate() const override { return coordinate_; }
    std::shared_ptr<KZJMapView> mapView() const { return mapView_.lock(); }
    const std::vector<std::shared_ptr<RangeRingObject>>& rangeRings() const { return rangeRings_; }

    void addRingWithRadius(float radius);
    /// The ring's size on the map in points; (0, 0) without a map.
    platform::ui::Size getSizeForRing(const RangeRingObject& ring) const;
    platform::ui::Size getRingsMaxSize() const;
    /// Every ring stroked in one picture of at most `kMaxImageSide` (+1) pixels a side; an
    /// error (`kRangeRingsErrorNothingToDraw`) when there is nothing to draw.
    platform::Result<std::shared_ptr<platform::ui::Image>> image() const;
    /// Kilometres per unit of `KZJMapPreferences::distanceMKmUnit` (0 miles, 1 km, 2 nautical miles).
    static double kilometresPerUnit(int unit);

private:
    platform::map::LocationCoordinate2D coordinate_;
    std::weak_ptr<KZJMapView> mapView_;
    std::vector<std::shared_ptr<RangeRingObject>> rangeRings_;
};

}  // namespace engine
