#pragma once

#include <memory>

#include "platform/ui/Control.hpp"
#include "platform/ui/Image.hpp"

namespace platform::ui {
struct Touch;
}

namespace settingskit {

class RateView;

/// Hears of a new star count chosen by touch.
class RateViewDelegate {
public:
    virtual ~RateViewDelegate() = default;
    virtual void rateViewChangedToNewRate(RateView& rateView, int stars) = 0;
};

/// Five stars in a row, centred; while editable, a touch or drag sets the whole stars up to
/// the finger (0 to 5) and tells the delegate.
class RateView : public platform::ui::Control {
public:
    static constexpr int kMaxRating = 5;

    explicit RateView(platform::ui::Rect frame = {});

    int rating() const { return rating_; }
    /// Clamped to 0...5.
    void setRating(int stars);
    bool isEditable() const { return editable_; }
    void setEditable(bool editable) { editable_ = editable; }
    double padding() const { return padding_; }
    void setPadding(double padding) { padding_ = padding; }
    void setFullStarImage(std::shared_ptr<platform::ui::Image> image) { fullStar_ = std::move(image); }
    void setEmptyStarImage(std::shared_ptr<platform::ui::Image> image) { emptyStar_ = std::move(image); }
    void setDelegate(std::weak_ptr<RateViewDelegate> delegate) { delegate_ = std::move(delegate); }

    /// The star count a touch at `x` (in the view) chooses.
    int starsAtX(double x) const;
    platform::ui::Rect starRect(int index) const;

    bool beginTracking(const platform::ui::Touch& touch, const platform::ui::Event& event) override;
    bool continueTracking(const platform::ui::Touch& touch, const platform::ui::Event& event) override;
    void endTracking(const platform::ui::Touch& touch, const platform::ui::Event& event) override;
    void drawRect(_cairo* cr, platform::ui::Rect rect) override;

private:
    void track(const platform::ui::Touch& touch);
    double starSide() const;

    int rating_ = 0;
    bool editable_ = true;
    double padding_ = 10;
    std::shared_ptr<platform::ui::Image> fullStar_, emptyStar_;
    std::weak_ptr<RateViewDelegate> delegate_;
};

}  // namespace settingskit
