#include "platform/ui/PageViewController.hpp"

#include <cmath>

#include "platform/ui/Color.hpp"
#include "platform/ui/Geometry.hpp"

namespace platform::ui {

/// Follows the paging scroll view for its pager (which owns it and outlives it).
class PageViewController::Tracker : public ScrollViewDelegate {
public:
    explicit Tracker(PageViewController& pager) : pager_(pager) {}
    void scrollViewWillBeginDragging(ScrollView&) override {
        // A flick while the pages still glide from the last one (or from `setViewControllers`):
        // the page they glide to is shown first, with its neighbours, so this flick turns one
        // page further instead of being spent on the glide's own page.
        if (pager_.userDragging_ || pager_.pendingCompletion_) pager_.settleUnderFinger();
        if (!pager_.userDragging_) {
            pager_.userDragging_ = true;
            std::vector<ViewController*> pending;
            for (auto* page : {pager_.previous_.get(), pager_.next_.get()})
                if (page) pending.push_back(page);
            if (auto d = pager_.delegate_.lock()) d->pageViewControllerWillTransitionToViewControllers(pager_, pending);
        }
    }
    void scrollViewDidEndDragging(ScrollView&, bool decelerate) override {
        if (!decelerate) pager_.settle();
    }
    void scrollViewDidEndDecelerating(ScrollView&) override { pager_.settle(); }
    void scrollViewDidEndScrollingAnimation(ScrollView&) override { pager_.settle(); }

private:
    PageViewController& pager_;
};

PageViewController::PageViewController() = default;

PageViewController::~PageViewController() {
    if (scroll_) scroll_->setDelegate({});
}

void PageViewController::loadView() {
    auto root = std::make_shared<View>(frameForNewView());
    scroll_ = std::make_shared<ScrollView>(root->bounds());
    scroll_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    scroll_->setPagingEnabled(true);
    scroll_->setDirectionalLockEnabled(true);
    scroll_->setShowsHorizontalScrollIndicator(false);
    scroll_->setShowsVerticalScrollIndicator(false);
    scroll_->setScrollsToTop(false);
    tracker_ = std::make_shared<Tracker>(*this);
    scroll_->setDelegate(tracker_);
    root->addSubview(scroll_);
    setView(root);
}

std::vector<std::shared_ptr<ViewController>> PageViewController::viewControllers() const {
    if (!current_) return {};
    return {current_};
}

std::vector<std::shared_ptr<ViewController>> PageViewController::loadedPages() const {
    std::vector<std::shared_ptr<ViewController>> pages;
    for (const auto& page : {previous_, current_, next_})
        if (page) pages.push_back(page);
    return pages;
}

std::vector<ViewController*> PageViewController::childrenForAppearance() const {
    if (current_ && current_->isViewLoaded() && current_->view()->window()) return {current_.get()};
    return {};
}

// Each page sits in a slot of its own in the scroll view, so a page that frames its own view
// at (0, 0), as pages do when they lay themselves out, stays in its slot.
void PageViewController::adopt(const std::shared_ptr<ViewController>& page) {
    if (!page || page->parentViewController() == this) return;
    addChildViewController(page);
    auto slot = std::make_shared<View>(scroll_->bounds());
    slot->setBackgroundColor(Color::clear());
    // A page made while a turned screen lies over the pager lays itself out at the pager's
    // size, not the screen's.
    slot->addSubview(page->viewWithFrame({{0, 0}, scroll_->bounds().size}));
    scroll_->addSubview(slot);
    page->didMoveToParentViewController(this);
}

void PageViewController::release(const std::shared_ptr<ViewController>& page) {
    if (!page || page == previous_ || page == current_ || page == next_) return;
    page->willMoveToParentViewController(nullptr);
    if (page->isViewLoaded()) {
        if (View* slot = page->view()->superview(); slot && slot->superview() == scroll_.get())
            slot->removeFromSuperview();
        page->view()->removeFromSuperview();
    }
    page->removeFromParentViewController();
}

View* PageViewController::slotOf(ViewController& page) {
    return page.isViewLoaded() ? page.view()->superview() : nullptr;
}

void PageViewController::askNeighbours() {
    auto oldPrevious = std::move(previous_);
    auto oldNext = std::move(next_);
    previous_.reset();
    next_.reset();
    if (auto source = dataSource_.lock(); source && current_) {
        previous_ = source->pageViewControllerViewControllerBeforeViewController(*this, *current_);
        next_ = source->pageViewControllerViewControllerAfterViewController(*this, *current_);
        // A data source that hands back the page itself would make a page beside itself.
        if (previous_ == current_) previous_.reset();
        if (next_ == current_ || next_ == previous_) next_.reset();
    }
    release(oldPrevious);
    release(oldNext);
}

void PageViewController::layoutPages() {
    if (!scroll_) return;
    const Size size = scroll_->bounds().size;
    laidOutSize_ = size;
    double x = 0;
    double currentX = 0;
    for (const auto& page : {previous_, current_, next_}) {
        if (!page) continue;
        adopt(page);
        if (page == current_) currentX = x;
        View::performWithoutAnimation([&] {
            slotOf(*page)->setFrame({x, 0, size.width, size.height});
            page->view()->setFrame({0, 0, size.width, size.height});
        });
        x += size.width;
    }
    scroll_->setContentSize({x, size.height});
    scroll_->setContentOffset({currentX, 0});
}

void PageViewController::viewDidLayoutSubviews() {
    ViewController::viewDidLayoutSubviews();
    if (scroll_ && scroll_->bounds().size != laidOutSize_ && !scroll_->isDragging() && !scroll_->isDecelerating())
        layoutPages();
}

void PageViewController::show(std::shared_ptr<ViewController> page) {
    if (page == current_) return;
    auto old = current_;
    // A page turned while the pager itself still comes on screen (a flick as a presented
    // tutorial slides in) joins that transition, and the pager's own end of it ends the page's
    // too. The page it replaces leaves now either way: that end no longer reaches it.
    const bool onScreen = isAppeared();
    const bool coming = isAppearing();
    const bool going = isDisappearing();
    if ((onScreen || coming) && old) old->beginAppearanceTransition(false, false);
    current_ = std::move(page);
    if (scroll_) adopt(current_);
    if (onScreen || coming) current_->beginAppearanceTransition(true, false);
    askNeighbours();
    release(old);
    layoutPages();
    if ((onScreen || coming || going) && old) old->endAppearanceTransition();
    if (onScreen) current_->endAppearanceTransition();
}

void PageViewController::setViewControllers(const std::vector<std::shared_ptr<ViewController>>& controllers,
                                            PageViewControllerNavigationDirection direction, bool animated,
                                            Completion completion) {
    if (controllers.empty() || !controllers.front()) return;
    auto page = controllers.front();
    view();  // the pages live in the scroll view
    if (!animated || !current_ || page == current_ || !View::areAnimationsEnabled()) {
        show(std::move(page));
        if (completion) completion(true);
        return;
    }
    // Put the new page beside the current one and scroll over to it.
    auto displaced =
        direction == PageViewControllerNavigationDirection::Forward ? std::move(next_) : std::move(previous_);
    (direction == PageViewControllerNavigationDirection::Forward ? next_ : previous_) = page;
    release(displaced);
    layoutPages();
    pendingCompletion_ = std::move(completion);
    scroll_->setContentOffset({slotOf(*page)->frame().x(), 0}, true);
}

std::shared_ptr<ViewController> PageViewController::pageUnderOffset() const {
    const double width = scroll_->bounds().width();
    const double offset = scroll_->contentOffset().x;
    std::shared_ptr<ViewController> landed = current_;
    for (const auto& page : {previous_, current_, next_}) {
        if (page && width > 0 && std::abs(slotOf(*page)->frame().x() - offset) < width / 2) landed = page;
    }
    return landed;
}

void PageViewController::settleUnderFinger() {
    if (!scroll_ || !current_) return;
    const auto landed = pageUnderOffset();
    // Where the glide had got to, from that page's own slot: the content stays under the finger.
    const double intoPage = scroll_->contentOffset().x - slotOf(*landed)->frame().x();
    settle();
    scroll_->setContentOffset({slotOf(*landed)->frame().x() + intoPage, 0});
}

void PageViewController::settle() {
    if (!scroll_ || !current_) return;
    const auto landed = pageUnderOffset();
    auto old = current_;
    const bool byUser = userDragging_;
    userDragging_ = false;
    const bool moved = landed != current_;
    if (moved) {
        show(landed);
    } else {
        layoutPages();
    }
    if (auto completion = std::move(pendingCompletion_)) {
        pendingCompletion_ = nullptr;
        completion(true);
    }
    if (byUser) {
        if (auto d = delegate_.lock())
            d->pageViewControllerDidFinishAnimatingPreviousViewControllersTransitionCompleted(*this, true, {old},
                                                                                              moved);
    }
}

}  // namespace platform::ui
