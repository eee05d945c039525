/*
 * Answers the map's tile questions from the cache and turns misses into loads. A drawing thread
 * asks canDrawMapRect; a miss on screen goes to the main thread as a request, and a successful
 * load marks its rect for redraw, so that the map asks again and drawMapRect paints it. Misses off
 * screen and unfinished loads wait in a tile hash, which updateVisibleArea reads to have them
 * asked for again. loopingMode_ switches between this path and the tile views of the loop and the
 * screenshot, and is read on the drawing threads too.
 */
#include "engine/mapview/KZJTilesOverlayView.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/foundation/layers/KZJMultiLayer.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/foundation/util/KZJUtil.hpp"
#include "engine/mapview/KZJLoopingController.hpp"
#include "engine/mapview/KZJMapView.hpp"
#include "engine/mapview/KZJTileImageClipping.hpp"
#include "engine/mapview/KZJTileView.hpp"
#include "engine/mapview/KZJTilesOverlay.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/map/TileDrawing.hpp"
#include "platform/ui/Image.hpp"

namespace engine {

using platform::map::MapRect;
using platform::map::ZoomScale;

// The steps that use shared_from_this, becomeDrawer and observe, can run only once a shared_ptr
// owns the view, so they are here and not in the constructor. A future layer starts at frame 0,
// another at its last: 12 frames give index 11. With no frames yet the index is -1, which refresh
// replaces once there are some.
std::shared_ptr<KZJTilesOverlayView> KZJTilesOverlayView::create(const std::shared_ptr<KZJTilesOverlay>& overlay,
                                                                 const std::shared_ptr<KZJMapView>& mapView,
                                                                 KZJTilesDataSource::Environment environment) {
    if (!overlay || !mapView) return nullptr;
    std::shared_ptr<KZJTilesOverlayView> view(new KZJTilesOverlayView(overlay, mapView));
    view->dataSource_ = KZJTilesDataSource::create(view->currentLayer_, std::move(environment));
    if (!view->dataSource_) return nullptr;
    view->becomeDrawer();
    const auto frames = view->dataSource_->loopsCount();
    view->currentLoopIndex_ = view->currentLayer_->isFutureActivated() ? 0 : static_cast<int>(frames) - 1;
    view->observe();
    return view;
}

KZJTilesOverlayView::KZJTilesOverlayView(const std::shared_ptr<KZJTilesOverlay>& overlay,
                                         const std::shared_ptr<KZJMapView>& mapView)
    : OverlayView(overlay),
      currentLayer_(overlay->multiLayer()),
      mapView_(mapView),
      isRetinaDisplay_(KZJUtil::isRetinaDisplay()) {
    // Seeded from the map because the null rect would make each tile count as off screen until the
    // first updateVisibleArea.
    std::lock_guard lock(visibleMutex_);
    visibleRect_ = mapView->visibleMapRect();
}

// The controller and the data source are handed out as shared pointers and may outlive the view,
// so both are told to forget it.
KZJTilesOverlayView::~KZJTilesOverlayView() {
    *alive_ = false;
    if (loopingController_) {
        loopingController_->cleanUp();
        loopingController_->setHolder(nullptr);
    }
    if (dataSource_) dataSource_->setDrawerDelegate({});
}

// The callbacks hold the view weakly: a notification already queued for the main thread finds
// nothing once the view is gone. The settings object passed here is also the one
// refreshLoopingControl posts with.
void KZJTilesOverlayView::observe() {
    auto& center = platform::NotificationCenter::defaultCenter();
    std::weak_ptr<KZJTilesOverlayView> weak = std::static_pointer_cast<KZJTilesOverlayView>(shared_from_this());
    const KZJSettings* settings = &mapView()->settings();
    // Timeline merges post from the providers' threads: the redraw hops to the main thread.
    const auto main = platform::NotificationCenter::Delivery::MainQueue;
    forceRedraw_ = center.addObserver(
        gForceTileViewRedrawing, settings,
        [weak](const platform::Notification&) {
            if (auto self = weak.lock()) self->refresh();
        },
        main);
    transparency_ = center.addObserver(
        gChangeTileTransparencyNotificationName, settings,
        [weak](const platform::Notification&) {
            if (auto self = weak.lock()) self->refresh();
        },
        main);
    showLoop_ = platform::observeNotification(
        center, gViewShowLoop, settings,
        [weak](int index) {
            if (auto self = weak.lock()) self->showLoop(index);
        },
        main);
}

void KZJTilesOverlayView::becomeDrawer() {
    dataSource_->setDrawerDelegate(std::static_pointer_cast<KZJTilesOverlayView>(shared_from_this()));
}

// A position worked out from map geometry has no frame of its own. Cache lookups and the
// skipped-tile hash both need it stamped with the current one, or they would mix the frames up.
KZJTilePosition KZJTilesOverlayView::currentFrame(KZJTilePosition position) const {
    position.loopIndex = static_cast<std::uint32_t>(currentLoopIndex_.load());
    return position;
}

// Drawing threads read the rect while the main thread replaces it; the lock keeps them from seeing
// a half-written one.
bool KZJTilesOverlayView::isVisible(const MapRect& rect) const {
    std::lock_guard lock(visibleMutex_);
    return platform::map::mapRectIntersectsRect(rect, visibleRect_);
}

bool KZJTilesOverlayView::canDrawMapRect(const MapRect& mapRect, ZoomScale zoomScale) {
    if (loopingMode_) return false;
    const KZJMapArea area{mapRect, static_cast<float>(zoomScale)};
    KZJTilePosition position = area.positionInTheWorld();
    // No load is started for a zoom the source does not serve. The answer is true, and drawMapRect
    // decides from the cache whether there is anything to paint.
    if (!dataSource_->supportsZoomLevel(position.Z)) return true;
    position = currentFrame(position);
    if (isVisible(mapRect)) {
        if (dataSource_->isAllImagesForTileWithPosition(position)) return true;
        // The request carries the map area, which loadingDidSucceed needs to redraw just this
        // rect.
        requestOnMain(TileRequest::forMapArea(area, position));
        return false;
    }
    // Off screen the tile is only marked, so a quick pan does not queue loads for places already
    // left behind. updateVisibleArea has it asked for again when it comes into view.
    theHashOfOffscreenSkippedTiles_.change([&](KZJTileHash& hash) { hash.addTileWithPosition(position); });
    return false;
}

void KZJTilesOverlayView::drawMapRect(const MapRect& mapRect, ZoomScale zoomScale, _cairo* context) {
    // Checked again here, since a loop may have started after canDrawMapRect said yes.
    if (loopingMode_) return;
    const KZJTilePosition position =
        currentFrame(KZJMapArea{mapRect, static_cast<float>(zoomScale)}.positionInTheWorld());
    // The frame or the cache may also have changed since that answer. Drawing needs the images of
    // the whole tile, so a composite is not painted with some sublayers missing.
    if (!dataSource_->isAllImagesForTileWithPosition(position)) return;
    const auto rect = rectForMapRect(mapRect);
    const auto& layers = currentLayer_->layers();
    // The first sublayer ends on top.
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        if (!*it) continue;
        // Transparency is a percentage: 30 draws the sublayer at opacity 0.7.
        if (auto image = dataSource_->imageForLayer(**it, position)) {
            platform::map::drawTileImage(context, *image, rect, 1 - (*it)->transparency() / 100.0);
        }
    }
    // Once painted, the tile loses its mark; otherwise each later visible-area pass would redraw
    // it.
    theHashOfOffscreenSkippedTiles_.change([&](KZJTileHash& hash) { hash.removeTileWithPosition(position); });
}

// Visits the tiles from the top left to the bottom right corner, both included. Rows count from
// the top of the world but Y counts from the bottom, hence the flip: with n = 4, row 0 has Y 3 and
// row 3 has Y 0. The rect handed to the visitor keeps the unflipped row, as map coordinates grow
// downwards.
template <class Visit>
void KZJTilesOverlayView::forEachTile(const KZJMapArea& area, Visit visit) const {
    const auto n = static_cast<std::int32_t>(area.countInWorldLine());
    const double w = area.widthInWorld();
    const auto topLeft = area.getTopLeftTilePosition();
    const auto bottomRight = area.getBottomRightTilePosition();
    const auto zoom = static_cast<std::int32_t>(area.zoomScale);
    for (std::int32_t column = topLeft.X; column <= bottomRight.X; ++column) {
        for (std::int32_t row = topLeft.Y; row <= bottomRight.Y; ++row) {
            KZJTilePosition position;
            position.X = column;
            position.Y = n - 1 - row;
            position.Z = zoom;
            visit(position, MapRect{{column * w, row * w}, {w, w}});
        }
    }
}

KZJMapArea KZJTilesOverlayView::visibleArea(bool retinaStep) const {
    auto map = mapView();
    if (!map) return {};
    KZJMapArea area{map->visibleMapRect(), static_cast<float>(map->currentZoom())};
    if (retinaStep && isRetinaDisplay_) area.zoomScale += 1;
    return area;
}

// Both corners go through the map's own conversion, so the size follows its current zoom without a
// scale factor here.
platform::ui::Rect KZJTilesOverlayView::viewRectForMapRect(const MapRect& rect) const {
    auto map = mapView();
    if (!map) return {};
    const auto topLeft = map->pointForMapPoint(rect.origin);
    const auto bottomRight = map->pointForMapPoint({rect.origin.x + rect.size.width, rect.origin.y + rect.size.height});
    return {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
}

// The visible rect is stored before anything else, so that a drawing thread asking about a tile
// redrawn below already finds it on screen.
void KZJTilesOverlayView::updateVisibleArea(KZJMapArea area) {
    {
        std::lock_guard lock(visibleMutex_);
        visibleRect_ = area.mapRect;
    }
    // On a retina screen the map's tiles are one zoom deeper than the level passed in, so level 5
    // is searched as 6. The loop's tile views stay at the passed level, which takes a quarter as
    // many tiles.
    if (isRetinaDisplay_ && !loopingMode_) area.zoomScale += 1;
    if (loopingMode_ && loopingController_) {
        loopingController_->startUpdatingPositions();
        forEachTile(area, [&](const KZJTilePosition& position, const MapRect& rect) {
            loopingController_->updateVisiblePosition(position, viewRectForMapRect(rect));
        });
        loopingController_->finishUpdatingPositions();
        return;
    }
    // Scale 1 belongs to level 20 and each level below halves it: level 18 gives 0.25.
    const double zoomScale = 1.0 / std::pow(2.0, 20 - static_cast<int>(area.zoomScale));
    // One copy serves the whole pass, while the drawing threads go on changing the shared hash.
    const KZJTileHash skipped = theHashOfOffscreenSkippedTiles_.get();
    forEachTile(area, [&](const KZJTilePosition& position, const MapRect& rect) {
        // The mark is not cleared here but in drawMapRect, so a tile whose load fails again is
        // still retried on the next pass.
        if (skipped.checkTileWithPosition(currentFrame(position))) {
            setNeedsDisplayInMapRect(rect, zoomScale);
        }
    });
}

void KZJTilesOverlayView::refresh() {
    const auto frames = dataSource_->loopsCount();
    // The cast to unsigned catches negative indexes with the same test: -1 becomes 4294967295,
    // which is past any real frame count. With no frames at all the index is left as it is.
    if (frames > 0 && static_cast<std::size_t>(static_cast<unsigned>(currentLoopIndex_.load())) >= frames) {
        currentLoopIndex_ = currentLayer_->isFutureActivated() ? 0 : static_cast<int>(frames) - 1;
    }
    setNeedsDisplay();
    auto map = mapView();
    if (map && !map->settings().runtimeState().isLoopingPlay)
        refreshLoopingControl(static_cast<std::size_t>(currentLoopIndex_.load()));
}

void KZJTilesOverlayView::refreshLoopingControl(std::size_t loopIndex) {
    const auto frames = dataSource_->loopsCount();
    // Without this, frames - 1 would wrap round to a huge index.
    if (frames == 0) return;
    auto start = dataSource_->timeForIndex(0);
    auto stop = dataSource_->timeForIndex(frames - 1);
    auto current = dataSource_->timeForIndex(loopIndex);
    auto map = mapView();
    if (!start || !stop || !current || !map) return;
    platform::postNotification(platform::NotificationCenter::defaultCenter(), gUpdateTimesOnUI, &map->settings(),
                               KZJLoopTimes{*start, *stop, *current, static_cast<std::uint32_t>(loopIndex)});
}

void KZJTilesOverlayView::showLoop(int loopIndex) {
    // Stored unchecked, because refresh corrects it: with 12 frames, index 15 ends as 11, or as 0
    // on a future layer.
    currentLoopIndex_ = loopIndex;
    refresh();
}

void KZJTilesOverlayView::startLoopAnimation() {
    if (loopingMode_) return;
    // Set before updateVisibleArea below, which takes its looping branch only with this flag on
    // and a controller in place.
    loopingMode_ = true;
    setAlpha(0);  // what the map drew before stays under the frames otherwise
    if (!loopingController_) {
        loopingController_ = KZJLoopingController::create(
            currentLayer_, std::static_pointer_cast<KZJTilesOverlayView>(shared_from_this()));
        // An index of -1, meaning no frames yet, would turn into a huge unsigned number, so it is
        // raised to 0.
        loopingController_->setLoopIndex(static_cast<std::uint32_t>(std::max(currentLoopIndex_.load(), 0)));
    }
    // No retina step, to match the level updateVisibleArea keeps while looping.
    updateVisibleArea(visibleArea(false));
    refresh();
}

void KZJTilesOverlayView::stopLoopAnimation() {
    if (loopingMode_) {
        loopingMode_ = false;
        setAlpha(1);
        // A stopped loop leaves the map on the overlay's own frame (the newest observation),
        // not on whichever frame the animation had reached: a paused radar showed rain of
        // twenty minutes before, unlike every other map of the same layer.
        if (loopingController_) {
            loopingController_->cleanUp();
            loopingController_->setHolder(nullptr);
            loopingController_.reset();
            // With the controller let go, load outcomes must come to this view again, or finished
            // map tiles would not be redrawn.
            becomeDrawer();
        }
    }
    refresh();
}

void KZJTilesOverlayView::startDownloadImageWithPosition(const TileRequest& request) {
    dataSource_->loadImagesForTileWithPosition(request);
}

void KZJTilesOverlayView::requestOnMain(TileRequest request) {
    // Held weakly because the view may be gone by the time the main thread runs the request.
    std::weak_ptr<KZJTilesOverlayView> weak = std::static_pointer_cast<KZJTilesOverlayView>(shared_from_this());
    platform::dispatchMain([weak, request = std::move(request)] {
        // A loop started meanwhile draws its own tile views: the map's tile is not drawn, and
        // its load would only go ahead of the loop's on the stack.
        if (auto self = weak.lock(); self && !self->loopingMode_) self->startDownloadImageWithPosition(request);
    });
}

// Only the map's draw requests are this view's: the looping controller's bare tiles are
// redrawn by their tile views.
void KZJTilesOverlayView::loadingDidSucceed(const TileRequest& request) {
    if (!request.mapArea) return;
    const auto& area = *request.mapArea;
    if (platform::map::mapRectIsNull(area.mapRect)) return;
    if (area.mapRect.size.width == 0 && area.mapRect.size.height == 0) return;
    setNeedsDisplayInMapRect(area.mapRect, area.zoomScale);
}

// The tile loader logs a download's own faults; this line says which tile of the map stays
// blank for it, and every other reason (no provider yet, no address, a cut not kept).
void KZJTilesOverlayView::loadingDidFail(const TileRequest& request, const platform::Error& error) {
    if (request.mapArea)
        platform::log("TILES: map tile not drawn, " + request.position.description() + ": " + error.description);
    unfinished(request);
}
void KZJTilesOverlayView::loadingDidCancel(const TileRequest& request) {
    unfinished(request);
}

// Marks the tile instead of requesting it again. The mark is made under the frame showing now, not
// the one requested, because updateVisibleArea looks tiles up by the current frame.
void KZJTilesOverlayView::unfinished(const TileRequest& request) {
    if (!request.mapArea) return;
    const auto& area = *request.mapArea;
    if (platform::map::mapRectIsNull(area.mapRect) || area.mapRect.size.width == 0) return;
    const auto position = currentFrame(area.positionInTheWorld());
    theHashOfOffscreenSkippedTiles_.change([&](KZJTileHash& hash) { hash.addTileWithPosition(position); });
}

void KZJTilesOverlayView::enableScreenshotMode() {
    // Shares the loop's flag, so the map's own tile drawing stops while the still views lie over
    // it.
    loopingMode_ = true;
    setAlpha(0);
    auto map = mapView();
    if (!map) return;
    const bool composite = currentLayer_->layers().size() > 1;
    // A single layer gets its transparency on the view: 40 gives alpha 0.6. A composite is laid at
    // full alpha.
    const double alpha = composite ? 1.0 : 1 - currentLayer_->transparency() / 100.0;
    forEachTile(visibleArea(true), [&](const KZJTilePosition& tile, const MapRect& rect) {
        const auto position = currentFrame(tile);
        auto view = std::make_shared<KZJTileView>(position);
        view->setFrame(viewRectForMapRect(rect));
        // The view shows one image per tile, so the sublayers are merged before it is fetched, and
        // only when all of them are cached.
        if (composite && dataSource_->isAllImagesForTileWithPosition(position)) {
            dataSource_->mergeTilesForTileWithPosition(position);
        }
        view->setImage(dataSource_->imageForTileWithPosition(position), alpha);
        map->addTileView(view);
        tilesForScreenshot_.push_back(view);
    });
}

void KZJTilesOverlayView::disableScreenshotMode() {
    // Cleared before refresh, or canDrawMapRect would still refuse the tiles asked for by the
    // redraw.
    loopingMode_ = false;
    setAlpha(1);
    refresh();
    for (auto& view : tilesForScreenshot_) view->removeFromSuperview();
    tilesForScreenshot_.clear();
}

// Climbs one zoom at a time: from level 6 with an image at 4 it tries 6, 5 and 4. It stops at zoom
// 1 whether or not an image is there, so the result alone does not prove that one exists.
KZJTilePosition KZJTilesOverlayView::findLODWithValidImageForPosition(const KZJTilePosition& position) const {
    KZJTilePosition parent = position;
    while (!dataSource_->isImageForTileWithPosition(parent) && parent.Z > 1) parent.updateToZoom(parent.Z - 1);
    return parent;
}

std::shared_ptr<platform::ui::Image> KZJTilesOverlayView::performClippingTileFrom(const KZJTilePosition& parent,
                                                                                  const KZJTilePosition& child) const {
    // The asker draws nothing for the tile; only the log tells why.
    auto clipped = KZJTileImageClipping(dataSource_).clippedImageFromSrcTilePos(parent, child);
    if (!clipped) platform::log(clipped.error().description);
    return clipped.valueOr(nullptr);
}

std::shared_ptr<platform::ui::Image> KZJTilesOverlayView::clipImageForPosistion(const KZJTilePosition& position) const {
    return performClippingTileFrom(findLODWithValidImageForPosition(position), position);
}

}  // namespace engine
