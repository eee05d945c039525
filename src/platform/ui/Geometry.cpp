/*
 * Implements the rectangle and affine transform arithmetic that is too long for the header.
 * Rectangles are worked out from their minimum and maximum edges and then turned back into origin
 * and size. Transforms treat a point as a row vector, which fixes the order of the products in
 * concat.
 */
#include "platform/ui/Geometry.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace platform::ui {

bool Rect::contains(const Rect& r) const {
    // Shared edges count as inside here, unlike in the test for a point, so a rect contains
    // itself.
    return r.minX() >= minX() && r.maxX() <= maxX() && r.minY() >= minY() && r.maxY() <= maxY();
}

bool Rect::intersects(const Rect& r) const {
    return !intersection(r).isEmpty();
}

Rect Rect::intersection(const Rect& r) const {
    double x0 = std::max(minX(), r.minX());
    double y0 = std::max(minY(), r.minY());
    double x1 = std::min(maxX(), r.maxX());
    double y1 = std::min(maxY(), r.maxY());
    // Rects that only touch along an edge have no overlap.
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Rect::unionWith(const Rect& r) const {
    // An empty rect adds nothing, so its origin does not stretch the union.
    if (isEmpty()) return r;
    if (r.isEmpty()) return *this;
    double x0 = std::min(minX(), r.minX());
    double y0 = std::min(minY(), r.minY());
    return {x0, y0, std::max(maxX(), r.maxX()) - x0, std::max(maxY(), r.maxY()) - y0};
}

Rect Rect::integral() const {
    double x0 = std::floor(minX()), y0 = std::floor(minY());
    // The size comes from the rounded edges, not the old width: 1.2 to 3.7 becomes 1 to 4, a width
    // of 3.
    return {x0, y0, std::ceil(maxX()) - x0, std::ceil(maxY()) - y0};
}

AffineTransform AffineTransform::rotation(double radians) {
    double cs = std::cos(radians), sn = std::sin(radians);
    return {cs, sn, -sn, cs, 0, 0};
}

AffineTransform AffineTransform::concat(const AffineTransform& n) const {
    // This transform acts first: a move by 10 followed by a scale of 2 gives a tx of 10 * 2 = 20.
    return {a * n.a + b * n.c, a * n.b + b * n.d,          c * n.a + d * n.c,
            c * n.b + d * n.d, tx * n.a + ty * n.c + n.tx, tx * n.b + ty * n.d + n.ty};
}

AffineTransform AffineTransform::inverted() const {
    double det = a * d - b * c;
    if (std::abs(det) < 1e-12) return *this;  // a singular transform has no inverse; the platform returns it unchanged
    return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
}

Rect AffineTransform::apply(const Rect& r) const {
    // All four corners are needed, because a rotation can make any of them the outermost.
    Point p[4] = {apply(Point{r.minX(), r.minY()}), apply(Point{r.maxX(), r.minY()}), apply(Point{r.minX(), r.maxY()}),
                  apply(Point{r.maxX(), r.maxY()})};
    double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

std::string toString(const Rect& r) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "{%g, %g, %g, %g}", r.x(), r.y(), r.width(), r.height());
    return buf;
}

}  // namespace platform::ui
