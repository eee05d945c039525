#pragma once

#include <memory>

#include "app/controller/playlist/PlaylistArticleTableViewCell.hpp"
#include "app/model/Article.hpp"
#include "platform/ui/TableView.hpp"
#include "platform/ui/TableViewCell.hpp"

namespace app {

class PlaylistViewController;

/// Connects the playlist's table and rows to the screen: it is the table's data source,
/// reordering data source and delegate and every row's delegate, and hands each question and
/// event to the screen, which owns the entries. The screen is held weakly: a table or row that
/// outlives it asks nothing and gets no rows. Main thread only.
class PlaylistTableSource : public platform::ui::TableViewDataSource,
                            public platform::ui::TableViewReorderingDataSource,
                            public platform::ui::TableViewDelegate,
                            public PlaylistArticleTableViewCellDelegate {
public:
    explicit PlaylistTableSource(std::weak_ptr<PlaylistViewController> screen) : screen_(std::move(screen)) {}

    int tableViewNumberOfRowsInSection(platform::ui::TableView& tableView, int section) override;
    std::shared_ptr<platform::ui::TableViewCell> tableViewCellForRowAtIndexPath(
        platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;
    void tableViewMoveRowAtIndexPathToIndexPath(platform::ui::TableView& tableView, const platform::ui::IndexPath& from,
                                                const platform::ui::IndexPath& to) override;
    double tableViewHeightForRowAtIndexPath(platform::ui::TableView& tableView,
                                            const platform::ui::IndexPath& indexPath) override;
    double tableViewHeightForHeaderInSection(platform::ui::TableView&, int) override { return 0; }
    double tableViewHeightForFooterInSection(platform::ui::TableView&, int) override { return 5; }
    void tableViewDidSelectRowAtIndexPath(platform::ui::TableView& tableView,
                                          const platform::ui::IndexPath& indexPath) override;
    platform::ui::TableViewCellEditingStyle tableViewEditingStyleForRowAtIndexPath(
        platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;
    void playlistArticleTableViewCellDeleteArticle(const ArticlePtr& article) override;

private:
    std::weak_ptr<PlaylistViewController> screen_;
};

}  // namespace app
