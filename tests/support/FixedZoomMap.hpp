#pragma once

#include "engine/foundation/geometry/KZJMapSettingsProtocol.hpp"

namespace testing_support {

/// The engine's view of a map that stays at the zoom level a test sets.
class FixedZoomMap : public engine::KZJMapSettingsProtocol {
public:
    explicit FixedZoomMap(int level) : zoom(level) {}

    int zoom;
    int mapZoomLevel() const override { return zoom; }
    bool mapZoomEnabled() const override { return true; }
    platform::map::CoordinateRegion mapViewRegion() const override { return {}; }
    float mapSize() const override { return 0; }
    bool isScreenshotQueried() const override { return false; }
    void setIsScreenshotQueried(bool) override {}
};

}  // namespace testing_support
