#pragma once

#include <string>

#include "platform/map/Annotation.hpp"

namespace engine {

/// Where the wind animation lies on the map: the address of its wind data and the box it
/// covers. It has no title.
class KZJWindAnnotation : public platform::map::Annotation {
public:
    platform::map::LocationCoordinate2D coordinate() const override { return coordinate_; }
    void setCoordinate(platform::map::LocationCoordinate2D c) { coordinate_ = c; }
    platform::map::LocationCoordinate2D topLeftCoordinate() const { return topLeftCoordinate_; }
    void setTopLeftCoordinate(platform::map::LocationCoordinate2D c) { topLeftCoordinate_ = c; }
    platform::map::LocationCoordinate2D bottomRightCoordinate() const { return bottomRightCoordinate_; }
    void setBottomRightCoordinate(platform::map::LocationCoordinate2D c) { bottomRightCoordinate_ = c; }
    const std::string& uvtxDataURLString() const { return uvtxDataURLString_; }
    void setUvtxDataURLString(std::string url) { uvtxDataURLString_ = std::move(url); }

private:
    std::string uvtxDataURLString_;
    platform::map::LocationCoordinate2D coordinate_, topLeftCoordinate_, bottomRightCoordinate_;
};

}  // namespace engine
