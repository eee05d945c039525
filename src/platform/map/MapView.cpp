/*
 * Shows a zoomable, pannable Web-Mercator map as a view: base tiles at the bottom, overlay tiles
 * above them, annotation views on top. Its state is a centre in map points and a scale in screen
 * points per map point; region setters and gestures go through changeRegion, which constrains both
 * and hands them to applyRegion, at once or step by step from a timer. That asks for layout,
 * drawing and one coalesced tile update. The update requests missing or outdated tiles from worker
 * queues, and finished pictures return to the main thread, where the tile tables are kept.
 * Generation counters tell whether a picture is still current, and a shared alive flag stops late
 * callbacks from touching a destroyed map.
 */
#include "platform/map/MapView.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/foundation/OperationQueue.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/map/AnnotationView.hpp"
#include "platform/map/OverlayView.hpp"
#include "platform/map/TileDrawing.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Screen.hpp"

namespace platform::map {
namespace {

// How many levels up a missing tile looks for a stand-in.
constexpr int kStandInLevels = 6;
// A map off the screen keeps what it showed this many levels up: a sixteenth of the pixels.
constexpr int kAwayLevelsUp = 2;

// Packs a tile's address into one map key: the level in the top 8 bits, the column in the next 28
// and the row in the lowest 28. Tile (3, 1) of level 2 becomes (2 << 56) | (3 << 28) | 1. Column
// and row must not be negative and must fit in 28 bits, or they would spill into their neighbours.
std::uint64_t tileKey(int x, int y, int z) {
    return (static_cast<std::uint64_t>(z) << 56) | (static_cast<std::uint64_t>(x) << 28) |
           static_cast<std::uint64_t>(y);
}

// Reverses tileKey with the same shifts and 28-bit masks. The layout is also unpacked by hand in
// evictTiles, so a change to it has to be made in all three places.
void keyToTile(std::uint64_t key, int& x, int& y, int& z) {
    z = static_cast<int>(key >> 56);
    x = static_cast<int>((key >> 28) & 0x0FFFFFFF);
    y = static_cast<int>(key & 0x0FFFFFFF);
}

// Pixels per point, held to at least 1 so that the divisions by it below stay finite and tiles are
// not enlarged on a screen reporting less.
double screenScale() {
    return std::max(1.0, ui::Screen::main().scale());
}

ui::Color seaColor(MapType type) {
    return type == MapType::Standard ? ui::Color::rgba(0.667, 0.827, 0.875) : ui::Color::rgba(0.043, 0.118, 0.212);
}

}  // namespace

// Builds the view without a region: the scale is settled by the first layout with a size, where
// constrain replaces a scale of zero by the smallest one. Base and overlay tiles get a queue each,
// so a slow overlay does not hold back the base map.
MapView::MapView(ui::Rect frame)
    : ui::View(frame),
      baseMap_(BaseMap::shared()),
      tileQueue_(std::make_unique<OperationQueue>("map tiles", 4)),
      overlayTileQueue_(std::make_unique<OperationQueue>("map overlay tiles", 4)) {
    setClipsToBounds(true);
    setMultipleTouchEnabled(true);
    setBackgroundColor(seaColor(mapType_));
    // The container fills the map's bounds and resizes with them, so a point in the map's own
    // coordinates can be used unchanged to place an annotation view. It is clear and not opaque
    // because the tiles are drawn by the map view beneath it.
    annotationContainer_ = std::make_shared<ui::View>(bounds());
    annotationContainer_->setOpaque(false);
    annotationContainer_->setBackgroundColor(ui::Color::clear());
    annotationContainer_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    addSubview(annotationContainer_);
    installGestures();
}

// Clears the flag before anything is torn down: blocks already posted to the main thread check it
// and leave the map alone.
MapView::~MapView() {
    *alive_ = false;
    // Tiles still queued are dropped and the ones being drawn finish here, so no worker
    // outlives the map (or, at exit, the main run loop it reports to).
    tileQueue_.reset();
    overlayTileQueue_.reset();
    // Cancels the timer directly and not through stopAnimation, so the delegate gets no call from
    // a map that is being destroyed.
    if (animation_) RunLoop::main().cancel(animation_->timer);
    // An overlay's view may be held elsewhere and outlive the map; the empty callback cuts its way
    // back here.
    for (auto& layer : overlayLayers_) {
        if (layer.view) layer.view->attachToMap({});
    }
}

// MARK: - Region

ZoomScale MapView::minZoomScale() const {
    // The smallest scale makes the whole world exactly as wide as the view: 320 points give 320 /
    // 268435456, about 0.0000012 points per map point. A view without width gives 0.
    const ui::Rect b = bounds();
    return b.width() > 0 ? b.width() / kMapSizeWorldSide : 0;
}

ZoomScale MapView::maxZoomScale() const {
    // At this scale tileZoomLevel comes out at exactly kMaxZoomLevel: multiplying by the screen's
    // scale cancels the division, and log2 of the rest is kMaxZoomLevel - 20.
    return std::ldexp(1.0, kMaxZoomLevel - 20) / screenScale();
}

// Brings a centre and a scale into the allowed range in place. The scale is settled first, because
// the room left for the centre depends on it. Without a size there is nothing to measure against
// and both stay as they are; layoutSubviews calls this again once there is one.
void MapView::constrain(MapPoint& center, ZoomScale& zoomScale) const {
    const ui::Rect b = bounds();
    if (b.width() <= 0 || b.height() <= 0) return;
    // Written as a negated comparison so that NaN is caught along with zero and negative values;
    // clamp would let NaN through.
    if (!(zoomScale > 0) || !std::isfinite(zoomScale)) zoomScale = minZoomScale();
    zoomScale = std::clamp(zoomScale, minZoomScale(), maxZoomScale());
    const double halfWidth = b.width() / 2 / zoomScale;
    const double halfHeight = b.height() / 2 / zoomScale;
    // Keeps the view's edges inside the world along one axis. If the view shows as much as the
    // world or more, the world is centred, which also keeps clamp from getting a lower bound above
    // its upper one. A 400 x 800 view at the smallest scale covers two world heights, so its y is
    // fixed at the middle.
    auto clampAxis = [](double value, double half) {
        if (!std::isfinite(value)) return kMapSizeWorldSide / 2;
        return 2 * half >= kMapSizeWorldSide ? kMapSizeWorldSide / 2
                                             : std::clamp(value, half, kMapSizeWorldSide - half);
    };
    center.x = clampAxis(center.x, halfWidth);
    center.y = clampAxis(center.y, halfHeight);
}

// The common way in for region changes from setters and gestures. A running animation is stopped
// first, even if the new region then proves equal to the present one, so its final delegate call
// comes before those of the new change.
void MapView::changeRegion(MapPoint center, ZoomScale zoomScale, bool animated) {
    constrain(center, zoomScale);
    if (animation_) stopAnimation();
    if (center == center_ && zoomScale == zoomScale_) return;
    // Animation needs a positive starting scale, since stepAnimation takes its logarithm. During a
    // gesture the change is applied at once, so that the map follows the fingers.
    if (animated && gestureDepth_ == 0 && zoomScale_ > 0) {
        animateRegion(center, zoomScale);
        return;
    }
    // Within a gesture the will and did calls come once from beginGestureChange and
    // endGestureChange, not for each movement.
    const bool announce = gestureDepth_ == 0;
    auto delegate = delegate_.lock();
    if (announce && delegate) delegate->regionWillChangeAnimated(*this, animated);
    applyRegion(center, zoomScale);
    if (announce && delegate) delegate->regionDidChangeAnimated(*this, animated);
}

// Stores the region as given: it neither constrains nor tells the delegate, which is left to the
// callers. The layout it asks for constrains the region again and moves the annotation views
// along.
void MapView::applyRegion(MapPoint center, ZoomScale zoomScale) {
    center_ = center;
    zoomScale_ = zoomScale;
    setNeedsLayout();
    setNeedsDisplay();
    scheduleTileUpdate();
}

// Starts a timer of 60 steps a second from the present region to the given one. The will call is
// made here and the matching did call in stopAnimation, whether the animation runs out or is
// interrupted.
void MapView::animateRegion(MapPoint center, ZoomScale zoomScale) {
    if (auto delegate = delegate_.lock()) delegate->regionWillChangeAnimated(*this, true);
    auto& loop = RunLoop::main();
    // The timer holds the flag weakly and checks it before using the map, so a step that fires
    // late finds out that the map is gone.
    std::weak_ptr<bool> alive = alive_;
    const TimerId timer = loop.schedule(seconds(1.0 / 60), seconds(1.0 / 60), [alive, this] {
        if (auto flag = alive.lock(); flag && *flag) stepAnimation();
    });
    animation_ = RegionAnimation{
        center_, center, zoomScale_, zoomScale, std::chrono::duration<double>(loop.now()).count(), timer};
}

// Works out the position from the time elapsed, not from a count of steps, so late or skipped
// timer calls do not lengthen the animation.
void MapView::stepAnimation() {
    if (!animation_) return;
    const RegionAnimation& a = *animation_;
    const double elapsed = std::chrono::duration<double>(RunLoop::main().now()).count() - a.start;
    const double t = std::clamp(elapsed / kRegionAnimationSeconds, 0.0, 1.0);
    // Eases in and out: a quarter of the time gives 0.0625 x 2.5 = 0.156 of the way, half the time
    // gives exactly half. Interpolating logarithms then takes a scale from 1 to 4 through 2 at the
    // halfway point.
    const double eased = t * t * (3 - 2 * t);
    // The zoom moves evenly in levels, the centre evenly on the screen.
    const ZoomScale scale = std::exp(std::log(a.fromScale) + (std::log(a.toScale) - std::log(a.fromScale)) * eased);
    const MapPoint center{a.fromCenter.x + (a.toCenter.x - a.fromCenter.x) * eased,
                          a.fromCenter.y + (a.toCenter.y - a.fromCenter.y) * eased};
    // The last step uses the target itself, as going through log and exp could miss it by a
    // rounding error, and a later equal request would then not be recognised as no change.
    applyRegion(t >= 1 ? a.toCenter : center, t >= 1 ? a.toScale : scale);
    if (t >= 1) stopAnimation();
}

// Ends the animation wherever it stands; the map stays at the region of the last step. The timer
// is cancelled while its id is still held, and the record is cleared before the delegate is told,
// so a delegate that sets a new region in that call finds no animation running.
void MapView::stopAnimation() {
    if (!animation_) return;
    RunLoop::main().cancel(animation_->timer);
    animation_.reset();
    if (auto delegate = delegate_.lock()) delegate->regionDidChangeAnimated(*this, true);
}

// Derives the rect from centre, scale and size. Before the map has a size or a scale it reports
// the whole world, which the conversions below match with a fallback scale.
MapRect MapView::visibleMapRect() const {
    const ui::Rect b = bounds();
    if (!(zoomScale_ > 0) || b.isEmpty()) return kMapRectWorld;
    const double width = b.width() / zoomScale_, height = b.height() / zoomScale_;
    return {{center_.x - width / 2, center_.y - height / 2}, {width, height}};
}

// Centres the map on the rect at the largest scale that shows it whole, within the limits of
// constrain. The map keeps its own proportions, so visibleMapRect may afterwards be larger than
// the rect asked for.
void MapView::setVisibleMapRect(const MapRect& rect, bool animated) {
    // A region may give one span only (a width at a latitude, say): the map fits that one,
    // as the platform's maps do. Without either there is nothing to fit.
    const bool hasWidth = rect.width() > 0, hasHeight = rect.height() > 0;
    if (mapRectIsNull(rect) || (!hasWidth && !hasHeight)) return;
    const ui::Rect b = bounds();
    MapPoint center{rect.midX(), rect.midY()};
    if (b.isEmpty()) {
        // No size yet: the rect is fitted when the view gets one.
        center_ = center;
        // Only the width is kept for later; layoutSubviews derives a height from the view's shape.
        // A rect with a height alone leaves just its centre behind.
        if (hasWidth) pendingWidth_ = std::min(rect.width(), kMapSizeWorldSide);
        return;
    }
    // A missing span gives an infinite scale, so the minimum picks the other one. A 1000 x 1000
    // rect in a 400 x 800 view gives 0.4 and 0.8; 0.4 is taken, and the rect fills the width.
    const double byWidth = hasWidth ? b.width() / rect.width() : std::numeric_limits<double>::infinity();
    const double byHeight = hasHeight ? b.height() / rect.height() : std::numeric_limits<double>::infinity();
    changeRegion(center, std::min(byWidth, byHeight), animated);
}

CoordinateRegion MapView::region() const {
    return coordinateRegionForMapRect(visibleMapRect());
}

// Goes through the map rect, so region() may report wider spans than those set here: the rect is
// fitted into the view's shape.
void MapView::setRegion(const CoordinateRegion& region, bool animated) {
    setVisibleMapRect(mapRectForCoordinateRegion(region), animated);
}

LocationCoordinate2D MapView::centerCoordinate() const {
    return coordinateForMapPoint(center_);
}

// Keeps the present scale. If that is still zero and the view has a size, constrain turns it into
// the smallest one.
void MapView::setCenterCoordinate(LocationCoordinate2D center, bool animated) {
    changeRegion(mapPointForCoordinate(center), zoomScale_, animated);
}

// The tile level whose pixels come closest to the screen's, held between 0 and kMaxZoomLevel; 0
// while the map has no scale.
int MapView::tileZoomLevel() const {
    if (!(zoomScale_ > 0)) return 0;
    return std::clamp(tileZoomLevelForZoomScale(zoomScale_, screenScale()), 0, kMaxZoomLevel);
}

void MapView::setMapType(MapType type) {
    if (type == mapType_) return;
    mapType_ = type;
    setBackgroundColor(seaColor(type));
    // Raising the generation marks held base tiles as outdated without dropping them, so the old
    // pictures stay on show until the new ones arrive. Tiles being drawn at this moment come back
    // with the old number and are asked for again. Overlay tiles do not depend on the type.
    for (auto& [key, entry] : base_.tiles) ++entry.generation;
    setNeedsDisplay();
    scheduleTileUpdate();
}

// Swaps the source of the base tiles in the same way as a change of type. Null is ignored, so a
// map set here cannot leave baseMap_ empty. Operations already queued hold the former map
// themselves.
void MapView::setBaseMap(std::shared_ptr<const BaseMap> map) {
    if (!map || map == baseMap_) return;
    baseMap_ = std::move(map);
    for (auto& [key, entry] : base_.tiles) ++entry.generation;
    setNeedsDisplay();
    scheduleTileUpdate();
}

// MARK: - Conversions

ui::Point MapView::pointForMapPoint(MapPoint point) const {
    const MapRect visible = visibleMapRect();
    // Without a scale visibleMapRect gives the whole world, and this fallback fits that world to
    // the view's width.
    const double scale = zoomScale_ > 0 ? zoomScale_ : bounds().width() / kMapSizeWorldSide;
    return {(point.x - visible.minX()) * scale, (point.y - visible.minY()) * scale};
}

// The inverse of pointForMapPoint. A view without scale and width offers nothing to divide by, so
// the corner of the visible rect is returned.
MapPoint MapView::mapPointForPoint(ui::Point point) const {
    const MapRect visible = visibleMapRect();
    const double scale = zoomScale_ > 0 ? zoomScale_ : bounds().width() / kMapSizeWorldSide;
    if (!(scale > 0)) return visible.origin;
    return {visible.minX() + point.x / scale, visible.minY() + point.y / scale};
}

// Coordinates are first turned into the map's own points; a null view means that those are wanted
// as they are. The three conversions after this one treat null the same way.
ui::Point MapView::convertCoordinateToPoint(LocationCoordinate2D coordinate, const ui::View* view) const {
    ui::Point own = pointForMapPoint(mapPointForCoordinate(coordinate));
    return view ? convertPointTo(own, view) : own;
}

LocationCoordinate2D MapView::convertPointToCoordinate(ui::Point point, const ui::View* view) const {
    ui::Point own = view ? convertPointFrom(point, view) : point;
    return coordinateForMapPoint(mapPointForPoint(own));
}

// Converts two opposite corners and spans a rect between them; in a Mercator map, regions bounded
// by latitudes and longitudes are upright rects.
ui::Rect MapView::convertRegionToRect(const CoordinateRegion& region, const ui::View* view) const {
    const MapRect rect = mapRectForCoordinateRegion(region);
    ui::Point a = pointForMapPoint(rect.origin);
    ui::Point b = pointForMapPoint({rect.maxX(), rect.maxY()});
    ui::Rect own{a.x, a.y, b.x - a.x, b.y - a.y};
    return view ? convertRectTo(own, view) : own;
}

CoordinateRegion MapView::convertRectToRegion(ui::Rect rect, const ui::View* view) const {
    ui::Rect own = view ? convertRectFrom(rect, view) : rect;
    MapPoint a = mapPointForPoint(own.origin);
    MapPoint b = mapPointForPoint({own.maxX(), own.maxY()});
    return coordinateRegionForMapRect({a, {b.x - a.x, b.y - a.y}});
}

// MARK: - Overlays

void MapView::addOverlay(const std::shared_ptr<Overlay>& overlay) {
    insertOverlay(overlay, overlays_.size());
}

// Inserts an overlay and its tile layer at the same index, as overlays_ and overlayLayers_ run
// parallel and their order is the drawing order. Null and overlays already on the map are ignored;
// an index past the end appends. If the delegate supplies no view, the layer stays in place but
// requests and draws nothing.
void MapView::insertOverlay(const std::shared_ptr<Overlay>& overlay, std::size_t index) {
    if (!overlay || std::find(overlays_.begin(), overlays_.end(), overlay) != overlays_.end()) return;
    index = std::min(index, overlays_.size());
    overlays_.insert(overlays_.begin() + static_cast<std::ptrdiff_t>(index), overlay);
    TileLayer layer;
    layer.overlay = overlay;
    if (auto delegate = delegate_.lock()) layer.view = delegate->viewForOverlay(*this, overlay);
    // Copied because the layer is moved into the list on the next line.
    auto view = layer.view;
    overlayLayers_.insert(overlayLayers_.begin() + static_cast<std::ptrdiff_t>(index), std::move(layer));
    if (view) {
        attachOverlayView(overlayLayers_[index]);
        if (auto delegate = delegate_.lock()) delegate->didAddOverlayViews(*this, {view});
    }
    setNeedsDisplay();
    scheduleTileUpdate();
}

// Gives the view a callback that only posts to the main thread. The invalidated rects wait in the
// view until applyInvalidations takes them there, where the tile tables may be changed. The flag
// is checked when the posted block runs, since the map may go in between.
void MapView::attachOverlayView(TileLayer& layer) {
    std::weak_ptr<bool> alive = alive_;
    layer.view->attachToMap([alive, this] {
        dispatchMain([alive, this] {
            if (auto flag = alive.lock(); flag && *flag) applyInvalidations();
        });
    });
}

// Takes the overlay, its layer and all its tiles off the map; unknown overlays are ignored. Tiles
// still being drawn for it arrive later, find no layer in tileFinished and are dropped.
void MapView::removeOverlay(const std::shared_ptr<Overlay>& overlay) {
    auto it = std::find(overlays_.begin(), overlays_.end(), overlay);
    if (it == overlays_.end()) return;
    const auto index = it - overlays_.begin();
    overlays_.erase(it);
    auto& layer = overlayLayers_[static_cast<std::size_t>(index)];
    if (layer.view) layer.view->attachToMap({});
    overlayLayers_.erase(overlayLayers_.begin() + index);
    // The removed layer may have held the last tiles in flight, so the loading state may end here.
    updateLoadingState();
    setNeedsDisplay();
}

std::shared_ptr<OverlayView> MapView::viewForOverlay(const std::shared_ptr<Overlay>& overlay) const {
    for (const auto& layer : overlayLayers_) {
        if (layer.overlay == overlay) return layer.view;
    }
    return nullptr;
}

// Finds the layer a finished tile belongs to. Null stands for the base map, which has no overlay
// view; a view no longer on the map gives null back.
MapView::TileLayer* MapView::layerFor(const OverlayView* view) {
    if (!view) return &base_;
    for (auto& layer : overlayLayers_) {
        if (layer.view.get() == view) return &layer;
    }
    return nullptr;
}

// Marks held tiles touched by the invalidated rects as outdated. Their pictures stay on show until
// tileFinished replaces them, so no redraw is asked for here. Areas without a held tile need no
// mark, as their tiles are requested when they come into sight.
void MapView::applyInvalidations() {
    bool any = false;
    for (auto& layer : overlayLayers_) {
        if (!layer.view) continue;
        for (const auto& invalidation : layer.view->takeInvalidations()) {
            // The scale given is in pixels per map point, as passed to drawMapRect, so the
            // screen's scale is left out: 0.25 means level 20 - 2 = 18. Without a scale, -1 lets
            // the rect apply to all levels.
            const int level = invalidation.zoomScale ? tileZoomLevelForZoomScale(*invalidation.zoomScale) : -1;
            for (auto& [key, entry] : layer.tiles) {
                int x, y, z;
                keyToTile(key, x, y, z);
                if (level >= 0 && z != level) continue;
                if (!mapRectIntersectsRect(mapRectForTile(x, y, z), invalidation.rect)) continue;
                ++entry.generation;
                any = true;
            }
        }
    }
    if (any) scheduleTileUpdate();
}

// MARK: - Tiles

MapView::TileRange MapView::visibleTiles() const {
    // Level z has 2^z tiles a side, and dividing a map coordinate by the side of one gives its
    // column or row. The results are clamped because a view larger than the world reaches beyond
    // its edges.
    const int z = tileZoomLevel();
    const int n = 1 << z;
    const double side = kMapSizeWorldSide / n;
    const MapRect visible = visibleMapRect();
    auto column = [&](double v) { return std::clamp(static_cast<int>(std::floor(v / side)), 0, n - 1); };
    // Ceil minus one makes the last index inclusive without taking in a tile that is only touched:
    // a rect ending exactly at 2 sides gives 1, one ending at 2.1 sides gives 2.
    auto last = [&](double v) { return std::clamp(static_cast<int>(std::ceil(v / side)) - 1, 0, n - 1); };
    return {z, column(visible.minX()), column(visible.minY()), last(visible.maxX()), last(visible.maxY())};
}

// Folds many changes into one update: until the posted block has run, further calls do nothing. A
// drag or an animation step may therefore call it freely.
void MapView::scheduleTileUpdate() {
    if (updateScheduled_) return;
    updateScheduled_ = true;
    std::weak_ptr<bool> alive = alive_;
    dispatchMain([alive, this] {
        if (auto flag = alive.lock(); flag && *flag) updateTiles();
    });
}

void MapView::updateTiles() {
    // Cleared first, so that a call made during or after this update posts a new one. This also
    // holds when the next line returns; didMoveToWindow schedules again once the map has a window.
    updateScheduled_ = false;
    // A map no window shows (a second engine map, a screen not on display) draws nothing.
    if (bounds().isEmpty() || !(zoomScale_ > 0) || !window()) return;
    const TileRange range = visibleTiles();
    // Remembered for didMoveToWindow, which needs the range after the window has gone.
    shownTiles_ = range;
    auto visit = [&](TileLayer& layer) {
        if (layer.overlay && !layer.view) return;
        for (int x = range.minX; x <= range.maxX; ++x) {
            for (int y = range.minY; y <= range.maxY; ++y) {
                // Tiles the overlay does not touch get no entry at all; isVisibleAreaComplete
                // makes the same test, so it does not wait for them.
                if (layer.overlay && !layer.overlay->intersectsMapRect(mapRectForTile(x, y, range.z))) continue;
                TileEntry& entry = layer.tiles[tileKey(x, y, range.z)];
                // The growing counter orders tiles by last use, by which evictTiles decides what
                // goes first.
                entry.lastUsed = ++useCounter_;
                // At most one request per tile is under way. A tile outdated while being drawn is
                // not asked for twice here: its arrival schedules another update, which finds the
                // generations still unequal.
                if (!entry.inFlight && entry.drawnGeneration != entry.generation)
                    requestTile(layer, x, y, range.z, entry);
            }
        }
        evictTiles(layer, range, kSpareTileBytes);
    };
    // What the map is shown for (traffic flow, radar) is asked first: a map coming back
    // shows its base map's stand-ins meanwhile, and its workers take tiles in order.
    for (auto& layer : overlayLayers_) visit(layer);
    visit(base_);
    updateLoadingState();
}

// Hands one tile to a worker. What the drawing needs is worked out here on the main thread and
// copied into the operation, so later changes to the map do not reach it. The entry must already
// be in the layer's table, where tileFinished looks it up by key.
void MapView::requestTile(TileLayer& layer, int x, int y, int z, TileEntry& entry) {
    entry.inFlight = true;
    const std::uint64_t key = tileKey(x, y, z);
    // The generation at the time of asking travels with the tile and tells on return whether the
    // picture is still current.
    const std::uint64_t generation = entry.generation;
    const double scale = screenScale();
    const MapRect mapRect = mapRectForTile(x, y, z);
    const ZoomScale tileScale = std::ldexp(1.0, z - 20);  // pixels per map point
    std::weak_ptr<bool> alive = alive_;
    // The overlay's view travels back with its tile, so the main thread drops the worker's
    // reference: an overlay taken off the map while its tile was drawn goes there, as a view must.
    auto deliver = [alive, this, key, generation](std::shared_ptr<OverlayView> view, std::shared_ptr<ui::Image> image) {
        dispatchMain([alive, this, view = std::move(view), key, generation, image = std::move(image)]() mutable {
            if (auto flag = alive.lock(); flag && *flag) tileFinished(view.get(), key, generation, std::move(image));
        });
    };
    if (!layer.view) {
        // The base map and type are captured by value, so a change of either leaves this tile
        // consistent in itself; the raised generation then has it replaced. The null view sends
        // the result to the base layer.
        tileQueue_->addOperation([map = baseMap_, type = mapType_, x, y, z, scale, deliver] {
            deliver(nullptr, map->tileImage(x, y, z, kTileSize, scale, type));
        });
        return;
    }
    // A waiting operation holds the view weakly: one cancelled or skipped on a worker keeps nothing.
    overlayTileQueue_->addOperation(
        [weakView = std::weak_ptr<OverlayView>(layer.view), mapRect, tileScale, scale, deliver] {
            // The layer holds the view as long as the overlay is on the map, so a failed lock
            // means that the layer and its entry are gone too, and nothing is left to report to.
            auto view = weakView.lock();
            if (!view) return;
            std::shared_ptr<ui::Image> image;
            // Runs on a worker, so an overlay's view has to bear these calls off the main thread.
            // If it cannot draw yet, a null image is still delivered; otherwise the entry would
            // stay in flight for good.
            if (view->canDrawMapRect(mapRect, tileScale)) {
                const ui::Rect rect = view->rectForMapRect(mapRect);
                image = ui::Image::draw({kTileSize / scale, kTileSize / scale}, scale, [&](cairo_t* cr) {
                    // Lets the overlay draw in map points. Cairo applies the last transform first:
                    // the tile's corner moves to the origin, map points become pixels, pixels
                    // become the image's points. At level 18 a tile is 1024 map points wide, and
                    // 1024 x 0.25 gives its 256 pixels.
                    cairo_scale(cr, 1 / scale, 1 / scale);
                    cairo_scale(cr, tileScale, tileScale);
                    cairo_translate(cr, -rect.x(), -rect.y());
                    view->drawMapRect(mapRect, tileScale, cr);
                });
            }
            deliver(std::move(view), std::move(image));
        });
}

// Takes a finished tile in on the main thread. If its layer or entry has gone in the meantime, the
// picture is dropped.
void MapView::tileFinished(const OverlayView* view, std::uint64_t key, std::uint64_t generation,
                           std::shared_ptr<ui::Image> image) {
    TileLayer* layer = layerFor(view);
    if (!layer) return;
    auto it = layer->tiles.find(key);
    if (it == layer->tiles.end()) return;
    TileEntry& entry = it->second;
    entry.inFlight = false;
    // An overlay that cannot draw the tile yet keeps showing what it had; it is asked
    // again once a redisplay covers the tile.
    if (image) entry.image = std::move(image);
    // Only a picture of the current generation counts as drawn. An older one is shown for the time
    // being, but the update scheduled below asks for the tile again. That update also brings the
    // loading state up to date, after any new requests, so a tile to be redrawn does not end the
    // loading in between.
    if (generation == entry.generation) entry.drawnGeneration = generation;
    setNeedsDisplay();
    scheduleTileUpdate();
}

// Counts four bytes a pixel: 262144 for a 256-pixel tile, four times that for one of 512. An entry
// without a picture counts as 0.
std::size_t MapView::tileBytes(const TileEntry& entry) {
    return entry.image ? static_cast<std::size_t>(entry.image->pixelWidth()) * entry.image->pixelHeight() * 4 : 0;
}

// Tiles out of sight are kept so that zooming back and forth finds them, up to a number of
// bytes, not of tiles: a tile of a screen at twice the scale takes four times the memory.
void MapView::evictTiles(TileLayer& layer, const TileRange& range, std::size_t spareBytes) {
    auto visible = [&](std::uint64_t key) {
        const int z = static_cast<int>(key >> 56);
        const int x = static_cast<int>((key >> 28) & 0xFFFFFFF);
        const int y = static_cast<int>(key & 0xFFFFFFF);
        return z == range.z && x >= range.minX && x <= range.maxX && y >= range.minY && y <= range.maxY;
    };
    struct Spare {
        std::uint64_t lastUsed, key;
        std::size_t bytes;
    };
    std::vector<Spare> spares;
    for (const auto& [key, entry] : layer.tiles) {
        // Tiles in flight must stay, as tileFinished needs their entries; visible ones stay
        // whatever they weigh and do not count towards the limit.
        if (entry.inFlight || visible(key)) continue;
        spares.push_back({entry.lastUsed, key, tileBytes(entry)});
    }
    // Newest first, so that the budget goes to the tiles used last. Collecting them in a list
    // beforehand also allows erasing without disturbing a walk over the table.
    std::sort(spares.begin(), spares.end(), [](const Spare& a, const Spare& b) { return a.lastUsed > b.lastUsed; });
    std::size_t kept = 0;
    for (const auto& spare : spares) {
        // The sum goes on growing after the limit is passed, so older tiles go as well, even small
        // ones. With 600000 bytes allowed and spares of 262144, the first two make 524288 and
        // stay; the third makes 786432 and goes.
        kept += spare.bytes;
        // Out of sight, a tile without a picture keeps nothing worth keeping.
        if (!spare.bytes || kept > spareBytes) layer.tiles.erase(spare.key);
    }
}

// Compares whether any tile of any layer is in flight with the last known state, and tells the
// delegate only when that changes. One start is thus followed by one finish or failure, however
// many tiles lie in between.
void MapView::updateLoadingState() {
    bool inFlight = false;
    auto scan = [&](const TileLayer& layer) {
        for (const auto& [key, entry] : layer.tiles) {
            if (entry.inFlight) {
                inFlight = true;
                return;
            }
        }
    };
    scan(base_);
    for (const auto& layer : overlayLayers_) {
        if (!inFlight) scan(layer);
    }
    if (inFlight == loading_) return;
    // Stored before the delegate is called, so a call back into the map from there sees the new
    // state.
    loading_ = inFlight;
    if (auto delegate = delegate_.lock()) {
        if (loading_) {
            delegate->willStartLoadingMap(*this);
        } else if (const auto& error = baseMap_->loadError()) {
            delegate->didFailLoadingMap(*this, *error);
        } else {
            delegate->didFinishLoadingMap(*this);
        }
    }
}

bool MapView::isLoadingTiles() const {
    // A scheduled update counts as loading, since it may be about to request tiles while none is
    // in flight yet.
    return loading_ || updateScheduled_;
}

bool MapView::isVisibleAreaComplete() const {
    if (updateScheduled_ || bounds().isEmpty()) return false;
    const TileRange range = visibleTiles();
    auto complete = [&](const TileLayer& layer) {
        if (layer.overlay && !layer.view) return true;
        for (int x = range.minX; x <= range.maxX; ++x) {
            for (int y = range.minY; y <= range.maxY; ++y) {
                if (layer.overlay && !layer.overlay->intersectsMapRect(mapRectForTile(x, y, range.z))) continue;
                auto it = layer.tiles.find(tileKey(x, y, range.z));
                if (it == layer.tiles.end()) return false;
                const TileEntry& entry = it->second;
                if (entry.inFlight || entry.drawnGeneration != entry.generation) return false;
                // A base tile without a picture is incomplete, whereas an overlay may have
                // answered that it has nothing to draw, which settles its tile.
                if (!layer.overlay && !entry.image) return false;
            }
        }
        return true;
    };
    if (!complete(base_)) return false;
    return std::all_of(overlayLayers_.begin(), overlayLayers_.end(), complete);
}

// Sums the pictures of one layer, including tiles out of sight and other levels; null means the
// base map. As insertOverlay refuses null overlays, no overlay layer matches then.
std::size_t MapView::heldTileBytes(const std::shared_ptr<Overlay>& overlay) const {
    std::size_t bytes = 0;
    auto add = [&](const TileLayer& layer) {
        for (const auto& [key, entry] : layer.tiles) bytes += tileBytes(entry);
    };
    if (!overlay) add(base_);
    for (const auto& layer : overlayLayers_)
        if (layer.overlay == overlay) add(layer);
    return bytes;
}

// Counts the tiles in sight that hold some picture at the present level, outdated ones included;
// null means the base map. An unknown overlay or a view without size gives 0.
std::size_t MapView::drawnTileCount(const std::shared_ptr<Overlay>& overlay) const {
    const TileLayer* layer = nullptr;
    if (!overlay) {
        layer = &base_;
    } else {
        for (const auto& candidate : overlayLayers_) {
            if (candidate.overlay == overlay) layer = &candidate;
        }
    }
    if (!layer || bounds().isEmpty()) return 0;
    const TileRange range = visibleTiles();
    std::size_t count = 0;
    for (int x = range.minX; x <= range.maxX; ++x) {
        for (int y = range.minY; y <= range.maxY; ++y) {
            auto it = layer->tiles.find(tileKey(x, y, range.z));
            if (it != layer->tiles.end() && it->second.image) ++count;
        }
    }
    return count;
}

// MARK: - Drawing

void MapView::drawLayer(_cairo* cr, TileLayer& layer, const TileRange& range, double alpha) {
    const MapRect visible = visibleMapRect();
    // Works from one visible rect for the whole pass, so neighbouring tiles and scaled ancestors
    // are placed against the same corner.
    auto viewRect = [&](const MapRect& r) {
        return ui::Rect{(r.minX() - visible.minX()) * zoomScale_, (r.minY() - visible.minY()) * zoomScale_,
                        r.width() * zoomScale_, r.height() * zoomScale_};
    };
    for (int x = range.minX; x <= range.maxX; ++x) {
        for (int y = range.minY; y <= range.maxY; ++y) {
            const ui::Rect rect = viewRect(mapRectForTile(x, y, range.z));
            auto it = layer.tiles.find(tileKey(x, y, range.z));
            if (it != layer.tiles.end() && it->second.image) {
                drawTileImage(cr, *it->second.image, rect, alpha);
                continue;
            }
            // The nearest drawn ancestor, scaled, until this tile arrives.
            const int levels = !layer.view || layer.view->showsAncestorsWhileLoading() ? kStandInLevels : 0;
            for (int up = 1; up <= levels && up <= range.z; ++up) {
                // Each level up halves column and row: tile (5, 3) of level 3 lies in (2, 1) of
                // level 2 and (1, 0) of level 1. The loop ends at level 0 and stops at the first
                // ancestor with a picture.
                const int ax = x >> up, ay = y >> up, az = range.z - up;
                auto parent = layer.tiles.find(tileKey(ax, ay, az));
                if (parent == layer.tiles.end() || !parent->second.image) continue;
                cairo_save(cr);
                // The ancestor is drawn at its full size but clipped to this one tile; without the
                // clip it would cover neighbours already drawn, and a translucent overlay would be
                // blended over itself.
                cairo_rectangle(cr, rect.x(), rect.y(), rect.width(), rect.height());
                cairo_clip(cr);
                drawTileImage(cr, *parent->second.image, viewRect(mapRectForTile(ax, ay, az)), alpha);
                cairo_restore(cr);
                break;
            }
        }
    }
}

// Paints the base map first and the overlays in list order, so later ones lie on top. It only uses
// pictures already held and requests none.
void MapView::drawRect(_cairo* cr, ui::Rect) {
    if (bounds().isEmpty() || !(zoomScale_ > 0)) return;
    const TileRange range = visibleTiles();
    drawLayer(cr, base_, range, 1);
    for (auto& layer : overlayLayers_) {
        if (layer.view) drawLayer(cr, layer, range, layer.view->alpha());
    }
}

// A map taken off the screen (a screen left for another, which the side menu keeps for
// later) would hold a screenful of tiles a layer for as long as the app runs: it keeps what
// it showed as stand-ins a few levels up instead, so it comes back drawn at once, softly,
// while its own tiles are drawn again.
void MapView::didMoveToWindow() {
    ui::View::didMoveToWindow();
    if (window()) {
        scheduleTileUpdate();
        return;
    }
    // The tiles it showed are those of its last update: out of a window its screen's scale,
    // and so the tiles' zoom level, is no longer known.
    if (!shownTiles_) return;
    const TileRange range = *shownTiles_;
    auto keepOnlyStandIns = [&](TileLayer& layer) {
        const int up = std::min(kAwayLevelsUp, range.z);
        const int span = 1 << up;
        // A layer that never shows ancestors keeps none either: it is drawn anew.
        const bool keepsStandIns = !layer.view || layer.view->showsAncestorsWhileLoading();
        std::vector<std::pair<std::uint64_t, std::shared_ptr<ui::Image>>> standIns;
        for (int ax = range.minX >> up; keepsStandIns && ax <= range.maxX >> up; ++ax) {
            for (int ay = range.minY >> up; ay <= range.maxY >> up; ++ay) {
                std::vector<std::tuple<int, int, std::shared_ptr<ui::Image>>> children;
                for (int x = std::max(range.minX, ax << up); x <= std::min(range.maxX, (ax << up) + span - 1); ++x) {
                    for (int y = std::max(range.minY, ay << up); y <= std::min(range.maxY, (ay << up) + span - 1);
                         ++y) {
                        auto it = layer.tiles.find(tileKey(x, y, range.z));
                        if (it != layer.tiles.end() && it->second.image)
                            children.emplace_back(x - (ax << up), y - (ay << up), it->second.image);
                    }
                }
                if (children.empty()) continue;
                // The stand-in has a tile's pixels, as the tiles of its own level have.
                const double pixels = std::get<2>(children.front())->pixelWidth();
                // With 256 pixels and a span of 4, each child shrinks to 64 pixels, and one in
                // column 1 starts at 64.
                const double side = pixels / span;
                standIns.emplace_back(tileKey(ax, ay, range.z - up),
                                      ui::Image::draw({pixels, pixels}, 1, [&](cairo_t* cr) {
                                          for (const auto& [cx, cy, image] : children)
                                              drawTileImage(cr, *image, {cx * side, cy * side, side, side});
                                      }));
            }
        }
        for (auto it = layer.tiles.begin(); it != layer.tiles.end();) {
            if (!it->second.inFlight) {
                it = layer.tiles.erase(it);
                continue;
            }
            // A tile still being drawn is drawn again when the map comes back.
            it->second.image.reset();
            ++it;
        }
        // Stand-ins are not the tiles of their level: one seen at its own level is drawn anew.
        for (auto& [key, image] : standIns) {
            TileEntry& entry = layer.tiles[key];
            entry.image = std::move(image);
            entry.drawnGeneration = UINT64_MAX;
            entry.generation = 0;
        }
    };
    keepOnlyStandIns(base_);
    for (auto& layer : overlayLayers_) keepOnlyStandIns(layer);
}

// Runs after each region change and each change of size. It settles the region for the present
// bounds and only then places the annotation views, whose positions depend on it.
void MapView::layoutSubviews() {
    ui::View::layoutSubviews();
    const ui::Rect b = bounds();
    if (pendingWidth_ && !b.isEmpty()) {
        // A rect set before the view had a size: fit it now.
        const double width = *std::exchange(pendingWidth_, std::nullopt);
        const double height = width * b.height() / b.width();
        setVisibleMapRect({{center_.x - width / 2, center_.y - height / 2}, {width, height}});
    }
    MapPoint center = center_;
    ZoomScale zoomScale = zoomScale_;
    // A new size changes the limits, so a region that was allowed before may not be any more. The
    // correction is stored directly, without a will or did call to the delegate.
    constrain(center, zoomScale);
    center_ = center;
    zoomScale_ = zoomScale;
    annotationContainer_->setFrame(bounds());
    placeAnnotationViews();
    scheduleTileUpdate();
}

// MARK: - Annotations

void MapView::placeAnnotationViews() {
    for (std::size_t i = 0; i < annotations_.size(); ++i) {
        auto& view = annotationViews_[i];
        const ui::Point at = pointForMapPoint(mapPointForCoordinate(annotations_[i]->coordinate()));
        const ui::Point offset = view->centerOffset();
        view->setCenter({at.x + offset.x, at.y + offset.y});
    }
}

void MapView::addAnnotation(const std::shared_ptr<Annotation>& annotation) {
    addAnnotations({annotation});
}

void MapView::addAnnotations(const std::vector<std::shared_ptr<Annotation>>& annotations) {
    std::vector<std::shared_ptr<AnnotationView>> added;
    auto delegate = delegate_.lock();
    for (const auto& annotation : annotations) {
        // Skips null and annotations already on the map. As the list grows within the loop, one
        // given twice in the same call is also added once.
        if (!annotation || std::find(annotations_.begin(), annotations_.end(), annotation) != annotations_.end()) {
            continue;
        }
        std::shared_ptr<AnnotationView> view = delegate ? delegate->viewForAnnotation(*this, annotation) : nullptr;
        if (!view) view = std::make_shared<AnnotationView>(annotation);
        // Set even on a view from the delegate: one taken from dequeueReusableAnnotationView may
        // still carry its former annotation, and handleSingleTap selects by what the view carries.
        view->setAnnotation(annotation);
        annotations_.push_back(annotation);
        annotationViews_.push_back(view);
        annotationContainer_->addSubview(view);
        added.push_back(view);
    }
    // The views are placed before the delegate hears of them, so it can read or animate their
    // positions. It gets one call for the whole batch, and none if nothing was added.
    placeAnnotationViews();
    if (delegate && !added.empty()) delegate->didAddAnnotationViews(*this, added);
}

// Removes the annotation and its view together, so that the parallel lists stay in step. A view
// with a reuse identifier goes to the pool of that name, the others are released.
void MapView::removeAnnotation(const std::shared_ptr<Annotation>& annotation) {
    auto it = std::find(annotations_.begin(), annotations_.end(), annotation);
    if (it == annotations_.end()) return;
    const auto index = it - annotations_.begin();
    auto view = annotationViews_[static_cast<std::size_t>(index)];
    // Done while the pair is still listed: deselectAnnotation looks the view up there, and the
    // delegate would otherwise not hear of the deselection.
    if (view->isSelected()) deselectAnnotation(annotation);
    annotations_.erase(it);
    annotationViews_.erase(annotationViews_.begin() + index);
    view->removeFromSuperview();
    if (!view->reuseIdentifier().empty()) reusable_[view->reuseIdentifier()].push_back(view);
}

std::shared_ptr<AnnotationView> MapView::viewForAnnotation(const std::shared_ptr<Annotation>& annotation) const {
    for (std::size_t i = 0; i < annotations_.size(); ++i) {
        if (annotations_[i] == annotation) return annotationViews_[i];
    }
    return nullptr;
}

// Hands out the view put back last under this identifier, after prepareForReuse, and gives up the
// pool's hold on it. Null means the pool has none and the caller makes its own.
std::shared_ptr<AnnotationView> MapView::dequeueReusableAnnotationView(const std::string& identifier) {
    auto it = reusable_.find(identifier);
    if (it == reusable_.end() || it->second.empty()) return nullptr;
    auto view = it->second.back();
    it->second.pop_back();
    view->prepareForReuse();
    return view;
}

// Keeps a single selection: the others are deselected first, so the delegate hears of those before
// the new one. An unknown or already selected annotation changes nothing and causes no call.
void MapView::selectAnnotation(const std::shared_ptr<Annotation>& annotation) {
    auto view = viewForAnnotation(annotation);
    if (!view || view->isSelected()) return;
    for (const auto& other : selectedAnnotations()) deselectAnnotation(other);
    view->setSelected(true);
    if (auto delegate = delegate_.lock()) delegate->didSelectAnnotationView(*this, *view);
}

void MapView::deselectAnnotation(const std::shared_ptr<Annotation>& annotation) {
    auto view = viewForAnnotation(annotation);
    if (!view || !view->isSelected()) return;
    view->setSelected(false);
    if (auto delegate = delegate_.lock()) delegate->didDeselectAnnotationView(*this, *view);
}

// Builds a new list from the state of the views, so callers can deselect while walking over it.
std::vector<std::shared_ptr<Annotation>> MapView::selectedAnnotations() const {
    std::vector<std::shared_ptr<Annotation>> selected;
    for (std::size_t i = 0; i < annotations_.size(); ++i) {
        if (annotationViews_[i]->isSelected()) selected.push_back(annotations_[i]);
    }
    return selected;
}

// MARK: - Gestures

void MapView::installGestures() {
    auto together = [](ui::GestureRecognizer&, ui::GestureRecognizer&) { return true; };
    pan_ = std::make_shared<ui::PanGestureRecognizer>(
        [this](ui::GestureRecognizer& r) { handlePan(static_cast<ui::PanGestureRecognizer&>(r)); });
    pan_->maximumNumberOfTouches = 2;
    pan_->shouldRecognizeSimultaneously = together;
    pinch_ = std::make_shared<ui::PinchGestureRecognizer>(
        [this](ui::GestureRecognizer& r) { handlePinch(static_cast<ui::PinchGestureRecognizer&>(r)); });
    pinch_->shouldRecognizeSimultaneously = together;
    doubleTap_ = std::make_shared<ui::TapGestureRecognizer>([this](ui::GestureRecognizer& r) {
        if (zoomEnabled_) zoomBy(2, r.locationInView(this));
    });
    doubleTap_->numberOfTapsRequired = 2;
    doubleTap_->shouldRecognizeSimultaneously = together;
    singleTap_ = std::make_shared<ui::TapGestureRecognizer>(
        [this](ui::GestureRecognizer& r) { handleSingleTap(static_cast<ui::TapGestureRecognizer&>(r)); });
    singleTap_->requireGestureRecognizerToFail(doubleTap_);
    singleTap_->shouldRecognizeSimultaneously = together;
    twoFingerTap_ = std::make_shared<ui::TapGestureRecognizer>([this](ui::GestureRecognizer& r) {
        if (zoomEnabled_) zoomBy(0.5, r.locationInView(this));
    });
    twoFingerTap_->numberOfTouchesRequired = 2;
    // Two fingers that spread apart are a pinch, not a tap.
    twoFingerTap_->requireGestureRecognizerToFail(pinch_);
    twoFingerTap_->shouldRecognizeSimultaneously = together;
    for (const std::shared_ptr<ui::GestureRecognizer>& recognizer :
         std::initializer_list<std::shared_ptr<ui::GestureRecognizer>>{pan_, pinch_, doubleTap_, singleTap_,
                                                                       twoFingerTap_}) {
        // Touches go on to the views below, so controls inside annotation views keep getting
        // theirs.
        recognizer->setCancelsTouchesInView(false);
        addGestureRecognizer(recognizer);
    }
}

// Opens a gesture. Pan and pinch can overlap, so they are counted: pan, then pinch, then both
// ending runs 1, 2, 1, 0, and the delegate gets one will and one did call. A running animation is
// stopped before that, which makes its own did call come first.
void MapView::beginGestureChange() {
    if (animation_) stopAnimation();
    if (gestureDepth_++ == 0) {
        if (auto delegate = delegate_.lock()) delegate->regionWillChangeAnimated(*this, false);
    }
}

// Closes one gesture; the last one reports the change. At a count of zero a further end is
// ignored.
void MapView::endGestureChange() {
    if (gestureDepth_ > 0 && --gestureDepth_ == 0) {
        if (auto delegate = delegate_.lock()) delegate->regionDidChangeAnimated(*this, false);
    }
}

void MapView::handlePan(ui::PanGestureRecognizer& pan) {
    using State = ui::GestureRecognizer::State;
    switch (pan.state()) {
        case State::Began:
            if (scrollEnabled_) beginGestureChange();
            // Reset after each event, so the translation read next is the movement since the last
            // one and can be added to the present centre.
            pan.setTranslation({0, 0}, this);
            break;
        case State::Changed: {
            const bool pinching = pinch_->state() == State::Began || pinch_->state() == State::Changed;
            const ui::Point t = pan.translationInView(this);
            pan.setTranslation({0, 0}, this);
            // While a pinch is active it moves the map through its own anchor, and applying the
            // pan too would count the movement twice. The translation has been reset by then, so
            // the map does not jump when the pinch ends.
            if (!scrollEnabled_ || pinching || !(zoomScale_ > 0)) break;
            // The centre moves against the fingers: 10 points to the right at a scale of 0.5 take
            // it 20 map points to the west.
            changeRegion({center_.x - t.x / zoomScale_, center_.y - t.y / zoomScale_}, zoomScale_, false);
            break;
        }
        case State::Ended:
        case State::Cancelled:
            if (scrollEnabled_) endGestureChange();
            break;
        default:
            break;
    }
}

void MapView::handlePinch(ui::PinchGestureRecognizer& pinch) {
    using State = ui::GestureRecognizer::State;
    if (!zoomEnabled_) return;
    switch (pinch.state()) {
        case State::Began:
            beginGestureChange();
            // The pinch measures its scale from its start, so the starting scale is kept and
            // multiplied anew each time, and rounding does not add up.
            pinchStartScale_ = zoomScale_;
            pinchAnchor_ = mapPointForPoint(pinch.locationInView(this));
            break;
        case State::Changed: {
            if (!(pinchStartScale_ > 0)) break;
            ZoomScale scale = pinchStartScale_ * pinch.scale();
            MapPoint unused = center_;
            // Limits the scale before the centre is derived from it. Otherwise changeRegion would
            // limit it afterwards, and the map would drift under the fingers once the zoom reaches
            // its end. The centre passed along is a throwaway copy.
            constrain(unused, scale);
            // The map point under the fingers stays under them.
            const ui::Point at = pinch.locationInView(this);
            const ui::Rect b = bounds();
            // Solves for the centre that puts the anchor under the fingers. With the anchor at
            // 1000, the fingers at 100 in a view 320 wide and a scale of 0.5, it is 1000 + 60 /
            // 0.5 = 1120; the left edge is then 800, and 1000 shows at 100. Near the world's edge
            // changeRegion may still shift it.
            changeRegion(
                {pinchAnchor_.x - (at.x - b.width() / 2) / scale, pinchAnchor_.y - (at.y - b.height() / 2) / scale},
                scale, false);
            break;
        }
        case State::Ended:
        case State::Cancelled:
            endGestureChange();
            break;
        default:
            break;
    }
}

// Zooms at once by a factor around a point that stays in place, by the same steps as a pinch:
// scale limited first, centre derived from it. A factor of 2 goes one tile level closer, 0.5 one
// further out.
void MapView::zoomBy(double factor, ui::Point aboutPoint) {
    if (!(zoomScale_ > 0)) return;
    const MapPoint anchor = mapPointForPoint(aboutPoint);
    ZoomScale scale = zoomScale_ * factor;
    MapPoint unused = center_;
    constrain(unused, scale);
    const ui::Rect b = bounds();
    changeRegion(
        {anchor.x - (aboutPoint.x - b.width() / 2) / scale, anchor.y - (aboutPoint.y - b.height() / 2) / scale}, scale,
        false);
}

void MapView::handleSingleTap(ui::TapGestureRecognizer& tap) {
    const ui::Point at = tap.locationInView(annotationContainer_.get());
    const auto& views = annotationContainer_->subviews();
    // Walks the subviews from last to first, as later ones lie on top, so the uppermost view under
    // the finger wins where several overlap. Hidden and disabled views let the tap through to
    // those beneath.
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        auto view = std::dynamic_pointer_cast<AnnotationView>(*it);
        if (view && !view->isHidden() && view->isEnabled() && view->frame().contains(at)) {
            selectAnnotation(view->annotation());
            return;
        }
    }
    // A tap that hits no annotation view clears the selection.
    for (const auto& annotation : selectedAnnotations()) deselectAnnotation(annotation);
}

}  // namespace platform::map
