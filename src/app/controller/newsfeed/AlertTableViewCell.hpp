#pragma once

#include <memory>

#include "app/model/Article.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/TableViewCell.hpp"

namespace app {

class AlertTableViewCellDelegate {
public:
    virtual ~AlertTableViewCellDelegate() = default;
    virtual void alertTableViewCellRemoveArticle(const ArticlePtr& article) = 0;
};

/// An alert row: a coloured band with a darker divider, the alert's title as stored and a
/// close button that asks the feed to dismiss the alert.
class AlertTableViewCell : public platform::ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "NewsFeedAlertArticleTableViewCell";
    static constexpr double kHeight = 81;
    /// The band's top distance in rows other than the table's first.
    static constexpr double kDefaultBandTop = 0;

    explicit AlertTableViewCell(double width = 320);

    const ArticlePtr& article() const { return article_; }
    void setArticle(ArticlePtr article) { article_ = std::move(article); }
    void setDelegate(std::weak_ptr<AlertTableViewCellDelegate> delegate) { delegate_ = std::move(delegate); }
    void closeAction();

    const std::shared_ptr<platform::ui::View>& bgView() const { return bgView_; }
    const std::shared_ptr<platform::ui::View>& dividerView() const { return dividerView_; }
    const std::shared_ptr<platform::ui::Label>& alertTextLabel() const { return alertTextLabel_; }
    const std::shared_ptr<platform::ui::Button>& closeButton() const { return closeButton_; }
    double bgViewTopConstraint() const { return bandTop_; }
    void setBgViewTopConstraint(double top);

    void layoutSubviews() override;

private:
    ArticlePtr article_;
    std::weak_ptr<AlertTableViewCellDelegate> delegate_;
    double bandTop_ = kDefaultBandTop;
    std::shared_ptr<platform::ui::View> bgView_;
    std::shared_ptr<platform::ui::View> dividerView_;
    std::shared_ptr<platform::ui::Label> alertTextLabel_;
    std::shared_ptr<platform::ui::Button> closeButton_;
};

}  // namespace app
