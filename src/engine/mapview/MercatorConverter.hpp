#pragma once

#include <atomic>

namespace engine {

/// Latitude and longitude to pixel coordinates of a Web-Mercator world of a given size
/// (512 pixels after creation). Latitudes are expected inside the Mercator range.
class MercatorConverter {
public:
    /// Stores the world size, then x and y of the coordinate; read them with `x` and `y`.
    void convert(float latitude, float longitude, float mapSize);
    float longToX(float longitude) const;
    float latToY(float latitude) const;

    float x() const { return x_; }
    float y() const { return y_; }
    void setX(float v) { x_ = v; }
    void setY(float v) { y_ = v; }

private:
    std::atomic<float> x_{0};
    std::atomic<float> y_{0};
    std::atomic<float> googleMapSize_{512};
};

}  // namespace engine
