#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/controller/base/BaseViewController.hpp"
#include "app/model/NewsTeamMember.hpp"
#include "platform/ads/BannerView.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/web/WebView.hpp"

namespace app {

/// One person of the news team: a header picture, the photo in a white circle over it, the
/// name and a title line, the biography as HTML, then a row per social-network address
/// (opening it in the web-page screen) and the station's banner. Main thread only.
class NewsTeamDetailViewController : public BaseViewController,
                                     public platform::ui::ScrollViewDelegate,
                                     public platform::web::WebViewDelegate,
                                     public platform::ads::BannerViewDelegate {
public:
    using BaseViewController::BaseViewController;
    static constexpr const char* kBioTemplate =
        "<html><head><style>html {background-color:{BG_COLOR};} body {background-color:transparent;} html, body { "
        "margin:0; padding:0; font-family: 'Open Sans', Helvetica, Arial, sans-serif; color: {TEXT_COLOR}; "
        "}</style></head><body><div id='article-text-view-content'>{ARTICLE_CONTENT}<br />&nbsp;</div></body></html>";
    static constexpr double headerImageHeight = 90;
    static constexpr double nameHeight = 40;
    static constexpr double titleHeight = 21;
    static constexpr double paddingSide = 20;
    static constexpr double socialButtonHeight = 75;
    static constexpr double socialIconSize = 30;
    static constexpr double socialDisclosureHeight = 20;

    ~NewsTeamDetailViewController() override;

    const NewsTeamMemberPtr& member() const { return member_; }
    void setMember(NewsTeamMemberPtr member) { member_ = std::move(member); }

    /// The name and the title line shown for a member's name: "Name: Title" splits in two;
    /// any other name is shown whole over "<app name>'s News Personality".
    std::pair<std::string, std::string> nameAndTitle(const std::string& name) const;
    /// The biography page: the template filled with the bio (inline styles removed) and the
    /// current theme's colours.
    std::string bioHTML(const std::string& bio) const;

    void viewDidLoad() override;
    void updateUI() override;
    platform::ui::Rect contentScrollViewFrame();
    void updateContentScrollViewContentSize(double height);
    std::shared_ptr<platform::ui::View> createSocialButtonWithFrame(platform::ui::Rect frame, const std::string& url,
                                                                    bool isBio);
    /// Opens the row's address (trimmed) in a web-page screen.
    void socialButtonAction(platform::ui::Button& button);

    bool webViewShouldStartLoad(platform::web::WebView&, const platform::web::NavigationRequest&) override;
    void webViewDidFinishLoad(platform::web::WebView&) override;
    void adViewDidReceiveAd(platform::ads::BannerView&) override { showBannerAd(true); }
    void adViewDidFailToReceiveAd(platform::ads::BannerView&, const platform::Error&) override { showBannerAd(false); }

    double photoImageSize() const { return photoImageSize_; }
    const std::shared_ptr<platform::ui::ScrollView>& contentScrollView() const { return contentScrollView_; }
    const std::shared_ptr<platform::ui::ImageView>& headerImageView() const { return headerImageView_; }
    const std::shared_ptr<platform::ui::View>& photoView() const { return photoView_; }
    const std::shared_ptr<platform::ui::ImageView>& photoImageView() const { return photoImageView_; }
    const std::shared_ptr<platform::ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<platform::ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<platform::web::WebView>& bioWebView() const { return bioWebView_; }
    const std::vector<std::shared_ptr<platform::ui::View>>& socialButtonArray() const { return socialButtonArray_; }

private:
    std::shared_ptr<NewsTeamDetailViewController> self();
    void createHeaderImageViewWithFrame(platform::ui::Rect frame);
    void createPhotoImageViewWithFrame(platform::ui::Rect frame);
    void createNameLabelWithFrame(platform::ui::Rect frame, const std::string& name);
    void createTitleLabelWithFrame(platform::ui::Rect frame, const std::string& title);
    void createBioWebViewWithFrame(platform::ui::Rect frame);
    void createBanner();
    void layoutBelowBio(double bioHeight);

    NewsTeamMemberPtr member_;
    double photoImageSize_ = 0;
    std::shared_ptr<platform::ui::ScrollView> contentScrollView_;
    std::shared_ptr<platform::ui::ImageView> headerImageView_;
    std::shared_ptr<platform::ui::View> photoView_;
    std::shared_ptr<platform::ui::ImageView> photoImageView_;
    std::shared_ptr<platform::ui::Label> nameLabel_, titleLabel_;
    std::shared_ptr<platform::web::WebView> bioWebView_;
    std::vector<std::shared_ptr<platform::ui::View>> socialButtonArray_;
    std::shared_ptr<platform::ui::Image> photoImage_;
    bool bioLaidOut_ = false;
};

}  // namespace app
