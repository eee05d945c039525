/*
 * Shows one news team member as a scrolling column whose lower half depends on the height of an
 * HTML biography. viewDidLoad stacks the header, photo, name, title and a hidden web view from top
 * to bottom, each placed from the bottom edge of the one before. When the page has loaded, its
 * content height is measured by script, and layoutBelowBio then adds the social rows, reveals the
 * biography and sets the final scroll height. That step runs once per controller, guarded by
 * bioLaidOut_. The member has to be set before the view loads, because the labels, images and
 * biography are read from it then.
 */
#include "app/controller/newsteam/NewsTeamDetailViewController.hpp"

#include <cctype>
#include <cstdlib>

#include "app/context/AppContext.hpp"
#include "app/controller/newsteam/NewsTeamViewController.hpp"
#include "app/controller/webview/WebViewViewController.hpp"
#include "app/images/ImageLoader.hpp"
#include "app/store/SettingsManager.hpp"
#include "app/text/StringUtils.hpp"
#include "app/util/UIUtil.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Text.hpp"
#include "platform/ui/Font.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/SystemIntents.hpp"
#include "platform/ui/View.hpp"
#include "platform/web/WebPage.hpp"

namespace app {

using platform::ui::Rect;

namespace {

std::string lowerCased(std::string text) {
    // std::tolower is undefined for negative values, which bytes outside ASCII can be in a signed
    // char, hence the cast.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

/// "host" of "scheme://host:port/path"; the whole text without a scheme.
std::string hostOf(const std::string& url) {
    const auto scheme = url.find("://");
    const auto start = scheme == std::string::npos ? 0 : scheme + 3;
    // Text without a scheme is cut at the first of these characters too, so "host/path" gives
    // "host".
    const auto end = url.find_first_of(":/?#", start);
    return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

/// The icon and the label of a social row, by the first network its address names.
std::pair<const char*, const char*> socialNetwork(const std::string& url) {
    // The word may stand anywhere in the address, path included, and table order decides: an
    // address holding both "twitter" and "facebook" counts as Facebook.
    static const std::tuple<const char*, const char*, const char*> networks[] = {
        {"facebook", "facebook.png", "Facebook"},
        {"twitter", "twitter.png", "Twitter"},
        {"linkedin", "linkedin.png", "LinkedIn"},
        {"pinterest", "pinterest.png", "Pinterest"},
    };
    const auto lower = lowerCased(url);
    for (const auto& [word, icon, label] : networks)
        if (lower.find(word) != std::string::npos) return {icon, label};
    // Callers test for these null pointers: the row then gets no icon or text, and the opened page
    // is titled by its host.
    return {nullptr, nullptr};
}

// Takes the first non-empty name: the member's own background, then the bundle's TalentHeaderBG
// entry, then the built-in banner. Only the name is checked, so a name that matches no image does
// not fall through to the next choice.
std::shared_ptr<platform::ui::Image> headerImage(const NewsTeamMember& member) {
    if (const auto& custom = member.customBackground(); custom && !custom->empty())
        return platform::ui::Image::named(*custom);
    const auto& bundle = platform::Bundle::main();
    if (const auto configured = bundle.infoString("TalentHeaderBG"); !configured.empty())
        return platform::ui::Image::named(configured);
    return platform::ui::Image::named("talent_banner_default_red.jpg");
}

}  // namespace

// The views are shared and can outlive the controller, so their delegates are cleared. Each is
// checked first because a controller whose view never loaded has none of them.
NewsTeamDetailViewController::~NewsTeamDetailViewController() {
    if (bioWebView_) bioWebView_->setDelegate({});
    if (contentScrollView_) contentScrollView_->setDelegate({});
    if (bannerAdView()) bannerAdView()->setDelegate({});
}

// Needs a shared_ptr to own the controller already, so it must not be called from a constructor or
// the destructor.
std::shared_ptr<NewsTeamDetailViewController> NewsTeamDetailViewController::self() {
    return std::static_pointer_cast<NewsTeamDetailViewController>(shared_from_this());
}

std::pair<std::string, std::string> NewsTeamDetailViewController::nameAndTitle(const std::string& name) {
    const auto split = name.find(": ");
    // Splits only when the separator occurs exactly once: "Ann: Anchor" gives "Ann" and "Anchor",
    // while "Ann: News: Anchor" stays whole and gets the station line. An empty name also gets the
    // station line, so the title can appear without a name above it.
    if (split != std::string::npos && name.find(": ", split + 2) == std::string::npos)
        return {name.substr(0, split), name.substr(split + 2)};
    // The app is built and named for its one station, so its name stands for the station.
    return {name, platform::Bundle::main().infoString("CFBundleName") + "'s News Personality"};
}

std::string NewsTeamDetailViewController::bioHTML(const std::string& bio) const {
    const auto mode = uiMode();
    auto html = string::replaceString(kBioTemplate, "{ARTICLE_CONTENT}", string::removeInlineStyles(bio));
    html = string::replaceString(html, "{TEXT_COLOR}", mode->articleDetailTextContentColorHex());
    return string::replaceString(html, "{BG_COLOR}", mode->articleDetailContentBgColorHex());
}

void NewsTeamDetailViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    const double width = view()->bounds().width();
    // The photo is 47% of the view's width: 320 gives 320 - 169.6 = 150.4.
    photoImageSize_ = width - 0.53 * width;
    socialButtonArray_.clear();
    view()->setBackgroundColor(platform::ui::Color::white());

    contentScrollView_ = std::make_shared<platform::ui::ScrollView>(contentScrollViewFrame());
    contentScrollView_->setDelegate(std::weak_ptr<platform::ui::ScrollViewDelegate>(self()));
    contentScrollView_->setBackgroundColor(uiMode()->articleDetailContentBgColor());
    const double scrollWidth = contentScrollView_->frame().width();

    createHeaderImageViewWithFrame({0, 0, scrollWidth, headerImageHeight});
    // Centred and starting 20 points below the header's top. At a width of 320 it spans 20 to
    // 170.4, so it hangs over the lower edge of the 90-point header; being added later, it is
    // drawn on top.
    createPhotoImageViewWithFrame(
        {width / 2 - photoImageSize_ / 2, headerImageView_->frame().y() + 20, photoImageSize_, photoImageSize_});
    // From here y runs down the column, and a missing name or title takes up no space. With a
    // width of 320 and both labels present, the name starts at 180.4, the title at 220.4 and the
    // biography at 251.4.
    double y = photoView_->frame().maxY() + 10;
    const auto [name, title] = nameAndTitle(member_ ? member_->name().value_or("") : std::string());
    if (!name.empty()) {
        createNameLabelWithFrame({paddingSide, y, scrollWidth - 2 * paddingSide, nameHeight}, name);
        y = nameLabel_->frame().maxY();
    }
    if (!title.empty()) {
        createTitleLabelWithFrame({paddingSide, y, scrollWidth - 2 * paddingSide, titleHeight}, title);
        y = titleLabel_->frame().maxY() + 10;
    }
    // 200 is a provisional height; layoutBelowBio enlarges the frame once the content has been
    // measured.
    createBioWebViewWithFrame({paddingSide, y, scrollWidth - 2 * paddingSide, 200});
    updateContentScrollViewContentSize(bioWebView_->frame().maxY());
    view()->addSubview(contentScrollView_);
    createBanner();
}

void NewsTeamDetailViewController::createHeaderImageViewWithFrame(Rect frame) {
    headerImageView_ = std::make_shared<platform::ui::ImageView>(frame);
    headerImageView_->setContentMode(platform::ui::ContentMode::ScaleAspectFill);
    headerImageView_->setClipsToBounds(true);
    if (member_) headerImageView_->setImage(headerImage(*member_));
    contentScrollView_->addSubview(headerImageView_);
}

void NewsTeamDetailViewController::createPhotoImageViewWithFrame(Rect frame) {
    photoView_ = std::make_shared<platform::ui::View>(frame);
    photoView_->setBackgroundColor(platform::ui::Color::white());
    photoView_->layer().setCornerRadius(frame.width() / 2);
    photoView_->layer().setShadowColor(platform::ui::Color::lightGray());
    // The shadow falls outside the circle, so this outer view does not clip. Only the inner image
    // view clips, which rounds the photo without cutting off the shadow.
    photoView_->layer().setShadowOffset({2, 2});
    photoView_->layer().setShadowOpacity(1);
    // Leaves a white ring of 3 points on each side: a 150.4-point circle holds a 144.4-point photo
    // with a radius of 72.2.
    const double side = frame.width() - 6;
    photoImageView_ = std::make_shared<platform::ui::ImageView>(Rect(3, 3, side, side));
    photoImageView_->setClipsToBounds(true);
    photoImageView_->setContentMode(platform::ui::ContentMode::ScaleAspectFill);
    photoImageView_->layer().setCornerRadius(side / 2);
    if (member_ && member_->hasImage()) {
        // The photo arrives from the image loader rather than holding up the screen; one
        // that cannot be fetched or decoded leaves the circle empty.
        std::weak_ptr<NewsTeamDetailViewController> weak = self();
        context()->images().loadImage(*member_->imageURL(), [weak](std::shared_ptr<platform::ui::Image> image) {
            // The image may arrive after the screen is gone, so the callback holds the controller
            // weakly and then does nothing.
            if (auto s = weak.lock()) {
                // Kept besides the view because a biography row (isBio) uses the same picture as
                // its icon.
                s->photoImage_ = image;
                s->photoImageView_->setImage(image);
            }
        });
    } else {
        photoImage_ = platform::ui::Image::named("blank_profile.png");
        photoImageView_->setImage(photoImage_);
    }
    photoView_->addSubview(photoImageView_);
    contentScrollView_->addSubview(photoView_);
}

void NewsTeamDetailViewController::createNameLabelWithFrame(Rect frame, const std::string& name) {
    nameLabel_ = std::make_shared<platform::ui::Label>(frame);
    nameLabel_->setFont(platform::ui::Font("Oswald-Regular", 30));
    nameLabel_->setTextColor(uiMode()->newsTeamNameLabelColor());
    nameLabel_->setTextAlignment(platform::ui::TextAlignment::Center);
    nameLabel_->setAdjustsFontSizeToFitWidth(true);
    // A long name shrinks to no less than half size, 15 points.
    nameLabel_->setMinimumScaleFactor(0.5);
    nameLabel_->setText(name);
    contentScrollView_->addSubview(nameLabel_);
}

void NewsTeamDetailViewController::createTitleLabelWithFrame(Rect frame, const std::string& title) {
    titleLabel_ = std::make_shared<platform::ui::Label>(frame);
    titleLabel_->setFont(platform::ui::Font("OpenSans", 15));
    titleLabel_->setTextColor(uiMode()->newsTeamTitleLabelColor());
    titleLabel_->setTextAlignment(platform::ui::TextAlignment::Center);
    titleLabel_->setAdjustsFontSizeToFitWidth(true);
    titleLabel_->setMinimumScaleFactor(0.5);
    titleLabel_->setText(title);
    contentScrollView_->addSubview(titleLabel_);
}

void NewsTeamDetailViewController::createBioWebViewWithFrame(Rect frame) {
    bioWebView_ = std::make_shared<platform::web::WebView>(frame);
    // The page does not scroll by itself; its frame grows to the content and the outer scroll view
    // moves everything together.
    bioWebView_->setScrollEnabled(false);
    // The delegate is set before the HTML is loaded, since the finished load is what triggers
    // measuring and the social rows.
    bioWebView_->setDelegate(std::weak_ptr<platform::web::WebViewDelegate>(self()));
    // Stays hidden until layoutBelowBio has placed the rows, so the half-built column is not seen.
    bioWebView_->setHidden(true);
    // A ready page of the context's pool: the biography waits for no web process to start.
    bioWebView_->setPagePool(context()->webPages());
    bioWebView_->loadHTMLString(bioHTML(member_ ? member_->bio().value_or("") : std::string()));
    contentScrollView_->addSubview(bioWebView_);
}

void NewsTeamDetailViewController::createBanner() {
    createFootBannerAd(NewsTeamViewController::bannerAdConfiguration(store()),
                       std::weak_ptr<platform::ads::BannerViewDelegate>(self()));
}

Rect NewsTeamDetailViewController::contentScrollViewFrame() {
    const double top = contentTop();
    Rect frame = view()->frame();
    frame.origin.y += top;
    frame.size.height -= top;
    // Room is given up only for a banner that is showing, so the frame has to be recomputed
    // through updateUI when the banner appears or goes.
    if (bannerAdView() && !bannerAdView()->isHidden()) frame.size.height -= kBannerHeight;
    return frame;
}

void NewsTeamDetailViewController::updateContentScrollViewContentSize(double height) {
    contentScrollView_->setContentSize({view()->bounds().width(), height});
}

void NewsTeamDetailViewController::updateUI() {
    BaseViewController::updateUI();
    // The base class may call this before viewDidLoad has created the scroll view. Only the frame
    // is refitted; the content inside keeps its layout.
    if (contentScrollView_) contentScrollView_->setFrame(contentScrollViewFrame());
}

bool NewsTeamDetailViewController::webViewShouldStartLoad(platform::web::WebView& webView,
                                                          const platform::web::NavigationRequest& request) {
    // The load of the biography itself comes through here as well and must be allowed, or
    // webViewDidFinishLoad would not follow.
    if (request.type != platform::web::NavigationType::LinkClicked) {
        webView.setHidden(true);
        return true;
    }
    // A link in the biography opens in the web-page screen, like the social rows: loading it
    // in the biography's own small frame would lay the rows out a second time. A mail link
    // composes the message it asks for, as one in an article's body does.
    using platform::ui::SystemIntents;
    if (SystemIntents::isBrowserURL(request.url)) {
        auto page = BaseViewController::baseViewController<WebViewViewController>(context());
        page->setUrl(request.url);
        if (auto* navigation = navigationController()) navigation->pushViewController(page, true);
    } else if (auto mail = SystemIntents::mailCompositionFromURL(request.url)) {
        SystemIntents::shared().presentMailComposer(*mail);
    }
    // A clicked link never loads in the biography view. One that is neither a browser address nor
    // a mail link is dropped without effect.
    return false;
}

void NewsTeamDetailViewController::webViewDidFinishLoad(platform::web::WebView& webView) {
    if (bioLaidOut_) return;
    std::weak_ptr<NewsTeamDetailViewController> weak = self();
    // The content's own height: the document's would be at least the view's.
    webView.evaluateJavaScript(
        "Math.ceil(document.getElementById('article-text-view-content').getBoundingClientRect().height)",
        [weak](std::optional<std::string> height) {
            auto s = weak.lock();
            // The script answers later, so a second finished load can start another measurement
            // before the first answer is in. Checking again here keeps the social rows from being
            // added twice.
            if (!s || s->bioLaidOut_) return;
            // A missing or non-numeric answer becomes 0, and the frame's current height is used
            // instead, so the rows and the biography still appear.
            const double measured = height ? std::strtod(height->c_str(), nullptr) : 0;
            s->layoutBelowBio(measured > 0 ? measured : s->bioWebView_->frame().height());
        });
}

void NewsTeamDetailViewController::layoutBelowBio(double bioHeight) {
    bioLaidOut_ = true;
    // The rows follow the biography's content. The web engine does not draw a page again
    // smaller than it first laid it out, so a short biography keeps its first frame and the
    // rows cover the empty rest of it.
    Rect bio = bioWebView_->frame();
    if (bioHeight > bio.height()) {
        bio.size.height = bioHeight;
        bioWebView_->setFrame(bio);
    }
    // Uses the measured height, not the frame's. With the biography at 251.4, a height of 500 puts
    // the first row at 751.4; a height of 120 puts it at 371.4, over the unused part of the
    // 200-point frame.
    double y = bio.y() + bioHeight;
    const double width = contentScrollView_->frame().width();
    for (const auto* url :
         {&member_->twitterURL(), &member_->facebookURL(), &member_->linkedInURL(), &member_->pinterestURL()}) {
        // The address may be absent or empty; either way no row is made and no gap is left.
        if (!*url || (*url)->empty()) continue;
        auto row = createSocialButtonWithFrame({0, y, width, socialButtonHeight}, **url, false);
        // Each row has a 10-point margin around its button. Overlapping neighbours by 10 leaves
        // one margin between buttons instead of two, so 75-point rows start 65 points apart.
        y = row->frame().maxY() - 10;
    }
    bioWebView_->setHidden(false);
    // Gives back the 10 points taken off after the last row. Two rows from 751.4 leave y at 881.4
    // and a content height of 891.4.
    updateContentScrollViewContentSize(y + 10);
}

std::shared_ptr<platform::ui::View> NewsTeamDetailViewController::createSocialButtonWithFrame(Rect frame,
                                                                                              const std::string& url,
                                                                                              bool isBio) {
    const auto mode = uiMode();
    auto row = std::make_shared<platform::ui::View>(frame);
    row->setBackgroundColor(mode->windowBackgroundColor());
    auto button = platform::ui::Button::create(platform::ui::Button::Type::Custom,
                                               {10, 10, frame.width() - 20, frame.height() - 20});
    button->setBackgroundColor(mode->newsTeamSocialBGColor());
    // The title is the button's store for the address, which socialButtonAction reads back. It is
    // drawn in a clear colour because the label below shows the network's name instead.
    button->setTitle(url);
    button->setTitleColor(platform::ui::Color::clear());
    // The controller keeps the row, and the row its button, so a strong capture here would form a
    // cycle and neither would be freed.
    std::weak_ptr<NewsTeamDetailViewController> weak = self();
    button->addTarget(
        [weak](platform::ui::Control& control) {
            if (auto s = weak.lock()) s->socialButtonAction(static_cast<platform::ui::Button&>(control));
        },
        platform::ui::ControlEventTouchUpInside);

    const double buttonHeight = button->frame().height();
    auto icon = std::make_shared<platform::ui::ImageView>(
        Rect(10, buttonHeight / 2 - socialIconSize / 2, socialIconSize, socialIconSize));
    icon->setContentMode(platform::ui::ContentMode::ScaleAspectFit);
    std::string text;
    if (isBio) {
        text = string::localizedOrEmpty("label_bio_page");
        // This is null while the photo is still loading, and a row built by then is not updated
        // later.
        icon->setImage(photoImage_);
        icon->setClipsToBounds(true);
        icon->setContentMode(platform::ui::ContentMode::ScaleAspectFill);
        icon->layer().setCornerRadius(socialIconSize / 2);
    } else if (const auto [iconName, label] = socialNetwork(url); iconName) {
        icon->setImage(platform::ui::Image::named(iconName));
        text = label;
    }
    // The icon spans 10 to 40, so the text starts at 60, level with the icon's top edge.
    auto label = std::make_shared<platform::ui::Label>(Rect(icon->frame().maxX() + 20, icon->frame().y(), 200, 30));
    label->setTextColor(mode->newsTeamSocialLabelColor());
    label->setFont(platform::ui::Font("Oswald-Regular", 15));
    label->setText(text);
    auto arrow = std::make_shared<platform::ui::ImageView>();
    // The arrow takes its frame from the image, so without the image it stays an empty view.
    if (auto image = platform::ui::Image::named("table_view_cell_right_disclosure_arrow.png")) {
        arrow->setImage(image::withColor(*image, mode->newsTeamSocialArrowColor()));
        arrow->setFrame(
            {button->frame().width() - image->size().width - 10, buttonHeight / 2 - 10, 15, socialDisclosureHeight});
    }
    arrow->setContentMode(platform::ui::ContentMode::ScaleAspectFit);
    button->addSubview(icon);
    button->addSubview(label);
    button->addSubview(arrow);
    row->addSubview(button);
    // The array keeps the rows in display order for socialButtonArray().
    socialButtonArray_.push_back(row);
    contentScrollView_->addSubview(row);
    return row;
}

void NewsTeamDetailViewController::socialButtonAction(platform::ui::Button& button) {
    auto page = BaseViewController::baseViewController<WebViewViewController>(context());
    // Trimming comes first, so the page address and the title lookup work on the same text. A
    // button without a title gives an empty address.
    const std::string url(platform::trimmed(button.titleForState(platform::ui::ControlStateNormal).value_or("")));
    page->setUrl(url);
    // Titled by the row's network (else the address's host), so the page says what it is
    // also while it loads or after it failed.
    const auto network = socialNetwork(url).second;
    page->navigationItem().setTitle(network ? network : hostOf(url));
    if (auto* navigation = navigationController()) navigation->pushViewController(page, true);
}

}  // namespace app
