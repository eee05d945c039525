#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "app/model/AdConfiguration.hpp"
#include "platform/foundation/Date.hpp"

namespace app {

class Catalogue;

/// One news article. The settings store treats articles with equal `articleID` and equal
/// `subcategoryID` as the same article.
class Article {
public:
    static std::shared_ptr<Article> articleWithData(const nlohmann::json& data,
                                                    std::weak_ptr<Catalogue> catalogue = {});
    /// Whether an entry of a feed page can become an article the feed keeps and shows: an
    /// object whose "article_id" reads as a text that is not empty (the store and the feed
    /// know their articles by it).
    static bool isReadableData(const nlohmann::json& data);
    Article() = default;
    explicit Article(const nlohmann::json& data, std::weak_ptr<Catalogue> catalogue = {});

    /// The catalogue the record looks its neighbours up in (the store of whoever built it);
    /// without one, or once it is gone, the record answers as for an empty catalogue.
    void setCatalogue(std::weak_ptr<Catalogue> catalogue) { catalogue_ = std::move(catalogue); }

    const std::optional<std::string>& articleID() const { return articleID_; }
    void setArticleID(std::optional<std::string> v) { articleID_ = std::move(v); }
    const std::optional<std::string>& subcategoryID() const { return subcategoryID_; }
    void setSubcategoryID(std::optional<std::string> v) { subcategoryID_ = std::move(v); }
    const std::optional<std::string>& navigationID() const { return navigationID_; }
    void setNavigationID(std::optional<std::string> v) { navigationID_ = std::move(v); }
    const std::optional<std::string>& externalLink() const { return externalLink_; }
    void setExternalLink(std::optional<std::string> v) { externalLink_ = std::move(v); }
    const std::optional<platform::Date>& publishedDate() const { return publishedDate_; }
    void setPublishedDate(std::optional<platform::Date> v) { publishedDate_ = v; }
    const std::optional<platform::Date>& updatedDate() const { return updatedDate_; }
    void setUpdatedDate(std::optional<platform::Date> v) { updatedDate_ = v; }
    const std::optional<std::string>& articleTitle() const { return articleTitle_; }
    void setArticleTitle(std::optional<std::string> v) { articleTitle_ = std::move(v); }
    /// The HTML body with its hexadecimal character references decoded.
    const std::optional<std::string>& articleText() const { return articleText_; }
    void setArticleText(std::optional<std::string> v) { articleText_ = std::move(v); }
    const std::optional<std::string>& videoURL() const { return videoURL_; }
    void setVideoURL(std::optional<std::string> v) { videoURL_ = std::move(v); }
    const std::optional<std::string>& imageURL() const { return imageURL_; }
    void setImageURL(std::optional<std::string> v) { imageURL_ = std::move(v); }
    /// Fixed when the article is built from JSON; a later `setVideoURL` does not change it.
    bool hasVideo() const { return hasVideo_; }
    bool isLeadArticle() const { return isLeadArticle_; }
    void setIsLeadArticle(bool v) { isLeadArticle_ = v; }
    bool didBannerLoadFail() const { return didBannerLoadFail_; }
    void setDidBannerLoadFail(bool v) { didBannerLoadFail_ = v; }

    bool hasImage() const { return imageURL_ && !imageURL_->empty(); }
    /// Whether the article's sub-category is one of the three alert sub-categories.
    bool isAlert() const;
    /// The configuration of the article's sub-category, else its navigation item, else the
    /// station's default; nothing without a navigation id.
    AdConfigurationPtr adConfiguration() const;

    nlohmann::json dictionary() const;
    nlohmann::json encode() const;
    static std::shared_ptr<Article> decode(const nlohmann::json& archive);
    std::string description() const;

private:
    std::optional<std::string> articleID_, subcategoryID_, navigationID_, externalLink_;
    std::optional<platform::Date> publishedDate_, updatedDate_;
    std::optional<std::string> articleTitle_, articleText_, videoURL_, imageURL_;
    bool hasVideo_ = false;
    bool isLeadArticle_ = false;
    bool didBannerLoadFail_ = false;
    bool storedAlertFlag_ = false;
    std::weak_ptr<Catalogue> catalogue_;
};

using ArticlePtr = std::shared_ptr<Article>;

}  // namespace app
