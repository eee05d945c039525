#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/Geometry.hpp"
#include "platform/ui/NavigationBar.hpp"
#include "platform/ui/ViewController.hpp"

namespace platform::ui {

/// A stack of screens under a navigation bar. The top screen's view fills the controller's
/// view (the bar lies over it, 20 points below the top for the status bar); pushes slide in
/// from the right and pops slide out, on the run loop's clock. Appearance callbacks: the
/// incoming screen's will-appear and the outgoing one's will-disappear before the slide,
/// did-disappear and did-appear after it.
class NavigationController : public ViewController {
public:
    static constexpr double kTransitionDuration = 0.35;

    NavigationController() = default;
    explicit NavigationController(std::shared_ptr<ViewController> root);

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated);
    ViewController* topViewController() const { return stack_.empty() ? nullptr : stack_.back().get(); }
    /// The top screen, or what it presents.
    ViewController* visibleViewController() const;

    void pushViewController(const std::shared_ptr<ViewController>& controller, bool animated);
    std::shared_ptr<ViewController> popViewController(bool animated);
    std::vector<std::shared_ptr<ViewController>> popToRootViewController(bool animated);
    std::vector<std::shared_ptr<ViewController>> popToViewController(const ViewController* controller, bool animated);

    NavigationBar& navigationBar();
    /// The bottom of the bar where the stack lays it out, under the status bar; 0 while the bar
    /// is hidden. The bar's own frame is there only once the stack has been laid out (before,
    /// it lies at the top, 20 points higher); this holds before too.
    double navigationBarBottom() const;
    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated = false);
    Toolbar& toolbar();
    bool isToolbarHidden() const { return toolbarHidden_; }
    void setToolbarHidden(bool hidden, bool animated = false);
    /// Called when a screen's toolbar items change.
    void toolbarItemsChanged(ViewController* controller);

    void loadView() override;
    void viewWillLayoutSubviews() override;
    std::vector<ViewController*> childrenForAppearance() const override;
    unsigned supportedInterfaceOrientations() const override;
    StatusBarStyle preferredStatusBarStyle() const override;

private:
    void transition(const std::shared_ptr<ViewController>& from, const std::shared_ptr<ViewController>& to,
                    bool forward, bool animated, std::vector<std::shared_ptr<ViewController>> removed);
    void updateBars();
    Rect contentFrame();
    /// The top of the bar where the stack lays it out: under the status bar.
    static double navigationBarTop();

    std::vector<std::shared_ptr<ViewController>> stack_;
    std::shared_ptr<NavigationBar> bar_;
    std::shared_ptr<Toolbar> toolbar_;
    bool barHidden_ = false;
    bool toolbarHidden_ = true;
    bool transitioning_ = false;
};

}  // namespace platform::ui
