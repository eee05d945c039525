#include "engine/mapview/KZJLoopingController.hpp"

#include <algorithm>
#include <cmath>

#include "engine/datasources/KZJTilvex30DataProvider.hpp"
#include "engine/foundation/layers/KZJMultiLayer.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/foundation/util/KZJUtil.hpp"
#include "engine/mapview/KZJMapView.hpp"
#include "engine/mapview/KZJTileView.hpp"
#include "engine/mapview/KZJTilesDataSource.hpp"
#include "engine/mapview/KZJTilesOverlayView.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/ui/Screen.hpp"

namespace engine {

static_assert(KZJLoopingController::kLongestTileHold == KZJTilvex30DataProvider::kPollingInterval,
              "a failed tile is asked for again at the latest when the service lists new frames");

std::shared_ptr<KZJLoopingController> KZJLoopingController::create(std::shared_ptr<KZJMultiLayer> layer,
                                                                   const std::shared_ptr<KZJTilesOverlayView>& holder) {
    std::shared_ptr<KZJLoopingController> controller(new KZJLoopingController(std::move(layer), holder));
    if (holder) holder->dataSource()->setDrawerDelegate(controller);
    return controller;
}

KZJLoopingController::KZJLoopingController(std::shared_ptr<KZJMultiLayer> layer,
                                           const std::shared_ptr<KZJTilesOverlayView>& holder)
    : currentLayer_(std::move(layer)), isRetina_(KZJUtil::isRetinaDisplay()) {
    setHolder(holder);
    tileList_.reserve(isRetina_ ? 80 : 20);
}

KZJLoopingController::~KZJLoopingController() {
    cleanUp();
}

void KZJLoopingController::setLoopIndex(std::uint32_t loopIndex) {
    currentLoopIndex_ = loopIndex;
    for (auto& view : tileList_) {
        auto position = view->position();
        position.loopIndex = loopIndex;
        view->setPosition(position);
    }
    if (auto holder = holder_.lock()) holder->refreshLoopingControl(loopIndex);
}

void KZJLoopingController::setHolder(const std::shared_ptr<KZJTilesOverlayView>& holder) {
    holder_ = holder;
    if (auto map = holder ? holder->mapView() : nullptr) engine_ = &map->settings();
}

void KZJLoopingController::postIndicator(const char* name) const {
    // Without a map there is no engine whose indicator this is.
    if (engine_) platform::NotificationCenter::defaultCenter().post(name, engine_);
}

void KZJLoopingController::setState(State state) {
    auto holder = holder_.lock();
    auto map = holder ? holder->mapView() : nullptr;
    if (state == state_ || !map || !map->settings().runtimeState().isLoopingPlay) return;
    state_ = state;
    switch (state) {
        case kWaitingForTiles:
            postIndicator(gStartMapIndicator);
            break;
        case kPlaying:
            postIndicator(gStopMapIndicator);
            break;
        case kNotStarted:
            platform::log("LOOPING: Switch to UNKNOWN STATE");
            break;
        default:
            platform::log("LOOPING: Wrong state: " + std::to_string(state) + ".");
            break;
    }
}

void KZJLoopingController::startUpdatingPositions() {
    onScreen_.clear();
    newOnScreen_.clear();
    onScreen_.reserve(tileList_.size());
    newOnScreen_.reserve(tileList_.size());
}

namespace {

/// `rect` with its edges on whole device pixels: tile views at fractional frames are clipped
/// there, and two neighbours each half-covering one pixel column left a faint dark seam.
platform::ui::Rect onWholePixels(const platform::ui::Rect& rect) {
    const double scale = std::max(1.0, platform::ui::Screen::main().scale());
    const double x0 = std::round(rect.minX() * scale) / scale, y0 = std::round(rect.minY() * scale) / scale;
    const double x1 = std::round(rect.maxX() * scale) / scale, y1 = std::round(rect.maxY() * scale) / scale;
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

void KZJLoopingController::updateVisiblePosition(const KZJTilePosition& position, const platform::ui::Rect& shownRect) {
    const auto viewRect = onWholePixels(shownRect);
    auto holder = holder_.lock();
    auto map = holder ? holder->mapView() : nullptr;
    if (!map) return;
    const auto key = std::make_tuple(position.X, position.Y, position.Z);
    if (auto it = tileHash_.find(key); it != tileHash_.end()) {
        it->second->setFrame(viewRect);
        onScreen_.push_back(it->second);
        return;
    }
    auto shown = position;
    shown.loopIndex = currentLoopIndex_;
    auto view = std::make_shared<KZJTileView>(shown);
    view->setFrame(viewRect);
    map->addTileView(view);
    tileHash_[key] = view;
    newOnScreen_.push_back(view);
}

void KZJLoopingController::finishUpdatingPositions() {
    std::vector<std::shared_ptr<KZJTileView>> kept;
    for (auto& view : tileList_) {
        if (std::find(onScreen_.begin(), onScreen_.end(), view) != onScreen_.end()) {
            kept.push_back(view);
        } else {
            const auto& p = view->position();
            view->removeFromSuperview();
            tileHash_.erase(std::make_tuple(p.X, p.Y, p.Z));
        }
    }
    const bool added = !newOnScreen_.empty();
    kept.insert(kept.end(), newOnScreen_.begin(), newOnScreen_.end());
    tileList_ = std::move(kept);
    onScreen_.clear();
    newOnScreen_.clear();
    pruneTileHolds();
    if (!started_) {
        started_ = true;
        std::weak_ptr<KZJTilesOverlayView> holder = holder_;
        refreshTimer_ = platform::dispatchAfter(kFirstRedrawDelay, [holder] {
            if (auto h = holder.lock()) h->refresh();
        });
    } else if (!added) {
        return;
    }
    showCurrentFrameWhole();
}

// A frame is shown whole or not at all: the views a pass added (the loop's start, a pan, a
// zoom) show the current frame together with all the others, and until its every tile is in,
// none shows it. A frame with a column of empty views read as a map without radar there.
// The frame the loop starts on (the newest) is fetched first when it is not cached, so the
// map shows it (and pauses on it) rather than nothing while the loop begins.
void KZJLoopingController::showCurrentFrameWhole() {
    if (checkImages(currentLoopIndex_)) {
        redrawTilesView();
        if (!stepTimer_ && pending_.empty()) scheduleNextStep();
        return;
    }
    for (auto& view : tileList_) view->clearImage();
    // The user looks at the frame: its tiles are asked for whatever failed before.
    if (!pending_.empty()) {
        // A step waits for its frame: the new views' tiles of that frame join the wait.
        requestMissingTiles(waitingFrame_, Ask::User);
        return;
    }
    platform::RunLoop::main().cancel(stepTimer_);
    stepTimer_ = 0;
    showLoopFrame(currentLoopIndex_, Ask::User);
}

void KZJLoopingController::requestMissingTiles(std::uint32_t loopIndex, Ask ask) {
    auto holder = holder_.lock();
    if (!holder) return;
    const auto& source = holder->dataSource();
    const auto now = platform::RunLoop::main().now();
    const std::string version = source->versionForLoopIndex(loopIndex).value_or(std::string());
    // A step asks for nothing while the failing service is held, and then for one tile: a
    // service that answers every tile with an error (or a redirect loop) is otherwise asked
    // for the whole loop at every turn of it.
    std::size_t allowed = tileList_.size();
    if (ask == Ask::Step && serviceHold_.failuresInARow() > 0) allowed = serviceHold_.holds(now) ? 0 : 1;
    const auto held = [&](const KZJTilePosition& position) {
        if (ask == Ask::User) return false;
        auto hold = tileHolds_.find({position.X, position.Y, position.Z, version});
        return hold != tileHolds_.end() && hold->second.holds(now);
    };
    std::vector<KZJTilePosition> missing;
    for (const auto& view : tileList_) {
        auto position = view->position();
        position.loopIndex = loopIndex;
        if (source->isAllImagesForTileWithPosition(position)) {
            if (!source->isImageForTileWithPosition(position)) source->mergeTilesForTileWithPosition(position);
        } else if (missing.size() < allowed && !pending_.count({position.X, position.Y, position.Z, loopIndex}) &&
                   !held(position)) {
            missing.push_back(position);
        }
    }
    if (!missing.empty()) waitAsked_ = true;
    for (const auto& p : missing) pending_.emplace(Key{p.X, p.Y, p.Z, p.loopIndex}, version);
    for (const auto& p : missing) holder->startDownloadImageWithPosition(TileRequest::forTile(p));
}

void KZJLoopingController::pruneTileHolds() {
    auto holder = holder_.lock();
    if (tileHolds_.empty() || !holder) return;
    const auto versions = holder->dataSource()->mrlTimeStemps();
    std::erase_if(tileHolds_, [&](const auto& entry) {
        const auto& [x, y, z, version] = entry.first;
        const bool shown = tileHash_.contains(std::make_tuple(x, y, z));
        return !shown || std::find(versions.begin(), versions.end(), version) == versions.end();
    });
}

void KZJLoopingController::scheduleNextStep() {
    auto holder = holder_.lock();
    if (!holder || cleanedUp_) return;
    const auto frames = holder->dataSource()->loopsCount();
    const bool wraps = frames == 0 || currentLoopIndex_ + 1 > frames - 1;
    const double delay = wraps ? gLoopingDelayTime : (isRetina_ ? kRetinaFrameDelay : kFrameDelay);
    std::weak_ptr<KZJLoopingController> weak = weak_from_this();
    platform::RunLoop::main().cancel(stepTimer_);
    stepTimer_ = platform::dispatchAfter(delay, [weak] {
        if (auto self = weak.lock(); self && !self->cleanedUp_) {
            self->stepTimer_ = 0;
            self->showNextLoop();
        }
    });
}

bool KZJLoopingController::checkImages(std::uint32_t loopIndex) const {
    auto holder = holder_.lock();
    if (!holder) return false;
    return std::all_of(tileList_.begin(), tileList_.end(), [&](const auto& view) {
        auto position = view->position();
        position.loopIndex = loopIndex;
        return holder->dataSource()->isImageForTileWithPosition(position);
    });
}

void KZJLoopingController::showNextLoop() {
    auto holder = holder_.lock();
    if (!holder) return;
    const auto& source = holder->dataSource();
    const auto frames = source->loopsCount();
    const std::uint32_t next = (frames == 0 || currentLoopIndex_ + 1 > frames - 1) ? 0 : currentLoopIndex_ + 1;
    showLoopFrame(next, Ask::Step);
}

void KZJLoopingController::showLoopFrame(std::uint32_t next, Ask ask) {
    if (holder_.expired()) return;
    // Every step answers a waiting screenshot, whether its frame shows at once or waits for
    // tiles: a loop stuck on missing tiles must not leave the question open.
    if (checkImages(next)) {
        setState(kPlaying);
        showFrame(next);
        answerScreenshotQuery();
        return;
    }
    setState(kWaitingForTiles);
    waitingFrame_ = next;
    waitFailure_.reset();
    waitAsked_ = false;
    waitLoaded_ = false;
    requestMissingTiles(next, ask);
    if (pending_.empty()) finishWaiting();
    answerScreenshotQuery();
}

void KZJLoopingController::showFrame(std::uint32_t loopIndex) {
    setLoopIndex(loopIndex);
    redrawTilesView();
    scheduleNextStep();
}

void KZJLoopingController::answerScreenshotQuery() {
    auto holder = holder_.lock();
    auto map = holder ? holder->mapView() : nullptr;
    if (map && map->isScreenshotQueried()) {
        map->setIsScreenshotQueried(false);
        platform::postNotification(platform::NotificationCenter::defaultCenter(), gDidUpdateTiles, &map->settings());
    }
}

void KZJLoopingController::finishWaiting() {
    // A wait whose every tile failed is one failure of the service in a row.
    if (waitFailure_ && !waitLoaded_) {
        serviceHold_.failed(platform::RunLoop::main().now(), platform::seconds(kLongestTileHold));
        pruneTileHolds();
    }
    if (checkImages(waitingFrame_)) {
        showFrame(waitingFrame_);
        return;
    }
    // The service could not give the whole frame: pass over it rather than show it blank. A
    // frame whose tiles are held asked for nothing, and is passed over without a word.
    if (waitAsked_)
        platform::log(
            "LOOPING: frame " + std::to_string(waitingFrame_) + " passed over: " +
            (waitFailure_ ? waitFailure_->description : std::string("not every tile of it is in the cache.")));
    currentLoopIndex_ = waitingFrame_;
    scheduleNextStep();
}

void KZJLoopingController::redrawTilesView() {
    auto holder = holder_.lock();
    if (!holder) return;
    const bool composite = currentLayer_->layers().size() > 1;
    const double alpha = composite ? 1.0 : 1 - currentLayer_->transparency() / 100.0;
    for (auto& view : tileList_)
        view->setImage(holder->dataSource()->imageForTileWithPosition(view->position()), alpha);
}

void KZJLoopingController::loadingDidSucceed(const TileRequest& request) {
    reported(request, true, nullptr);
}
void KZJLoopingController::loadingDidFail(const TileRequest& request, const platform::Error& error) {
    reported(request, false, &error);
}
void KZJLoopingController::loadingDidCancel(const TileRequest& request) {
    reported(request, false, nullptr);
}

void KZJLoopingController::reported(const TileRequest& request, bool succeeded, const platform::Error* failure) {
    if (request.mapArea || cleanedUp_) return;  // the overlay view's draw request
    const auto& p = request.position;
    auto asked = pending_.find({p.X, p.Y, p.Z, p.loopIndex});
    if (asked == pending_.end()) return;
    const HoldKey tile{p.X, p.Y, p.Z, asked->second};
    pending_.erase(asked);
    if (succeeded) {
        // The service answers again: the steps ask as they did.
        serviceHold_.succeeded();
        tileHolds_.erase(tile);
        waitLoaded_ = true;
    } else if (failure) {
        tileHolds_[tile].failed(platform::RunLoop::main().now(), platform::seconds(kLongestTileHold));
        if (!waitFailure_) waitFailure_ = *failure;
    }
    auto holder = holder_.lock();
    if (succeeded && holder && currentLayer_->layers().size() > 1 &&
        holder->dataSource()->isAllImagesForTileWithPosition(p)) {
        holder->dataSource()->mergeTilesForTileWithPosition(p);
    }
    if (pending_.empty()) finishWaiting();
}

void KZJLoopingController::cleanUp() {
    if (cleanedUp_) return;
    cleanedUp_ = true;
    platform::RunLoop::main().cancel(stepTimer_);
    platform::RunLoop::main().cancel(refreshTimer_);
    if (state_ == kWaitingForTiles) postIndicator(gStopMapIndicator);
    for (auto& view : tileList_) view->removeFromSuperview();
    tileList_.clear();
    tileHash_.clear();
    onScreen_.clear();
    newOnScreen_.clear();
    pending_.clear();
    tileHolds_.clear();
}

}  // namespace engine
