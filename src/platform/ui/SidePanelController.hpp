#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/ViewController.hpp"

namespace platform::ui {

class BarButtonItem;
class Image;

/// A container with a left panel of fixed width under a centre panel that slides right to
/// reveal it. A right swipe on the centre panel's first screen opens the left panel, unless it
/// starts on a view that takes such drags itself (`View::takesDrag`); while it
/// is open, the centre panel takes no touches of its own: a tap or a left swipe on it brings
/// it back. Showing either panel animates on the run loop's clock, no longer than
/// `maximumAnimationDuration` (less for a shorter distance); the state can be observed;
/// the centre panel's first screen gets the standard left bar-button items when it has
/// none; and `onCenterPanelShowComplete` runs each time the centre has been shown.
class SidePanelController : public ViewController {
public:
    enum class State { CenterVisible, LeftVisible };
    using StateObserver = std::function<void(State)>;

    SidePanelController();
    ~SidePanelController() override;

    const std::shared_ptr<ViewController>& leftPanel() const { return left_; }
    void setLeftPanel(std::shared_ptr<ViewController> panel);
    const std::shared_ptr<ViewController>& centerPanel() const { return center_; }
    /// Replaces the centre panel and brings it forward (with a small bounce when
    /// `bounceOnCenterPanelChange` is set and the left panel was showing).
    void setCenterPanel(std::shared_ptr<ViewController> panel);

    double leftFixedWidth() const { return leftFixedWidth_; }
    void setLeftFixedWidth(double width);
    double maximumAnimationDuration() const { return maximumAnimationDuration_; }
    void setMaximumAnimationDuration(double seconds) { maximumAnimationDuration_ = seconds; }
    bool bounceOnCenterPanelChange() const { return bounceOnCenterPanelChange_; }
    void setBounceOnCenterPanelChange(bool bounce) { bounceOnCenterPanelChange_ = bounce; }
    bool shouldDelegateAutorotateToVisiblePanel() const { return delegateAutorotate_; }
    void setShouldDelegateAutorotateToVisiblePanel(bool v) { delegateAutorotate_ = v; }

    State state() const { return state_; }
    /// Called with the new state after every change; returns an id for `removeStateObserver`.
    int addStateObserver(StateObserver observer);
    void removeStateObserver(int id);

    void showLeftPanelAnimated(bool animated);
    void showCenterPanelAnimated(bool animated);
    void toggleLeftPanel();

    /// The image of the standard left button; subclasses supply their own.
    virtual std::shared_ptr<Image> defaultImage() const;
    /// The standard left button: the default image, toggling the left panel.
    std::shared_ptr<BarButtonItem> leftButtonForCenterPanel();
    /// What the centre panel's first screen gets when it has no left items of its own.
    virtual std::vector<std::shared_ptr<BarButtonItem>> leftBarButtonItemsForCenterPanel();
    /// Styling hooks for each panel's view and for the container.
    virtual void stylePanel(View& panel);
    virtual void styleContainer(View& container, bool animated, double duration);
    /// Runs every time the centre panel has finished showing (animated or not).
    virtual void onCenterPanelShowComplete() {}

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    unsigned supportedInterfaceOrientations() const override;
    std::vector<ViewController*> childrenForAppearance() const override;

private:
    void installPanel(const std::shared_ptr<ViewController>& panel, View& container);
    void installGestures();
    /// A right swipe opens the left panel only over the centre's first screen.
    bool swipeMayOpenLeftPanel() const;
    void coverCenterPanel(bool covered);
    void decorateCenterPanel();
    void slideCenter(double x, bool animated, std::function<void()> done);
    void setState(State state);
    double durationFor(double distance) const;

    std::shared_ptr<ViewController> left_;
    std::shared_ptr<ViewController> center_;
    std::shared_ptr<View> leftContainer_;
    std::shared_ptr<View> centerContainer_;
    /// Over the centre panel while the left panel shows, so taps close the left panel.
    std::shared_ptr<View> centerCover_;
    double leftFixedWidth_ = 0;
    double maximumAnimationDuration_ = 0.2;
    bool bounceOnCenterPanelChange_ = true;
    bool delegateAutorotate_ = true;
    State state_ = State::CenterVisible;
    std::vector<std::pair<int, StateObserver>> observers_;
    int nextObserver_ = 1;
    int slideGeneration_ = 0;
};

}  // namespace platform::ui
