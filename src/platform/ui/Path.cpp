/*
 * Records a path as a list of move, line, curve and close elements and replays it into a cairo
 * context for drawing or hit tests. The shape helpers append through the same few primitives, so
 * shapes can be combined in one path. Along the way current_ holds the pen position, which
 * quadratic curves and a curve on an empty path start from.
 */
#include "platform/ui/Path.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::ui {

Path Path::rect(Rect r) {
    Path p;
    p.addRect(r);
    return p;
}

Path Path::roundedRect(Rect r, double radius) {
    Path p;
    p.addRoundedRect(r, radius);
    return p;
}

Path Path::ellipse(Rect r) {
    Path p;
    p.addEllipse(r);
    return p;
}

void Path::moveTo(Point p) {
    elements_.push_back({Kind::Move, {p}});
    current_ = p;
}

void Path::lineTo(Point p) {
    // A line with nothing before it becomes a move, so the list starts with a Move, which close()
    // looks back for.
    if (elements_.empty()) return moveTo(p);
    elements_.push_back({Kind::Line, {p}});
    current_ = p;
}

void Path::curveTo(Point c1, Point c2, Point end) {
    if (elements_.empty()) moveTo(current_);
    elements_.push_back({Kind::Curve, {c1, c2, end}});
    current_ = end;
}

void Path::quadCurveTo(Point c, Point end) {
    Point s = current_;
    // Raises the quadratic to an equal cubic, each control point two thirds of the way from an end
    // to c: (0,0), c (3,3), end (6,0) gives (2,2) and (4,2).
    curveTo({s.x + 2.0 / 3 * (c.x - s.x), s.y + 2.0 / 3 * (c.y - s.y)},
            {end.x + 2.0 / 3 * (c.x - end.x), end.y + 2.0 / 3 * (c.y - end.y)}, end);
}

void Path::addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise) {
    // Split into quarter turns at most, each approximated by one cubic.
    double sweep = endAngle - startAngle;
    // Only a sweep of the wrong sign is wrapped: clockwise from 0 to -pi/2 becomes 3pi/2. Equal
    // angles stay a zero sweep, not a full circle.
    if (clockwise) {
        while (sweep < 0) sweep += 2 * std::numbers::pi;
    } else {
        while (sweep > 0) sweep -= 2 * std::numbers::pi;
    }
    // The small epsilon keeps rounding from splitting an exact quarter turn in two; at least one
    // part keeps the division below valid for a zero sweep.
    int parts = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / (std::numbers::pi / 2) - 1e-9)));
    double step = sweep / parts;
    Point start{center.x + radius * std::cos(startAngle), center.y + radius * std::sin(startAngle)};
    if (elements_.empty()) {
        moveTo(start);
    } else {
        // Joins the arc to what is already there; addRoundedRect gets its straight edges from this
        // line.
        lineTo(start);
    }
    double a = startAngle;
    // Handle length as a fraction of the radius, about 0.5523 for a quarter turn. It takes the
    // sign of step, so the handles also point the right way on counterclockwise arcs.
    double k = 4.0 / 3 * std::tan(step / 4);
    for (int i = 0; i < parts; ++i) {
        double b = a + step;
        Point p0{center.x + radius * std::cos(a), center.y + radius * std::sin(a)};
        Point p3{center.x + radius * std::cos(b), center.y + radius * std::sin(b)};
        Point c1{p0.x - k * radius * std::sin(a), p0.y + k * radius * std::cos(a)};
        Point c2{p3.x + k * radius * std::sin(b), p3.y - k * radius * std::cos(b)};
        curveTo(c1, c2, p3);
        a = b;
    }
}

void Path::addRect(Rect r) {
    moveTo(r.origin);
    lineTo({r.maxX(), r.minY()});
    lineTo({r.maxX(), r.maxY()});
    lineTo({r.minX(), r.maxY()});
    close();
}

void Path::addRoundedRect(Rect r, double radius) {
    // Caps the radius at half the shorter side so corners cannot overlap: 30 on a 100 by 20 rect
    // becomes 10.
    radius = std::min({radius, r.width() / 2, r.height() / 2});
    if (radius <= 0) return addRect(r);
    const double pi = std::numbers::pi;
    moveTo({r.minX() + radius, r.minY()});
    addArc({r.maxX() - radius, r.minY() + radius}, radius, -pi / 2, 0, true);
    addArc({r.maxX() - radius, r.maxY() - radius}, radius, 0, pi / 2, true);
    addArc({r.minX() + radius, r.maxY() - radius}, radius, pi / 2, pi, true);
    addArc({r.minX() + radius, r.minY() + radius}, radius, pi, 3 * pi / 2, true);
    close();
}

void Path::addEllipse(Rect r) {
    // The quarter-turn handle fraction, as addArc computes for a step of pi/2, scaled here by each
    // half-axis.
    const double k = 0.5522847498;
    double cx = r.midX(), cy = r.midY(), rx = r.width() / 2, ry = r.height() / 2;
    moveTo({cx + rx, cy});
    curveTo({cx + rx, cy + k * ry}, {cx + k * rx, cy + ry}, {cx, cy + ry});
    curveTo({cx - k * rx, cy + ry}, {cx - rx, cy + k * ry}, {cx - rx, cy});
    curveTo({cx - rx, cy - k * ry}, {cx - k * rx, cy - ry}, {cx, cy - ry});
    curveTo({cx + k * rx, cy - ry}, {cx + rx, cy - k * ry}, {cx + rx, cy});
    close();
}

void Path::close() {
    if (elements_.empty()) return;
    elements_.push_back({Kind::Close, {}});
    // Closing puts the pen back at the start of the latest subpath, so a following quadratic curve
    // bends from there.
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
        if (it->kind == Kind::Move) {
            current_ = it->p[0];
            break;
        }
    }
}

Rect Path::bounds() const {
    bool first = true;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const auto& e : elements_) {
        // Control points count as well, so the box holds the whole curve but may be larger than
        // it. An empty path gives a zero rect.
        int n = e.kind == Kind::Curve ? 3 : e.kind == Kind::Close ? 0 : 1;
        for (int i = 0; i < n; ++i) {
            if (first) {
                x0 = x1 = e.p[i].x;
                y0 = y1 = e.p[i].y;
                first = false;
            }
            x0 = std::min(x0, e.p[i].x);
            x1 = std::max(x1, e.p[i].x);
            y0 = std::min(y0, e.p[i].y);
            y1 = std::max(y1, e.p[i].y);
        }
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Path Path::transformed(const AffineTransform& t) const {
    Path out = *this;
    for (auto& e : out.elements_) {
        // Mapping the control points is enough, as an affine map of a Bezier curve is the curve of
        // the mapped points.
        for (auto& p : e.p) p = t.apply(p);
    }
    out.current_ = t.apply(current_);
    return out;
}

void Path::apply(cairo_t* cr) const {
    // Drops any path already in the context; filling or stroking is left to the caller.
    cairo_new_path(cr);
    for (const auto& e : elements_) {
        switch (e.kind) {
            case Kind::Move:
                cairo_move_to(cr, e.p[0].x, e.p[0].y);
                break;
            case Kind::Line:
                cairo_line_to(cr, e.p[0].x, e.p[0].y);
                break;
            case Kind::Curve:
                cairo_curve_to(cr, e.p[0].x, e.p[0].y, e.p[1].x, e.p[1].y, e.p[2].x, e.p[2].y);
                break;
            case Kind::Close:
                cairo_close_path(cr);
                break;
        }
    }
}

bool Path::contains(Point p, bool evenOdd) const {
    // The single-pixel surface only provides a context: cairo_in_fill tests the geometry and
    // ignores the surface's size.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(s);
    apply(cr);
    cairo_set_fill_rule(cr, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    bool inside = cairo_in_fill(cr, p.x, p.y);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return inside;
}

}  // namespace platform::ui
