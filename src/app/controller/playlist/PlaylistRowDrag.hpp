#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/ui/ImageView.hpp"
#include "platform/ui/TableView.hpp"
#include "platform/ui/TableViewCell.hpp"
#include "platform/ui/View.hpp"

namespace app {

/// One drag of a playlist row: the row it currently stands for and the lifted picture that
/// follows the finger. Lifting fades the row out under a growing picture; dropping settles the
/// picture back into the row's place. Which rows exchange is the screen's. Main thread only;
/// held in a `std::shared_ptr`, since its animations end after the call that started them.
class PlaylistRowDrag : public std::enable_shared_from_this<PlaylistRowDrag> {
public:
    /// A lifted picture grows to this size and nearly full opacity, and shrinks and fades back
    /// into its row when dropped, each over the duration.
    static constexpr double kLiftAnimationDuration = 0.25;
    static constexpr double kLiftScale = 1.05;
    static constexpr double kLiftedAlpha = 0.98;

    /// A picture of the view, casting a shadow to its left, for a lifted row.
    static std::shared_ptr<platform::ui::ImageView> customSnapshotFromView(platform::ui::View& view);

    /// The row the drag stands for: none before it began over a row and after it ended.
    const std::optional<std::int32_t>& source() const { return source_; }
    void setSource(std::optional<std::int32_t> row) { source_ = row; }
    const std::shared_ptr<platform::ui::ImageView>& snapshot() const { return snapshot_; }
    /// Whether `row` is the lifted one, which stays hidden under its picture.
    bool isLifted(std::int32_t row) const { return snapshot_ && source_ == row; }

    /// Lifts `cell` of `table`: its picture rises to the touch at `touchY` (table coordinates).
    void lift(platform::ui::TableView& table, const std::shared_ptr<platform::ui::TableViewCell>& cell, double touchY);
    /// The picture follows the finger up and down.
    void follow(double touchY);
    /// Settles the picture back into `cell` (none when the row is off screen) and drops it.
    void drop(const std::shared_ptr<platform::ui::TableViewCell>& cell);

private:
    std::optional<std::int32_t> source_;
    std::shared_ptr<platform::ui::ImageView> snapshot_;
};

}  // namespace app
