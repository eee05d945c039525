#pragma once

#include <memory>
#include <string>

#include "app/model/Article.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/TableViewCell.hpp"
#include "platform/ui/TextLayout.hpp"

namespace app {

class ImageLoader;

/// What the feed's article rows (lead, standard, native ad) have in common: the article,
/// its picture, the play symbol over the picture and its title. A row builds the three
/// views in its own layout; showing an article is the same for all of them.
class ArticleTableViewCell : public platform::ui::TableViewCell {
public:
    const ArticlePtr& article() const { return article_; }
    /// Shows the article's picture (the placeholder until it loads, or when it has none), its
    /// decoded title and, for a video, the play symbol, then lays the row out again. None
    /// is remembered and leaves the views as they are.
    void setArticle(const ArticlePtr& article);
    virtual void showPlayIcon(bool show) = 0;

    const std::shared_ptr<platform::ui::ImageView>& articleImageView() const { return articleImageView_; }
    const std::shared_ptr<platform::ui::ImageView>& playButtonIcon() const { return playButtonIcon_; }
    const std::shared_ptr<platform::ui::Label>& titleLabel() const { return titleLabel_; }

protected:
    /// How a row shows an article's picture placeholder and title.
    struct ArticleStyle {
        platform::ui::Size placeholderSize;
        double titleLineHeight;
        platform::ui::TextAlignment titleAlignment;
        platform::ui::LineBreakMode titleLineBreak;
    };

    /// Pictures load through `images`.
    ArticleTableViewCell(std::shared_ptr<ImageLoader> images, std::string reuseIdentifier, ArticleStyle style);

    /// The row's layout after a new article.
    virtual void articleDidChange() = 0;

    ArticlePtr article_;
    std::shared_ptr<platform::ui::ImageView> articleImageView_;
    std::shared_ptr<platform::ui::ImageView> playButtonIcon_;
    std::shared_ptr<platform::ui::Label> titleLabel_;
    std::shared_ptr<ImageLoader> images_;

private:
    ArticleStyle style_;
};

}  // namespace app
