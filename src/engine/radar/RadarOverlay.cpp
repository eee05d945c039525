/*
 * Guards the scan, its ID and its site code with one mutex; getters return copies, so callers hold
 * nothing that a later setter changes.
 */
#include "engine/radar/RadarOverlay.hpp"

namespace engine {

std::shared_ptr<const RadarData> RadarOverlay::radarData() const {
    std::lock_guard lock(mutex_);
    return radarData_;
}

void RadarOverlay::setRadarData(std::shared_ptr<const RadarData> data) {
    std::lock_guard lock(mutex_);
    radarData_ = std::move(data);
}

std::string RadarOverlay::radarID() const {
    std::lock_guard lock(mutex_);
    return radarID_;
}

void RadarOverlay::setRadarID(std::string id) {
    std::lock_guard lock(mutex_);
    radarID_ = std::move(id);
}

std::string RadarOverlay::radarSite() const {
    std::lock_guard lock(mutex_);
    return radarSite_;
}

// Each setter locks separately, so a reader may briefly see a new scan with the old site code.
void RadarOverlay::setRadarSite(std::string site) {
    std::lock_guard lock(mutex_);
    radarSite_ = std::move(site);
}

}  // namespace engine
