#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/controller/base/BaseViewController.hpp"
#include "app/model/Article.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/web/WebView.hpp"

namespace app {

/// What an article page tells the pager that holds it.
class ArticleDetailViewControllerDelegate {
public:
    virtual ~ArticleDetailViewControllerDelegate() = default;
    /// The user started (true) or stopped (false) scrolling the article.
    virtual void articleDetailContentScrolling(bool scrolling) = 0;
    /// Close the font-size panel if it is open.
    virtual void articleDetailHideFontAdjust() = 0;
};

/// One article as a page: a picture header with the title over its lower edge, a byline
/// with the date, and the body drawn by a web view from the station's HTML template. The
/// page script in the body reports the body's height through a custom URL; the web view is
/// sized to it inside the page's own scroll view, and sets the body's font size.
class ArticleDetailViewController : public BaseViewController,
                                    public platform::web::WebViewDelegate,
                                    public platform::ui::ScrollViewDelegate {
public:
    using BaseViewController::BaseViewController;
    static constexpr double kImageHeight = 286;
    static constexpr double kShortScreenImageHeight = 220;
    static constexpr double kTitleLabelBottomValue = 4;
    static constexpr double kTitleLabelLeftRightValue = 16;
    /// Top of the play symbol's area on a video article's picture.
    static constexpr double kPlayIconTopValue = 12;
    static constexpr double kBylineHeight = 44;
    static constexpr double kInitialBodyHeight = 200;
    /// A reported body height above this is not believed.
    static constexpr double kMaxContentHeight = 200000;
    static constexpr double kReadyStateRetrySeconds = 1.0;
    /// The micro-blogging service whose page-initiated loads go to the browser.
    static constexpr const char* kMicroBlogDomain = "twitter.com";

    ~ArticleDetailViewController() override;

    const ArticlePtr& article() const { return article_; }
    void setArticle(ArticlePtr article) { article_ = std::move(article); }
    void setDelegate(std::weak_ptr<ArticleDetailViewControllerDelegate> d) { delegate_ = std::move(d); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void updateUI() override;

    /// The body an article's page shows (its text without inline styles).
    static std::string bodyOf(const Article* article);
    /// The script that applies a font size to the body; its value is the body's height.
    static std::string fontSizeScript(float fontSize);

    /// The template with the colours and the body filled in, in one pass over the template:
    /// text inside the body is never read as a placeholder.
    static std::string articleHTML(const std::string& body, const std::string& textColorHex,
                                   const std::string& bgColorHex);
    /// The page script (resource "ArticleScript.js").
    static const std::string& pageScript();
    /// A slider value rounded to one decimal, as the page applies and stores it.
    static float roundedFontSize(double value);
    /// The height of an "articlewebview://articleheight%7C%7C…" message, when it is a
    /// finite positive number within bounds.
    static std::optional<double> heightFromBridgeURL(const std::string& url);
    /// The height the page script answers when it is run (`setFontSize`, `getHeight`), under
    /// the same bounds.
    static std::optional<double> heightFromScriptValue(const std::string& value);

    void onFontSizeAdjusterSliderValueChanged(platform::ui::Slider& slider);
    void onFontSizeAdjusterSliderReleased(platform::ui::Slider& slider);
    void onActionButtonClick();
    void onViewTap();
    /// The picture's button of a video article: opens the video screen for the article.
    void onArticleImageViewButtonClick();

    bool webViewShouldStartLoad(platform::web::WebView& webView,
                                const platform::web::NavigationRequest& request) override;
    void webViewDidStartLoad(platform::web::WebView& webView) override;
    void webViewDidFinishLoad(platform::web::WebView& webView) override;
    void webViewDidFailLoad(platform::web::WebView& webView, const platform::Error& error) override;
    void webViewDidUpdateSnapshot(platform::web::WebView& webView) override;

    void scrollViewWillBeginDragging(platform::ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(platform::ui::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(platform::ui::ScrollView& scrollView) override;
    void scrollViewDidEndScrollingAnimation(platform::ui::ScrollView& scrollView) override;

    double imageHeight() const { return imageHeight_; }
    double articleWebViewContentHeight() const { return articleWebViewContentHeight_; }
    int webViewLoadRequests() const { return webViewLoadRequests_; }
    const std::shared_ptr<platform::ui::ScrollView>& contentScrollView() const { return contentScrollView_; }
    const std::shared_ptr<platform::web::WebView>& articleTextView() const { return articleTextView_; }
    const std::shared_ptr<platform::ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<platform::ui::Label>& dateLabel() const { return dateLabel_; }
    const std::shared_ptr<platform::ui::ImageView>& articleImageView() const { return articleImageView_; }
    const std::shared_ptr<platform::ui::Button>& articleImageViewButton() const { return articleImageViewButton_; }

private:
    void createImageTitleViewWithFrame(platform::ui::Rect frame);
    void createBylineViewWithFrame(platform::ui::Rect frame);
    void createArticleTextViewWithFrame(platform::ui::Rect frame);
    void loadBodyDocument(const std::string& body);
    void showBodyInPreparedPage(const std::string& body, bool withPageScript = false);
    void showPrefilledPage(std::shared_ptr<platform::web::WebPage> page, double bodyHeight);
    void replacePreparedPageOnceDrawn();
    void applyContentHeight(double height);
    std::string fontSizeCall() const;
    void updateContentScrollViewContentSize();
    void updateArticleTextContentFrame();
    void applyFontSizeWhenReady(const std::shared_ptr<platform::web::WebView>& webView);
    void loadArticleImage();
    std::shared_ptr<ArticleDetailViewControllerDelegate> delegate() const { return delegate_.lock(); }
    std::shared_ptr<ArticleDetailViewController> self();

    ArticlePtr article_;
    std::weak_ptr<ArticleDetailViewControllerDelegate> delegate_;
    std::shared_ptr<platform::ui::ScrollView> contentScrollView_;
    std::shared_ptr<platform::ui::View> imageTitleView_;
    std::shared_ptr<platform::ui::ImageView> articleImageView_;
    std::shared_ptr<platform::ui::View> articleImageGradientOverlay_;
    std::shared_ptr<platform::ui::Label> titleLabel_;
    std::shared_ptr<platform::ui::ImageView> playButtonIcon_;
    std::shared_ptr<platform::ui::Button> articleImageViewButton_;
    std::shared_ptr<platform::ui::View> bylineView_;
    std::shared_ptr<platform::ui::Label> dateLabel_;
    std::shared_ptr<platform::web::WebView> articleTextView_;
    double imageHeight_ = kImageHeight;
    double articleWebViewContentHeight_ = 0;
    // A prepared page taken and not yet replaced (`ArticleBodyPages::replaceTaken`).
    bool preparedPageToReplace_ = false;
    // The body's script in a prepared page has not answered yet.
    bool bodyScriptRunning_ = false;
    // The body's script has answered; the page's next snapshot is the first to show the body.
    bool showOnNextSnapshot_ = false;
    // A page taken while it still loaded the template: the body goes in once it has.
    std::optional<std::string> bodyAfterTemplate_;
    int webViewLoadRequests_ = 0;
};

}  // namespace app
