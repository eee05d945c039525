/*
 * Declares a controller that acts as data source and delegate to its own pager, and as delegate to
 * its banner and to each article page. The code that opens the screen passes the list and the
 * index through the setters before it appears, and from then on the callbacks drive the state. The
 * views are null until viewDidLoad, so the accessors that return them and the handlers that use
 * them are meant for a loaded screen. The two flags link the pages' scrolling and the font panel
 * to the font-size button.
 */
#pragma once

#include <memory>
#include <vector>

#include "app/controller/article/ArticleDetailViewController.hpp"
#include "app/controller/base/BaseViewController.hpp"
#include "app/model/Article.hpp"
#include "platform/ads/BannerView.hpp"
#include "platform/ui/BarButtonItem.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/PageViewController.hpp"
#include "platform/ui/Slider.hpp"

namespace app {

/// The screen articles are read on: one article page per article, paged sideways, the
/// position in the title, a share button, a footer toolbar with the font-size and playlist
/// buttons, the font-size panel, and the current article's banner at the foot.
class ArticlePageViewController : public BaseViewController,
                                  public platform::ui::PageViewControllerDataSource,
                                  public platform::ui::PageViewControllerDelegate,
                                  public platform::ads::BannerViewDelegate,
                                  public ArticleDetailViewControllerDelegate {
public:
    using BaseViewController::BaseViewController;
    // Serves as both the toolbar's height and the buttons' height, and all three frame methods
    // subtract it.
    static constexpr double kFooterToolbarHeight = 44;
    // Leaves a margin of 3 above and below the 44-high icons and slider: 3 + 44 + 3 = 50.
    static constexpr double kFontPanelHeight = 50;
    static constexpr double kToolbarButtonWidth = 64;
    // The limits of the font slider; the stored preference is set as its value after both are in
    // place.
    static constexpr double kMinimumFontSize = 11;
    static constexpr double kMaximumFontSize = 19;
    /// The position of `currentIndex` when the tapped article is not in the list.
    static constexpr int kNotFound = -1;

    ~ArticlePageViewController() override;

    const std::vector<ArticlePtr>& articleArray() const { return articleArray_; }
    // Takes the list over by move and does nothing else: pages already in the pager stay, and
    // currentIndex_ is not adjusted to the new length.
    void setArticleArray(std::vector<ArticlePtr> articles) { articleArray_ = std::move(articles); }
    int currentIndex() const { return currentIndex_; }
    // Accepts any value without a check. One outside the list comes to light in viewWillAppear,
    // which shows an alert and leaves the screen.
    void setCurrentIndex(int index) { currentIndex_ = index; }
    /// The position of `article` in `articles`, or `kNotFound`.
    static int indexOfArticle(const std::vector<ArticlePtr>& articles, const ArticlePtr& article);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void updateUI() override;

    std::shared_ptr<ArticleDetailViewController> getArticleDetailViewControllerAtIndex(int index);
    int getIndexForArticleDetailViewController(const platform::ui::ViewController& page) const;
    /// The page shown now, if any.
    std::shared_ptr<ArticleDetailViewController> currentPage() const;

    std::shared_ptr<platform::ui::ViewController> pageViewControllerViewControllerBeforeViewController(
        platform::ui::PageViewController& pager, platform::ui::ViewController& page) override;
    std::shared_ptr<platform::ui::ViewController> pageViewControllerViewControllerAfterViewController(
        platform::ui::PageViewController& pager, platform::ui::ViewController& page) override;
    void pageViewControllerDidFinishAnimatingPreviousViewControllersTransitionCompleted(
        platform::ui::PageViewController& pager, bool finished,
        const std::vector<std::shared_ptr<platform::ui::ViewController>>& previous, bool completed) override;

    // The page reports the start and end of scrolling here, and onFontSizeButtonClick reads the
    // flag to ignore taps in between.
    void articleDetailContentScrolling(bool scrolling) override { contentScrollViewIsScrolling_ = scrolling; }
    void articleDetailHideFontAdjust() override;

    // The banner slot opens when an ad has arrived and closes when loading fails, so an empty slot
    // takes no room from the page.
    void adViewDidReceiveAd(platform::ads::BannerView&) override { showBannerAd(true); }
    void adViewDidFailToReceiveAd(platform::ads::BannerView&, const platform::Error&) override { showBannerAd(false); }

    void onFontSizeButtonClick();
    void onAddToPlaylistButtonClick();
    void onActionButtonClick();
    void onFontSizeAdjusterSliderValueChanged();
    void onFontSizeAdjusterSliderReleased();
    void showFontAdjustView(bool show);
    void updateNavigationTitle();
    /// 1: the article is in the playlist (remove image); 0: add image; other values ignored.
    void setPlaylistButtonIconState(int state);
    int playlistButtonIconState() const;
    void setToolbarButtonEnabled(const std::shared_ptr<platform::ui::Button>& button, bool enabled);

    bool fontSizeAdjusterIsShowing() const { return fontSizeAdjusterIsShowing_; }
    bool contentScrollViewIsScrolling() const { return contentScrollViewIsScrolling_; }
    const std::shared_ptr<platform::ui::PageViewController>& pageViewController() const { return pageViewController_; }
    const std::shared_ptr<platform::ui::View>& footerToolbarView() const { return footerToolbarView_; }
    const std::shared_ptr<platform::ui::View>& fontSizeAdjustView() const { return fontSizeAdjustView_; }
    const std::shared_ptr<platform::ui::Slider>& fontAdjustSlider() const { return fontAdjustSlider_; }
    const std::shared_ptr<platform::ui::Button>& fontSizeButton() const { return fontSizeButton_; }
    const std::shared_ptr<platform::ui::Button>& playlistButton() const { return playlistButton_; }

    // The results follow the view's bounds and the banner's state at the moment of the call, so
    // they must be asked for again after either changes.
    platform::ui::Rect pageViewFrame();
    platform::ui::Rect toolbarFrame();
    platform::ui::Rect fontSizeAdjustFrame();

private:
    std::shared_ptr<ArticlePageViewController> self();
    bool bannerShown();
    void createFooterToolbar();
    void createFontAdjustView();
    std::shared_ptr<platform::ui::Button> toolbarButtonViewForItem(int item);
    void updateAdBanner();
    void showCurrentPageState();
    void prefillNextNeighbours();
    void startFlyToButtonAnimation();
    ArticlePtr currentArticle() const;

    std::vector<ArticlePtr> articleArray_;
    // Starts at the first article. It changes through the setter and after a completed swipe, and
    // may hold kNotFound.
    int currentIndex_ = 0;
    std::shared_ptr<platform::ui::PageViewController> pageViewController_;
    // The outer view is placed by toolbarFrame and moves with the banner; the inner one carries
    // the background and the buttons.
    std::shared_ptr<platform::ui::View> footerToolbarView_;
    std::shared_ptr<platform::ui::View> footerToolbar_;
    std::shared_ptr<platform::ui::Button> fontSizeButton_, playlistButton_;
    // The icon views are kept apart from their buttons so that the playlist image can be swapped
    // without rebuilding the button.
    std::shared_ptr<platform::ui::ImageView> fontSizeButtonIcon_, playlistButtonIcon_;
    std::shared_ptr<platform::ui::Image> playlistButtonImageAdd_, playlistButtonImageRemove_;
    std::shared_ptr<platform::ui::View> fontSizeAdjustView_;
    std::shared_ptr<platform::ui::Slider> fontAdjustSlider_;
    std::shared_ptr<platform::ui::ImageView> fontAdjustSmallIcon_, fontAdjustLargeIcon_;
    bool contentScrollViewIsScrolling_ = false;
    // Must agree with the hidden state of fontSizeAdjustView_; showFontAdjustView sets both, so
    // the panel should not be hidden or shown directly.
    bool fontSizeAdjusterIsShowing_ = false;
};

}  // namespace app
