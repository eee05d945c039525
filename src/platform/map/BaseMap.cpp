/*
 * Turns a binary vector resource into flat lists of layers, rings and points, and paints square
 * map tiles from them with cairo. One parser, `walk`, goes over the bytes twice: first into a
 * counter, which also proves them well formed, then into a filler that stores them. Features find
 * their rings, and rings their points, by index into lists shared by the whole map, so the order
 * of appending matters. A tile is painted style by style; features whose box misses it are
 * skipped, and the rest are clipped in map points before they become pixels. The lists are filled
 * before the map is handed out as const, and drawing only reads them.
 */
#include "platform/map/BaseMap.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>

#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/OperationQueue.hpp"
#include "platform/map/MapGeometry.hpp"
#include "platform/ui/Image.hpp"

namespace platform::map {
namespace {

constexpr char kMagic[8] = {'S', 'B', 'M', 'A', 'P', '1', '\0', '\0'};
// No honest resource comes near these; they stop a forged count from reserving memory.
constexpr std::uint32_t kMaxCount = 1u << 24;

// Parse and file errors share this domain and code, so only the text tells them apart.
platform::Error formatError(const std::string& what) {
    return platform::Error{"platform.map", 1, "base map resource: " + what, {}};
}

// A cursor over bytes it does not own, which must outlive it. Each read checks the length before
// it moves, so `at_` never passes the end and `remaining` cannot wrap below zero.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    bool u8(std::uint8_t& out) {
        if (at_ + 1 > bytes_.size()) return false;
        out = static_cast<std::uint8_t>(bytes_[at_++]);
        return true;
    }
    // Reads the lowest byte first, whatever the host's byte order: 2C 01 00 00 gives 0x012C, which
    // is 300. A failed read leaves the cursor where it was.
    bool u32(std::uint32_t& out) {
        if (at_ + 4 > bytes_.size()) return false;
        out = 0;
        for (int i = 3; i >= 0; --i) out = (out << 8) | static_cast<std::uint8_t>(bytes_[at_ + i]);
        at_ += 4;
        return true;
    }
    bool i32(std::int32_t& out) {
        std::uint32_t u;
        if (!u32(u)) return false;
        out = static_cast<std::int32_t>(u);
        return true;
    }
    // Seven bits per byte, lowest group first, with the high bit set while more follow; the lowest
    // bit of the result holds the sign. AC 02 gives 44 + 256 = 300 and so 150, while 03 gives -2.
    // Small steps between points thus take one byte each. Unlike `u32`, a failed read may have
    // moved the cursor.
    bool zigzag(std::int64_t& out) {
        std::uint64_t value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            std::uint8_t byte;
            if (!u8(byte)) return false;
            value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
            if (!(byte & 0x80)) {
                out = static_cast<std::int64_t>(value >> 1) ^ -static_cast<std::int64_t>(value & 1);
                return true;
            }
        }
        // Ten bytes in a row asked for another one, more than 64 bits can need.
        return false;
    }
    // Has to be the first read, since it tests the start of the bytes and sets the cursor outright
    // instead of advancing it.
    bool skipMagic() {
        if (bytes_.size() < sizeof kMagic || std::memcmp(bytes_.data(), kMagic, sizeof kMagic) != 0) return false;
        at_ = sizeof kMagic;
        return true;
    }
    std::size_t remaining() const { return bytes_.size() - at_; }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

// Red, green and blue from 0 to 1. `borderAlpha` applies to the country, state and county lines,
// not to the coast.
struct Colors {
    double sea[3], land[3], coast[3], country[3], state[3], county[3];
    double borderAlpha;
};

// The palettes are static because `drawTile` keeps pointers into the one returned here. A value
// outside the enum falls through to the standard palette.
const Colors& colorsFor(MapType type) {
    static const Colors standard{{0.667, 0.827, 0.875},
                                 {0.949, 0.937, 0.914},
                                 {0.561, 0.722, 0.788},
                                 {0.52, 0.50, 0.56},
                                 {0.66, 0.64, 0.70},
                                 {0.80, 0.79, 0.76},
                                 1.0};
    static const Colors satellite{{0.043, 0.118, 0.212},
                                  {0.239, 0.290, 0.184},
                                  {0.10, 0.20, 0.30},
                                  {0.55, 0.55, 0.50},
                                  {0.45, 0.47, 0.40},
                                  {0.35, 0.38, 0.30},
                                  0.7};
    static const Colors hybrid{{0.043, 0.118, 0.212},
                               {0.239, 0.290, 0.184},
                               {0.10, 0.20, 0.30},
                               {1.00, 0.92, 0.55},
                               {0.95, 0.95, 0.90},
                               {0.70, 0.70, 0.66},
                               0.9};
    switch (type) {
        case MapType::Satellite:
            return satellite;
        case MapType::Hybrid:
            return hybrid;
        case MapType::Standard:
            break;
    }
    return standard;
}

// Sutherland-Hodgman against one edge of the clip box: axis 0 x, 1 y; keep >= bound
// when `low`, else <= bound.
void clipEdge(const std::vector<double>& in, std::vector<double>& out, int axis, double bound, bool low) {
    // `in` and `out` must be different lists, or this would wipe the polygon before it is read.
    out.clear();
    const std::size_t n = in.size() / 2;
    if (n == 0) return;
    auto inside = [&](std::size_t i) { return low ? in[2 * i + axis] >= bound : in[2 * i + axis] <= bound; };
    for (std::size_t i = 0; i < n; ++i) {
        // The first vertex follows the last one, which closes the ring; adding n first keeps the
        // unsigned index from wrapping: with n = 4, vertex 0 looks back to vertex 3.
        const std::size_t j = (i + n - 1) % n;  // previous vertex
        const bool curIn = inside(i), prevIn = inside(j);
        if (curIn != prevIn) {
            // The two ends lie on different sides of the bound, so the divisor is never zero. From
            // (2, 0) to (10, 8) with bound 4, t is 2 / 8 = 0.25 and the crossing is (4, 2). It
            // goes in before the current vertex to keep the ring's order.
            const double t = (bound - in[2 * j + axis]) / (in[2 * i + axis] - in[2 * j + axis]);
            out.push_back(in[2 * j] + t * (in[2 * i] - in[2 * j]));
            out.push_back(in[2 * j + 1] + t * (in[2 * i + 1] - in[2 * j + 1]));
        }
        if (curIn) {
            out.push_back(in[2 * i]);
            out.push_back(in[2 * i + 1]);
        }
    }
}

// Liang-Barsky: the part of segment a-b inside the clip box, as parameters t0 <= t1.
bool clipSegment(double ax, double ay, double bx, double by, const double clip[4], double& t0, double& t1) {
    t0 = 0;
    t1 = 1;
    const double dx = bx - ax, dy = by - ay;
    // One entry per box side, in the order min x, max x, min y, max y; a point at t is inside a
    // side while t * p <= q. For x from -5 to 15 and a box from 0 to 10, p is -20 and 20, q is -5
    // and 15, and the part kept is 0.25 to 0.75.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {ax - clip[0], clip[2] - ax, ay - clip[1], clip[3] - ay};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this side, so there is nothing to divide by: it is wholly
        // outside or not cut here. A segment of zero length passes this way four times.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double r = q[i] / p[i];
        // Negative p means the segment enters across this side, which can only raise t0; positive
        // p means it leaves, which can only lower t1. Once entry would come after exit, nothing is
        // inside.
        if (p[i] < 0) {
            if (r > t1) return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0) return false;
            t1 = std::min(t1, r);
        }
    }
    return true;
}

/// Reads a resource, checking every count and point against the bytes left, and hands what
/// it reads to `sink` (`layer`, `feature`, `ring` with its first point, then `point` for each
/// other point). An error leaves the sink with what came before it.
template <class Sink>
std::optional<platform::Error> walk(std::string_view bytes, Sink& sink) {
    using Kind = BaseMap::Kind;
    using Class = BaseMap::Class;
    Reader reader(bytes);
    if (!reader.skipMagic()) return formatError("not a base map");
    std::uint32_t layerCount;
    if (!reader.u32(layerCount) || layerCount > 255) return formatError("bad layer count");
    for (std::uint32_t l = 0; l < layerCount; ++l) {
        std::uint8_t kind, klass, minZoom, maxZoom;
        std::uint32_t featureCount;
        if (!reader.u8(kind) || !reader.u8(klass) || !reader.u8(minZoom) || !reader.u8(maxZoom) ||
            !reader.u32(featureCount)) {
            return formatError("truncated layer header");
        }
        // A feature takes at least 20 bytes, four box values and a ring count, so 100 remaining
        // bytes allow five at most. This must come before `sink.layer`, which reserves memory for
        // the count. The limits on kind and class match the enums, so the casts below give named
        // values.
        if (kind > 1 || klass > 5 || featureCount > kMaxCount || featureCount > reader.remaining() / 20) {
            return formatError("bad layer header");
        }
        sink.layer(static_cast<Kind>(kind), static_cast<Class>(klass), minZoom, maxZoom, featureCount);
        for (std::uint32_t f = 0; f < featureCount; ++f) {
            std::array<std::int32_t, 4> box;
            std::uint32_t ringCount;
            // `remaining` is asked after the reads to its left have moved the cursor. A ring takes
            // at least 12 bytes: its point count and its first x and y. A feature without rings is
            // accepted.
            if (!reader.i32(box[0]) || !reader.i32(box[1]) || !reader.i32(box[2]) || !reader.i32(box[3]) ||
                !reader.u32(ringCount) || ringCount > reader.remaining() / 12) {
                return formatError("truncated feature");
            }
            sink.feature(box, ringCount);
            for (std::uint32_t r = 0; r < ringCount; ++r) {
                std::uint32_t pointCount;
                std::int32_t x, y;
                // Each point after the first takes at least two bytes, one per delta; the + 1
                // stands for the first. Zero is refused because a first point is read and stored
                // for each ring, which would put the stored count and the points out of step.
                if (!reader.u32(pointCount) || pointCount == 0 || pointCount > reader.remaining() / 2 + 1 ||
                    !reader.i32(x) || !reader.i32(y)) {
                    return formatError("truncated ring");
                }
                sink.ring(pointCount, x, y);
                // Deltas count from the previous point, not from the first: a ring starting at x =
                // 100 with deltas 5 and -3 goes on to 105 and 102.
                std::int64_t px = x, py = y;
                for (std::uint32_t p = 1; p < pointCount; ++p) {
                    std::int64_t dx, dy;
                    if (!reader.zigzag(dx) || !reader.zigzag(dy)) return formatError("truncated points");
                    px += dx;
                    py += dy;
                    if (px < INT32_MIN || px > INT32_MAX || py < INT32_MIN || py > INT32_MAX) {
                        return formatError("point out of range");
                    }
                    sink.point(static_cast<std::int32_t>(px), static_cast<std::int32_t>(py));
                }
            }
        }
    }
    // Bytes left after the last layer are not an error.
    return std::nullopt;
}

}  // namespace

std::shared_ptr<const BaseMap> BaseMap::shared() {
    static std::once_flag once;
    // Never destroyed: the read at idle (`prepareShared`) may still run on a worker while the
    // process exits.
    static auto* map = new std::shared_ptr<const BaseMap>();
    // The first caller loads while others wait here. `*map` is written only inside this call, so
    // reading it afterwards needs no lock. A failed load is kept like a good one: later calls get
    // the same empty map and do not try again.
    std::call_once(once, [] {
        auto path = platform::Bundle::main().pathForResource("basemap", "bin", "basemap");
        if (path) {
            auto loaded = fromFile(*path);
            if (loaded) {
                *map = loaded.value();
                return;
            }
            platform::log(loaded.error().description);
            *map = unavailable(loaded.error());
        } else {
            platform::log("base map resource missing: the map shows only sea");
            *map = unavailable(formatError("base map resource missing"));
        }
    });
    return *map;
}

// The returned pointer can be dropped, because the static one in `shared` keeps the map.
void BaseMap::prepareShared() {
    platform::OperationQueue::global().addOperation([] { shared(); });
}

// Sets the error while the map is still mutable. With no layers, `drawTile` paints the sea and
// nothing else.
std::shared_ptr<const BaseMap> BaseMap::unavailable(platform::Error why) {
    auto map = std::make_shared<BaseMap>();
    map->loadError_ = std::move(why);
    return map;
}

platform::Result<std::shared_ptr<const BaseMap>> BaseMap::fromFile(const std::filesystem::path& path) {
    // Read at its size in one go: a stream copied into a growing string faulted in twice the
    // resource's pages, one by one.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    // The stream was opened at its end, so its position is the file's size. A failed open and a
    // failed `tellg` both end up as -1.
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size < 0) return formatError("cannot read " + path.filename().string());
    std::string bytes(static_cast<std::size_t>(size), '\0');
    // Back to the start first, or the read would begin at the end. A file that gives fewer bytes
    // than its size fails here; an empty one goes on to `fromData`, which rejects it for its
    // missing magic.
    if (!in.seekg(0) || !in.read(bytes.data(), size)) return formatError("cannot read " + path.filename().string());
    return fromData(bytes);
}

platform::Result<std::shared_ptr<const BaseMap>> BaseMap::fromData(std::string_view bytes) {
    // Layers and features need no counting: `layer` gets its feature count from the header.
    // `pointCount` already includes the ring's first point, so `point` adds nothing.
    struct Counter {
        std::size_t rings = 0, points = 0;
        void layer(Kind, Class, int, int, std::uint32_t) {}
        void feature(const std::array<std::int32_t, 4>&, std::uint32_t) {}
        void ring(std::uint32_t pointCount, std::int32_t, std::int32_t) {
            ++rings;
            points += pointCount;
        }
        void point(std::int32_t, std::int32_t) {}
    };
    struct Filler {
        BaseMap& map;
        void layer(Kind kind, Class klass, int minZoom, int maxZoom, std::uint32_t featureCount) {
            map.layers_.push_back({kind, klass, minZoom, maxZoom, {}});
            map.layers_.back().features.reserve(featureCount);
        }
        // Relies on `walk` announcing a feature before its rings: with 7 rings stored and a count
        // of 2, the feature owns rings 7 and 8.
        void feature(const std::array<std::int32_t, 4>& box, std::uint32_t ringCount) {
            map.layers_.back().features.push_back({box, static_cast<std::uint32_t>(map.rings_.size()), ringCount});
        }
        // The start is counted in points, not numbers, and must be taken before the first point is
        // appended: 12 stored numbers give start 6, which `drawLayer` doubles back to index 12.
        void ring(std::uint32_t pointCount, std::int32_t x, std::int32_t y) {
            map.rings_.push_back({static_cast<std::uint32_t>(map.points_.size() / 2), pointCount});
            point(x, y);
        }
        void point(std::int32_t x, std::int32_t y) {
            map.points_.push_back(x);
            map.points_.push_back(y);
        }
    };
    // Counted first, so that each list is allocated once at its size: grown as it was read,
    // the points' list copied itself into fresh pages again and again, and the first map of a
    // run waited some 100 ms for those page faults.
    Counter counter;
    // Damaged bytes end here, before a map exists, so a half-filled one is never handed out.
    if (auto error = walk(bytes, counter)) return *error;
    auto map = std::make_shared<BaseMap>();
    map->rings_.reserve(counter.rings);
    map->points_.reserve(2 * counter.points);
    Filler filler{*map};
    walk(bytes, filler);  // the bytes the count has checked
    return std::shared_ptr<const BaseMap>(std::move(map));
}

std::size_t BaseMap::featureCount() const {
    std::size_t count = 0;
    for (const auto& layer : layers_) count += layer.features.size();
    return count;
}

// Only adds to cairo's current path; the caller clears it before and paints it after. The whole
// layer thus gets one fill or stroke, and translucent lines do not darken where they cross. `clip`
// and the origin are in map points.
void BaseMap::drawLayer(_cairo* cr, const Layer& layer, const double clip[4], double originX, double originY,
                        double pixelsPerPoint) const {
    auto toPixelX = [&](double x) { return (x - originX) * pixelsPerPoint; };
    auto toPixelY = [&](double y) { return (y - originY) * pixelsPerPoint; };
    std::vector<double> a, b;
    for (const Feature& feature : layer.features) {
        if (feature.box[2] < clip[0] || feature.box[0] > clip[2] || feature.box[3] < clip[1] ||
            feature.box[1] > clip[3]) {
            continue;
        }
        for (std::uint32_t r = feature.firstRing; r < feature.firstRing + feature.ringCount; ++r) {
            const Ring& ring = rings_[r];
            // Widened before doubling, as 32 bits would wrap from 2^31 points on. `walk` refuses
            // empty rings, so there is a point at this index.
            const std::int32_t* p = &points_[2 * static_cast<std::size_t>(ring.firstPoint)];
            if (layer.kind == Kind::Fill) {
                // Cut to the tile first: cairo's fixed-point coordinates cannot hold a
                // continent at deep zoom levels, and small paths fill faster.
                a.assign(p, p + 2 * static_cast<std::size_t>(ring.pointCount));
                // Each pass reads what the one before wrote. Four passes, an even number, leave
                // the result in `a`, which is drawn below.
                clipEdge(a, b, 0, clip[0], true);
                clipEdge(b, a, 0, clip[2], false);
                clipEdge(a, b, 1, clip[1], true);
                clipEdge(b, a, 1, clip[3], false);
                for (std::size_t i = 0; i + 1 < a.size(); i += 2) {
                    if (i == 0) {
                        cairo_move_to(cr, toPixelX(a[i]), toPixelY(a[i + 1]));
                    } else {
                        cairo_line_to(cr, toPixelX(a[i]), toPixelY(a[i + 1]));
                    }
                }
                if (!a.empty()) cairo_close_path(cr);
                continue;
            }
            // True while the path ends where the next segment starts. Such segments are joined;
            // otherwise a new stretch begins. Lines are not closed, and a ring of one point draws
            // nothing.
            bool open = false;
            for (std::uint32_t i = 1; i < ring.pointCount; ++i) {
                const double ax = p[2 * (i - 1)], ay = p[2 * (i - 1) + 1], bx = p[2 * i], by = p[2 * i + 1];
                double t0, t1;
                if (!clipSegment(ax, ay, bx, by, clip, t0, t1)) {
                    open = false;
                    continue;
                }
                if (!open || t0 > 0) {
                    cairo_move_to(cr, toPixelX(ax + t0 * (bx - ax)), toPixelY(ay + t0 * (by - ay)));
                }
                cairo_line_to(cr, toPixelX(ax + t1 * (bx - ax)), toPixelY(ay + t1 * (by - ay)));
                // Cut short of its end, the segment left the box, so the next visible one needs
                // its own move. Kept from 0.25 to 0.75, a segment draws its middle half and leaves
                // `open` false.
                open = t1 >= 1;
            }
        }
    }
}

void BaseMap::drawTile(_cairo* cr, int x, int y, int z, double pixelSize, MapType type) const {
    const Colors& colors = colorsFor(type);
    const MapRect rect = mapRectForTile(x, y, z);
    const double pixelsPerPoint = pixelSize / rect.width();
    // The widths below are for a tile of `kTileSize` pixels; at twice that size a 1.3 line becomes
    // 2.6, so it looks the same on a denser screen.
    const double lineScale = pixelSize / kTileSize;
    // Four pixels expressed in map points: at 0.5 pixels per point the margin is 8.
    const double margin = 4 / pixelsPerPoint;  // line caps of neighbours reach in
    const double clip[4] = {rect.minX() - margin, rect.minY() - margin, rect.maxX() + margin, rect.maxY() + margin};

    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, pixelSize, pixelSize);
    cairo_clip(cr);
    // Sea covers the whole square first, so whatever no layer paints stays sea.
    cairo_set_source_rgb(cr, colors.sea[0], colors.sea[1], colors.sea[2]);
    cairo_paint(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);

    struct Style {
        Class klass;
        const double* rgb;
        double width;
        double alpha;
    };
    // Later entries cover earlier ones: lakes go over land in the sea's colour, and country
    // borders end on top. Whether a layer is filled or stroked depends on its own kind, not on
    // this table, and the width is read only for strokes.
    const Style styles[] = {
        {Class::Land, colors.land, 0, 1},
        {Class::Lake, colors.sea, 0, 1},
        {Class::CountyBorder, colors.county, 0.5, colors.borderAlpha},
        {Class::StateBorder, colors.state, 0.9, colors.borderAlpha},
        {Class::Coastline, colors.coast, 0.8, 1},
        {Class::CountryBorder, colors.country, 1.3, colors.borderAlpha},
    };
    // Styles form the outer loop so that this table, not the order of layers in the resource,
    // decides what lies on top. Both zoom limits are inclusive: 3 to 5 draws at 3, 4 and 5.
    for (const Style& style : styles) {
        for (const Layer& layer : layers_) {
            if (layer.klass != style.klass || z < layer.minZoom || z > layer.maxZoom) continue;
            cairo_new_path(cr);
            drawLayer(cr, layer, clip, rect.minX(), rect.minY(), pixelsPerPoint);
            cairo_set_source_rgba(cr, style.rgb[0], style.rgb[1], style.rgb[2], style.alpha);
            if (layer.kind == Kind::Fill) {
                // Under this rule, overlapping rings that run the same way stay filled, and a ring
                // inside another cuts a hole only if it runs the opposite way.
                cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
                cairo_fill(cr);
            } else {
                cairo_set_line_width(cr, style.width * lineScale);
                cairo_stroke(cr);
            }
        }
    }
    cairo_restore(cr);
}

// `drawTile` works in pixels and the image in points, so the drawing is scaled down: 512 pixels at
// scale 2 fill an image of 256 by 256 points. `scale` must not be zero.
std::shared_ptr<ui::Image> BaseMap::tileImage(int x, int y, int z, int pixelSize, double scale, MapType type) const {
    return ui::Image::draw({pixelSize / scale, pixelSize / scale}, scale, [&](cairo_t* cr) {
        cairo_scale(cr, 1 / scale, 1 / scale);
        drawTile(cr, x, y, z, pixelSize, type);
    });
}

}  // namespace platform::map
