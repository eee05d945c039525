/*
 * Shows an article in any article row: picture and title go through one helper with the row's own
 * style, then the subclass sets the play symbol and lays itself out.
 */
#include "app/controller/newsfeed/ArticleTableViewCell.hpp"

#include "app/controller/base/FeedRowSupport.hpp"

namespace app {

ArticleTableViewCell::ArticleTableViewCell(std::shared_ptr<ImageLoader> images, std::string reuseIdentifier,
                                           ArticleStyle style)
    : TableViewCell(platform::ui::TableViewCellStyle::Default, std::move(reuseIdentifier)),
      images_(std::move(images)),
      style_(style) {}

void ArticleTableViewCell::setArticle(const ArticlePtr& article) {
    article_ = article;
    if (!article) return;
    // The loader and title label are dereferenced, so the subclass must have supplied both.
    feed::showArticle(*images_, *article, articleImageView_, style_.placeholderSize, *titleLabel_,
                      style_.titleLineHeight, style_.titleAlignment, style_.titleLineBreak);
    showPlayIcon(article->hasVideo());
    articleDidChange();
}

}  // namespace app
