/*
 * Passes each table and row callback on to the playlist screen and supplies a neutral answer once
 * the screen is gone. Every method locks the weak screen pointer for the length of its call, so
 * the screen cannot be destroyed halfway through an answer. No entries are kept here, which means
 * the table sees whatever the screen holds at that moment.
 */
#include "app/controller/playlist/PlaylistTableSource.hpp"

#include "app/controller/playlist/PlaylistViewController.hpp"

namespace app {

int PlaylistTableSource::tableViewNumberOfRowsInSection(platform::ui::TableView& tableView, int section) {
    auto screen = screen_.lock();
    // Zero rows without a screen also keeps the table from needing cells, for which there would
    // only be a null answer.
    return screen ? screen->tableViewNumberOfRowsInSection(tableView, section) : 0;
}

std::shared_ptr<platform::ui::TableViewCell> PlaylistTableSource::tableViewCellForRowAtIndexPath(
    platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) {
    auto screen = screen_.lock();
    return screen ? screen->tableViewCellForRowAtIndexPath(tableView, indexPath) : nullptr;
}

void PlaylistTableSource::tableViewMoveRowAtIndexPathToIndexPath(platform::ui::TableView& tableView,
                                                                 const platform::ui::IndexPath& from,
                                                                 const platform::ui::IndexPath& to) {
    // An event with no screen is dropped, as no entries are left to reorder.
    if (auto screen = screen_.lock()) screen->tableViewMoveRowAtIndexPathToIndexPath(tableView, from, to);
}

double PlaylistTableSource::tableViewHeightForRowAtIndexPath(platform::ui::TableView& tableView,
                                                             const platform::ui::IndexPath& indexPath) {
    auto screen = screen_.lock();
    // The fallback is the constant the screen itself answers with, so row heights do not jump when
    // the screen goes.
    return screen ? screen->tableViewHeightForRowAtIndexPath(tableView, indexPath) : PlaylistViewController::kRowHeight;
}

void PlaylistTableSource::tableViewDidSelectRowAtIndexPath(platform::ui::TableView& tableView,
                                                           const platform::ui::IndexPath& indexPath) {
    if (auto screen = screen_.lock()) screen->tableViewDidSelectRowAtIndexPath(tableView, indexPath);
}

platform::ui::TableViewCellEditingStyle PlaylistTableSource::tableViewEditingStyleForRowAtIndexPath(
    platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) {
    auto screen = screen_.lock();
    return screen ? screen->tableViewEditingStyleForRowAtIndexPath(tableView, indexPath)
                  : platform::ui::TableViewCellEditingStyle::None;
}

void PlaylistTableSource::playlistArticleTableViewCellDeleteArticle(const ArticlePtr& article) {
    if (auto screen = screen_.lock()) screen->playlistArticleTableViewCellDeleteArticle(article);
}

}  // namespace app
