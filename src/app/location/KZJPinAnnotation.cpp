/*
 * Writes a pin's coordinate as rounded text, so a latitude of 12.34567 reads "lat=12.3457".
 */
#include "app/location/KZJPinAnnotation.hpp"

#include <cstdio>

namespace app {

std::string KZJPinAnnotation::subtitle() const {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "lat=%.4f, lon=%.4f", coordinate_.latitude, coordinate_.longitude);
    return buffer;
}

}  // namespace app
