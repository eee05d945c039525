/*
 * Tells which products a scan offers and whether two records are the same scan.
 */
#include "engine/radar/RadarMetaDataObject.hpp"

#include <cmath>

namespace engine {

bool RadarMetaDataObject::isEnabledDataType(int type) const {
    if (type == kRadarDataTypeReflectivity) return reflectivityDataEnabled;
    if (type == kRadarDataTypeVelocity) return velocityDataEnabled;
    return false;
}

bool RadarMetaDataObject::isEqualTo(const RadarMetaDataObject& other) const {
    // Two scans without a time stamp never match, even when a scan is compared with itself.
    return timestamp && timestamp == other.timestamp && elevation == other.elevation &&
           std::fabs(static_cast<double>(tilt) - static_cast<double>(other.tilt)) < 0.001;
}

}  // namespace engine
