#pragma once

#include <memory>

#include "engine/forecast/widgets/KZJSegmentedControlDelegate.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/ViewController.hpp"

namespace engine {

/// A segmented control wider than its view, scrolled sideways between a left and a right
/// arrow button; the arrows show only where there is more to see, and the selected
/// segment is brought into view. Re-centres when "AppTabWasSelected" is posted.
class KZJSegmentedControl : public platform::ui::ViewController, public platform::ui::ScrollViewDelegate {
public:
    /// A control of `frame` whose arrows are `arrowWidth` points wide.
    explicit KZJSegmentedControl(platform::ui::Rect frame, double arrowWidth = 40);
    static std::shared_ptr<KZJSegmentedControl> create(platform::ui::Rect frame, double arrowWidth = 40);

    const std::shared_ptr<platform::ui::ScrollView>& subScrollView() const { return subScrollView_; }
    const std::shared_ptr<platform::ui::Button>& leftArrow() const { return leftArrow_; }
    const std::shared_ptr<platform::ui::Button>& rightArrow() const { return rightArrow_; }

    /// The content: a view that tells its selected index and item count. Added to the scroll
    /// view, which owns it.
    void setSegmentedControl(const std::shared_ptr<platform::ui::View>& content);
    double segmentWidth() const { return segmentWidth_; }
    void setSegmentWidth(double width);

    void updateContentSize();
    void centerViewToSelectedSegment();
    void showArrows();
    void scrollLeft();
    void scrollRight();

    void loadView() override;
    void viewDidLoad() override;
    void scrollViewDidScroll(platform::ui::ScrollView&) override;

private:
    KZJSegmentedControlDelegate* content() const;

    platform::ui::Rect initialFrame_;
    std::shared_ptr<platform::ui::ScrollView> subScrollView_;
    std::shared_ptr<platform::ui::Button> leftArrow_;
    std::shared_ptr<platform::ui::Button> rightArrow_;
    std::weak_ptr<platform::ui::View> segmentedControl_;
    double segmentWidth_ = 0;
    platform::ObserverToken tabSelected_;
};

}  // namespace engine
