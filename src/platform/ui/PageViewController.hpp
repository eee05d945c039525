#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/Geometry.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/ViewController.hpp"

namespace platform::ui {

class PageViewController;

enum class PageViewControllerNavigationDirection { Forward, Reverse };

/// Supplies the pages either side of a page; none means there is no page that way.
class PageViewControllerDataSource {
public:
    virtual ~PageViewControllerDataSource() = default;
    virtual std::shared_ptr<ViewController> pageViewControllerViewControllerBeforeViewController(
        PageViewController& pager, ViewController& page) = 0;
    virtual std::shared_ptr<ViewController> pageViewControllerViewControllerAfterViewController(
        PageViewController& pager, ViewController& page) = 0;
};

/// Hears of page turns the user makes; turns made by `setViewControllers` are not reported.
class PageViewControllerDelegate {
public:
    virtual ~PageViewControllerDelegate() = default;
    virtual void pageViewControllerWillTransitionToViewControllers(PageViewController&,
                                                                   const std::vector<ViewController*>&) {}
    /// After every drag of the pages: `completed` is false when the drag went back to the
    /// page it started on.
    virtual void pageViewControllerDidFinishAnimatingPreviousViewControllersTransitionCompleted(
        PageViewController&, bool /*finished*/, const std::vector<std::shared_ptr<ViewController>>& /*previous*/,
        bool /*completed*/) {}
};

/// Pages through screens sideways with the scroll transition: the page shown and its two
/// neighbours (asked of the data source whenever the page changes) sit side by side in a
/// paging scroll view, each page's view in a slot of its own (a page may frame its view at
/// (0, 0) within the slot). Only the page shown is a visible child for appearance callbacks, so
/// a page hears did-appear once it has settled on screen.
class PageViewController : public ViewController {
public:
    using Completion = std::function<void(bool finished)>;

    PageViewController();
    ~PageViewController() override;

    std::weak_ptr<PageViewControllerDataSource> dataSource() const { return dataSource_; }
    void setDataSource(std::weak_ptr<PageViewControllerDataSource> source) { dataSource_ = std::move(source); }
    std::weak_ptr<PageViewControllerDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<PageViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    /// The page shown (one page with this transition), or none before the first is set.
    std::vector<std::shared_ptr<ViewController>> viewControllers() const;
    /// Shows the first of `controllers`; animated, it slides in from the side `direction`
    /// names and `completion` runs once it has settled.
    void setViewControllers(const std::vector<std::shared_ptr<ViewController>>& controllers,
                            PageViewControllerNavigationDirection direction, bool animated, Completion completion = {});

    /// The pages held now: the one shown and the neighbours on either side.
    std::vector<std::shared_ptr<ViewController>> loadedPages() const;
    const std::shared_ptr<ScrollView>& scrollView() const { return scroll_; }

    void loadView() override;
    void viewDidLayoutSubviews() override;
    std::vector<ViewController*> childrenForAppearance() const override;

private:
    class Tracker;
    friend class Tracker;

    void askNeighbours();
    void layoutPages();
    void adopt(const std::shared_ptr<ViewController>& page);
    void release(const std::shared_ptr<ViewController>& page);
    /// The view holding an adopted page's view in the scroll view.
    static View* slotOf(ViewController& page);
    /// The page whose slot the scroll view's offset lies nearest.
    std::shared_ptr<ViewController> pageUnderOffset() const;
    void settle();
    /// Settles on the page under the offset while a finger takes hold of the pages, leaving the
    /// content where it is on screen.
    void settleUnderFinger();
    void show(std::shared_ptr<ViewController> page);

    std::weak_ptr<PageViewControllerDataSource> dataSource_;
    std::weak_ptr<PageViewControllerDelegate> delegate_;
    std::shared_ptr<ScrollView> scroll_;
    std::shared_ptr<Tracker> tracker_;
    std::shared_ptr<ViewController> previous_, current_, next_;
    Completion pendingCompletion_;
    bool userDragging_ = false;
    Size laidOutSize_;
};

}  // namespace platform::ui
