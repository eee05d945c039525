#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "app/controller/base/BaseViewController.hpp"
#include "app/controller/tutorial/TutorialSlideViewController.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/PageViewController.hpp"

namespace app {

/// The tutorial: slides paged sideways above a bar with previous and next arrows, one dot
/// per slide and a "done" button on the last slide. The app form has six slides; the
/// playlist form (`setShowPlaylist(true)` before the view loads) has three, the first of which
/// says how to fill an empty list or, with `setPlaylistHasStories(true)`, one that holds stories.
///
/// It never closes itself: "done" posts the tutorial-done notification with the tutorial as
/// sender, and whoever opened it closes it. Main thread only.
class TutorialViewController : public BaseViewController, public platform::ui::PageViewControllerDataSource {
public:
    using BaseViewController::BaseViewController;
    static constexpr std::size_t kAppSlideCount = 6;
    static constexpr std::size_t kPlaylistSlideCount = 3;
    static constexpr double kDotSpacing = 10;
    static constexpr double kDotSize = 7;
    static constexpr double kBarHeight = 44;

    /// What one slide shows: its icon, its picture and the localization key of its text.
    struct Slide {
        const char* icon;
        const char* picture;
        std::string textKey;
    };
    /// The slides of a form, in order.
    static std::vector<Slide> slides(bool playlist, bool playlistHasStories = false);

    ~TutorialViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    /// A new slide for `index` of the current form.
    std::shared_ptr<TutorialSlideViewController> viewControllerAtIndex(std::size_t index);
    std::shared_ptr<platform::ui::ViewController> pageViewControllerViewControllerBeforeViewController(
        platform::ui::PageViewController& pager, platform::ui::ViewController& page) override;
    std::shared_ptr<platform::ui::ViewController> pageViewControllerViewControllerAfterViewController(
        platform::ui::PageViewController& pager, platform::ui::ViewController& page) override;

    void onPreviousButtonClick();
    void onNextButtonClick();
    void onDoneButtonClick();
    void onTutorialSlideChanged(const platform::Notification& notification);
    /// Marks slide `index` in the dots and shows the buttons that make sense there.
    void setActiveSlide(std::size_t index);

    bool showPlaylist() const { return showPlaylist_; }
    void setShowPlaylist(bool playlist) { showPlaylist_ = playlist; }
    bool playlistHasStories() const { return playlistHasStories_; }
    /// Whether the playlist form opens over a list that already holds stories, set before the
    /// view loads: its first slide then does not call the list empty.
    void setPlaylistHasStories(bool hasStories) { playlistHasStories_ = hasStories; }
    std::size_t numSlides() const { return numSlides_; }
    long currentSlide() const { return currentSlide_; }

    const std::shared_ptr<platform::ui::PageViewController>& pageController() const { return pageController_; }
    const std::shared_ptr<platform::ui::View>& paginationView() const { return paginationView_; }
    const std::shared_ptr<platform::ui::View>& dotsView() const { return dotsView_; }
    const std::shared_ptr<platform::ui::Button>& previousButton() const { return previousButton_; }
    const std::shared_ptr<platform::ui::Button>& nextButton() const { return nextButton_; }
    const std::shared_ptr<platform::ui::Button>& doneButton() const { return doneButton_; }
    const std::vector<std::shared_ptr<platform::ui::ImageView>>& dots() const { return dots_; }

private:
    void createButtons(double barWidth);
    void createDots(double viewWidth);
    void showSlide(std::size_t index, platform::ui::PageViewControllerNavigationDirection direction);

    bool showPlaylist_ = false;
    bool playlistHasStories_ = false;
    std::size_t numSlides_ = kAppSlideCount;
    long currentSlide_ = 0;
    std::shared_ptr<platform::ui::Image> activeDotImage_, inactiveDotImage_;
    std::shared_ptr<platform::ui::PageViewController> pageController_;
    std::shared_ptr<platform::ui::View> paginationView_, dotsView_;
    std::shared_ptr<platform::ui::Button> previousButton_, nextButton_, doneButton_;
    std::vector<std::shared_ptr<platform::ui::ImageView>> dots_;
    platform::ObserverToken slideObserver_;
};

}  // namespace app
