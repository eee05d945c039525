/*
 * Carries the settings of one sweep arm from SweepingArmManager to SweepingArmView. The view
 * copies position, length, speed and opacity in its constructor, so the setters must be called
 * before the view is created.
 */
#pragma once

#include <memory>

#include "platform/map/Annotation.hpp"

namespace engine {

class KZJMapView;

/// Where a radar layer's sweep arm turns: its centre, length (miles), time of one turn
/// (seconds) and opacity.
class SweepingArmAnnotation : public platform::map::Annotation {
public:
    SweepingArmAnnotation(platform::map::LocationCoordinate2D position, std::weak_ptr<KZJMapView> mapView)
        : position_(position), mapView_(std::move(mapView)) {}

    platform::map::LocationCoordinate2D coordinate() const override { return position_; }
    platform::map::LocationCoordinate2D position() const { return position_; }
    float length() const { return length_; }
    void setLength(float miles) { length_ = miles; }
    double speed() const { return speed_; }
    void setSpeed(double seconds) { speed_ = seconds; }
    float alpha() const { return alpha_; }
    void setAlpha(float alpha) { alpha_ = alpha; }
    // Null once the map is gone; the annotation does not keep it alive.
    std::shared_ptr<KZJMapView> mapView() const { return mapView_.lock(); }

private:
    platform::map::LocationCoordinate2D position_;
    float length_ = 100.0f;
    // Seconds for one turn, so a larger value is slower: 100 means 3.6 degrees a second.
    double speed_ = 100.0;
    float alpha_ = 1.0f;
    std::weak_ptr<KZJMapView> mapView_;
};

}  // namespace engine
