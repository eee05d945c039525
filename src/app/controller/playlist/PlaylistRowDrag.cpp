/*
 * Turns a pressed table row into a floating picture, moves it with the touch and settles it back.
 * snapshot_ ties the steps together: lift sets it, follow moves whatever it holds, and drop takes
 * it away before animating, so the late end of a lift can tell that its picture is no longer
 * current.
 */
#include "app/controller/playlist/PlaylistRowDrag.hpp"

#include <utility>

#include "platform/ui/Geometry.hpp"

namespace app {

std::shared_ptr<platform::ui::ImageView> PlaylistRowDrag::customSnapshotFromView(platform::ui::View& view) {
    auto snapshot = std::make_shared<platform::ui::ImageView>(view.snapshot());
    // A layer that masks to its bounds also cuts off its own shadow.
    snapshot->layer().setMasksToBounds(false);
    snapshot->layer().setCornerRadius(0);
    snapshot->layer().setShadowOffset({-5, 0});
    snapshot->layer().setShadowRadius(5);
    snapshot->layer().setShadowOpacity(0.4f);
    return snapshot;
}

void PlaylistRowDrag::lift(platform::ui::TableView& table, const std::shared_ptr<platform::ui::TableViewCell>& cell,
                           double touchY) {
    auto snapshot = customSnapshotFromView(*cell);
    snapshot->setFrame(cell->frame());
    snapshot->setAlpha(0);
    table.addSubview(snapshot);
    snapshot_ = snapshot;
    // The completion runs after lift has returned, so it holds the drag and the cell weakly; the
    // picture is held strongly for the comparison.
    std::weak_ptr<PlaylistRowDrag> weak = weak_from_this();
    std::weak_ptr<platform::ui::TableViewCell> weakCell = cell;
    platform::ui::View::animate(
        kLiftAnimationDuration,
        [&] {
            snapshot->setCenter({snapshot->center().x, touchY});
            snapshot->setTransform(platform::ui::AffineTransform::scale(kLiftScale, kLiftScale));
            snapshot->setAlpha(kLiftedAlpha);
            cell->setAlpha(0);
        },
        [weak, weakCell, snapshot](bool) {
            auto drag = weak.lock();
            auto lifted = weakCell.lock();
            // A row dropped before it was fully lifted stays shown.
            if (drag && lifted && drag->snapshot_ == snapshot) lifted->setHidden(true);
        });
}

void PlaylistRowDrag::follow(double touchY) {
    if (snapshot_) snapshot_->setCenter({snapshot_->center().x, touchY});
}

void PlaylistRowDrag::drop(const std::shared_ptr<platform::ui::TableViewCell>& cell) {
    // Emptied first, so follow and a lift completion still to come see that the drag is over.
    auto snapshot = std::move(snapshot_);
    snapshot_.reset();
    if (cell) {
        // Shown again but transparent, so the row can fade in while its picture fades out.
        cell->setHidden(false);
        cell->setAlpha(0);
    }
    // Without a picture there is nothing to fade against, so the row shows at once.
    if (!snapshot) {
        if (cell) cell->setAlpha(1);
        return;
    }
    platform::ui::View::animate(
        kLiftAnimationDuration,
        [&] {
            if (cell) snapshot->setCenter(cell->center());
            snapshot->setTransform(platform::ui::AffineTransform::identity());
            snapshot->setAlpha(0);
            if (cell) cell->setAlpha(1);
        },
        [snapshot](bool) { snapshot->removeFromSuperview(); });
}

}  // namespace app
