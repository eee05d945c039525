#pragma once

#include <optional>
#include <string>

#include "platform/map/MapGeometry.hpp"

namespace platform::map {

/// A point of interest on the map; the map asks its delegate for the annotation view that
/// shows it. A host that moves an annotation asks the map to lay out again
/// (`setNeedsLayout`), and its view follows.
class Annotation {
public:
    virtual ~Annotation() = default;
    virtual LocationCoordinate2D coordinate() const = 0;
    virtual std::optional<std::string> title() const { return std::nullopt; }
    virtual std::optional<std::string> subtitle() const { return std::nullopt; }
};

/// A plain annotation with settable fields.
class PointAnnotation : public Annotation {
public:
    explicit PointAnnotation(LocationCoordinate2D coordinate = {}) : coordinate_(coordinate) {}
    LocationCoordinate2D coordinate() const override { return coordinate_; }
    void setCoordinate(LocationCoordinate2D coordinate) { coordinate_ = coordinate; }
    std::optional<std::string> title() const override { return title_; }
    void setTitle(std::optional<std::string> title) { title_ = std::move(title); }
    std::optional<std::string> subtitle() const override { return subtitle_; }
    void setSubtitle(std::optional<std::string> subtitle) { subtitle_ = std::move(subtitle); }

private:
    LocationCoordinate2D coordinate_;
    std::optional<std::string> title_;
    std::optional<std::string> subtitle_;
};

}  // namespace platform::map
