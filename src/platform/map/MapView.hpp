#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/map/BaseMap.hpp"
#include "platform/map/MapGeometry.hpp"
#include "platform/map/MapViewDelegate.hpp"
#include "platform/ui/GestureRecognizer.hpp"
#include "platform/ui/View.hpp"

namespace platform {
class OperationQueue;
}

namespace platform::map {

class Annotation;
class AnnotationView;
class Overlay;
class OverlayView;

/// A slippy map in the Web-Mercator world: a region (centre and zoom) shown in the view's
/// bounds, the base map under overlays drawn tile by tile, and annotation views on top.
///
/// Tiles are 256 pixels at whole zoom levels (20 + log2 of pixels per map point, rounded).
/// They are drawn on worker threads: the base map from its vector resource, overlays by
/// their overlay views' `canDrawMapRect`/`drawMapRect`; the finished images come back to
/// the main thread, which composites them when the view is drawn. Until a tile arrives its
/// nearest drawn ancestor stands in, scaled. Everything but the overlay views' drawing
/// and redisplay calls happens on the main thread.
///
/// Gestures: one- or two-finger pan moves the map, pinch zooms about the fingers, a double
/// tap zooms in on the tapped point and a two-finger tap zooms out; a single tap selects
/// the annotation under it. Each gesture is one region change for the delegate.
class MapView : public ui::View {
public:
    /// Deepest whole zoom level the map goes to.
    static constexpr int kMaxZoomLevel = 20;
    static constexpr double kRegionAnimationSeconds = 0.3;

    explicit MapView(ui::Rect frame = {});
    ~MapView() override;

    void setDelegate(std::weak_ptr<MapViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<MapViewDelegate> delegate() const { return delegate_.lock(); }

    MapType mapType() const { return mapType_; }
    void setMapType(MapType type);
    /// The land, lakes and borders drawn under everything (the bundle's unless replaced).
    void setBaseMap(std::shared_ptr<const BaseMap> map);

    // The region. The map keeps the world's edges inside the view and does not zoom out
    // beyond the world's width; a region of another shape is widened to the view's shape.
    // An animated change moves there in `kRegionAnimationSeconds` on the main run loop's
    // clock (one will/did pair around it); a gesture or a new change ends it where it is.
    CoordinateRegion region() const;
    void setRegion(const CoordinateRegion& region, bool animated = false);
    LocationCoordinate2D centerCoordinate() const;
    void setCenterCoordinate(LocationCoordinate2D center, bool animated = false);
    MapRect visibleMapRect() const;
    void setVisibleMapRect(const MapRect& rect, bool animated = false);
    /// Screen points per map point.
    ZoomScale zoomScale() const { return zoomScale_; }
    /// The whole zoom level of the tiles drawn now (counting the screen's scale).
    int tileZoomLevel() const;

    bool isZoomEnabled() const { return zoomEnabled_; }
    void setZoomEnabled(bool v) { zoomEnabled_ = v; }
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool v) { scrollEnabled_ = v; }
    /// The map never rotates nor tilts; the switches exist for hosts that turn them off.
    bool isRotateEnabled() const { return false; }
    void setRotateEnabled(bool) {}
    bool isPitchEnabled() const { return false; }
    void setPitchEnabled(bool) {}

    // Conversions between the map and a view's coordinates (null view: this map view).
    ui::Point convertCoordinateToPoint(LocationCoordinate2D coordinate, const ui::View* view = nullptr) const;
    LocationCoordinate2D convertPointToCoordinate(ui::Point point, const ui::View* view = nullptr) const;
    ui::Rect convertRegionToRect(const CoordinateRegion& region, const ui::View* view = nullptr) const;
    CoordinateRegion convertRectToRegion(ui::Rect rect, const ui::View* view = nullptr) const;
    ui::Point pointForMapPoint(MapPoint point) const;
    MapPoint mapPointForPoint(ui::Point point) const;

    // Overlays, bottom first. The delegate is asked for each one's view when it is added.
    const std::vector<std::shared_ptr<Overlay>>& overlays() const { return overlays_; }
    void addOverlay(const std::shared_ptr<Overlay>& overlay);
    void insertOverlay(const std::shared_ptr<Overlay>& overlay, std::size_t index);
    void removeOverlay(const std::shared_ptr<Overlay>& overlay);
    std::shared_ptr<OverlayView> viewForOverlay(const std::shared_ptr<Overlay>& overlay) const;

    // Annotations.
    const std::vector<std::shared_ptr<Annotation>>& annotations() const { return annotations_; }
    void addAnnotation(const std::shared_ptr<Annotation>& annotation);
    void addAnnotations(const std::vector<std::shared_ptr<Annotation>>& annotations);
    void removeAnnotation(const std::shared_ptr<Annotation>& annotation);
    std::shared_ptr<AnnotationView> viewForAnnotation(const std::shared_ptr<Annotation>& annotation) const;
    /// A view given up by a removed annotation, for reuse; none when there is none.
    std::shared_ptr<AnnotationView> dequeueReusableAnnotationView(const std::string& identifier);
    void selectAnnotation(const std::shared_ptr<Annotation>& annotation);
    void deselectAnnotation(const std::shared_ptr<Annotation>& annotation);
    std::vector<std::shared_ptr<Annotation>> selectedAnnotations() const;

    /// Whether tiles of the visible area are still being drawn.
    bool isLoadingTiles() const;
    /// Whether every visible tile of the base map and of the overlays that can draw it is
    /// drawn at the current zoom level.
    bool isVisibleAreaComplete() const;
    bool awaitsContent() const override { return !isVisibleAreaComplete(); }
    /// Visible tiles at the current zoom level that have an image (null: the base map's).
    std::size_t drawnTileCount(const std::shared_ptr<Overlay>& overlay = nullptr) const;
    /// Bytes of the drawn tiles held, visible or kept for later (null: the base map's).
    std::size_t heldTileBytes(const std::shared_ptr<Overlay>& overlay = nullptr) const;
    /// Bytes of drawn tiles kept beyond the visible ones, per layer, while the map is on
    /// screen; off the screen it keeps what it showed only as stand-ins two levels up.
    static constexpr std::size_t kSpareTileBytes = 24u << 20;

    // The map's own recognizers (hosts attach targets or wait on them).
    const std::shared_ptr<ui::PanGestureRecognizer>& panRecognizer() const { return pan_; }
    const std::shared_ptr<ui::PinchGestureRecognizer>& pinchRecognizer() const { return pinch_; }
    const std::shared_ptr<ui::TapGestureRecognizer>& doubleTapRecognizer() const { return doubleTap_; }
    const std::shared_ptr<ui::TapGestureRecognizer>& singleTapRecognizer() const { return singleTap_; }
    const std::shared_ptr<ui::TapGestureRecognizer>& twoFingerTapRecognizer() const { return twoFingerTap_; }

    void layoutSubviews() override;
    void drawRect(_cairo* cr, ui::Rect rect) override;
    void didMoveToWindow() override;

private:
    struct TileEntry {
        std::shared_ptr<ui::Image> image;
        std::uint64_t generation = 0;  // bumped by every redisplay
        std::uint64_t drawnGeneration = UINT64_MAX;
        bool inFlight = false;
        std::uint64_t lastUsed = 0;
    };
    struct TileLayer {
        std::shared_ptr<Overlay> overlay;  // none: the base map
        std::shared_ptr<OverlayView> view;
        std::unordered_map<std::uint64_t, TileEntry> tiles;
    };
    struct TileRange {
        int z, minX, minY, maxX, maxY;
    };

    void changeRegion(MapPoint center, ZoomScale zoomScale, bool animated);
    void applyRegion(MapPoint center, ZoomScale zoomScale);
    void animateRegion(MapPoint center, ZoomScale zoomScale);
    void stepAnimation();
    void stopAnimation();
    void constrain(MapPoint& center, ZoomScale& zoomScale) const;
    ZoomScale minZoomScale() const;
    ZoomScale maxZoomScale() const;
    TileRange visibleTiles() const;
    static std::size_t tileBytes(const TileEntry& entry);
    void scheduleTileUpdate();
    void updateTiles();
    void requestTile(TileLayer& layer, int x, int y, int z, TileEntry& entry);
    void tileFinished(const OverlayView* view, std::uint64_t key, std::uint64_t generation,
                      std::shared_ptr<ui::Image> image);
    void applyInvalidations();
    void evictTiles(TileLayer& layer, const TileRange& range, std::size_t spareBytes);
    void updateLoadingState();
    TileLayer* layerFor(const OverlayView* view);
    void drawLayer(_cairo* cr, TileLayer& layer, const TileRange& range, double alpha);
    void placeAnnotationViews();
    void attachOverlayView(TileLayer& layer);

    void installGestures();
    void beginGestureChange();
    void endGestureChange();
    void handlePan(ui::PanGestureRecognizer& pan);
    void handlePinch(ui::PinchGestureRecognizer& pinch);
    void zoomBy(double factor, ui::Point aboutPoint);
    void handleSingleTap(ui::TapGestureRecognizer& tap);

    std::weak_ptr<MapViewDelegate> delegate_;
    MapType mapType_ = MapType::Standard;
    MapPoint center_{kMapSizeWorldSide / 2, kMapSizeWorldSide / 2};
    ZoomScale zoomScale_ = 0;             // 0 until the view has a size: the whole world then
    std::optional<double> pendingWidth_;  // a visible rect's width set before the view had a size
    bool zoomEnabled_ = true;
    bool scrollEnabled_ = true;

    std::shared_ptr<const BaseMap> baseMap_;
    TileLayer base_;
    std::vector<TileLayer> overlayLayers_;
    std::vector<std::shared_ptr<Overlay>> overlays_;
    bool updateScheduled_ = false;
    bool loading_ = false;
    std::uint64_t useCounter_ = 0;
    std::optional<TileRange> shownTiles_;  // the range of the last tile update
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // The map's own tile workers: drawing runs here, compositing on the main thread. The
    // overlays' tiles have workers apart from the base map's, so an overlay added while base
    // tiles still wait (a map's first layer) is drawn, and asks for its data, at once.
    std::unique_ptr<OperationQueue> tileQueue_;
    std::unique_ptr<OperationQueue> overlayTileQueue_;

    std::vector<std::shared_ptr<Annotation>> annotations_;
    std::vector<std::shared_ptr<AnnotationView>> annotationViews_;  // parallel to annotations_
    std::unordered_map<std::string, std::vector<std::shared_ptr<AnnotationView>>> reusable_;
    std::shared_ptr<ui::View> annotationContainer_;

    std::shared_ptr<ui::PanGestureRecognizer> pan_;
    std::shared_ptr<ui::PinchGestureRecognizer> pinch_;
    std::shared_ptr<ui::TapGestureRecognizer> doubleTap_;
    std::shared_ptr<ui::TapGestureRecognizer> singleTap_;
    std::shared_ptr<ui::TapGestureRecognizer> twoFingerTap_;
    int gestureDepth_ = 0;
    struct RegionAnimation {
        MapPoint fromCenter, toCenter;
        ZoomScale fromScale, toScale;
        double start;
        std::uint64_t timer;
    };
    std::optional<RegionAnimation> animation_;
    ZoomScale pinchStartScale_ = 0;
    MapPoint pinchAnchor_;
};

}  // namespace platform::map
