#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/NavigationItem.hpp"
#include "platform/ui/View.hpp"

namespace platform::ui {

class NavigationController;
class BarButtonItem;

/// Interface orientations as mask bits (the platform's values).
enum InterfaceOrientationMask : unsigned {
    InterfaceOrientationMaskPortrait = 1 << 1,
    InterfaceOrientationMaskPortraitUpsideDown = 1 << 2,
    InterfaceOrientationMaskLandscapeRight = 1 << 3,
    InterfaceOrientationMaskLandscapeLeft = 1 << 4,
    InterfaceOrientationMaskLandscape = (1 << 3) | (1 << 4),
    InterfaceOrientationMaskAll = (1 << 1) | (1 << 2) | (1 << 3) | (1 << 4),
    InterfaceOrientationMaskAllButUpsideDown = (1 << 1) | (1 << 3) | (1 << 4),
};

enum class StatusBarStyle { Default, LightContent };

/// Manages one screen's view and its lifecycle. The view is made on first use (`loadView`,
/// then `viewDidLoad`); appearance callbacks come in the platform's order: will appear,
/// (layout), did appear; will disappear, did disappear. Containers forward them to the
/// children they show (`childrenForAppearance`).
class ViewController : public std::enable_shared_from_this<ViewController> {
public:
    ViewController();
    virtual ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    /// The dynamic type's name without namespaces.
    virtual std::string className() const;

    // The view.
    const std::shared_ptr<View>& view();
    /// The view at `frame`. One not made yet is made there, so what `viewDidLoad` lays out
    /// fits the place a container gives it (not the screen's shape, which a turned screen
    /// over it may have changed).
    const std::shared_ptr<View>& viewWithFrame(Rect frame);
    bool isViewLoaded() const { return view_ != nullptr; }
    void setView(std::shared_ptr<View> view);
    /// Makes the view; the default is a plain view of the screen's size.
    virtual void loadView();
    /// Where a view being made goes: the frame a container asked for, else the screen.
    Rect frameForNewView() const;
    virtual void viewDidLoad();
    virtual void viewWillAppear(bool animated);
    virtual void viewDidAppear(bool animated);
    virtual void viewWillDisappear(bool animated);
    virtual void viewDidDisappear(bool animated);
    virtual void viewWillLayoutSubviews();
    virtual void viewDidLayoutSubviews();
    virtual void didReceiveMemoryWarning();
    /// Whether the view is on screen (between did appear and will disappear).
    bool isAppeared() const { return appearance_ == Appearance::Appeared; }
    /// Between will appear and did appear (a presented screen still sliding in).
    bool isAppearing() const { return appearance_ == Appearance::Appearing; }
    /// Between will disappear and did disappear.
    bool isDisappearing() const { return appearance_ == Appearance::Disappearing; }

    // Title and navigation.
    const std::string& title() const { return title_; }
    virtual void setTitle(const std::string& title);
    NavigationItem& navigationItem();
    const std::shared_ptr<NavigationItem>& navigationItemPointer();
    /// The nearest navigation controller above (this controller's or a parent's).
    NavigationController* navigationController() const;
    /// Where the screen's content begins: under the bar of its navigation stack, where the
    /// stack lays the bar out (`NavigationController::navigationBarBottom`), so the same before
    /// the stack's first layout as after it; 0 outside a stack or while the stack hides its bar.
    double contentTop() const;
    const std::vector<std::shared_ptr<BarButtonItem>>& toolbarItems() const { return toolbarItems_; }
    void setToolbarItems(std::vector<std::shared_ptr<BarButtonItem>> items);

    // Containment.
    ViewController* parentViewController() const { return parent_; }
    const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return children_; }
    void addChildViewController(const std::shared_ptr<ViewController>& child);
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(ViewController* parent);
    virtual void didMoveToParentViewController(ViewController* parent);
    /// The children that appear and disappear with this controller.
    virtual std::vector<ViewController*> childrenForAppearance() const;

    // Modal presentation: the presented controller's view covers the window.
    void presentViewController(const std::shared_ptr<ViewController>& controller, bool animated,
                               std::function<void()> completion = {});
    /// Dismisses what this controller presented (or, when it presents nothing, itself).
    void dismissViewController(bool animated, std::function<void()> completion = {});
    ViewController* presentedViewController() const { return presented_.get(); }
    ViewController* presentingViewController() const { return presenting_; }
    /// Between the start and the end of its dismissal. A screen presented meanwhile goes over
    /// the one this uncovers, not over this.
    bool isBeingDismissed() const { return beingDismissed_; }

    // Appearance questions the window and the app ask.
    virtual unsigned supportedInterfaceOrientations() const { return InterfaceOrientationMaskPortrait; }
    /// The screen turned and the controller's view now has `size`; a container passes it on
    /// to its children.
    virtual void viewWillTransitionToSize(Size size);
    virtual bool shouldAutorotate() const { return true; }
    virtual StatusBarStyle preferredStatusBarStyle() const { return StatusBarStyle::Default; }
    virtual bool prefersStatusBarHidden() const { return false; }

    /// Drives the appearance callbacks of this controller and its appearance children.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

    /// How long a modal slide takes.
    static constexpr double kPresentationDuration = 0.3;

protected:
    void setParent(ViewController* parent) { parent_ = parent; }

private:
    /// The end of a dismissal from `presenter`: the view leaves, both screens end their
    /// appearance transitions, and the presenter shows again unless it presents another.
    void completeDismissal(ViewController& presenter);

    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };

    std::shared_ptr<View> view_;
    std::string title_;
    std::shared_ptr<NavigationItem> navigationItem_;
    std::vector<std::shared_ptr<BarButtonItem>> toolbarItems_;
    ViewController* parent_ = nullptr;
    std::vector<std::shared_ptr<ViewController>> children_;
    std::shared_ptr<ViewController> presented_;
    ViewController* presenting_ = nullptr;
    Appearance appearance_ = Appearance::Disappeared;
    bool loading_ = false;
    std::optional<Rect> newViewFrame_;
    bool transitionAnimated_ = false;
    bool beingDismissed_ = false;
    // Counts this screen's presentations and dismissals: the end of one that a later one took
    // over (its slide cut short) changes nothing.
    unsigned modalTransition_ = 0;
};

}  // namespace platform::ui
