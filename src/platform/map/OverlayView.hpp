#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/map/MapGeometry.hpp"
#include "platform/map/Overlay.hpp"
#include "platform/ui/Geometry.hpp"

struct _cairo;

namespace platform::map {

/// Draws one overlay, tile by tile. The map cuts the visible area into 256-pixel tiles of a
/// whole zoom level and, on its drawing threads (several at once), asks `canDrawMapRect`
/// for each tile and then `drawMapRect` into a context whose user space is this view's
/// coordinate space (`rectForMapRect`), scaled so that the tile fills its pixels. A tile the
/// view cannot draw yet is asked again only after `setNeedsDisplayInMapRect` covers it.
/// Subclasses must make both calls safe on any thread; the redisplay calls are too.
class OverlayView : public std::enable_shared_from_this<OverlayView> {
public:
    explicit OverlayView(std::shared_ptr<Overlay> overlay);
    virtual ~OverlayView() = default;
    OverlayView(const OverlayView&) = delete;
    OverlayView& operator=(const OverlayView&) = delete;

    const std::shared_ptr<Overlay>& overlay() const { return overlay_; }

    /// Drawing threads. The default can always draw.
    virtual bool canDrawMapRect(const MapRect& mapRect, ZoomScale zoomScale);
    /// Drawing threads. `zoomScale` is the tile's pixels per map point; the default draws nothing.
    virtual void drawMapRect(const MapRect& mapRect, ZoomScale zoomScale, _cairo* context);

    /// Any thread: the tiles covering the rect (of every zoom level, or only of the level of
    /// `zoomScale`) are asked and drawn again; what they showed stays until then.
    void setNeedsDisplay();
    void setNeedsDisplayInMapRect(const MapRect& mapRect);
    void setNeedsDisplayInMapRect(const MapRect& mapRect, ZoomScale zoomScale);

    /// This view's coordinate space: map points, with the overlay's bounding rect at the origin.
    ui::Point pointForMapPoint(MapPoint point) const;
    MapPoint mapPointForPoint(ui::Point point) const;
    ui::Rect rectForMapRect(const MapRect& rect) const;
    MapRect mapRectForRect(const ui::Rect& rect) const;

    /// Whether the map shows a missing tile's nearest drawn ancestor, scaled, until the tile
    /// is drawn (a picture of the ground, softer for a moment). An overlay whose tiles are a
    /// frame of data answers NO: its frame is drawn from tiles of its own zoom or not at all,
    /// never from coarser tiles stretched over it.
    virtual bool showsAncestorsWhileLoading() const { return true; }

    /// Opacity the map composites this overlay's tiles with (main thread).
    double alpha() const { return alpha_; }
    void setAlpha(double alpha);

    struct Invalidation {
        MapRect rect;
        std::optional<ZoomScale> zoomScale;
    };
    /// The map that shows the view: `wake` runs (on the redisplaying thread) when the first
    /// invalidation after a `takeInvalidations` arrives. Empty to detach.
    void attachToMap(std::function<void()> wake);
    std::vector<Invalidation> takeInvalidations();

private:
    void invalidate(Invalidation invalidation);

    std::shared_ptr<Overlay> overlay_;
    MapPoint origin_;
    double alpha_ = 1;
    std::mutex mutex_;
    std::vector<Invalidation> pending_;
    bool wakePending_ = false;
    std::function<void()> wake_;
};

}  // namespace platform::map
