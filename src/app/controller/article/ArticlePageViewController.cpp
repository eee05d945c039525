/*
 * Runs a swipeable reading screen: it hands article pages to a pager and keeps the title, playlist
 * icon, banner and font panel in step with the page on show. viewWillAppear puts the first page in
 * from articleArray_ and currentIndex_, which must be set by then. After that the pager asks for
 * neighbours through the data source methods, and a completed swipe moves currentIndex_ and
 * refreshes the rest. The share, playlist and banner code reach their article through that same
 * index. Whether the banner is shown feeds the three frame methods, whose results updateUI applies
 * again.
 */
#include "app/controller/article/ArticlePageViewController.hpp"

#include <algorithm>
#include <cmath>

#include "app/activity/SafariActivity.hpp"
#include "app/controller/article/ArticleBodyPages.hpp"
#include "app/store/PlaylistStore.hpp"
#include "app/store/SettingsManager.hpp"
#include "app/store/UserPreferences.hpp"
#include "app/text/StringUtils.hpp"
#include "app/util/AnalyticsEvents.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/ui/AlertView.hpp"
#include "platform/ui/Font.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/NavigationItem.hpp"
#include "platform/ui/SystemIntents.hpp"
#include "platform/ui/View.hpp"

namespace app {

using platform::ui::Button;
using platform::ui::Color;
using platform::ui::ControlEventTouchUpInside;
using platform::ui::ControlEventTouchUpOutside;
using platform::ui::ControlEventValueChanged;
using platform::ui::Image;
using platform::ui::ImageRenderingMode;
using platform::ui::ImageView;
using platform::ui::Rect;
using platform::ui::View;

namespace {

constexpr const char* kShowArticleFailure = "There was a problem showing the selected article. Please try again later.";
// The two phases of the fly-to-playlist animation run back to back, 0.1875 + 0.4125 = 0.6 in
// total.
constexpr double kFlyFirstPhase = 0.1875;
constexpr double kFlySecondPhase = 0.4125;

// Template rendering keeps the shape of the image and takes its colour from the tint, so one file
// serves differing UI modes. An image that cannot be found gives null.
std::shared_ptr<Image> templateImage(const char* name) {
    auto image = Image::named(name);
    return image ? image->withRenderingMode(ImageRenderingMode::AlwaysTemplate) : nullptr;
}

// Splits 0xRRGGBB into channels between 0 and 1, fully opaque: 0x334f66 gives 51/255 = 0.2 red,
// 79/255 = 0.31 green and 102/255 = 0.4 blue.
Color hexColor(unsigned value) {
    return Color::rgba(((value >> 16) & 0xff) / 255.0, ((value >> 8) & 0xff) / 255.0, (value & 0xff) / 255.0, 1);
}

}  // namespace

// The pager is null if viewDidLoad has not run, hence the check. Both it and the banner are shared
// objects that may outlive this one, so their links back are cleared first.
ArticlePageViewController::~ArticlePageViewController() {
    if (bannerAdView()) bannerAdView()->setDelegate({});
    if (pageViewController_) {
        pageViewController_->setDataSource({});
        pageViewController_->setDelegate({});
    }
}

// Relies on shared_from_this, so the controller must already be owned by a shared_ptr; it cannot
// be called from the constructor or the destructor.
std::shared_ptr<ArticlePageViewController> ArticlePageViewController::self() {
    return std::static_pointer_cast<ArticlePageViewController>(shared_from_this());
}

// Compares the ArticlePtr handles, not the article contents, so another object with the same text
// is not found. When a handle occurs twice, the first position is returned.
int ArticlePageViewController::indexOfArticle(const std::vector<ArticlePtr>& articles, const ArticlePtr& article) {
    auto it = std::find(articles.begin(), articles.end(), article);
    return it == articles.end() ? kNotFound : static_cast<int>(it - articles.begin());
}

bool ArticlePageViewController::bannerShown() {
    return bannerAdView() && !bannerAdView()->isHidden();
}

// The pager fills what is left between the top content edge and the toolbar. With a height of 568,
// a top of 64 and no banner, that is 568 - 64 - 44 = 460; a shown banner takes its height off as
// well.
Rect ArticlePageViewController::pageViewFrame() {
    const double w = view()->bounds().width();
    const double h = view()->bounds().height();
    const double top = contentTop();
    const double banner = bannerShown() ? kBannerHeight : 0;
    return {0, top, w, h - top - kFooterToolbarHeight - banner};
}

Rect ArticlePageViewController::toolbarFrame() {
    const double w = view()->bounds().width();
    const double h = view()->bounds().height();
    const double banner = bannerShown() ? kBannerHeight : 0;
    return {0, h - kFooterToolbarHeight - banner, w, kFooterToolbarHeight};
}

// Places the panel on the toolbar's top edge: at height 568 without a banner, y is 568 - 50 - 44 =
// 474 and the panel ends at 524, where the toolbar starts. With a banner the offset is twice the
// panel height, not kBannerHeight, so the edges meet only while the two heights are equal; change
// them together.
Rect ArticlePageViewController::fontSizeAdjustFrame() {
    const double w = view()->bounds().width();
    const double h = view()->bounds().height();
    const double above = bannerShown() ? 2 * kFontPanelHeight : kFontPanelHeight;
    return {0, h - above - kFooterToolbarHeight, w, kFontPanelHeight};
}

void ArticlePageViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    pageViewController_ = std::make_shared<platform::ui::PageViewController>();
    pageViewController_->setDataSource(std::weak_ptr<platform::ui::PageViewControllerDataSource>(self()));
    pageViewController_->setDelegate(std::weak_ptr<platform::ui::PageViewControllerDelegate>(self()));
    // The child is registered first, then its view is added, and didMoveToParentViewController
    // closes the sequence. The toolbar and the font panel are added after the pager's view, which
    // keeps the panel in front of the page it overlaps.
    addChildViewController(pageViewController_);
    pageViewController_->view()->setFrame(pageViewFrame());
    view()->addSubview(pageViewController_->view());
    pageViewController_->didMoveToParentViewController(this);

    // The bar button belongs to this controller's navigation item, so a strong capture would make
    // a cycle and keep the screen alive. The toolbar buttons and the slider use a weak pointer for
    // the same reason.
    std::weak_ptr<ArticlePageViewController> weak = self();
    navigationItem().setRightBarButtonItem(
        platform::ui::BarButtonItem::withSystemItem(platform::ui::BarButtonItem::SystemItem::Action, [weak](auto&) {
            if (auto s = weak.lock()) s->onActionButtonClick();
        }));
    // Both images are loaded once and kept, because playlistButtonIconState tells the states apart
    // by comparing image pointers; loading them anew for each change could break that comparison.
    playlistButtonImageAdd_ = templateImage("toolbarButtonPlaylistAdd.png");
    playlistButtonImageRemove_ = templateImage("toolbarButtonPlaylistRemove.png");
    createFooterToolbar();
    createFontAdjustView();
}

// Builds a button by item number, 0 for font size and 1 for playlist, and stores its icon view in
// the matching member as a side effect. The playlist icon gets no image here; showCurrentPageState
// sets it once the article is known. Any other number gives a button with no text, image or
// action.
std::shared_ptr<Button> ArticlePageViewController::toolbarButtonViewForItem(int item) {
    auto mode = uiMode();
    auto button = Button::create(Button::Type::Custom, {0, 0, kToolbarButtonWidth, kFooterToolbarHeight});
    button->setClipsToBounds(true);
    button->setTag(item);
    button->setTintColor(mode->toolbarTintColor());
    auto icon = std::make_shared<ImageView>(Rect{0, 0, kToolbarButtonWidth, 32});
    icon->setContentMode(platform::ui::ContentMode::Center);
    // The icon and the label lie on top of the button, so they must ignore touches for the button
    // to receive them.
    icon->setUserInteractionEnabled(false);
    auto label = std::make_shared<platform::ui::Label>(Rect{0, 22, kToolbarButtonWidth, 22});
    label->setFont(platform::ui::Font::named("OpenSans", 9));
    label->setTextColor(mode->toolbarButtonLabelColor());
    label->setTextAlignment(platform::ui::TextAlignment::Center);
    label->setUserInteractionEnabled(false);
    std::weak_ptr<ArticlePageViewController> weak = self();
    if (item == 0) {
        icon->setImage(templateImage("toolbarButtonFontSize.png"));
        label->setText(platform::localized("label_font_size_toolbar_button"));
        fontSizeButtonIcon_ = icon;
        button->addTarget(
            [weak](auto&) {
                if (auto s = weak.lock()) s->onFontSizeButtonClick();
            },
            ControlEventTouchUpInside);
    } else if (item == 1) {
        label->setText(platform::localized("label_playlist_toolbar_button"));
        playlistButtonIcon_ = icon;
        button->addTarget(
            [weak](auto&) {
                if (auto s = weak.lock()) s->onAddToPlaylistButtonClick();
            },
            ControlEventTouchUpInside);
    }
    button->addSubview(icon);
    button->addSubview(label);
    return button;
}

void ArticlePageViewController::createFooterToolbar() {
    footerToolbarView_ = std::make_shared<View>(toolbarFrame());
    const double w = view()->bounds().width();
    footerToolbar_ = std::make_shared<View>(Rect{0, 0, w, kFooterToolbarHeight});
    footerToolbar_->setBackgroundColor(uiMode()->toolbarBgColor());
    footerToolbar_->setOpaque(true);
    // Two buttons between three equal flexible spaces.
    const double gap = (w - 2 * kToolbarButtonWidth) / 3;
    fontSizeButton_ = toolbarButtonViewForItem(0);
    fontSizeButton_->setFrame({gap, 0, kToolbarButtonWidth, kFooterToolbarHeight});
    playlistButton_ = toolbarButtonViewForItem(1);
    playlistButton_->setFrame({2 * gap + kToolbarButtonWidth, 0, kToolbarButtonWidth, kFooterToolbarHeight});
    footerToolbar_->addSubview(fontSizeButton_);
    footerToolbar_->addSubview(playlistButton_);
    footerToolbarView_->addSubview(footerToolbar_);
    view()->addSubview(footerToolbarView_);
}

void ArticlePageViewController::createFontAdjustView() {
    auto mode = uiMode();
    fontSizeAdjustView_ = std::make_shared<View>(fontSizeAdjustFrame());
    fontSizeAdjustView_->setBackgroundColor(mode->toolbarBgColor());
    const double w = fontSizeAdjustView_->bounds().width();
    auto shadow = std::make_shared<ImageView>(Rect{0, 0, w, kFontPanelHeight});
    shadow->setImage(Image::named("fontAdjusterViewInnerShadow.png"));
    fontSizeAdjustView_->addSubview(shadow);
    fontAdjustSmallIcon_ = std::make_shared<ImageView>(Rect{0, 3, 44, 44});
    fontAdjustSmallIcon_->setImage(templateImage("fontAdjusterSmallIcon.png"));
    fontAdjustSmallIcon_->setTintColor(mode->toolbarTintColor());
    fontAdjustLargeIcon_ = std::make_shared<ImageView>(Rect{w - 44, 3, 44, 44});
    fontAdjustLargeIcon_->setImage(templateImage("fontAdjusterLargeIcon.png"));
    fontAdjustLargeIcon_->setTintColor(mode->toolbarTintColor());
    // The slider takes the width between the two 44-wide icons, hence w - 88.
    fontAdjustSlider_ = std::make_shared<platform::ui::Slider>(Rect{44, 3, w - 88, 44});
    fontAdjustSlider_->setMinimumValue(kMinimumFontSize);
    fontAdjustSlider_->setMaximumValue(kMaximumFontSize);
    fontAdjustSlider_->setValue(store().preferences().articleDetailFontSize());
    std::weak_ptr<ArticlePageViewController> weak = self();
    fontAdjustSlider_->addTarget(
        [weak](auto&) {
            if (auto s = weak.lock()) s->onFontSizeAdjusterSliderValueChanged();
        },
        ControlEventValueChanged);
    // Both release events are needed: a drag often ends with the finger off the slider, and that
    // must count as a release too.
    fontAdjustSlider_->addTarget(
        [weak](auto&) {
            if (auto s = weak.lock()) s->onFontSizeAdjusterSliderReleased();
        },
        ControlEventTouchUpInside | ControlEventTouchUpOutside);
    fontSizeAdjustView_->addSubview(fontAdjustSmallIcon_);
    fontSizeAdjustView_->addSubview(fontAdjustLargeIcon_);
    fontSizeAdjustView_->addSubview(fontAdjustSlider_);
    view()->addSubview(fontSizeAdjustView_);
    // Goes through showFontAdjustView so that the hidden state of the view and
    // fontSizeAdjusterIsShowing_ start out equal.
    showFontAdjustView(false);
}

// Makes a new page for currentIndex_ on each appearance. An empty list or an index outside it,
// such as kNotFound for an article that was not in the list, gives no page; the user then sees an
// alert and the screen is popped, with the pager left untouched.
void ArticlePageViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    auto page = getArticleDetailViewControllerAtIndex(currentIndex_);
    if (!page) {
        auto alert = platform::ui::AlertView::create("", kShowArticleFailure, {}, "Dismiss");
        alert->show();
        if (auto* nav = navigationController()) nav->popViewController(true);
        return;
    }
    pageViewController_->setViewControllers({page}, platform::ui::PageViewControllerNavigationDirection::Forward,
                                            false);
    showCurrentPageState();
}

void ArticlePageViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    prefillNextNeighbours();
}

// The pages beside the current one are made with it; the articles a swipe brings next are
// two away, forwards first.
void ArticlePageViewController::prefillNextNeighbours() {
    // With five articles and index 1, article 3 is queued and -1 is skipped; at index 2 the order
    // is 4, then 0. A short list can leave the vector empty, and it is still passed on.
    std::vector<std::string> bodies;
    for (int index : {currentIndex_ + 2, currentIndex_ - 2})
        if (index >= 0 && index < static_cast<int>(articleArray_.size()))
            bodies.push_back(ArticleDetailViewController::bodyOf(articleArray_[static_cast<std::size_t>(index)].get()));
    context()->articlePages().prefill(std::move(bodies));
}

// Must run after currentIndex_ has changed, since the banner, the playlist icon and the title are
// all worked out from it.
void ArticlePageViewController::showCurrentPageState() {
    updateAdBanner();
    setPlaylistButtonIconState(store().playlist().userPlaylistContainsArticle(currentArticle()) ? 1 : 0);
    updateNavigationTitle();
}

ArticlePtr ArticlePageViewController::currentArticle() const {
    if (currentIndex_ < 0 || currentIndex_ >= static_cast<int>(articleArray_.size())) return nullptr;
    return articleArray_[static_cast<std::size_t>(currentIndex_)];
}

// Creates a fresh page on every call and keeps no cache, so the caller holds the sole reference
// returned here. The article and the delegate are set before the view is made. The pager's bounds
// are read, so viewDidLoad must have run.
std::shared_ptr<ArticleDetailViewController> ArticlePageViewController::getArticleDetailViewControllerAtIndex(
    int index) {
    if (index < 0 || index >= static_cast<int>(articleArray_.size())) return nullptr;
    auto page = baseViewController<ArticleDetailViewController>(context());
    page->setArticle(articleArray_[static_cast<std::size_t>(index)]);
    page->setDelegate(std::weak_ptr<ArticleDetailViewControllerDelegate>(self()));
    // Made at the pager's size: under the article's video turned on its side the screen is
    // landscape while the pager keeps its portrait shape.
    page->viewWithFrame({{0, 0}, pageViewController_->view()->bounds().size});
    return page;
}

// A page of another type fails the cast and counts as kNotFound, as does a page whose article is
// no longer in articleArray_.
int ArticlePageViewController::getIndexForArticleDetailViewController(const platform::ui::ViewController& page) const {
    auto* detail = dynamic_cast<const ArticleDetailViewController*>(&page);
    return detail ? indexOfArticle(articleArray_, detail->article()) : kNotFound;
}

std::shared_ptr<ArticleDetailViewController> ArticlePageViewController::currentPage() const {
    if (!pageViewController_) return nullptr;
    auto shown = pageViewController_->viewControllers();
    return shown.empty() ? nullptr : std::dynamic_pointer_cast<ArticleDetailViewController>(shown.front());
}

std::shared_ptr<platform::ui::ViewController>
ArticlePageViewController::pageViewControllerViewControllerBeforeViewController(platform::ui::PageViewController&,
                                                                                platform::ui::ViewController& page) {
    int index = getIndexForArticleDetailViewController(page);
    // One test covers two cases: 0 is the first article and kNotFound is -1, and neither has a
    // page before it.
    if (index <= 0) return nullptr;
    return getArticleDetailViewControllerAtIndex(index - 1);
}

std::shared_ptr<platform::ui::ViewController>
ArticlePageViewController::pageViewControllerViewControllerAfterViewController(platform::ui::PageViewController&,
                                                                               platform::ui::ViewController& page) {
    int index = getIndexForArticleDetailViewController(page);
    // kNotFound needs its own test here, because -1 would pass the upper bound and yield article
    // 0. With five articles the last index is 4, and 4 >= 5 - 1 ends the paging.
    if (index == kNotFound || index >= static_cast<int>(articleArray_.size()) - 1) return nullptr;
    return getArticleDetailViewControllerAtIndex(index + 1);
}

void ArticlePageViewController::pageViewControllerDidFinishAnimatingPreviousViewControllersTransitionCompleted(
    platform::ui::PageViewController&, bool, const std::vector<std::shared_ptr<platform::ui::ViewController>>&,
    bool completed) {
    // A swipe that is let go halfway arrives with completed false and leaves the index as it was.
    // After a full one the index is read back from the page shown, before anything that depends on
    // it is refreshed. The font panel closes in both cases.
    if (completed) {
        if (auto page = currentPage()) currentIndex_ = getIndexForArticleDetailViewController(*page);
        showCurrentPageState();
        prefillNextNeighbours();
    }
    showFontAdjustView(false);
}

// Turns the zero-based index into a position for the reader: index 2 of 12 gives "Article 3/12". A
// list of one article or none needs no position and gets an empty title.
void ArticlePageViewController::updateNavigationTitle() {
    if (articleArray_.size() < 2) {
        navigationItem().setTitle("");
        return;
    }
    char title[64];
    std::snprintf(title, sizeof title, "Article %d/%lu", currentIndex_ + 1,
                  static_cast<unsigned long>(articleArray_.size()));
    navigationItem().setTitle(title);
}

void ArticlePageViewController::updateUI() {
    BaseViewController::updateUI();
    // May be called before viewDidLoad has made the pager. The toolbar and the panel are used
    // without a check, so they must exist by the time updateUI runs with a pager in place.
    if (!pageViewController_) return;
    pageViewController_->view()->setFrame(pageViewFrame());
    footerToolbarView_->setFrame(toolbarFrame());
    fontSizeAdjustView_->setFrame(fontSizeAdjustFrame());
    if (auto page = currentPage()) {
        // The page lives inside the pager's view, so it takes the pager's size at origin 0,0 and
        // not its frame, whose y would push the page down a second time.
        Rect frame = pageViewController_->view()->bounds();
        page->view()->setFrame({0, 0, frame.width(), frame.height()});
        page->updateUI();
    }
}

// Uses two fixed tints, not those of the UI mode, so a call replaces the tint that
// toolbarButtonViewForItem gave the button.
void ArticlePageViewController::setToolbarButtonEnabled(const std::shared_ptr<Button>& button, bool enabled) {
    button->setEnabled(enabled);
    button->setTintColor(hexColor(enabled ? 0x334f66 : 0x999999));
}

void ArticlePageViewController::showFontAdjustView(bool show) {
    fontSizeAdjustView_->setHidden(!show);
    fontSizeAdjusterIsShowing_ = show;
}

void ArticlePageViewController::articleDetailHideFontAdjust() {
    if (fontSizeAdjusterIsShowing_) showFontAdjustView(false);
}

// Taps are ignored while the page reports that its content is scrolling; otherwise each tap flips
// the panel.
void ArticlePageViewController::onFontSizeButtonClick() {
    if (contentScrollViewIsScrolling_) return;
    showFontAdjustView(!fontSizeAdjusterIsShowing_);
}

void ArticlePageViewController::onFontSizeAdjusterSliderValueChanged() {
    // Every page the pager has loaded follows the slider, neighbours included, so a swipe does not
    // bring up a page at the old size. The release is passed to the current page alone.
    for (const auto& held : pageViewController_->loadedPages())
        if (auto page = std::dynamic_pointer_cast<ArticleDetailViewController>(held))
            page->onFontSizeAdjusterSliderValueChanged(*fontAdjustSlider_);
}

void ArticlePageViewController::onFontSizeAdjusterSliderReleased() {
    if (auto page = currentPage()) page->onFontSizeAdjusterSliderReleased(*fontAdjustSlider_);
}

// The image on show is the state; no separate flag exists. An icon whose image is not the add
// image counts as 1.
int ArticlePageViewController::playlistButtonIconState() const {
    return playlistButtonIcon_ && playlistButtonIcon_->image() != playlistButtonImageAdd_ ? 1 : 0;
}

void ArticlePageViewController::setPlaylistButtonIconState(int state) {
    if (state == 1) {
        playlistButtonIcon_->setImage(playlistButtonImageRemove_);
    } else if (state == 0) {
        playlistButtonIcon_->setImage(playlistButtonImageAdd_);
    }
}

// The icon, not the store, decides between adding and removing, so it must match the current
// article. An add sends the event and takes the snapshot before the icon changes, so the flying
// picture still has the add image.
void ArticlePageViewController::onAddToPlaylistButtonClick() {
    auto article = currentArticle();
    if (!article) return;
    auto& store = this->store();
    if (playlistButtonIconState() == 1) {
        store.playlist().removePlaylistItemWithArticle(article);
        setPlaylistButtonIconState(0);
        return;
    }
    analytics::sendEvent("Article", "Playlist", article->articleTitle().value_or(""));
    startFlyToButtonAnimation();
    store.playlist().addItemToPlaylistWithArticle(article, platform::now());
    setPlaylistButtonIconState(1);
}

void ArticlePageViewController::startFlyToButtonAnimation() {
    auto snapshot = std::make_shared<ImageView>(view()->bounds());
    // The picture is taken before the snapshot view is added, so it does not contain itself.
    snapshot->setImage(view()->snapshot());
    snapshot->setClipsToBounds(false);
    snapshot->layer().setCornerRadius(0);
    snapshot->layer().setShadowOffset({-5, 0});
    snapshot->layer().setShadowRadius(5);
    snapshot->layer().setShadowOpacity(0.4);
    view()->addSubview(snapshot);

    const double w = view()->bounds().width();
    const double h = view()->bounds().height();
    const double toolbarWidth = footerToolbar_->bounds().width();
    // Aims at the middle of the playlist button: with a width of 320, x is 320 - 64 - 32 = 224,
    // which equals 192 + 32. The width comes from footerToolbar_, the view the buttons were laid
    // out in.
    const platform::ui::Point target{toolbarWidth - (toolbarWidth - 2 * kToolbarButtonWidth) / 3 - 32,
                                     footerToolbarView_->frame().y() + 22};
    const auto centre = snapshot->center();
    // The first phase enlarges the picture to 1.15 times the view and shifts it towards the
    // button. For a 320 wide view the centre is 160 and the target 224, so the new width is 368
    // and x is 160 + 32 - 210.3 = -18.3.
    const Rect grown{centre.x + std::fabs(centre.x - target.x) / 2 - 1.15 * w / 1.75,
                     centre.y + std::fabs(centre.y - target.y) / 2 - 1.15 * h / 1.75, 1.15 * w, 1.15 * h};
    // The callbacks hold the snapshot and not the controller, so the animation can finish after
    // the screen has gone. The second phase starts in the completion of the first, shrinks the
    // picture to nothing at the target and then removes it.
    View::animate(
        kFlyFirstPhase, 0, platform::ui::AnimationCurve::EaseIn, [snapshot, grown] { snapshot->setFrame(grown); },
        [snapshot, target](bool) {
            View::animate(
                kFlySecondPhase, 0, platform::ui::AnimationCurve::EaseOut,
                [snapshot, target] {
                    snapshot->setFrame({target.x, target.y, 0, 0});
                },
                [snapshot](bool) { snapshot->removeFromSuperview(); });
        });
}

// The title is shared first, as an empty string if there is none. An alert adds its text with the
// HTML removed; another article adds its external link if it has one, so the title may go out
// alone.
void ArticlePageViewController::onActionButtonClick() {
    auto article = currentArticle();
    if (!article) return;
    const std::string title = article->articleTitle().value_or("");
    analytics::sendEvent("Article", "Share", title);
    platform::ui::ShareSheet sheet;
    sheet.items.push_back(platform::ui::ShareItem::text(title));
    if (article->isAlert()) {
        sheet.items.push_back(
            platform::ui::ShareItem::text(string::removeHTMLFromString(article->articleText().value_or(""))));
    } else if (article->externalLink()) {
        sheet.items.push_back(platform::ui::ShareItem::url(*article->externalLink()));
    }
    sheet.applicationActivities.push_back(std::make_shared<SafariActivity>());
    sheet.excludedActivityTypes = {
        std::string(platform::ui::UIActivityTypeAssignToContact), std::string(platform::ui::UIActivityTypePrint),
        std::string(platform::ui::UIActivityTypeSaveToCameraRoll),
        std::string(platform::ui::UIActivityTypePostToFlickr), std::string(platform::ui::UIActivityTypeAirDrop)};
    platform::ui::SystemIntents::shared().presentShareSheet(std::move(sheet));
}

void ArticlePageViewController::updateAdBanner() {
    auto article = currentArticle();
    // A shown slot keeps the last creative while the next page's loads: hidden meanwhile, it
    // let the toolbar and the page drop to the bottom and jump back up when the ad came, as
    // late as the ad server answers. A failed load still hides it.
    const bool shown = bannerShown();
    // The banner state is read beforehand because createFootBannerAd may change it. That call must
    // stay on the left of &&, or no ad would be requested while the slot is hidden; a hidden slot
    // waits for adViewDidReceiveAd.
    if (createFootBannerAd(article ? article->adConfiguration() : nullptr,
                           std::weak_ptr<platform::ads::BannerViewDelegate>(self())) &&
        shown)
        showBannerAd(true);
}

}  // namespace app
