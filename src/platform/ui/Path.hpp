#pragma once

#include <vector>

#include "platform/ui/Geometry.hpp"

struct _cairo;

namespace platform::ui {

/// A vector path in points: lines, cubic curves, arcs and closed sub-paths.
class Path {
public:
    static Path rect(Rect r);
    static Path roundedRect(Rect r, double radius);
    static Path ellipse(Rect r);

    void moveTo(Point p);
    void lineTo(Point p);
    void curveTo(Point control1, Point control2, Point end);
    void quadCurveTo(Point control, Point end);
    /// An arc around `center` from `startAngle` to `endAngle` (radians, y down like the screen).
    void addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise);
    void addRect(Rect r);
    void addRoundedRect(Rect r, double radius);
    void addEllipse(Rect r);
    void close();

    bool isEmpty() const { return elements_.empty(); }
    Rect bounds() const;
    bool contains(Point p, bool evenOdd = false) const;
    Path transformed(const AffineTransform& t) const;
    /// Replaces cairo's current path with this one.
    void apply(_cairo* cr) const;

private:
    enum class Kind { Move, Line, Curve, Close };
    struct Element {
        Kind kind;
        Point p[3];
    };
    std::vector<Element> elements_;
    Point current_;
};

}  // namespace platform::ui
