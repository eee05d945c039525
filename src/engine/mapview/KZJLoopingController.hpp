#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/foundation/geometry/KZJTilePosition.hpp"
#include "engine/foundation/util/RetryHold.hpp"
#include "engine/mapview/KZJTilesLoadingProtocol.hpp"
#include "platform/foundation/Error.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/Geometry.hpp"

namespace engine {

class KZJMultiLayer;
class KZJSettings;
class KZJTileView;
class KZJTilesOverlayView;

/// Plays the frames of the active raster layer over the visible map in tile views: one
/// frame after the other, pausing on the newest, then again from the oldest.
///
/// A frame is shown only once every tile of it is in the cache: a step whose frame is
/// missing tiles asks for them and waits; when all have reported and some are still
/// missing (the service failed), the loop passes over that frame instead of showing a
/// blank or half-drawn one, and logs why (the first failure of its tiles). Steps are timers
/// of the main run loop and load outcomes arrive on the main thread, so everything here runs
/// on the main thread.
///
/// The steps do not ask a failing service again at every turn of the loop. A tile that
/// failed is held (`RetryHold`) before a step asks for it again, longer for each failure of
/// it in a row, up to the loop's refresh; and a wait whose tiles all failed holds every step's
/// asks the same way: once that hold ends a step asks for a single tile, which tells whether
/// the service is back. The first tile that arrives ends the service's hold. What a user
/// looks at (the loop's start, a pan or a zoom that brings in tiles) is asked for at once.
class KZJLoopingController : public KZJTilesLoadingProtocol, public std::enable_shared_from_this<KZJLoopingController> {
public:
    static constexpr double kFrameDelay = 0.2;
    static constexpr double kRetinaFrameDelay = 0.3;
    static constexpr double kFirstRedrawDelay = 0.5;
    /// The longest a failed tile, or a failing service, is held: the tile service lists new
    /// frames once a minute.
    static constexpr double kLongestTileHold = 60;
    enum State : std::int32_t { kNotStarted = 0, kWaitingForTiles = 1, kPlaying = 2 };

    /// Becomes the drawer delegate of the holder's data source.
    static std::shared_ptr<KZJLoopingController> create(std::shared_ptr<KZJMultiLayer> layer,
                                                        const std::shared_ptr<KZJTilesOverlayView>& holder);
    ~KZJLoopingController() override;

    /// Shows the frame in every tile view and posts its times.
    void setLoopIndex(std::uint32_t loopIndex);
    std::uint32_t currentLoopIndex() const { return currentLoopIndex_; }

    // One visible-area pass.
    void startUpdatingPositions();
    void updateVisiblePosition(const KZJTilePosition& position, const platform::ui::Rect& viewRect);
    void finishUpdatingPositions();

    /// The next animation step now.
    void showNextLoop();
    bool checkImages(std::uint32_t loopIndex) const;
    void redrawTilesView();

    void loadingDidSucceed(const TileRequest& request) override;
    void loadingDidFail(const TileRequest& request, const platform::Error& error) override;
    void loadingDidCancel(const TileRequest& request) override;

    /// Stops the steps and removes every tile view.
    void cleanUp();

    State state() const { return state_; }
    void setState(State state);
    /// The overlay view whose map shows the tile views; none once it has let the loop go.
    std::shared_ptr<KZJTilesOverlayView> holder() const { return holder_.lock(); }
    /// Without a holder the loop takes no further step, asks for no tile and draws nothing.
    void setHolder(const std::shared_ptr<KZJTilesOverlayView>& holder);
    std::size_t tileViewCount() const { return tileList_.size(); }
    const std::vector<std::shared_ptr<KZJTileView>>& tileViews() const { return tileList_; }
    int notLoadedTilesCount() const { return static_cast<int>(pending_.size()); }
    /// The hold of the steps' asks while the tile service fails.
    const RetryHold& serviceHold() const { return serviceHold_; }

private:
    using Key = std::tuple<std::int32_t, std::int32_t, std::int32_t, std::uint32_t>;
    /// A tile of one version: its position's column, row and zoom and the frame's version.
    using HoldKey = std::tuple<std::int32_t, std::int32_t, std::int32_t, std::string>;
    /// Who asks for a frame's tiles: the loop's own step, which waits out the holds, or a
    /// user's look, which does not.
    enum class Ask { Step, User };
    KZJLoopingController(std::shared_ptr<KZJMultiLayer> layer, const std::shared_ptr<KZJTilesOverlayView>& holder);
    void scheduleNextStep();
    /// `failure`: why the tile did not load, when it failed (not when it was cancelled).
    void reported(const TileRequest& request, bool succeeded, const platform::Error* failure);
    void finishWaiting();
    void showFrame(std::uint32_t loopIndex);
    /// When the map asked for a screenshot: clears the question and posts "gDidUpdateTiles".
    void answerScreenshotQuery();
    /// Posts the map activity indicator's start or stop from the map's engine.
    void postIndicator(const char* name) const;
    /// Shows that frame when it is cached, else asks for its tiles and shows it (or passes
    /// over it) once they have reported.
    void showLoopFrame(std::uint32_t loopIndex, Ask ask);
    /// After a pass added views: the current frame on every view when all its tiles are in,
    /// else on none until they are.
    void showCurrentFrameWhole();
    /// Asks for the tiles of the frame that a view lacks and no request waits for yet, as far
    /// as the holds let a step ask.
    void requestMissingTiles(std::uint32_t loopIndex, Ask ask);
    /// Drops the holds of tiles no view shows and of versions the timeline no longer has.
    void pruneTileHolds();

    std::vector<std::shared_ptr<KZJTileView>> tileList_;
    std::map<std::tuple<std::int32_t, std::int32_t, std::int32_t>, std::shared_ptr<KZJTileView>> tileHash_;
    std::vector<std::shared_ptr<KZJTileView>> onScreen_;
    std::vector<std::shared_ptr<KZJTileView>> newOnScreen_;
    std::uint32_t currentLoopIndex_ = 0;
    std::uint32_t waitingFrame_ = 0;
    std::shared_ptr<KZJMultiLayer> currentLayer_;
    State state_ = kNotStarted;
    bool isRetina_ = false;
    std::weak_ptr<KZJTilesOverlayView> holder_;
    /// The settings of the holder's map's engine, which its notifications carry; null without
    /// a map. Kept when the holder goes, so that the clean-up still stops that engine's
    /// activity indicator.
    const KZJSettings* engine_ = nullptr;
    /// The tiles asked for and not reported yet, with the version each was asked for.
    std::map<Key, std::string> pending_;
    /// The first reason a tile of the waiting frame did not load: told when the loop passes
    /// over that frame.
    std::optional<platform::Error> waitFailure_;
    /// Whether the wait asked for a tile, and whether one arrived.
    bool waitAsked_ = false;
    bool waitLoaded_ = false;
    RetryHold serviceHold_;
    std::map<HoldKey, RetryHold> tileHolds_;
    platform::TimerId stepTimer_ = 0;
    platform::TimerId refreshTimer_ = 0;
    bool started_ = false;  // the first pass started the steps
    bool cleanedUp_ = false;
};

}  // namespace engine
