#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/mapview/KZJMapArea.hpp"
#include "engine/mapview/KZJTileHash.hpp"
#include "engine/mapview/KZJTilesDataSource.hpp"
#include "engine/mapview/KZJTilesLoadingProtocol.hpp"
#include "platform/foundation/CopyableValues.hpp"
#include "platform/foundation/Error.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/map/OverlayView.hpp"

namespace engine {

class KZJLoopingController;
class KZJMapView;
class KZJMultiLayer;
class KZJTileView;
class KZJTilesOverlay;

/// Draws the active raster layer: the map asks it tile by tile, it answers from the tile
/// cache and asks its data source for what is missing. For the loop animation and a still
/// screenshot it switches the map's tile drawing off and lays whole frames over the map in
/// tile views instead.
///
/// The tile questions run on the map's drawing threads and read only the cache and a copy
/// of the visible rect; a missing tile's request is made there and handed to the main
/// thread, where everything else runs and the outcomes arrive. A failed or cancelled load is
/// not asked for again at once (the source reports failures at once, so that would spin):
/// the tile is marked and asked for again when a later visible-area pass sees it. A failure
/// is logged with its reason.
class KZJTilesOverlayView : public platform::map::OverlayView, public KZJTilesLoadingProtocol {
public:
    static std::shared_ptr<KZJTilesOverlayView> create(const std::shared_ptr<KZJTilesOverlay>& overlay,
                                                       const std::shared_ptr<KZJMapView>& mapView,
                                                       KZJTilesDataSource::Environment environment);
    ~KZJTilesOverlayView() override;

    const std::shared_ptr<KZJMultiLayer>& currentLayer() const { return currentLayer_; }
    const std::shared_ptr<KZJTilesDataSource>& dataSource() const { return dataSource_; }
    int currentLoopIndex() const { return currentLoopIndex_; }
    bool isLoopingMode() const { return loopingMode_; }
    const std::shared_ptr<KZJLoopingController>& loopingController() const { return loopingController_; }

    // Drawing threads.
    bool canDrawMapRect(const platform::map::MapRect& mapRect, platform::map::ZoomScale zoomScale) override;
    /// A layer's frame is drawn from tiles of its own zoom or not at all: coarser tiles
    /// stretched over a missing one showed the first traffic frame blurred, its roads twice
    /// as thick and cut at the tiles' edges.
    bool showsAncestorsWhileLoading() const override { return false; }
    void drawMapRect(const platform::map::MapRect& mapRect, platform::map::ZoomScale zoomScale,
                     _cairo* context) override;

    // Main thread.
    /// Brings the frame back into range, redraws and, while no loop plays, posts the times.
    void refresh();
    /// Posts "updateTimesOnUI" for the frame when the first, last and given frame have times.
    void refreshLoopingControl(std::size_t loopIndex);
    void showLoop(int loopIndex);
    void startLoopAnimation();
    void stopLoopAnimation();
    /// The visible rect and whole zoom level of the map (points); marks tiles asked for while
    /// off screen for redrawing, or, while looping, lays the loop's tile views.
    void updateVisibleArea(KZJMapArea area);
    void startDownloadImageWithPosition(const TileRequest& request);
    void enableScreenshotMode();
    void disableScreenshotMode();
    /// The tile cut out of the nearest lower zoom level whose composite tile is cached; null
    /// when none is down to zoom 1.
    std::shared_ptr<platform::ui::Image> clipImageForPosistion(const KZJTilePosition& position) const;
    /// That ancestor: the position itself when its own composite tile is cached.
    KZJTilePosition findLODWithValidImageForPosition(const KZJTilePosition& position) const;
    std::shared_ptr<platform::ui::Image> performClippingTileFrom(const KZJTilePosition& parent,
                                                                 const KZJTilePosition& child) const;
    std::size_t screenshotTileCount() const { return tilesForScreenshot_.size(); }
    /// The map view the tile views are laid on; none once it is gone.
    std::shared_ptr<KZJMapView> mapView() const { return mapView_.lock(); }
    /// The area of the map's visible rect at its whole zoom level, one deeper on a screen of scale 2.
    KZJMapArea visibleArea(bool retinaStep) const;
    /// The tile view rect of a tile in the map view's coordinates.
    platform::ui::Rect viewRectForMapRect(const platform::map::MapRect& rect) const;

    // Outcomes of the data source's loads.
    void loadingDidSucceed(const TileRequest& request) override;
    void loadingDidFail(const TileRequest& request, const platform::Error& error) override;
    void loadingDidCancel(const TileRequest& request) override;

private:
    KZJTilesOverlayView(const std::shared_ptr<KZJTilesOverlay>& overlay, const std::shared_ptr<KZJMapView>& mapView);
    void observe();
    KZJTilePosition currentFrame(KZJTilePosition position) const;
    bool isVisible(const platform::map::MapRect& rect) const;
    void unfinished(const TileRequest& request);
    /// From a drawing thread: the request reaches the data source on the main thread.
    void requestOnMain(TileRequest request);
    void becomeDrawer();
    template <class Visit>
    void forEachTile(const KZJMapArea& area, Visit visit) const;

    std::atomic<int> currentLoopIndex_{0};
    std::shared_ptr<KZJMultiLayer> currentLayer_;
    std::weak_ptr<KZJMapView> mapView_;
    bool isRetinaDisplay_ = false;
    std::atomic<bool> loopingMode_{false};
    std::shared_ptr<KZJLoopingController> loopingController_;
    std::shared_ptr<KZJTilesDataSource> dataSource_;
    // Tile workers add and remove, the main thread checks.
    platform::Locked<KZJTileHash> theHashOfOffscreenSkippedTiles_;
    std::vector<std::shared_ptr<KZJTileView>> tilesForScreenshot_;
    mutable std::mutex visibleMutex_;
    platform::map::MapRect visibleRect_ = platform::map::kMapRectNull;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    platform::ObserverToken forceRedraw_, transparency_, showLoop_;
};

}  // namespace engine
