/*
 * Builds one article's screen top down and gets its body into a web view by one of four routes: a
 * page that already shows it, a ready page filled by script, a page still loading its template, or
 * a fresh document. The routes meet again at a height in points, which sizes the web view inside
 * the outer scroll view. Web view callbacks carry the later steps, guided by a few flags and a
 * count of open loads, so the order in which these are set and cleared matters. Callbacks into the
 * page hold weak pointers and do nothing once it is gone.
 */
#include "app/controller/article/ArticleDetailViewController.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/activity/SafariActivity.hpp"
#include "app/context/AppContext.hpp"
#include "app/controller/article/ArticleBodyPages.hpp"
#include "app/controller/base/FeedRowSupport.hpp"
#include "app/controller/video/VideoViewController.hpp"
#include "app/images/ImageLoader.hpp"
#include "app/store/SettingsManager.hpp"
#include "app/store/UserPreferences.hpp"
#include "app/text/StringUtils.hpp"
#include "app/text/UtilitiesManager.hpp"
#include "app/util/AnalyticsEvents.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/BarButtonItem.hpp"
#include "platform/ui/Font.hpp"
#include "platform/ui/GestureRecognizer.hpp"
#include "platform/ui/Layer.hpp"
#include "platform/ui/NavigationItem.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/SystemIntents.hpp"
#include "platform/ui/TextLayout.hpp"
#include "platform/ui/View.hpp"
#include "platform/web/WebPage.hpp"

namespace app {

using platform::ui::Color;
using platform::ui::Font;
using platform::ui::Rect;
using platform::ui::Size;
using platform::web::NavigationRequest;
using platform::web::NavigationType;
using platform::web::WebView;

namespace {

// The bare scheme decides that a load is a message and must be cancelled; the longer prefix below
// is needed before a height is read from it.
constexpr const char* kBridgeScheme = "articlewebview";
constexpr const char* kBridgePrefix = "articlewebview://";
// Two "|" characters in percent-encoded form. The address is searched as it arrives, without
// decoding, so the encoded form is the one to match.
constexpr const char* kBridgeSeparator = "%7C%7C";
// Screens strictly below this height get the smaller picture; one of exactly 568 points keeps the
// full one.
constexpr double kShortScreenHeight = 568;

// Reads a bundled text resource whole, in binary mode so its bytes stay as they are. A resource
// that is not found gives an empty string, which callers cannot tell from an empty file.
std::string readResource(const std::string& name, const std::string& type) {
    auto path = platform::Bundle::main().pathForResource(name, type, "html");
    if (!path) return {};
    std::ifstream in(*path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Read on the first call and kept for the life of the process, so callers may hold the reference.
// A failed read is kept too: it is not tried again.
const std::string& articleTemplate() {
    static const std::string text = readResource("ArticleTemplate", "html");
    return text;
}

bool startsWith(const std::string& text, const char* prefix) {
    // With a start position of 0, rfind can match only at the very beginning, so a long address is
    // not searched through.
    return text.rfind(prefix, 0) == 0;
}

}  // namespace

// A page that closes before its body was drawn still owes the request for a replacement, so it is
// made here; the context must therefore still be alive. The delegates are cleared because the
// views are shared objects and may outlive this one.
ArticleDetailViewController::~ArticleDetailViewController() {
    if (preparedPageToReplace_) context()->articlePages().replaceTaken();
    if (articleTextView_) articleTextView_->setDelegate({});
    if (contentScrollView_) contentScrollView_->setDelegate({});
}

// Works only while a shared_ptr owns the object, so it cannot be used in the constructor or the
// destructor.
std::shared_ptr<ArticleDetailViewController> ArticleDetailViewController::self() {
    return std::static_pointer_cast<ArticleDetailViewController>(shared_from_this());
}

// Walks the template once and copies each character unless a placeholder starts there. Inserted
// text goes straight to the output and is not scanned: with the template
// "<p>{ARTICLE_CONTENT}</p>" and the body "{BG_COLOR}", the result is "<p>{BG_COLOR}</p>".
std::string ArticleDetailViewController::articleHTML(const std::string& body, const std::string& textColorHex,
                                                     const std::string& bgColorHex) {
    const std::string& tpl = articleTemplate();
    // The number beside each name is its position in `values`, so the two arrays must change
    // together.
    static const std::pair<const char*, int> placeholders[] = {
        {"{ARTICLE_CONTENT}", 0}, {"{TEXT_COLOR}", 1}, {"{BG_COLOR}", 2}};
    const std::string* values[] = {&body, &textColorHex, &bgColorHex};
    std::string out;
    out.reserve(tpl.size() + body.size());
    std::size_t i = 0;
    while (i < tpl.size()) {
        bool replaced = false;
        if (tpl[i] == '{') {
            for (const auto& [name, index] : placeholders) {
                // Near the template's end the compared piece is simply shorter than the name and
                // does not match, so no bounds check is needed.
                if (tpl.compare(i, std::char_traits<char>::length(name), name) == 0) {
                    out += *values[index];
                    i += std::char_traits<char>::length(name);
                    replaced = true;
                    break;
                }
            }
        }
        // A "{" that opens no known placeholder, as in style rules or scripts, is copied like any
        // other character.
        if (!replaced) out.push_back(tpl[i++]);
    }
    return out;
}

const std::string& ArticleDetailViewController::pageScript() {
    static const std::string text = readResource("ArticleScript", "js");
    return text;
}

float ArticleDetailViewController::roundedFontSize(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return std::strtof(text, nullptr);
}

std::optional<double> ArticleDetailViewController::heightFromBridgeURL(const std::string& url) {
    if (!startsWith(url, kBridgePrefix)) return std::nullopt;
    std::string rest = url.substr(std::char_traits<char>::length(kBridgePrefix));
    auto separator = rest.find(kBridgeSeparator);
    if (separator == std::string::npos || rest.substr(0, separator) != "articleheight") return std::nullopt;
    return heightFromScriptValue(rest.substr(separator + std::char_traits<char>::length(kBridgeSeparator)));
}

// The whole text has to be a number: "512" passes, while "512px" stops the parse at "p" and is
// refused.
std::optional<double> ArticleDetailViewController::heightFromScriptValue(const std::string& number) {
    char* end = nullptr;
    double height = std::strtod(number.c_str(), &end);
    if (number.empty() || end != number.c_str() + number.size()) return std::nullopt;
    // strtod also accepts "nan" and "inf", which would break the frame arithmetic, so they are
    // refused here. Zero is refused as well, while exactly kMaxContentHeight is still accepted.
    if (!std::isfinite(height) || height <= 0 || height > kMaxContentHeight) return std::nullopt;
    return height;
}

// The order of the steps matters: the scroll view must exist before the three parts add themselves
// to it, and each part starts at the lower edge of the one before. On a tall screen 375 points
// wide the picture takes 0 to 286, the byline 286 to 330, and the body starts at 330 with x 16 and
// width 343.
void ArticleDetailViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    imageHeight_ =
        platform::ui::Screen::main().bounds().height() < kShortScreenHeight ? kShortScreenImageHeight : kImageHeight;
    view()->setBackgroundColor(Color::white());
    const double width = view()->bounds().width();
    contentScrollView_ = std::make_shared<platform::ui::ScrollView>(Rect{0, 0, width, view()->bounds().height()});
    contentScrollView_->setDelegate(std::weak_ptr<platform::ui::ScrollViewDelegate>(self()));
    contentScrollView_->setBackgroundColor(uiMode()->articleDetailContentBgColor());
    // The article scrolls only up and down: a sideways drag is left to the pager around it.
    contentScrollView_->panGestureRecognizer()->shouldBegin = [](platform::ui::GestureRecognizer& recognizer) {
        auto& pan = static_cast<platform::ui::PanGestureRecognizer&>(recognizer);
        const auto moved = pan.translationInView(nullptr);
        // An exact diagonal counts as vertical: a move of (3, 3) scrolls the article, while (10,
        // 4) is refused here.
        return std::fabs(moved.y) >= std::fabs(moved.x);
    };
    view()->addSubview(contentScrollView_);

    createImageTitleViewWithFrame({0, 0, width, imageHeight_});
    createBylineViewWithFrame({0, imageTitleView_->frame().maxY(), width, kBylineHeight});
    createArticleTextViewWithFrame({kTitleLabelLeftRightValue, bylineView_->frame().maxY(),
                                    width - 2 * kTitleLabelLeftRightValue, kInitialBodyHeight});
    // Runs after the body view is made because the content height is that view's lower edge. It
    // also covers a prefilled body, whose height was set during creation without touching the
    // content size.
    updateContentScrollViewContentSize();

    // The button and the recognizers are owned by this page and its views, so a strong pointer in
    // their callbacks would keep the page alive for good.
    std::weak_ptr<ArticleDetailViewController> weak = self();
    navigationItem().setRightBarButtonItem(
        platform::ui::BarButtonItem::withSystemItem(platform::ui::BarButtonItem::SystemItem::Action, [weak](auto&) {
            if (auto s = weak.lock()) s->onActionButtonClick();
        }));
    loadArticleImage();

    for (auto* target : {static_cast<platform::ui::View*>(articleTextView_.get()), view().get()}) {
        auto tap = std::make_shared<platform::ui::TapGestureRecognizer>([weak](auto&) {
            if (auto s = weak.lock()) s->onViewTap();
        });
        // Together with not cancelling touches, this lets the tap be noticed without taking it
        // from links in the body or from the scroll view's own gestures.
        tap->shouldRecognizeSimultaneously = [](auto&, auto&) { return true; };
        tap->setCancelsTouchesInView(false);
        target->addGestureRecognizer(tap);
    }
}

// Lays the title out from the bottom of the picture upwards, then places the shade and the play
// symbol from the title's position. Subviews are added back to front: picture, shade, title, play
// symbol, button.
void ArticleDetailViewController::createImageTitleViewWithFrame(Rect frame) {
    imageTitleView_ = std::make_shared<platform::ui::View>(frame);
    const double w = frame.width();
    const double h = frame.height();
    articleImageView_ = std::make_shared<platform::ui::ImageView>(Rect{0, 0, w, h});
    articleImageView_->setBackgroundColor(Color::black());
    articleImageView_->setClipsToBounds(true);
    articleImageView_->setContentMode(platform::ui::ContentMode::ScaleAspectFill);
    imageTitleView_->addSubview(articleImageView_);

    titleLabel_ = std::make_shared<platform::ui::Label>();
    titleLabel_->setTextColor(Color::white());
    titleLabel_->setFont(Font::named("Oswald-Regular", 30));
    titleLabel_->setNumberOfLines(0);
    platform::ui::ParagraphStyle style;
    style.minimumLineHeight = 36;
    style.maximumLineHeight = 36;
    style.alignment = platform::ui::TextAlignment::Left;
    platform::ui::TextAttributes attributes;
    attributes.font = Font::named("Oswald-Regular", 30);
    attributes.foregroundColor = Color::white();
    attributes.paragraphStyle = style;
    titleLabel_->setAttributedText(platform::ui::AttributedString(
        string::stringByDecodingHTMLEntities(article_ ? article_->articleTitle().value_or("") : ""), attributes));
    const double titleWidth = w - 2 * kTitleLabelLeftRightValue;
    // The title may take at most the picture's height less 64 points: 222 of 286, room for six
    // lines of 36, or 156 of 220, room for four.
    const double fitted = std::min(titleLabel_->sizeThatFits({titleWidth, h - 64}).height, h - 64);
    // A title 72 points tall in a 286-point picture starts at 286 - 4 - 72 = 210.
    const double titleY = h - kTitleLabelBottomValue - fitted;
    titleLabel_->setFrame({kTitleLabelLeftRightValue, titleY, titleWidth, fitted});
    titleLabel_->layer().setShadowColor(Color::black());
    titleLabel_->layer().setShadowRadius(5);
    titleLabel_->layer().setShadowOffset({1, 1});
    titleLabel_->layer().setShadowOpacity(1);

    // The shade starts 4 points above the title and ends at the picture's lower edge: for a title
    // at 210 and 72 tall it covers 206 to 286.
    articleImageGradientOverlay_ =
        std::make_shared<platform::ui::View>(Rect{frame.x(), titleY - kTitleLabelBottomValue, w, fitted + 8});
    auto gradient = std::make_shared<platform::ui::GradientLayer>();
    gradient->setColors({Color::rgba(0, 0, 0, 0), Color::rgba(0, 0, 0, 0.65)});
    // A layer's frame is relative to the view that holds it, so it starts at 0 here and not at the
    // title's position.
    gradient->setFrame({0, 0, w, fitted + 8});
    articleImageGradientOverlay_->layer().insertSublayer(gradient, 0);
    imageTitleView_->addSubview(articleImageGradientOverlay_);
    imageTitleView_->addSubview(titleLabel_);
    // Only a video article gets the symbol and the button; for others both pointers stay null.
    if (article_ && article_->hasVideo()) {
        // The symbol is centred in the space between its top margin and the title, so a long title
        // pushes it up: with the title at 210 the area is 198 points tall.
        playButtonIcon_ =
            std::make_shared<platform::ui::ImageView>(Rect{0, kPlayIconTopValue, w, titleY - kPlayIconTopValue});
        playButtonIcon_->setImage(platform::ui::Image::named("articleLeadVideoPlayIcon.png"));
        playButtonIcon_->setContentMode(platform::ui::ContentMode::Center);
        playButtonIcon_->layer().setShadowColor(Color::black());
        playButtonIcon_->layer().setShadowOffset({0, 0});
        playButtonIcon_->layer().setShadowOpacity(1);
        playButtonIcon_->layer().setShadowRadius(10);
        articleImageViewButton_ =
            platform::ui::Button::create(platform::ui::Button::Type::Custom, articleImageView_->frame());
        std::weak_ptr<ArticleDetailViewController> weak = self();
        articleImageViewButton_->addTarget(
            [weak](auto&) {
                if (auto screen = weak.lock()) screen->onArticleImageViewButtonClick();
            },
            platform::ui::ControlEventTouchUpInside);
        imageTitleView_->addSubview(playButtonIcon_);
        // Added last so that it lies above the symbol and the title and the whole picture takes
        // the tap.
        imageTitleView_->addSubview(articleImageViewButton_);
    }
    contentScrollView_->addSubview(imageTitleView_);
}

// The video screen gets its article before it is presented. The tap then counts as one on the page
// too, so an open font-size panel is closed.
void ArticleDetailViewController::onArticleImageViewButtonClick() {
    if (article_ && article_->hasVideo()) {
        analytics::sendEvent("Video", "Video Click", article_->articleTitle().value_or(""));
        auto video = BaseViewController::baseViewController<VideoViewController>(context());
        video->setArticle(article_);
        presentViewController(video, true);
    }
    onViewTap();
}

void ArticleDetailViewController::createBylineViewWithFrame(Rect frame) {
    bylineView_ = std::make_shared<platform::ui::View>(frame);
    // The inset of 16 lines the date up with the title and the body; 8 points above and below
    // leave 28 of the byline's 44.
    dateLabel_ = std::make_shared<platform::ui::Label>(Rect{16, 8, frame.width() - 32, frame.height() - 16});
    dateLabel_->setFont(Font::named("OpenSans", 12));
    dateLabel_->setTextColor(uiMode()->articleDetailBylineLabelColor());
    dateLabel_->setText(
        context()->utilities().formattedStringForArticleDetailDate(article_ ? article_->updatedDate() : std::nullopt));
    bylineView_->addSubview(dateLabel_);
    contentScrollView_->addSubview(bylineView_);
}

// Ready pages are matched by exact body text, so bodies given to `ArticleBodyPages::prefill` have
// to be made here as well. No article, or one without text, gives an empty body.
std::string ArticleDetailViewController::bodyOf(const Article* article) {
    return string::removeInlineStyles(article ? article->articleText().value_or("") : "");
}

// Picks the route for the body. The delegate is set before any page is adopted or loaded, so that
// callbacks from the page reach this object. A body that needs its own document skips the ready
// pages, and one for which no page is available ends up on the same path.
void ArticleDetailViewController::createArticleTextViewWithFrame(Rect frame) {
    articleTextView_ = std::make_shared<WebView>(frame);
    articleTextView_->setScrollEnabled(false);
    articleTextView_->setDelegate(std::weak_ptr<platform::web::WebViewDelegate>(self()));
    auto mode = uiMode();
    std::string body = bodyOf(article_.get());
    contentScrollView_->addSubview(articleTextView_);
    if (!ArticleBodyPages::needsOwnDocument(body)) {
        // Ready pages are keyed by whole points, so the width is rounded and not cut off: 342.9
        // asks for 343.
        auto taken = context()->articlePages().take(static_cast<int>(std::lround(frame.width())),
                                                    mode->articleDetailTextContentColorHex(),
                                                    mode->articleDetailContentBgColorHex(), body);
        if (taken.page) {
            // Set for each way of using a taken page, so that its replacement is asked for once
            // the body is drawn or this object ends.
            preparedPageToReplace_ = true;
            if (taken.bodyHeight) {
                showPrefilledPage(std::move(taken.page), *taken.bodyHeight);
                return;
            }
            articleTextView_->adoptPage(std::move(taken.page));
            if (taken.templateLoading) {
                // The page holds just the template so far. It stays hidden, its height reports are
                // ignored, and the body waits in `bodyAfterTemplate_` until the load finishes or
                // fails.
                articleTextView_->setHidden(true);
                bodyScriptRunning_ = true;
                bodyAfterTemplate_ = body;
                return;
            }
            showBodyInPreparedPage(body, taken.scriptPending);
            return;
        }
    }
    loadBodyDocument(body);
}

// The page already shows this body, laid out and drawn: it is shown at once, sized to the
// body. A body taller than the prefilled page shows its top at once and the rest with the
// next snapshot.
void ArticleDetailViewController::showPrefilledPage(std::shared_ptr<platform::web::WebPage> page, double bodyHeight) {
    // The frame gets the body's height before the page is adopted, so the page comes into a view
    // that already has its final size.
    articleWebViewContentHeight_ = bodyHeight;
    updateArticleTextContentFrame();
    articleTextView_->adoptPage(std::move(page));
}

// The height is not known yet: it arrives after the load, through `applyFontSizeWhenReady` or a
// bridge message.
void ArticleDetailViewController::loadBodyDocument(const std::string& body) {
    auto mode = uiMode();
    articleTextView_->loadHTMLString(
        articleHTML(body, mode->articleDetailTextContentColorHex(), mode->articleDetailContentBgColorHex()));
}

// The prepared page has the template, its script and the theme: the body goes in by script,
// in the stored font size, and the script reports its height as after a load.
void ArticleDetailViewController::showBodyInPreparedPage(const std::string& body, bool withPageScript) {
    // Hidden because the page may still show an earlier body until the script has run and a new
    // snapshot is drawn.
    articleTextView_->setHidden(true);
    bodyScriptRunning_ = true;
    std::weak_ptr<ArticleDetailViewController> weak = self();
    // The order of the pieces matters: the page script has to define its functions before they are
    // called, and the font size call comes last because the value of the last statement is the
    // answer, here the height. The callback keeps a copy of the body for the fallback.
    articleTextView_->evaluateJavaScript(
        (withPageScript ? pageScript() : std::string()) + ArticleBodyPages::bodyScript(body) + fontSizeCall(),
        [weak, body](std::optional<std::string> result) {
            auto s = weak.lock();
            if (!s) return;
            // Cleared for success and failure alike, so that height reports from the bridge count
            // again from here on.
            s->bodyScriptRunning_ = false;
            if (!result) {
                // The prepared page failed the body: it gets a document of its own after all.
                s->loadBodyDocument(body);
                return;
            }
            // Sized by the script's answer, the page's first snapshot after it already shows
            // the whole body. Until that snapshot the page still holds the last one, of the body
            // it had before.
            if (auto height = heightFromScriptValue(*result)) s->applyContentHeight(*height);
            // Also set when the answer held no usable height: the body is then shown at the size
            // the view already had and not left hidden.
            s->showOnNextSnapshot_ = true;
        });
}

// The leading space keeps the call apart from the script text it is appended to. A size of 16
// gives " window.setFontSize(16.000000);".
std::string ArticleDetailViewController::fontSizeScript(float fontSize) {
    char call[64];
    std::snprintf(call, sizeof call, " window.setFontSize(%f);", static_cast<double>(fontSize));
    return call;
}

// The stored font size, applied by the page script, whose answer is the body's height.
std::string ArticleDetailViewController::fontSizeCall() const {
    return fontSizeScript(store().preferences().articleDetailFontSize());
}

void ArticleDetailViewController::applyContentHeight(double height) {
    // The web view's frame has to change before the content size, which is read from it: a body at
    // 330 with height 1200 gives a content height of 1530.
    articleWebViewContentHeight_ = height;
    updateArticleTextContentFrame();
    updateContentScrollViewContentSize();
    // The page takes the new size now rather than at the next frame's layout, so the snapshot
    // that follows is already of the whole body.
    articleTextView_->layoutIfNeeded();
}

// Once the body is drawn, the pages that were taken can be prepared again without competing
// with it.
void ArticleDetailViewController::webViewDidUpdateSnapshot(WebView&) {
    if (showOnNextSnapshot_) {
        showOnNextSnapshot_ = false;
        articleTextView_->setHidden(false);
    }
    // Comes after the view is shown, since a hidden view does not count as drawn.
    replacePreparedPageOnceDrawn();
}

// Does nothing until a taken page is visible and idle, so it can be called at any time; a later
// snapshot or `viewDidAppear` tries again. Clearing the flag first limits each taken page to one
// request.
void ArticleDetailViewController::replacePreparedPageOnceDrawn() {
    if (!preparedPageToReplace_ || articleTextView_->isHidden() || articleTextView_->isBusy()) return;
    preparedPageToReplace_ = false;
    context()->articlePages().replaceTaken();
}

// The web view does not scroll by itself, so the outer scroll view has to be tall enough to reach
// the body's end.
void ArticleDetailViewController::updateContentScrollViewContentSize() {
    contentScrollView_->setContentSize({view()->bounds().width(), articleTextView_->frame().maxY()});
}

// Changes only the height. The width stays the one the page was laid out for; another width would
// wrap the text anew and make the height wrong.
void ArticleDetailViewController::updateArticleTextContentFrame() {
    Rect frame = articleTextView_->frame();
    frame.size.height = articleWebViewContentHeight_;
    articleTextView_->setFrame(frame);
}

// The placeholder goes in first and simply stays when there is no article, no address or no image
// in the answer.
void ArticleDetailViewController::loadArticleImage() {
    articleImageView_->setImage(feed::missingImage());
    if (!article_ || !article_->imageURL()) return;
    std::weak_ptr<ArticleDetailViewController> weak = self();
    context()->images().loadImage(*article_->imageURL(), [weak](std::shared_ptr<platform::ui::Image> image) {
        auto s = weak.lock();
        if (!s || !image) return;
        s->articleImageView_->setImage(image->scaledToCover(s->articleImageView_->bounds().size));
    });
}

// The load count starts afresh with each appearance. A load begun earlier then finishes at -1,
// which passes the "> 0" test in `webViewDidFinishLoad` just as 0 does, so its font size is still
// applied.
void ArticleDetailViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    updateUI();
    webViewLoadRequests_ = 0;
}

// A prefilled body is drawn before any snapshot of this page arrives: once the page is on the
// screen (the push or the swipe has ended) the pages taken are prepared again.
void ArticleDetailViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    replacePreparedPageOnceDrawn();
}

void ArticleDetailViewController::updateUI() {
    BaseViewController::updateUI();
    // Before `viewDidLoad` has built the page there is nothing to lay out; the date label and the
    // web view used below are made after the scroll view.
    if (!contentScrollView_) return;
    contentScrollView_->setFrame({0, 0, view()->bounds().width(), view()->bounds().height()});
    updateContentScrollViewContentSize();
    dateLabel_->setTextColor(uiMode()->articleDetailBylineLabelColor());
}

// Returning false cancels the load. Tapped links are tested first, so a link in a body that uses
// the bridge scheme is treated as a link and cannot set the height.
bool ArticleDetailViewController::webViewShouldStartLoad(WebView&, const NavigationRequest& request) {
    if (request.type == NavigationType::LinkClicked) {
        // Only http and https links reach the browser, and mailto links the mail composer as
        // the message they ask for; anything else from a body is dropped.
        using platform::ui::SystemIntents;
        if (SystemIntents::isBrowserURL(request.url))
            SystemIntents::shared().openURL(request.url);
        else if (auto mail = SystemIntents::mailCompositionFromURL(request.url))
            SystemIntents::shared().presentMailComposer(*mail);
        return false;
    }
    // Any address with this scheme ends here, even a malformed message, because the web view could
    // not load it as a page.
    if (startsWith(request.url, kBridgeScheme)) {
        // Until the body's script answers, a report can still be the empty prepared page's,
        // sent before the page was taken; the script's answer is the body's height.
        if (auto height = heightFromBridgeURL(request.url); height && !bodyScriptRunning_) applyContentHeight(*height);
        return false;
    }
    // Loads the page starts by itself towards this service are cancelled in either case; the
    // browser opens only addresses it can take.
    if (request.type == NavigationType::Other && request.url.find(kMicroBlogDomain) != std::string::npos) {
        if (platform::ui::SystemIntents::isBrowserURL(request.url))
            platform::ui::SystemIntents::shared().openURL(request.url);
        return false;
    }
    // What remains is a real load into this view. It stays hidden until `applyFontSizeWhenReady`
    // finds the document complete, so a half-built page is not seen.
    articleTextView_->setHidden(true);
    return true;
}

void ArticleDetailViewController::webViewDidStartLoad(WebView&) {
    ++webViewLoadRequests_;
}

void ArticleDetailViewController::webViewDidFinishLoad(WebView& webView) {
    // The template of a page taken while it loaded: its own load, not one this page started.
    if (bodyAfterTemplate_) {
        // The body is taken out and the optional emptied before the script starts, so that a later
        // finish is handled as an ordinary load. The count is reset because this load was begun
        // before the page was taken.
        auto body = std::move(*bodyAfterTemplate_);
        bodyAfterTemplate_.reset();
        webViewLoadRequests_ = 0;
        showBodyInPreparedPage(body, true);
        return;
    }
    --webViewLoadRequests_;
    // With two loads open, the first finish leaves 1 and waits; the second reaches 0 and goes on.
    if (webViewLoadRequests_ > 0) return;
    applyFontSizeWhenReady(std::static_pointer_cast<WebView>(webView.shared_from_this()));
}

// Acts only when the awaited template failed. The waiting state is cleared before the body gets
// its own document, so that this load's finish takes the ordinary path and its height reports are
// accepted.
void ArticleDetailViewController::webViewDidFailLoad(WebView&, const platform::Error&) {
    if (!bodyAfterTemplate_) return;
    auto body = std::move(*bodyAfterTemplate_);
    bodyAfterTemplate_.reset();
    bodyScriptRunning_ = false;
    webViewLoadRequests_ = 0;
    loadBodyDocument(body);
}

// Asks the document for its state and, unless it is complete, asks again after a pause. A failed
// evaluation gives no state and also leads to another try. The weak pointers end the chain once
// the page or its web view is gone.
void ArticleDetailViewController::applyFontSizeWhenReady(const std::shared_ptr<WebView>& webView) {
    std::weak_ptr<ArticleDetailViewController> weak = self();
    std::weak_ptr<WebView> weakView = webView;
    webView->evaluateJavaScript("document.readyState", [weak, weakView](std::optional<std::string> state) {
        auto s = weak.lock();
        auto view = weakView.lock();
        if (!s || !view) return;
        if (state == "complete") {
            view->evaluateJavaScript(pageScript() + s->fontSizeCall(), [weak](std::optional<std::string> result) {
                auto height = result ? heightFromScriptValue(*result) : std::nullopt;
                if (auto again = weak.lock(); again && height) again->applyContentHeight(*height);
            });
            // Shown as soon as the script has been sent, without waiting for its answer; the
            // height is applied when that arrives, and a missing or unusable one leaves the frame
            // alone.
            view->setHidden(false);
            return;
        }
        platform::dispatchAfter(kReadyStateRetrySeconds, [weak, weakView] {
            auto again = weak.lock();
            auto v = weakView.lock();
            if (!again || !v) return;
            --again->webViewLoadRequests_;
            // The count may be below zero here, which is treated like zero and lets the next check
            // run. Above zero, another load is still counted as open and the check is left to its
            // finish.
            if (again->webViewLoadRequests_ > 0) return;
            again->applyFontSizeWhenReady(v);
        });
    });
}

// Follows the slider while it moves, without storing anything. The script's answer is not read
// here, so the frame is set from the last known height and a new one comes in only as a bridge
// report.
void ArticleDetailViewController::onFontSizeAdjusterSliderValueChanged(platform::ui::Slider& slider) {
    char call[64];
    std::snprintf(call, sizeof call, "window.setFontSize(%f);", static_cast<double>(roundedFontSize(slider.value())));
    articleTextView_->evaluateJavaScript(call);
    // Zero means no height has been reported yet; the body then keeps its initial 200 points and
    // does not collapse.
    if (articleWebViewContentHeight_ > 0) updateArticleTextContentFrame();
    updateContentScrollViewContentSize();
}

// Stored only on release, so a drag causes one write and not one for each step. Pages opened later
// read their size from here.
void ArticleDetailViewController::onFontSizeAdjusterSliderReleased(platform::ui::Slider& slider) {
    store().preferences().setArticleDetailFontSize(roundedFontSize(slider.value()));
}

// Shares the title, which may be empty, and the link when the article has one.
void ArticleDetailViewController::onActionButtonClick() {
    if (!article_) return;
    platform::ui::ShareSheet sheet;
    sheet.items.push_back(platform::ui::ShareItem::text(article_->articleTitle().value_or("")));
    if (article_->externalLink()) sheet.items.push_back(platform::ui::ShareItem::url(*article_->externalLink()));
    sheet.applicationActivities.push_back(std::make_shared<SafariActivity>());
    sheet.excludedActivityTypes = {
        std::string(platform::ui::UIActivityTypeAssignToContact), std::string(platform::ui::UIActivityTypePrint),
        std::string(platform::ui::UIActivityTypeSaveToCameraRoll),
        std::string(platform::ui::UIActivityTypePostToFlickr), std::string(platform::ui::UIActivityTypeAirDrop)};
    platform::ui::SystemIntents::shared().presentShareSheet(std::move(sheet));
}

void ArticleDetailViewController::onViewTap() {
    if (auto d = delegate()) d->articleDetailHideFontAdjust();
}

// A drag in any scroll view that reports here counts as scrolling, but only one in the article's
// own closes the font-size panel.
void ArticleDetailViewController::scrollViewWillBeginDragging(platform::ui::ScrollView& scrollView) {
    auto d = delegate();
    if (!d) return;
    d->articleDetailContentScrolling(true);
    if (&scrollView == contentScrollView_.get()) d->articleDetailHideFontAdjust();
}

// A drag released with speed goes on scrolling, so the pager is told true here and gets its false
// from `scrollViewDidEndDecelerating`; a drag that stops dead reports false at once.
void ArticleDetailViewController::scrollViewDidEndDragging(platform::ui::ScrollView&, bool willDecelerate) {
    if (auto d = delegate()) d->articleDetailContentScrolling(willDecelerate);
}

void ArticleDetailViewController::scrollViewDidEndDecelerating(platform::ui::ScrollView&) {
    if (auto d = delegate()) d->articleDetailContentScrolling(false);
}

// Scrolling moved by code ends without a drag or a slowdown, so its end is reported separately.
void ArticleDetailViewController::scrollViewDidEndScrollingAnimation(platform::ui::ScrollView&) {
    if (auto d = delegate()) d->articleDetailContentScrolling(false);
}

}  // namespace app
