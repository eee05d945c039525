#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/controller/base/BaseNavigationController.hpp"
#include "app/controller/base/BaseViewController.hpp"
#include "app/controller/menu/MenuType.hpp"
#include "app/controller/menu/NavigationMenuTableViewCell.hpp"
#include "app/controller/newsfeed/NewsFeedViewController.hpp"
#include "app/controller/tutorial/TutorialViewController.hpp"
#include "app/model/Article.hpp"
#include "app/model/NavigationItem.hpp"
#include "app/model/SubcategoryItem.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/SidePanelController.hpp"
#include "platform/ui/TableView.hpp"
#include "platform/ui/TextField.hpp"

namespace app {

class ArticlePageViewController;
class WebViewViewController;

/// The left panel of the app's container and the one place where the centre screen is
/// switched, by menu type (`MenuType`, with its screen, title and placement in `kMenuTypes`).
/// It shows the search field, the navigation menu (the station's navigation items between
/// six fixed rows) and, beside it, the sub-category menu of the chosen category. Every
/// centre screen is made once, here, and kept between visits. Main thread only.
class SideMenuViewController : public BaseViewController,
                               public platform::ui::TableViewDataSource,
                               public platform::ui::TableViewDelegate,
                               public platform::ui::TextFieldDelegate {
public:
    static constexpr const char* kNotBuiltMessage = "The view you requested is not yet built.";

    /// Menu modes: what the left panel shows.
    enum MenuMode : std::int32_t { kModeClosed = 0, kModeNavigation = 1, kModeSubcategories = 2, kModeSearch = 3 };

    explicit SideMenuViewController(AppContextPtr context);
    ~SideMenuViewController() override;

    /// The container whose centre this menu switches (the app delegate's `MenuViewController`).
    void setContainer(std::weak_ptr<platform::ui::SidePanelController> container) { container_ = std::move(container); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void updateUI() override;

    /// Rebuilds the navigation rows from the settings store's catalogue.
    void setupMenu();
    /// Shows the screen of a menu type in the centre (or presents it, or opens the link).
    void setViewController(MenuType menuType);
    /// The same for a number from a notification or a script: it is remembered as the
    /// selected type whatever it is, and a number that names no menu type shows nothing.
    void setViewController(std::int32_t menuType);
    /// Whether the centre shows a feed that has asked for no articles yet (its first fetch
    /// came before the station's navigation): a bar over a blank page, with no rows, no
    /// spinner and no message.
    bool centerPanelAwaitsFeed() const;
    /// The menu type to return to after the tutorial: the last one asked for, or 0 when
    /// none was or the last one is presented rather than shown in the centre.
    std::int32_t lastKnownViewController();
    void showNewsFeedWithCategoryId(const std::optional<std::string>& categoryID,
                                    const std::optional<std::string>& subcategoryID);
    /// Shows the menu of `mode` and, with a width, announces the side menu's new width
    /// (`notifications::kSideMenuSizeUpdate`).
    void setMenuMode(std::int32_t mode, std::optional<double> sideMenuWidth);
    /// The side menu's width in `mode`: half the screen for navigation, all of it for
    /// sub-categories, all but 50 points for search, and 0 (closed) otherwise.
    static double sideMenuWidthForMode(std::int32_t mode);
    void showVideoWithNavigationItem(const NavigationItemPtr& item, MenuType menuType);
    void deselectAllTableRows();
    void onMenuItemFavoriteButtonClicked(const NavigationMenuTableViewCell::FavoriteButtonClick& click);
    /// Empties the search field and the results.
    void clearSearchResults();
    /// Asks the news service for articles matching `text` (trimmed of spaces and tabs).
    void onSearchSubmit(const std::string& text);
    /// Shows or hides the message line with `message` (empty when none).
    void showNoSearchResultsMessage(bool show, const std::optional<std::string>& message);
    /// Opens `article` in the search results' pager with `articleArray` as its list.
    void showArticle(const ArticlePtr& article, const std::vector<ArticlePtr>& articleArray);
    const std::vector<ArticlePtr>& searchResultsItems() const { return searchResultsItems_; }
    const std::shared_ptr<ArticlePageViewController>& articlePageViewController() const {
        return articlePageViewController_;
    }
    const std::shared_ptr<platform::ui::Label>& noResultsLabel() const { return noResultsLabel_; }
    const std::shared_ptr<platform::ui::TableView>& searchResultsTableView() const { return searchResultsTableView_; }

    void textFieldDidBeginEditing(platform::ui::TextField& field) override;
    bool textFieldShouldReturn(platform::ui::TextField& field) override;
    bool textFieldShouldClear(platform::ui::TextField& field) override;
    void textFieldDidEndEditing(platform::ui::TextField& field) override;
    void onCancelClick();

    // Frames of the search area per menu mode.
    platform::ui::Rect searchFieldViewFrameForMode(std::int32_t mode) const;
    platform::ui::Rect searchTextFieldFrameForMode(std::int32_t mode) const;
    platform::ui::Rect searchCancelButtonFrameForMode(std::int32_t mode) const;
    /// The measured rectangle of an item's name in the menu's font (empty for no text).
    platform::ui::Rect getRectForText(const std::string& text, const NavigationItemPtr& navItem,
                                      const SubcategoryItemPtr& subcategoryItem) const;

    // Table data source and delegate.
    int tableViewNumberOfRowsInSection(platform::ui::TableView& tableView, int section) override;
    std::shared_ptr<platform::ui::TableViewCell> tableViewCellForRowAtIndexPath(
        platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(platform::ui::TableView& tableView,
                                            const platform::ui::IndexPath& indexPath) override;
    double tableViewHeightForHeaderInSection(platform::ui::TableView&, int) override { return 0; }
    double tableViewHeightForFooterInSection(platform::ui::TableView&, int) override { return 0; }
    void tableViewWillDisplayCellForRowAtIndexPath(platform::ui::TableView&, platform::ui::TableViewCell& cell,
                                                   const platform::ui::IndexPath&) override;
    void tableViewDidSelectRowAtIndexPath(platform::ui::TableView& tableView,
                                          const platform::ui::IndexPath& indexPath) override;
    void scrollViewWillBeginDragging(platform::ui::ScrollView&) override;

    // The screens, by menu type.
    const std::shared_ptr<NewsFeedViewController>& myNewsFeedViewController() const { return myNewsFeed_; }
    const std::shared_ptr<NewsFeedViewController>& newsFeedViewController() const { return newsFeed_; }
    const std::shared_ptr<BaseViewController>& weatherViewController() const { return screen(MenuType::Weather); }
    const std::shared_ptr<BaseViewController>& trafficViewController() const { return screen(MenuType::Traffic); }
    const std::shared_ptr<BaseViewController>& playlistViewController() const { return screen(MenuType::Playlist); }
    const std::shared_ptr<BaseViewController>& settingsViewController() const { return screen(MenuType::Settings); }
    const std::shared_ptr<BaseViewController>& appDiscoveryViewController() const {
        return screen(MenuType::AppDiscovery);
    }
    std::shared_ptr<WebViewViewController> webViewViewController() const;
    const std::shared_ptr<TutorialViewController>& tutorialViewController() const { return tutorial_; }
    const std::shared_ptr<BaseViewController>& newsTeamViewController() const { return screen(MenuType::NewsTeam); }
    /// The screen kept for a menu type (none for the types that make a new one or none).
    const std::shared_ptr<BaseViewController>& screen(MenuType menuType) const {
        return screens_[static_cast<std::size_t>(menuType)].screen;
    }
    /// What the container shows for a menu type: the screen's navigation stack, or the
    /// screen itself when it has none (none for the types that keep no screen).
    std::shared_ptr<platform::ui::ViewController> centerControllerForMenuType(MenuType menuType) const;

    const std::vector<NavigationItemPtr>& navigationMenuItems() const { return navigationMenuItems_; }
    const std::vector<SubcategoryItemPtr>& subcategoryMenuItems() const { return subcategoryMenuItems_; }
    const NavigationItemPtr& currentNavigationItem() const { return currentNavigationItem_; }
    std::int32_t selectedIndex() const { return selectedIndex_; }
    std::int32_t currentlySelectedNavigationMenuRow() const { return currentlySelectedNavigationMenuRow_; }
    /// What the side menu last handed to the linked-web-page screen (menu type 7).
    struct WebPageRequest {
        std::string url;
        bool hideToolbar = true;
        std::string title;
        std::optional<std::string> adConfigurationID;
    };
    const std::optional<WebPageRequest>& webPageRequest() const { return webPageRequest_; }

    const std::shared_ptr<platform::ui::TableView>& navigationMenuTableView() const { return navigationMenuTableView_; }
    const std::shared_ptr<platform::ui::TableView>& subcategoryMenuTableView() const {
        return subcategoryMenuTableView_;
    }
    const std::shared_ptr<platform::ui::View>& navigationMenuView() const { return navigationMenuView_; }
    const std::shared_ptr<platform::ui::View>& subcategoryMenuView() const { return subcategoryMenuView_; }
    const std::shared_ptr<platform::ui::View>& searchResultsView() const { return searchResultsView_; }
    const std::shared_ptr<platform::ui::TextField>& searchTextField() const { return searchTextField_; }
    const std::shared_ptr<platform::ui::View>& searchFieldView() const { return searchFieldView_; }
    const std::shared_ptr<platform::ui::Button>& searchCancelButton() const { return searchCancelButton_; }

    float navigationMenuWidth() const { return navigationMenuWidth_; }

private:
    void createScreens();
    void createSearchFieldView();
    void createMenus();
    void createSearchResultsView();
    /// The background of a search result row: the feed row's own colour, or, where the theme
    /// leaves the feed's rows clear over its dark page (night), that page's colour, as the
    /// menu's grey under a clear row made its grey text unreadable.
    platform::ui::Color searchResultBackground() const;
    void onNavigationRowTapped(int row, const platform::ui::IndexPath& indexPath);
    void onSubcategoryRowTapped(int row);
    std::optional<MenuType> menuTypeForItem(const NavigationItem& item) const;
    void showMenuType(MenuType menuType);
    // What a menu type does beyond placing its screen and setting its title (`menuAction`).
    using MenuAction = void (SideMenuViewController::*)(MenuType);
    static MenuAction menuAction(MenuType menuType);
    void showMyNewsFeed(MenuType);
    void showCategoryFeed(MenuType);
    void showWebPage(MenuType);
    void showNewsTeam(MenuType);
    void showVideoStream(MenuType menuType);
    void openLink(MenuType);
    void setCenterPanel(const std::shared_ptr<platform::ui::ViewController>& controller);
    std::shared_ptr<platform::ui::ViewController> centerPanel() const;
    /// The first screen of the centre's navigation stack (the centre itself when it has none).
    platform::ui::ViewController* centerRoot() const;
    void updateScrolling(platform::ui::TableView& table, std::size_t rows, double rowHeight);
    NavigationItemPtr fixedRow(const std::string& navigationID, const std::string& titleKey) const;
    SubcategoryItemPtr wholeCategoryRow(const NavigationItem& category) const;

    std::weak_ptr<platform::ui::SidePanelController> container_;
    /// A screen made once for a menu type, and the navigation stack it is shown in.
    struct MenuScreen {
        std::shared_ptr<BaseViewController> screen;
        std::shared_ptr<BaseNavigationController> stack;
    };
    std::array<MenuScreen, kMenuTypes.size()> screens_;
    std::shared_ptr<NewsFeedViewController> myNewsFeed_, newsFeed_;
    std::shared_ptr<TutorialViewController> tutorial_;

    std::vector<NavigationItemPtr> navigationMenuItems_;
    std::vector<SubcategoryItemPtr> subcategoryMenuItems_;
    std::vector<ArticlePtr> searchResultsItems_;
    std::shared_ptr<ArticlePageViewController> articlePageViewController_;
    NavigationItemPtr currentNavigationItem_;
    std::optional<platform::ui::IndexPath> currentlySelectedNavigationMenuIndexPath_;
    std::int32_t currentlySelectedNavigationMenuRow_ = -1;
    std::int32_t selectedIndex_ = -1;
    MenuType lastCenterType_ = MenuType::MyNewsFeed;
    std::optional<WebPageRequest> webPageRequest_;

    float navigationMenuWidth_ = 0;
    float searchResultsViewWidth_ = 0;
    float navigationMenuViewRightBuffer_ = 10;
    float searchTextFieldLeftRightMargin_ = 10;
    float searchTextFieldBottomMargin_ = 16;
    float searchTextFieldHeight_ = 30;
    float searchFieldViewY_ = 28;
    float searchResultsTableCellHeight_ = 70;
    float standardTableCellHeight_ = 44;

    std::shared_ptr<platform::ui::View> menusView_, navigationMenuView_, subcategoryMenuView_;
    std::shared_ptr<platform::ui::TableView> navigationMenuTableView_, subcategoryMenuTableView_;
    std::shared_ptr<platform::ui::View> searchFieldView_, searchResultsView_;
    std::shared_ptr<platform::ui::TextField> searchTextField_;
    std::shared_ptr<platform::ui::Button> searchCancelButton_;
    std::shared_ptr<platform::ui::Label> noResultsLabel_;
    std::shared_ptr<platform::ui::TableView> searchResultsTableView_;
    platform::ObserverToken favoriteObserver_;
};

}  // namespace app
