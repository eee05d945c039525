/*
 * Runs the paged tutorial from a fixed table of slides. The pager asks for neighbours as the user
 * swipes, and the arrows push a page into it; both get a fresh page from viewControllerAtIndex.
 * Dots and buttons are not updated by the request but by the notification the slide posts once it
 * has appeared, which ends in setActiveSlide. The choice of form must be made before the view
 * loads, because the slide count and the dots are fixed then.
 */
#include "app/controller/tutorial/TutorialViewController.hpp"

#include <cctype>
#include <cstdio>

#include "app/text/StringUtils.hpp"
#include "app/util/AnalyticsEvents.hpp"
#include "app/util/AppNotifications.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/ui/Image.hpp"

namespace app {

using platform::ui::Button;
using platform::ui::Color;
using platform::ui::ControlEventTouchUpInside;
using platform::ui::Image;
using platform::ui::PageViewControllerNavigationDirection;
using platform::ui::Rect;

namespace {

// The cast to unsigned char is needed because toupper is undefined for negative values, which
// bytes above 127 become where char is signed.
std::string upperCased(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The index is widened to unsigned long to match the %lu in the formats:
// "tutorial_description_%lu" with 2 gives "tutorial_description_2". A key longer than 63
// characters would be cut off.
std::string textKey(const char* format, std::size_t index) {
    char key[64];
    std::snprintf(key, sizeof key, format, static_cast<unsigned long>(index));
    return key;
}

}  // namespace

// A row's position is at once the slide's index and the number in its text key, so reordering rows
// also changes which text goes with which picture. The row counts must stay equal to
// kAppSlideCount and kPlaylistSlideCount: the dots and the paging limits come from those
// constants, not from this table.
std::vector<TutorialViewController::Slide> TutorialViewController::slides(bool playlist, bool playlistHasStories) {
    struct Art {
        const char* icon;
        const char* picture;
    };
    static const Art app[] = {{"tutorial_speaker_icon.png", "tut1.jpg"}, {"tutorial_menu_icon.png", "tut2.jpg"},
                              {"tutorial_plus_icon.png", "tut3.jpg"},    {"tutorial_minus_icon.png", "tut4.jpg"},
                              {"tutorial_heart_icon.png", "tut5.jpg"},   {"article_icon.png", "tut6.jpg"}};
    static const Art list[] = {{"tutorial_plus_icon.png", "tutorial_playlist_empty.png"},
                               {"move_arrows.png", "tutorial_move_img.png"},
                               {"trash_icon.png", "tutorial_delete_img.png"}};
    std::vector<Slide> out;
    if (playlist) {
        for (std::size_t i = 0; i < std::size(list); ++i)
            out.push_back({list[i].icon, list[i].picture, textKey("playlist_tutorial_description_%lu", i)});
        // The list it opens over holds stories: the first slide shows one more joining them.
        if (playlistHasStories)
            out.front() = {out.front().icon, "tutorial_playlist_add.png", "playlist_tutorial_description_0_stories"};
    } else {
        for (std::size_t i = 0; i < std::size(app); ++i)
            out.push_back({app[i].icon, app[i].picture, textKey("tutorial_description_%lu", i)});
    }
    return out;
}

// The pager may be held elsewhere for longer than the tutorial, so it is told to stop asking it
// for pages. There is no pager if the view never loaded.
TutorialViewController::~TutorialViewController() {
    if (pageController_) pageController_->setDataSource({});
}

void TutorialViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(Color::lightGray());
    // Set before anything else is built, since createDots and the first page's next-button flag
    // both read it.
    numSlides_ = showPlaylist_ ? kPlaylistSlideCount : kAppSlideCount;
    currentSlide_ = 0;
    activeDotImage_ = Image::named("dot_active.png");
    inactiveDotImage_ = Image::named("dot_nonactive.png");

    const double width = view()->bounds().width();
    const double height = view()->bounds().height();
    paginationView_ = std::make_shared<platform::ui::View>(Rect(0, height - kBarHeight, width, kBarHeight));
    createButtons(width);
    createDots(width);
    paginationView_->addSubview(previousButton_);
    paginationView_->addSubview(nextButton_);
    paginationView_->addSubview(doneButton_);
    paginationView_->addSubview(dotsView_);

    pageController_ = std::make_shared<platform::ui::PageViewController>();
    // shared_from_this requires the tutorial to be owned by a shared_ptr already, so it cannot be
    // loaded as a plain stack object.
    pageController_->setDataSource(std::static_pointer_cast<TutorialViewController>(shared_from_this()));
    pageController_->view()->setFrame(view()->bounds());
    pageController_->setViewControllers({viewControllerAtIndex(0)}, PageViewControllerNavigationDirection::Forward,
                                        false);
    addChildViewController(pageController_);
    view()->addSubview(pageController_->view());
    pageController_->didMoveToParentViewController(this);
    // Added after the pager's view, which fills the whole screen and would otherwise cover the
    // bar.
    view()->addSubview(paginationView_);

    // The first state is set directly, as the observer is registered only on the next line;
    // buttons and dots must exist by now.
    setActiveSlide(0);
    slideObserver_ = notifications::observe(notifications::kTutorialSlideChanged,
                                            [this](const platform::Notification& n) { onTutorialSlideChanged(n); });
}

void TutorialViewController::createButtons(double barWidth) {
    // The tutorial owns the buttons, so a strong pointer in their actions would form a cycle and
    // keep it alive for good. A tap that comes after the tutorial is gone does nothing.
    std::weak_ptr<TutorialViewController> weak = std::static_pointer_cast<TutorialViewController>(shared_from_this());
    auto action = [weak](void (TutorialViewController::*handler)()) {
        return [weak, handler](platform::ui::Control&) {
            if (auto self = weak.lock()) ((*self).*handler)();
        };
    };
    previousButton_ = Button::create(Button::Type::Custom, Rect(0, 0, kBarHeight, kBarHeight));
    previousButton_->setImage(Image::named("tutorial_left_arrow.png"));
    previousButton_->addTarget(action(&TutorialViewController::onPreviousButtonClick), ControlEventTouchUpInside);

    nextButton_ = Button::create(Button::Type::Custom, Rect(barWidth - kBarHeight, 0, kBarHeight, kBarHeight));
    nextButton_->setImage(Image::named("tutorial_right_arrow.png"));
    nextButton_->addTarget(action(&TutorialViewController::onNextButtonClick), ControlEventTouchUpInside);

    doneButton_ = Button::create(Button::Type::Custom);
    doneButton_->setTitle(upperCased(string::localizedOrEmpty("label_done")));
    doneButton_->setTitleColor(Color::white());
    doneButton_->sizeToFit();
    // The title's fitted width gets 20 extra so the tap area is wider than the word. The button
    // sits at the right end, over the next arrow's place; setActiveSlide shows just one of the
    // two.
    const double doneWidth = doneButton_->frame().width() + 20;
    doneButton_->setFrame(Rect(barWidth - doneWidth, kBarHeight / 2 - 22, doneWidth, 44));
    doneButton_->addTarget(action(&TutorialViewController::onDoneButtonClick), ControlEventTouchUpInside);
}

void TutorialViewController::createDots(double viewWidth) {
    const auto count = static_cast<double>(numSlides_);
    // There is one gap fewer than there are dots: six slides give 6 × 7 + 10 × 5 = 92, three give
    // 41. On a view 320 wide the six-dot row starts at 160 − 46 = 114.
    const double dotsWidth = count * kDotSize + kDotSpacing * (count - 1);
    dotsView_ = std::make_shared<platform::ui::View>(Rect(viewWidth / 2 - dotsWidth / 2, 18, dotsWidth, kDotSize));
    dots_.clear();
    for (std::size_t i = 0; i < numSlides_; ++i) {
        // Dots are 17 apart, so the sixth starts at 85 and ends at 92, exactly the row's width.
        // They have no image until setActiveSlide gives them one.
        auto dot = std::make_shared<platform::ui::ImageView>(
            Rect(static_cast<double>(i) * (kDotSize + kDotSpacing), 0, kDotSize, kDotSize));
        dotsView_->addSubview(dot);
        dots_.push_back(dot);
    }
}

void TutorialViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    analytics::sendScreenView("Tutorial");
}

// Makes a new page on each call, so nothing set on an earlier page carries over. An index past the
// table gives null, which showSlide takes as nothing to show.
std::shared_ptr<TutorialSlideViewController> TutorialViewController::viewControllerAtIndex(std::size_t index) {
    const auto table = slides(showPlaylist_, playlistHasStories_);
    if (index >= table.size()) return nullptr;
    const auto& slide = table[index];
    auto page = std::make_shared<TutorialSlideViewController>(context());
    page->setDescriptionIcon(Image::named(slide.icon));
    page->setBackgroundImage(Image::named(slide.picture));
    page->setDescriptionText(string::localizedOrEmpty(slide.textKey));
    page->setIndex(index);
    page->setShowNextButton(index + 1 < numSlides_);
    page->setShowPreviousButton(index > 0);
    return page;
}

std::shared_ptr<platform::ui::ViewController>
TutorialViewController::pageViewControllerViewControllerBeforeViewController(platform::ui::PageViewController&,
                                                                             platform::ui::ViewController& page) {
    const auto* slide = dynamic_cast<TutorialSlideViewController*>(&page);
    // The index is unsigned, so slide 0 must be caught before the subtraction, which would wrap
    // round to a huge number. Null tells the pager there is no page on that side.
    if (!slide || slide->index() == 0) return nullptr;
    return viewControllerAtIndex(slide->index() - 1);
}

std::shared_ptr<platform::ui::ViewController>
TutorialViewController::pageViewControllerViewControllerAfterViewController(platform::ui::PageViewController&,
                                                                            platform::ui::ViewController& page) {
    const auto* slide = dynamic_cast<TutorialSlideViewController*>(&page);
    // Adding to the index rather than subtracting from the count avoids unsigned wrap-around. In
    // the app form slide 5 gives 6 >= 6, so paging ends there.
    if (!slide || slide->index() + 1 >= numSlides_) return nullptr;
    return viewControllerAtIndex(slide->index() + 1);
}

void TutorialViewController::showSlide(std::size_t index, PageViewControllerNavigationDirection direction) {
    if (auto page = viewControllerAtIndex(index)) pageController_->setViewControllers({page}, direction, true);
}

void TutorialViewController::onPreviousButtonClick() {
    if (currentSlide_ <= 0) return;
    // The index moves at once, before the page has appeared, so a second quick tap counts from the
    // new slide. The slide's own announcement later sets it again through setActiveSlide.
    --currentSlide_;
    showSlide(static_cast<std::size_t>(currentSlide_), PageViewControllerNavigationDirection::Reverse);
}

void TutorialViewController::onNextButtonClick() {
    // The count is cast to the signed type of currentSlide_ to avoid a mixed comparison. On the
    // last slide the tap is ignored.
    if (currentSlide_ + 1 >= static_cast<long>(numSlides_)) return;
    ++currentSlide_;
    showSlide(static_cast<std::size_t>(currentSlide_), PageViewControllerNavigationDirection::Forward);
}

void TutorialViewController::onDoneButtonClick() {
    notifications::postTutorialDone(this);
}

void TutorialViewController::onTutorialSlideChanged(const platform::Notification& notification) {
    // Only this tutorial's own pages move its dots: another tutorial (the playlist's, over
    // the side menu's) announces slides too. The sender is compared, never dereferenced.
    if (!pageController_) return;
    for (const auto& page : pageController_->loadedPages()) {
        // Cast to the slide type before the comparison as a plain address, because with several
        // base classes the address can depend on the pointer's type. Pages of other types give
        // null and are skipped.
        const auto* slide = dynamic_cast<const TutorialSlideViewController*>(page.get());
        if (slide && static_cast<const void*>(slide) == notification.sender) {
            setActiveSlide(slide->index());
            return;
        }
    }
}

// The one place where the current index, dots and buttons are brought into line. In the app form
// index 0 shows only the next arrow, 1 to 4 show both arrows, and 5 shows the previous arrow and
// "done".
void TutorialViewController::setActiveSlide(std::size_t index) {
    currentSlide_ = static_cast<long>(index);
    if (!dotsView_->subviews().empty() && !dots_.empty()) {
        for (std::size_t i = 0; i < dots_.size(); ++i)
            dots_[i]->setImage(i == index ? activeDotImage_ : inactiveDotImage_);
    }
    previousButton_->setHidden(index == 0);
    nextButton_->setHidden(index + 1 == numSlides_);
    doneButton_->setHidden(index + 1 != numSlides_);
}

}  // namespace app
