/*
 * Runs the side menu: a navigation table, a sub-category table beside it, and a search field whose
 * results take the place of both. It also keeps the screens that menu types lead to and puts the
 * chosen one in the centre panel or over it. A tapped row is stored as the current item, turned
 * into a menu type, and passed through setViewController to showMenuType, which changes the centre
 * and then runs the type's own action. Those actions read the current item or the store's selected
 * sub-category, so these must be set first. The views exist from viewDidLoad on, and the mode kept
 * in the store decides which of them are visible.
 */
#include "app/controller/menu/SideMenuViewController.hpp"

#include <algorithm>

#include "app/context/AppContext.hpp"
#include "app/controller/appdiscovery/AppDiscoveryViewController.hpp"
#include "app/controller/article/ArticlePageViewController.hpp"
#include "app/controller/menu/NavigationMenuTableViewCell.hpp"
#include "app/controller/newsfeed/StandardArticleTableViewCell.hpp"
#include "app/controller/newsteam/NewsTeamViewController.hpp"
#include "app/controller/playlist/PlaylistViewController.hpp"
#include "app/controller/settings/SettingsViewController.hpp"
#include "app/controller/traffic/TrafficViewController.hpp"
#include "app/controller/video/VideoViewController.hpp"
#include "app/controller/weather/WeatherViewController.hpp"
#include "app/controller/webview/WebViewViewController.hpp"
#include "app/rest/APIManager.hpp"
#include "app/store/RecordCatalogue.hpp"
#include "app/store/SettingsManager.hpp"
#include "app/text/StringUtils.hpp"
#include "app/util/AnalyticsEvents.hpp"
#include "app/util/AppNotifications.hpp"
#include "app/util/ColorUtils.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Text.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Font.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Keyboard.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/TableViewCell.hpp"
#include "platform/ui/TextLayout.hpp"
#include "platform/ui/View.hpp"
#include "platform/ui/Window.hpp"

namespace app {
namespace {

using platform::ui::Color;
using platform::ui::Rect;

/// The side panels' size, of which the menu's widths are parts. The panels are the window's
/// root screen, which keeps its upright shape while a page turned on its side (a video) lies
/// over it: the screen has the turned size then, and a menu laid out from it would not fit.
platform::ui::Size panelsSize() {
    // Without a key window, or with a root whose view is not loaded yet, the main screen's size
    // stands in. The loaded check comes before view() so that measuring never asks an unloaded
    // controller for its view.
    const auto* window = platform::ui::Window::keyWindow();
    const auto& root = window ? window->rootViewController() : nullptr;
    if (root && root->isViewLoaded()) return root->view()->bounds().size;
    return platform::ui::Screen::main().bounds().size;
}

double screenWidth() {
    return panelsSize().width;
}

double screenHeight() {
    return panelsSize().height;
}

/// The screen a menu type keeps, by its layout resource. A screen whose own class is not
/// built yet is a plain base screen titled with its name, so every menu type reaches a screen.
std::shared_ptr<BaseViewController> makeScreen(const std::string& name, const AppContextPtr& context) {
    if (name == "NewsFeedViewController") return std::make_shared<NewsFeedViewController>(context);
    if (name == "TutorialViewController") return std::make_shared<TutorialViewController>(context);
    if (name == "WebViewViewController") return BaseViewController::baseViewController<WebViewViewController>(context);
    if (name == "SettingsViewController")
        return BaseViewController::baseViewController<SettingsViewController>(context);
    if (name == "NewsTeamViewController")
        return BaseViewController::baseViewController<NewsTeamViewController>(context);
    if (name == "AppDiscoveryViewController")
        return BaseViewController::baseViewController<AppDiscoveryViewController>(context);
    if (name == "WeatherViewController") {
        // The factory holds the context weakly, so the weather screen does not keep it alive. Once
        // the context is gone the factory returns null, and its caller has to expect that.
        auto weather = BaseViewController::baseViewController<WeatherViewController>(context);
        // The weather screen's "Watch" plays its forecast video in the video screen.
        weather->setVideoScreenFactory([weakContext = std::weak_ptr<AppContext>(context)](const ArticlePtr& article) {
            auto context = weakContext.lock();
            if (!context) return std::shared_ptr<platform::ui::ViewController>();
            auto video = BaseViewController::baseViewController<VideoViewController>(context);
            video->setArticle(article);
            return std::static_pointer_cast<platform::ui::ViewController>(video);
        });
        return weather;
    }
    if (name == "PlaylistViewController")
        return BaseViewController::baseViewController<PlaylistViewController>(context);
    if (name == "TrafficViewController") return BaseViewController::baseViewController<TrafficViewController>(context);
    auto screen = BaseViewController::baseViewController(context);
    screen->setTitle(name);
    return screen;
}

// Tells which menu types get a screen built in advance. For the other placements the slot in
// screens_ stays empty, and centerControllerForMenuType returns null for them.
bool keepsScreen(MenuPlacement placement) {
    return placement == MenuPlacement::CentreInStack || placement == MenuPlacement::CentreBare ||
           placement == MenuPlacement::PresentedInStack;
}

// Shared by the row labels and by getRectForText. The two must use the same font, or the measured
// row heights no longer fit the drawn titles.
const platform::ui::Font& menuFont() {
    static const platform::ui::Font font("Oswald-Regular", 18);
    return font;
}

// Added to the measured height of a title: a title 27 high gives a row 43 high. The label of a
// navigation row gets the same sum.
constexpr double kRowTextPadding = 16;

}  // namespace

// The kept screens are made here rather than in viewDidLoad, so the centre panel can be filled
// with a feed before the menu's own view is loaded.
SideMenuViewController::SideMenuViewController(AppContextPtr context) : BaseViewController(std::move(context)) {
    createScreens();
}

// Takes this object off its tables, so a table held elsewhere no longer refers to it. A menu whose
// view was never loaded has no tables, hence the null checks.
SideMenuViewController::~SideMenuViewController() {
    if (navigationMenuTableView_) {
        navigationMenuTableView_->setDataSource({});
        navigationMenuTableView_->setDelegate({});
    }
    if (subcategoryMenuTableView_) {
        subcategoryMenuTableView_->setDataSource({});
        subcategoryMenuTableView_->setDelegate({});
    }
    if (searchResultsTableView_) {
        searchResultsTableView_->setDataSource({});
        searchResultsTableView_->setDelegate({});
    }
}

// Builds the kept screens from the menu type table. The feed actions use myNewsFeed_ and newsFeed_
// without a null check, so the entries for MyNewsFeed and CategoryFeed must go on naming
// NewsFeedViewController; with another class the casts below give null.
void SideMenuViewController::createScreens() {
    for (const auto& entry : kMenuTypes) {
        if (!keepsScreen(entry.placement)) continue;
        // The type's numeric value is its index in screens_, so screens_ must have a slot for
        // every value in the table.
        auto& kept = screens_[static_cast<std::size_t>(entry.type)];
        kept.screen = makeScreen(entry.screenName, context());
        // A CentreBare screen goes into the centre panel by itself. The other kept screens become
        // the root of a navigation stack of their own.
        if (entry.placement != MenuPlacement::CentreBare)
            kept.stack = std::make_shared<BaseNavigationController>(kept.screen);
    }
    // The front page and the category feed are two instances of the same feed screen.
    myNewsFeed_ = std::dynamic_pointer_cast<NewsFeedViewController>(screen(MenuType::MyNewsFeed));
    newsFeed_ = std::dynamic_pointer_cast<NewsFeedViewController>(screen(MenuType::CategoryFeed));
    tutorial_ = std::dynamic_pointer_cast<TutorialViewController>(screen(MenuType::Tutorial));
}

// The order matters here. The widths come first because the frames are computed from them, the
// search field comes before the menus and the results because both are placed by its frame, and
// setMenuMode comes last because it touches the views of all three.
void SideMenuViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    selectedIndex_ = -1;
    // On a screen 400 wide the navigation menu is 200 wide and the search results are 350 wide.
    navigationMenuWidth_ = static_cast<float>(screenWidth() * 0.5);
    searchResultsViewWidth_ = static_cast<float>(screenWidth() - 50);
    currentlySelectedNavigationMenuRow_ = -1;
    store().setSideMenuMode(kModeNavigation);
    store().setLastMenuMode(kModeNavigation);
    view()->setBackgroundColor(color::colorFromRGBValue(0x555555));

    createSearchFieldView();
    createMenus();
    createSearchResultsView();
    // The menus' view starts at the top of the screen and spans it, so the search field has to be
    // added after it to lie above it.
    view()->addSubview(menusView_);
    view()->addSubview(searchFieldView_);
    view()->addSubview(searchResultsView_);

    // The handler captures this directly, so the observation must end no later than the menu does.
    // That is why it is kept in a member.
    favoriteObserver_ = notifications::observe(notifications::kSideMenuFavoriteButtonClicked,
                                               [this](const NavigationMenuTableViewCell::FavoriteButtonClick& click) {
                                                   onMenuItemFavoriteButtonClicked(click);
                                               });
    // Both stored modes were set to kModeNavigation above, so this call settles which views are
    // hidden and goes no further: setMenuMode finds the last mode equal to the new one and returns
    // before it posts a width.
    const auto mode = store().sideMenuMode();
    setMenuMode(mode, sideMenuWidthForMode(mode));
    setupMenu();
}

void SideMenuViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    analytics::sendScreenView("Navigation Menu");
}

void SideMenuViewController::updateUI() {
    BaseViewController::updateUI();
    view()->setBackgroundColor(color::colorFromRGBValue(0x555555));
}

// Builds the search field and its cancel button with the frames of the stored mode. In viewDidLoad
// that is the navigation mode, whose field frame does not depend on the cancel button, so the
// field can be made first.
void SideMenuViewController::createSearchFieldView() {
    const auto mode = store().sideMenuMode();
    searchFieldView_ = std::make_shared<platform::ui::View>(searchFieldViewFrameForMode(mode));
    searchFieldView_->setBackgroundColor(Color::clear());
    searchTextField_ = std::make_shared<platform::ui::TextField>(searchTextFieldFrameForMode(mode));
    searchTextField_->setBackgroundColor(Color::white());
    searchTextField_->setBorderStyle(platform::ui::TextField::BorderStyle::RoundedRect);
    searchTextField_->setFont(platform::ui::Font("OpenSans", 14));
    searchTextField_->setPlaceholder(string::localizedOrEmpty("label_search"));
    searchTextField_->setClearButtonMode(platform::ui::TextFieldViewMode::WhileEditing);
    searchTextField_->setReturnKeyType(platform::ui::ReturnKeyType::Search);
    auto magnifier = std::make_shared<platform::ui::View>(Rect{0, 0, 14, 12});
    auto icon = std::make_shared<platform::ui::ImageView>(platform::ui::Image::named("searchTextFieldIcon"));
    icon->setFrame({5, 0, 12, 12});
    magnifier->addSubview(std::move(icon));
    searchTextField_->setLeftView(std::move(magnifier));
    searchTextField_->setLeftViewMode(platform::ui::TextFieldViewMode::Always);
    searchCancelButton_ = platform::ui::Button::create();
    searchCancelButton_->setTitle(string::localizedOrEmpty("label_cancel"));
    searchCancelButton_->setTitleColor(Color::white());
    // The button must be sized to its title before its frame is computed, because
    // searchCancelButtonFrameForMode reads the button's current width and keeps it.
    searchCancelButton_->sizeToFit();
    searchCancelButton_->setFrame(searchCancelButtonFrameForMode(mode));
    searchCancelButton_->addTarget([this](platform::ui::Control&) { onCancelClick(); },
                                   platform::ui::ControlEventTouchUpInside);
    // shared_from_this needs a shared pointer that already owns the menu, so this wiring cannot
    // move into the constructor, where the call would throw.
    searchTextField_->setDelegate(std::static_pointer_cast<SideMenuViewController>(shared_from_this()));
    searchFieldView_->addSubview(searchTextField_);
    searchFieldView_->addSubview(searchCancelButton_);
}

// Lays the two menus side by side. The navigation menu starts below the search field, while the
// sub-category menu takes the rest of the width over the full height.
void SideMenuViewController::createMenus() {
    const double width = screenWidth();
    const double height = screenHeight();
    const double y = searchFieldView_->frame().maxY();
    auto self = std::dynamic_pointer_cast<SideMenuViewController>(shared_from_this());

    menusView_ = std::make_shared<platform::ui::View>(Rect(0, 0, width, height));
    menusView_->setBackgroundColor(Color::clear());

    navigationMenuView_ = std::make_shared<platform::ui::View>(Rect(0, y, navigationMenuWidth_, height - y));
    navigationMenuView_->setBackgroundColor(color::colorFromRGBValue(0x555555));
    const Rect navBounds = navigationMenuView_->bounds();
    // The table is wider than the view that holds it by navigationMenuViewRightBuffer_, so the
    // right end of a row reaches past the view's edge towards the sub-category menu.
    navigationMenuTableView_ = std::make_shared<platform::ui::TableView>(
        Rect(0, 0, navBounds.width() + navigationMenuViewRightBuffer_, navBounds.height()));
    navigationMenuTableView_->setBackgroundColor(Color::clear());
    navigationMenuTableView_->setSeparatorColor(color::colorFromRGBValue(0x444444));
    navigationMenuTableView_->setSeparatorInset({0, 10, 0, 10});
    navigationMenuTableView_->setTableFooterView(std::make_shared<platform::ui::View>());
    navigationMenuTableView_->setDataSource(self);
    navigationMenuTableView_->setDelegate(self);
    navigationMenuView_->addSubview(navigationMenuTableView_);

    subcategoryMenuView_ =
        std::make_shared<platform::ui::View>(Rect(navigationMenuWidth_, 0, width - navigationMenuWidth_, height));
    subcategoryMenuView_->setBackgroundColor(color::colorFromRGBValue(0xaaaaaa));
    subcategoryMenuTableView_ = std::make_shared<platform::ui::TableView>(subcategoryMenuView_->bounds());
    subcategoryMenuTableView_->setBackgroundColor(Color::clear());
    // This view starts at the very top of the screen, so the rows are pushed down by the height of
    // the status bar to keep the first one clear of it.
    subcategoryMenuTableView_->setContentInset({platform::ui::StatusBar::shared().frame().height(), 0, 0, 0});
    subcategoryMenuTableView_->setSeparatorColor(color::colorFromRGBValue(0x888888));
    subcategoryMenuTableView_->setTableFooterView(std::make_shared<platform::ui::View>());
    subcategoryMenuTableView_->setDataSource(self);
    subcategoryMenuTableView_->setDelegate(self);
    subcategoryMenuView_->addSubview(subcategoryMenuTableView_);
    // Stays hidden until a row with sub-categories is tapped or the sub-category mode is set.
    subcategoryMenuView_->setHidden(true);

    // The navigation menu is added second so that it lies above the sub-category menu where its
    // wider table crosses the border.
    menusView_->addSubview(subcategoryMenuView_);
    menusView_->addSubview(navigationMenuView_);
}

// Places the results below the search field. They start searchTextFieldBottomMargin_ lower than
// the navigation menu, which begins right at the field's lower edge.
void SideMenuViewController::createSearchResultsView() {
    const double y = searchFieldView_->frame().y() + searchTextFieldHeight_ + searchTextFieldBottomMargin_;
    searchResultsView_ = std::make_shared<platform::ui::View>(Rect(0, y, searchResultsViewWidth_, screenHeight() - y));
    searchResultsView_->setBackgroundColor(Color::clear());
    // Leaves 10 on either side: a results view 350 wide gives a label 330 wide. The table below
    // takes the same left edge and width.
    noResultsLabel_ = std::make_shared<platform::ui::Label>(Rect(10, 0, searchResultsViewWidth_ - 20, 50));
    noResultsLabel_->setFont(platform::ui::Font("OpenSans", 14));
    noResultsLabel_->setTextColor(Color::white());
    // Zero lifts the limit on lines, so showNoSearchResultsMessage can measure and show a message
    // that wraps.
    noResultsLabel_->setNumberOfLines(0);
    noResultsLabel_->setText(string::localizedOrEmpty("message_no_search_results"));
    noResultsLabel_->setHidden(true);
    searchResultsTableView_ = std::make_shared<platform::ui::TableView>(
        Rect(10, 0, noResultsLabel_->frame().width(), searchResultsView_->bounds().height()));
    searchResultsTableView_->setBackgroundColor(Color::clear());
    searchResultsTableView_->setSeparatorColor(Color::clear());
    searchResultsTableView_->setTableFooterView(std::make_shared<platform::ui::View>());
    auto self = std::dynamic_pointer_cast<SideMenuViewController>(shared_from_this());
    searchResultsTableView_->setDataSource(self);
    searchResultsTableView_->setDelegate(self);
    // The label goes in first and the table lies over it, which is why onSearchSubmit hides the
    // table when it shows a message.
    searchResultsView_->addSubview(noResultsLabel_);
    searchResultsView_->addSubview(searchResultsTableView_);
    searchResultsView_->setHidden(true);
}

// Menu rows.

NavigationItemPtr SideMenuViewController::fixedRow(const std::string& navigationID, const std::string& titleKey) const {
    // The station id is the provider's when it holds text. With no provider, or an id without
    // text, the provider's name is used instead.
    std::string stationID = store().providerName();
    if (auto provider = store().provider(); provider && provider->stationID().text())
        stationID = *provider->stationID().text();
    // The type is the plain "category", which menuTypeForItem does not find among its item types.
    // The row is therefore recognised by its localized title, and the title key given here must be
    // the one in the menu type table.
    return NavigationItem::navigationItemWithData({{"navigation_id", navigationID},
                                                   {"station_id", stationID},
                                                   {"type", "category"},
                                                   {"nav_name", string::localizedOrEmpty(titleKey)},
                                                   {"position", "0"}},
                                                  context()->storePointer());
}

// Makes the row that stands for a whole category. With "All" as the localized label and a category
// named "Sports" it reads "All Sports". Its navigation id ties it to the category, and its special
// sub-category id lets getRectForText tell it from an ordinary sub-category.
SubcategoryItemPtr SideMenuViewController::wholeCategoryRow(const NavigationItem& category) const {
    std::string name = string::localizedOrEmpty("label_all") + " " + category.name().value_or("");
    return SubcategoryItem::subcategoryItemWithData({{"sub_category_id", NavigationMenuTableViewCell::kWholeCategoryID},
                                                     {"navigation_id", category.navigationID().value_or("")},
                                                     {"position", "0"},
                                                     {"name", name}},
                                                    context()->storePointer());
}

// Rebuilds the navigation rows from scratch, so it can be called again when the catalogue changes.
// The catalogue's rows stand between two groups of fixed ones: feed, weather and traffic before
// them, playlist, settings and app discovery after.
void SideMenuViewController::setupMenu() {
    // The tables used below are made in viewDidLoad. An earlier call does nothing, and viewDidLoad
    // makes its own call at its end.
    if (!isViewLoaded()) return;
    auto factory = [] { return std::make_shared<NavigationMenuTableViewCell>(); };
    navigationMenuTableView_->registerCellFactory(NavigationMenuTableViewCell::kReuseIdentifier, factory);
    navigationMenuItems_.clear();
    subcategoryMenuItems_.clear();
    searchResultsItems_.clear();

    navigationMenuItems_.push_back(fixedRow("my_news_feed", "title_my_news_feed"));
    navigationMenuItems_.push_back(fixedRow("weather", "title_weather"));
    navigationMenuItems_.push_back(fixedRow("traffic", "title_traffic"));
    if (const auto& items = store().catalogue().navigationItemsArray()) {
        for (const auto& item : *items) {
            // Leaves out null entries and items of type "alerts". An item without a type differs
            // from "alerts" and is kept.
            if (item && item->type() != "alerts") navigationMenuItems_.push_back(item);
        }
    }
    navigationMenuItems_.push_back(fixedRow("playlist", "title_playlist"));
    navigationMenuItems_.push_back(fixedRow("settings", "title_settings"));
    navigationMenuItems_.push_back(fixedRow("app_discovery", "title_app_discovery"));
    navigationMenuTableView_->reloadData();
    updateScrolling(*navigationMenuTableView_, navigationMenuItems_.size(), standardTableCellHeight_);
}

// Lets a table scroll when its rows, all counted at one height, add up to more than the table's
// height. With a row height of 44, ten rows make 440: a table 400 high scrolls, and one exactly
// 440 high does not.
void SideMenuViewController::updateScrolling(platform::ui::TableView& table, std::size_t rows, double rowHeight) {
    table.setScrollEnabled(static_cast<double>(rows) * rowHeight > table.frame().height());
}

// Centre screens.

std::shared_ptr<platform::ui::ViewController> SideMenuViewController::centerControllerForMenuType(
    MenuType menuType) const {
    // Where there is a stack, the stack is what goes into the centre, since the screen is already
    // its root. A type that keeps no screen gives null.
    const auto& kept = screens_[static_cast<std::size_t>(menuType)];
    if (kept.stack) return kept.stack;
    return kept.screen;
}

// The container is held weakly. Without one the call does nothing, and centerPanel returns null.
void SideMenuViewController::setCenterPanel(const std::shared_ptr<platform::ui::ViewController>& controller) {
    if (auto container = container_.lock()) container->setCenterPanel(controller);
}

std::shared_ptr<platform::ui::ViewController> SideMenuViewController::centerPanel() const {
    auto container = container_.lock();
    return container ? container->centerPanel() : nullptr;
}

// Looks through a navigation stack to its first screen, so a feed with an article pushed over it
// still counts as that feed. The returned pointer owns nothing and is valid while the container
// keeps the panel, so use it at once and do not store it.
platform::ui::ViewController* SideMenuViewController::centerRoot() const {
    const auto center = centerPanel();
    if (auto* navigation = dynamic_cast<platform::ui::NavigationController*>(center.get());
        navigation && !navigation->viewControllers().empty())
        return navigation->viewControllers().front().get();
    return center.get();
}

// True when the centre's root is a feed that has not begun to fetch. With no centre panel, or with
// another kind of screen, the cast gives null and the answer is false.
bool SideMenuViewController::centerPanelAwaitsFeed() const {
    const auto* feed = dynamic_cast<const NewsFeedViewController*>(centerRoot());
    return feed && !feed->hasStartedFetching();
}

void SideMenuViewController::setViewController(MenuType menuType) {
    setViewController(menuTypeNumber(menuType));
}

// The number is stored even when it names no menu type; in that case nothing is shown. The
// overload taking a MenuType comes through here too, so selectedIndex_ holds the last request from
// either.
void SideMenuViewController::setViewController(std::int32_t menuType) {
    selectedIndex_ = menuType;
    if (const auto type = menuTypeFromNumber(menuType)) showMenuType(*type);
}

// Changes the centre first, then the title, then runs the type's action. The action must come last
// because some actions set a title of their own, taken from the tapped row or the sub-category,
// which replaces the one set here.
void SideMenuViewController::showMenuType(MenuType menuType) {
    const auto& entry = menuTypeEntry(menuType);
    // Remembered so that lastKnownViewController can name the screen that lies under a web page or
    // a video. A CentreBare screen is not remembered.
    if (entry.placement == MenuPlacement::CentreInStack) lastCenterType_ = menuType;
    if (entry.placement == MenuPlacement::CentreInStack || entry.placement == MenuPlacement::CentreBare) {
        setCenterPanel(centerControllerForMenuType(menuType));
        if (entry.titleKey) {
            const auto title = string::localizedOrEmpty(entry.titleKey);
            // The feed puts its own title up each time it appears.
            if (auto* feed = dynamic_cast<NewsFeedViewController*>(screen(menuType).get()))
                feed->setNavigationTitle(title);
            else
                screen(menuType)->navigationItem().setTitle(title);
        }
    }
    if (const auto action = menuAction(menuType)) (this->*action)(menuType);
}

// Finds the extra step a type needs. Types left out of the table, such as Weather, get nullptr,
// and showMenuType does nothing more for them. An action receives its type because showVideoStream
// serves two of them.
SideMenuViewController::MenuAction SideMenuViewController::menuAction(MenuType menuType) {
    static const std::pair<MenuType, MenuAction> actions[] = {
        {MenuType::MyNewsFeed, &SideMenuViewController::showMyNewsFeed},
        {MenuType::CategoryFeed, &SideMenuViewController::showCategoryFeed},
        {MenuType::WebPage, &SideMenuViewController::showWebPage},
        {MenuType::NewsTeam, &SideMenuViewController::showNewsTeam},
        {MenuType::VideoStream, &SideMenuViewController::showVideoStream},
        {MenuType::Link, &SideMenuViewController::openLink},
        {MenuType::LiveStream, &SideMenuViewController::showVideoStream},
    };
    for (const auto& [type, action] : actions) {
        if (type == menuType) return action;
    }
    return nullptr;
}

// The front page's feed is tied to no sub-category. That is set before the reload so that the
// reload already works with it.
void SideMenuViewController::showMyNewsFeed(MenuType) {
    myNewsFeed_->setSubcategoryItem(nullptr);
    myNewsFeed_->reloadView();
}

void SideMenuViewController::showCategoryFeed(MenuType) {
    const auto& stack = screens_[static_cast<std::size_t>(MenuType::CategoryFeed)].stack;
    // With just the feed on the stack the size is 1 and nothing is popped. With an article over
    // the feed the size is 2, and the article goes.
    if (stack->viewControllers().size() > 1) stack->popViewController(true);
    // The callers store the selection before they ask for this menu type. The title is empty when
    // there is no selection or it has no name.
    const auto& subcategory = store().currentlySelectedSubcategoryItem();
    newsFeed_->setSubcategoryItem(subcategory);
    newsFeed_->setNavigationTitle(subcategory ? subcategory->name().value_or("") : std::string());
    newsFeed_->reloadView();
}

// The static cast is not checked at run time. It holds as long as the menu type table names
// WebViewViewController for WebPage, since makeScreen returns a plain base screen for a name it
// does not know.
std::shared_ptr<WebViewViewController> SideMenuViewController::webViewViewController() const {
    return std::static_pointer_cast<WebViewViewController>(screen(MenuType::WebPage));
}

// Fills the one kept web screen from the tapped row and presents its stack over the container.
// Without a tapped row it does nothing, and the menu stays as it is.
void SideMenuViewController::showWebPage(MenuType) {
    if (!currentNavigationItem_) return;
    const auto& item = *currentNavigationItem_;
    webPageRequest_ = WebPageRequest{item.content().value_or(""), true, item.name().value_or(""), std::nullopt};
    // The row's ad configuration is taken over only if the store holds it, so the at() call
    // further down finds its key.
    if (const auto& configurations = store().adConfigurations(); configurations && item.adConfigurationID()) {
        if (configurations->count(*item.adConfigurationID()))
            webPageRequest_->adConfigurationID = item.adConfigurationID();
    }
    const auto& webView = webViewViewController();
    webView->setUrl(webPageRequest_->url);
    webView->setHideToolbar(webPageRequest_->hideToolbar);
    // The web screen is used again for each page, so the configuration left by the previous page
    // is cleared before this page's own, if there is one, is set.
    webView->setAdConfiguration(nullptr);
    if (webPageRequest_->adConfigurationID)
        webView->setAdConfiguration(store().adConfigurations()->at(*webPageRequest_->adConfigurationID));
    webView->navigationItem().setTitle(webPageRequest_->title);
    analytics::sendScreenView(webPageRequest_->title);
    const auto& stack = screens_[static_cast<std::size_t>(MenuType::WebPage)].stack;
    auto container = container_.lock();
    // A page chosen again while it slides away comes back; one still shown stays.
    if (container && (!stack->presentingViewController() || stack->isBeingDismissed()))
        container->presentViewController(stack, true);
    // Closing posts a width of 0 and leaves the stored mode alone.
    setMenuMode(kModeClosed, sideMenuWidthForMode(kModeClosed));
}

// Names the news team screen after the tapped row and gives it the row's navigation id, which
// decides whose team it shows a page for. Without a tapped row the screen keeps what it had.
void SideMenuViewController::showNewsTeam(MenuType) {
    if (!currentNavigationItem_) return;
    const auto name = currentNavigationItem_->name().value_or("");
    newsTeamViewController()->navigationItem().setTitle(name);
    if (auto team = std::dynamic_pointer_cast<NewsTeamViewController>(newsTeamViewController())) {
        team->setNavigationID(currentNavigationItem_->navigationID().value_or(""));
        team->setNavigationTitle(name);
    }
}

// Serves both VideoStream and LiveStream. The type is passed on so that the video screen knows
// which of the two it was opened for.
void SideMenuViewController::showVideoStream(MenuType menuType) {
    if (currentNavigationItem_) showVideoWithNavigationItem(currentNavigationItem_, menuType);
}

void SideMenuViewController::openLink(MenuType) {
    if (!currentNavigationItem_) return;
    analytics::sendEvent("External Web Content", "Open website", currentNavigationItem_->name().value_or(""));
    // Only web addresses go to the browser; any other scheme opens nothing.
    platform::ui::Application::shared().openURL(currentNavigationItem_->content().value_or(""));
}

// Picks the menu type to return to and also stores it in selectedIndex_. If nothing was chosen yet
// (-1), or the tutorial was, that is the front page. If a web page was opened while the weather
// screen was the last one in the centre, the answer is Weather, not WebPage.
std::int32_t SideMenuViewController::lastKnownViewController() {
    const auto type = menuTypeFromNumber(selectedIndex_);
    if (selectedIndex_ < 0 || type == MenuType::Tutorial) {
        selectedIndex_ = menuTypeNumber(MenuType::MyNewsFeed);
    } else if (type && isPresented(*type)) {
        // A web page, a video or the browser was opened over the centre, not in it: going
        // back to it would open it again, so the screen under it is the one to return to.
        selectedIndex_ = menuTypeNumber(lastCenterType_);
    }
    return selectedIndex_;
}

void SideMenuViewController::showVideoWithNavigationItem(const NavigationItemPtr& item, MenuType menuType) {
    // The row's content is the stream; its navigation id gives the ads (the row's or the station's).
    auto article = std::make_shared<Article>();
    article->setCatalogue(context()->storePointer());
    article->setVideoURL(item->content());
    article->setNavigationID(item->navigationID());
    // A new video screen is made for every play, unlike the kept screens. It is presented over
    // whatever the centre panel holds, so the centre stays unchanged beneath it.
    auto video = BaseViewController::baseViewController<VideoViewController>(context());
    video->setMenuType(menuTypeNumber(menuType));
    video->setArticle(article);
    if (auto container = container_.lock()) {
        if (auto centre = container->centerPanel()) centre->presentViewController(video, true);
    }
    analytics::sendEvent("Video", "Video Click", item->name().value_or(""));
    setMenuMode(kModeClosed, sideMenuWidthForMode(kModeClosed));
}

// Opens the category feed from ids rather than from a tap. A sub-category id other than "0" is
// looked up by itself. With none, or with "0", the category id is used: category "12" with
// sub-category "0" gives the whole-category row of item "12".
void SideMenuViewController::showNewsFeedWithCategoryId(const std::optional<std::string>& categoryID,
                                                        const std::optional<std::string>& subcategoryID) {
    SubcategoryItemPtr subcategory;
    if (subcategoryID && *subcategoryID != "0") {
        const auto& items = store().subcategoryItems();
        if (auto found = items.find(*subcategoryID); found != items.end()) subcategory = found->second;
    } else if (categoryID) {
        if (const auto& items = store().navigationItems()) {
            if (auto found = items->find(*categoryID); found != items->end() && found->second)
                subcategory = wholeCategoryRow(*found->second);
        }
    }
    // When the lookup finds nothing, the store keeps its earlier selection, and the feed is shown
    // with that one.
    if (subcategory) store().setCurrentlySelectedSubcategoryItem(subcategory);
    setViewController(MenuType::CategoryFeed);
}

// Menu modes.

double SideMenuViewController::sideMenuWidthForMode(std::int32_t mode) {
    // On a screen 400 wide the navigation mode gives 200, sub-categories 400 and search 350. The
    // closed mode matches none of the cases and keeps the 0.
    double width = 0;
    if (mode == kModeNavigation) width = screenWidth() * 0.5;
    if (mode == kModeSubcategories) width = screenWidth();
    if (mode == kModeSearch) width = screenWidth() - 50;
    return width;
}

// Switches which views are visible, records the mode and tells the rest of the app the menu's new
// width. Without a width the mode still changes but no size is sent, which suits a caller about to
// show another screen.
void SideMenuViewController::setMenuMode(std::int32_t mode, std::optional<double> sideMenuWidth) {
    auto post = [&] {
        if (sideMenuWidth) notifications::postSideMenuSizeUpdate(*sideMenuWidth);
    };
    // Closing is not stored as a mode, so the store goes on holding the mode the menu was in when
    // it was closed.
    if (mode == kModeClosed) {
        post();
        return;
    }
    // The range check relies on the numbers from kModeNavigation to kModeSearch having nothing
    // else between them. After it, the switch's default branch can only mean search.
    if (mode < kModeNavigation || mode > kModeSearch) return;
    // The old mode has to be saved before it is overwritten, because the comparison after the
    // switch reads it. Going from sub-categories to search leaves sub-categories as the last mode.
    store().setLastMenuMode(store().sideMenuMode());
    store().setSideMenuMode(mode);
    switch (mode) {
        case kModeNavigation:
            // The sub-category view is not hidden here. It begins at half the screen's width,
            // which is where the menu ends in this mode.
            navigationMenuView_->setHidden(false);
            searchResultsView_->setHidden(true);
            searchCancelButton_->setHidden(true);
            searchTextField_->resignFirstResponder();
            break;
        case kModeSubcategories:
            navigationMenuView_->setHidden(false);
            subcategoryMenuView_->setHidden(false);
            searchResultsView_->setHidden(true);
            searchCancelButton_->setHidden(true);
            searchTextField_->resignFirstResponder();
            break;
        default:
            navigationMenuView_->setHidden(true);
            subcategoryMenuView_->setHidden(true);
            searchResultsView_->setHidden(false);
            break;
    }
    // Setting the mode the menu is already in refreshes the hidden flags above, but moves nothing
    // and posts no width.
    if (store().lastMenuMode() == mode) return;
    // The cancel button stays hidden while the field changes its width and appears when the
    // animation has finished, so the two do not overlap on the way.
    if (mode == kModeSearch) searchCancelButton_->setHidden(true);
    const Rect fieldFrame = searchTextFieldFrameForMode(mode);
    // The navigation and sub-category modes share one field width, so a change between them skips
    // the animation. Only going into or out of search resizes the field.
    if (searchTextField_->frame().width() != fieldFrame.width()) {
        auto field = searchTextField_;
        auto fieldView = searchFieldView_;
        auto cancel = searchCancelButton_;
        const Rect viewFrame = searchFieldViewFrameForMode(mode);
        // The first block captures local variables by reference, so it has to run before animate
        // returns. The second holds copies of the button and the mode, because it may run after
        // this method has ended.
        platform::ui::View::animate(
            0.25, 0, platform::ui::AnimationCurve::EaseInOut,
            [&] {
                field->setFrame(fieldFrame);
                fieldView->setFrame(viewFrame);
            },
            [cancel, mode](bool) {
                if (mode == kModeSearch) cancel->setHidden(false);
            });
    }
    post();
}

// The search mode widens the view to the width of the results; both other modes keep it as wide as
// the navigation menu.
Rect SideMenuViewController::searchFieldViewFrameForMode(std::int32_t mode) const {
    const double width = mode == kModeSearch ? screenWidth() - 50 : navigationMenuWidth_;
    return Rect(0, searchFieldViewY_, width, searchTextFieldHeight_);
}

// In search mode the field shares the row with the cancel button, and the three margins are those
// to the left, between the two and to the right. With a screen of 400, a button of 50 and margins
// of 8, the field is 350 - 50 - 24 = 276 wide and ends at 284, and the button starts at 292. In
// the other modes, with a menu 200 wide, it is 200 - 16 = 184 wide.
Rect SideMenuViewController::searchTextFieldFrameForMode(std::int32_t mode) const {
    const double margin = searchTextFieldLeftRightMargin_;
    if (mode == kModeSearch) {
        const double cancelWidth = searchCancelButton_ ? searchCancelButton_->frame().width() : 0;
        return Rect(margin, 0, (screenWidth() - 50) - cancelWidth - 3 * margin, searchTextFieldHeight_);
    }
    return Rect(margin, 0, navigationMenuWidth_ - 2 * margin, searchTextFieldHeight_);
}

// The place is the same for every mode, as the button is shown in search mode alone. The result is
// right only after the button has its width, since a missing button counts as 0 wide.
Rect SideMenuViewController::searchCancelButtonFrameForMode(std::int32_t) const {
    const double width = searchCancelButton_ ? searchCancelButton_->frame().width() : 0;
    return Rect((screenWidth() - 50) - width - searchTextFieldLeftRightMargin_, 0, width, searchTextFieldHeight_);
}

// Rows whose own colour is clear take the window's background colour, so a result is not
// see-through over the grey menu. Without a UI mode the colour stays clear.
platform::ui::Color SideMenuViewController::searchResultBackground() const {
    const auto mode = uiMode();
    if (!mode) return Color::clear();
    const Color row = mode->articleTableViewCellBgColor();
    return row.isClear() ? mode->windowBackgroundColor() : row;
}

void SideMenuViewController::clearSearchResults() {
    if (!isViewLoaded()) return;
    searchTextField_->setText("");
    searchResultsItems_.clear();
    searchResultsTableView_->reloadData();
}

// Sends the trimmed text to the API and fills the table or shows a message when the reply comes.
// The message of an earlier search is hidden at once rather than left up during the wait.
void SideMenuViewController::onSearchSubmit(const std::string& text) {
    searchTextField_->resignFirstResponder();
    showNoSearchResultsMessage(false, std::nullopt);
    const std::string trimmed(platform::trimmed(text, platform::kBlanks));
    // The reply may come after the menu is gone. The weak pointer keeps the request from holding
    // the menu alive and lets a late reply end quietly.
    std::weak_ptr<SideMenuViewController> weak = std::static_pointer_cast<SideMenuViewController>(shared_from_this());
    context()->api().getSearchResultsForSearchString(
        trimmed, [weak](platform::Result<APIManager::List<ArticlePtr>> reply) {
            auto self = weak.lock();
            if (!self) return;
            // A failed reply becomes an empty list here and so reaches the message path below,
            // where the reply is tested again to choose between the error text and "no results".
            std::vector<ArticlePtr> articles = reply.valueOr({});
            // Must come before the sort, whose comparison dereferences both articles.
            std::erase(articles, nullptr);
            if (!articles.empty()) {
                self->showNoSearchResultsMessage(false, std::nullopt);
                // Puts the newest articles first. An article without a date is compared as a
                // default Date, and the stable sort leaves articles with equal dates in the order
                // they were received.
                std::stable_sort(articles.begin(), articles.end(), [](const ArticlePtr& a, const ArticlePtr& b) {
                    return a->updatedDate().value_or(platform::Date{}) > b->updatedDate().value_or(platform::Date{});
                });
                self->searchResultsItems_ = std::move(articles);
                // An earlier search without results may have hidden the table.
                self->searchResultsTableView_->setHidden(false);
                self->searchResultsTableView_->reloadData();
                return;
            }
            self->showNoSearchResultsMessage(
                true, string::localizedOrEmpty(!reply ? "error_search_query" : "message_no_search_results"));
            // The table may still hold the rows of an earlier search, and it lies over the label,
            // so it is hidden to leave the message by itself.
            self->searchResultsTableView_->setHidden(true);
        });
}

// Sets the text, fits the label's height to it and shows or hides the label. The width stays as it
// was, and the height of 10000 passed to the measuring leaves room for any message in use. No
// message means an empty text.
void SideMenuViewController::showNoSearchResultsMessage(bool show, const std::optional<std::string>& message) {
    if (!noResultsLabel_) return;
    noResultsLabel_->setText(message.value_or(""));
    Rect frame = noResultsLabel_->frame();
    frame.size.height = noResultsLabel_->sizeThatFits({frame.width(), 10000}).height;
    noResultsLabel_->setFrame(frame);
    noResultsLabel_->setHidden(!show);
}

void SideMenuViewController::showArticle(const ArticlePtr& article, const std::vector<ArticlePtr>& articleArray) {
    store().setArticleDetailPresentedFromSearchResults(false);
    store().setNewsFeedNeedsRefresh(false);
    // One pager serves every result, but a pager still on a navigation stack is never
    // pushed a second time: a new one takes the result then.
    if (!articlePageViewController_ || articlePageViewController_->navigationController())
        articlePageViewController_ = BaseViewController::baseViewController<ArticlePageViewController>(context());
    // The list must be in place before the index, because the index is a position in that list.
    articlePageViewController_->setArticleArray(articleArray);
    articlePageViewController_->setCurrentIndex(ArticlePageViewController::indexOfArticle(articleArray, article));
    // A centre screen shown without a stack has nothing to push onto: the cast gives null and the
    // menu merely closes. The raw pointer stays valid because the container holds the panel.
    auto* navigation = dynamic_cast<platform::ui::NavigationController*>(centerPanel().get());
    // Set before the push, so the flag already holds when the article page appears.
    store().setArticleDetailPresentedFromSearchResults(true);
    setMenuMode(kModeClosed, sideMenuWidthForMode(kModeClosed));
    if (navigation) navigation->pushViewController(articlePageViewController_, true);
}

// Touching the field is what opens the search mode. Touching it again while already searching
// hides the old message but sends no new width.
void SideMenuViewController::textFieldDidBeginEditing(platform::ui::TextField&) {
    showNoSearchResultsMessage(false, std::nullopt);
    setMenuMode(kModeSearch, sideMenuWidthForMode(kModeSearch));
}

// Starts the search from the keyboard's return key. Returning false for the search field keeps the
// key's default handling from running as well.
bool SideMenuViewController::textFieldShouldReturn(platform::ui::TextField& field) {
    if (&field != searchTextField_.get()) return true;
    onSearchSubmit(field.text());
    return false;
}

// Clearing the text also empties the results and takes away the message. Returning true lets the
// field go on and clear itself.
bool SideMenuViewController::textFieldShouldClear(platform::ui::TextField& field) {
    if (&field == searchTextField_.get()) {
        searchResultsItems_.clear();
        searchResultsTableView_->reloadData();
        showNoSearchResultsMessage(false, std::nullopt);
    }
    return true;
}

void SideMenuViewController::textFieldDidEndEditing(platform::ui::TextField& field) {
    if (field.isFirstResponder()) field.resignFirstResponder();
}

// Ends the search: the text and the rows go first, then the navigation mode brings back the menu
// and narrows the field.
void SideMenuViewController::onCancelClick() {
    clearSearchResults();
    searchTextField_->resignFirstResponder();
    setMenuMode(kModeNavigation, sideMenuWidthForMode(kModeNavigation));
}

// Forgets the selected row as well as its highlight. Without the reset to -1 the next tap on the
// same row would count as its second tap and close the sub-categories instead of opening them.
void SideMenuViewController::deselectAllTableRows() {
    currentlySelectedNavigationMenuIndexPath_.reset();
    currentlySelectedNavigationMenuRow_ = -1;
    if (!navigationMenuTableView_) return;
    for (int row = 0; row < static_cast<int>(navigationMenuItems_.size()); ++row)
        navigationMenuTableView_->deselectRowAtIndexPath(platform::ui::IndexPath{0, row}, false);
}

// Favourites.

void SideMenuViewController::onMenuItemFavoriteButtonClicked(
    const NavigationMenuTableViewCell::FavoriteButtonClick& click) {
    // Stores the new mark and refreshes the other menu, since the marks in both tables depend on
    // the same set of favourite ids. A click that carries no item, or a null one, changes nothing.
    const auto* item = &click.item;
    if (const auto* subcategory = std::get_if<SubcategoryItemPtr>(item); subcategory && *subcategory) {
        if (const auto& id = (*subcategory)->subcategoryID()) {
            if (click.isFavorite)
                store().addFilteredSubcategoryID(*id);
            else
                store().removeFilteredSubcategoryID(*id);
        }
        // The reload does not keep the highlight of the open category, so the row is selected
        // again, without animation or scrolling.
        navigationMenuTableView_->reloadData();
        if (currentlySelectedNavigationMenuIndexPath_)
            navigationMenuTableView_->selectRowAtIndexPath(*currentlySelectedNavigationMenuIndexPath_, false,
                                                           platform::ui::TableViewScrollPosition::None);
        store().setNewsFeedNeedsRefresh(true);
    } else if (const auto* navigation = std::get_if<NavigationItemPtr>(item); navigation && *navigation) {
        // A category's button acts on all its known sub-categories. With ids "1", "2" and "9", of
        // which the catalogue lacks "9", a favourite click adds "1" and "2".
        const bool favorite = click.isFavorite;
        const auto& known = store().subcategoryItems();
        for (const auto& id : (*navigation)->subcategoryItems().value_or(std::vector<std::string>{})) {
            // Ids the catalogue does not hold are skipped.
            if (!known.count(id)) continue;
            if (favorite)
                store().addFilteredSubcategoryID(id);
            else
                store().removeFilteredSubcategoryID(id);
        }
        subcategoryMenuTableView_->reloadData();
        store().setNewsFeedNeedsRefresh(true);
    }
}

// Rows.

Rect SideMenuViewController::getRectForText(const std::string& text, const NavigationItemPtr& navItem,
                                            const SubcategoryItemPtr& subcategoryItem) const {
    // An empty title takes no space, so its row is just kRowTextPadding high.
    if (text.empty()) return Rect();
    // The inset is the part of the half-screen width that the title cannot use. It is larger for
    // rows with a favourite button, so their titles wrap earlier: on a screen 400 wide a plain row
    // has 190 for its text, a category with sub-categories 156 and a sub-category 142.
    double inset = 10;
    if (navItem && navItem->subcategoryItems() && !navItem->subcategoryItems()->empty())
        inset = 44;
    else if (subcategoryItem && subcategoryItem->subcategoryID() != NavigationMenuTableViewCell::kWholeCategoryID)
        inset = 58;
    // The side menu's view spans the screen.
    const double width = screenWidth() * 0.5 - inset;
    // The lower bound of 1 keeps the measuring width positive even on a screen too narrow for the
    // inset.
    const auto size = platform::ui::measureText(text, menuFont(), std::max(1.0, width));
    return Rect(0, 0, size.width, size.height);
}

// One object feeds three tables, so this and the callbacks below first tell the tables apart by
// address. A table it does not know has no rows.
int SideMenuViewController::tableViewNumberOfRowsInSection(platform::ui::TableView& tableView, int) {
    if (&tableView == navigationMenuTableView_.get()) return static_cast<int>(navigationMenuItems_.size());
    if (&tableView == subcategoryMenuTableView_.get()) return static_cast<int>(subcategoryMenuItems_.size());
    if (&tableView == searchResultsTableView_.get()) return static_cast<int>(searchResultsItems_.size());
    return 0;
}

double SideMenuViewController::tableViewHeightForRowAtIndexPath(platform::ui::TableView& tableView,
                                                                const platform::ui::IndexPath& indexPath) {
    // A negative row turns into a very large number in this cast, so the single upper bound check
    // below rejects it too.
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (&tableView == searchResultsTableView_.get()) return searchResultsTableCellHeight_;
    if (&tableView == navigationMenuTableView_.get() && row < navigationMenuItems_.size()) {
        const auto& item = navigationMenuItems_[row];
        // Measures with the same item, font and padding as the label set up in
        // tableViewCellForRowAtIndexPath. The two sums must stay alike, or a title of several
        // lines is cut off or loses its centring.
        return getRectForText(item->name().value_or(""), item, nullptr).height() + kRowTextPadding;
    }
    if (&tableView == subcategoryMenuTableView_.get() && row < subcategoryMenuItems_.size()) {
        const auto& item = subcategoryMenuItems_[row];
        return getRectForText(item->name().value_or(""), nullptr, item).height() + kRowTextPadding;
    }
    return platform::ui::TableView::automaticDimension;
}

std::shared_ptr<platform::ui::TableViewCell> SideMenuViewController::tableViewCellForRowAtIndexPath(
    platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    const bool navigation = &tableView == navigationMenuTableView_.get();
    const bool subcategory = &tableView == subcategoryMenuTableView_.get();
    if (&tableView == searchResultsTableView_.get()) {
        auto cell = std::dynamic_pointer_cast<StandardArticleTableViewCell>(
            tableView.dequeueReusableCellWithIdentifier(StandardArticleTableViewCell::kReuseIdentifier));
        // A new cell is made when the table has none to reuse. The settings after it are applied
        // to new and reused cells alike, so a changed UI mode shows after a reload.
        if (!cell)
            cell = std::make_shared<StandardArticleTableViewCell>(context()->imagesHandle(), uiMode(),
                                                                  tableView.bounds().width());
        cell->setUseCondensedView(true);
        cell->setSelectionStyle(platform::ui::TableViewCellSelectionStyle::None);
        cell->containerView()->setBackgroundColor(searchResultBackground());
        // A row beyond the list's end leaves the cell without a new article instead of reading
        // outside the list.
        if (row < searchResultsItems_.size()) cell->setArticle(searchResultsItems_[row]);
        return cell;
    }
    if (!navigation && !subcategory) return std::make_shared<platform::ui::TableViewCell>();
    // Both menus take their rows from the navigation table's queue.
    auto cell = std::dynamic_pointer_cast<NavigationMenuTableViewCell>(
        navigationMenuTableView_->dequeueReusableCellWithIdentifier(NavigationMenuTableViewCell::kReuseIdentifier));
    if (!cell) cell = std::make_shared<NavigationMenuTableViewCell>();
    cell->setSelectionStyle(platform::ui::TableViewCellSelectionStyle::None);
    cell->textLabel()->setFont(menuFont());
    // Because the two menus share one queue, a reused cell may last have served the other menu.
    // Both branches therefore set the highlight colour, the item and the text colour each time.
    if (navigation && row < navigationMenuItems_.size()) {
        const auto& item = navigationMenuItems_[row];
        cell->setSelectedBackgroundColor(color::colorFromRGBValue(0x334f66));
        cell->setMenuItem(item);
        cell->textLabel()->setTextColor(Color::white());
        Rect label = cell->textLabel()->frame();
        // Gives the label the full height of its row, so a title that wraps to several lines fits.
        label.size.height = getRectForText(item->name().value_or(""), item, nullptr).height() + kRowTextPadding;
        cell->textLabel()->setFrame(label);
    } else if (subcategory && row < subcategoryMenuItems_.size()) {
        cell->setSelectedBackgroundColor(color::colorFromRGBValue(0x888888));
        cell->setMenuItem(subcategoryMenuItems_[row]);
        cell->textLabel()->setTextColor(color::colorFromRGBValue(0x333333));
    }
    cell->setPreservesSuperviewLayoutMargins(false);
    return cell;
}

void SideMenuViewController::tableViewWillDisplayCellForRowAtIndexPath(platform::ui::TableView&,
                                                                       platform::ui::TableViewCell& cell,
                                                                       const platform::ui::IndexPath&) {
    cell.setBackgroundColor(Color::clear());
}

void SideMenuViewController::tableViewDidSelectRowAtIndexPath(platform::ui::TableView& tableView,
                                                              const platform::ui::IndexPath& indexPath) {
    if (&tableView == navigationMenuTableView_.get())
        onNavigationRowTapped(indexPath.row, indexPath);
    else if (&tableView == subcategoryMenuTableView_.get())
        onSubcategoryRowTapped(indexPath.row);
    else if (&tableView == searchResultsTableView_.get() && indexPath.row >= 0 &&
             indexPath.row < static_cast<int>(searchResultsItems_.size())) {
        searchTextField_->resignFirstResponder();
        // A result opens alone: the pager's title stays empty for a one-article list.
        const auto article = searchResultsItems_[static_cast<std::size_t>(indexPath.row)];
        showArticle(article, {article});
    }
}

// Dragging any table whose delegate this is puts the keyboard away, so it does not cover the rows.
void SideMenuViewController::scrollViewWillBeginDragging(platform::ui::ScrollView&) {
    platform::ui::Keyboard::shared().dismiss();
}

// Tries the item's type first and its name second. The name has to match the localized title
// exactly, so a catalogue item that bears the same title as a fixed row opens that row's screen.
// No match gives nullopt, and the caller then shows a message.
std::optional<MenuType> SideMenuViewController::menuTypeForItem(const NavigationItem& item) const {
    static const std::pair<const char*, MenuType> byItemType[] = {{"video_stream", MenuType::VideoStream},
                                                                  {"live_stream", MenuType::LiveStream},
                                                                  {"link", MenuType::Link},
                                                                  {"news_team", MenuType::NewsTeam}};
    const auto type = item.type().value_or("");
    for (const auto& [itemType, menuType] : byItemType) {
        if (type == itemType) return menuType;
    }
    // The fixed rows are known by their localized titles, the first match in this order.
    static const MenuType byTitle[] = {MenuType::MyNewsFeed, MenuType::Weather,  MenuType::Traffic,
                                       MenuType::Playlist,   MenuType::Settings, MenuType::AppDiscovery};
    const auto name = item.name().value_or("");
    for (const auto menuType : byTitle) {
        // Each type listed in byTitle needs a title key in its table entry, as the key is used
        // here without the null check that showMenuType makes.
        if (name == string::localizedOrEmpty(menuTypeEntry(menuType).titleKey)) return menuType;
    }
    return std::nullopt;
}

// Handles three kinds of tap: a second tap on the open category closes it, a row with
// sub-categories opens them, and any other row leads to a screen.
void SideMenuViewController::onNavigationRowTapped(int row, const platform::ui::IndexPath& indexPath) {
    if (row < 0 || static_cast<std::size_t>(row) >= navigationMenuItems_.size()) return;
    const auto item = navigationMenuItems_[static_cast<std::size_t>(row)];
    // Both are set before anything is shown, because the actions behind setViewController read the
    // current item and the favourite handler restores the highlight from the index path.
    currentlySelectedNavigationMenuIndexPath_ = indexPath;
    currentNavigationItem_ = item;
    // Only a row with sub-categories stays recorded, since the others reset the number to -1
    // below. Tapping row 4 opens its list and stores 4; tapping it again finds 4, stores -1 and
    // returns to the navigation mode.
    if (row == currentlySelectedNavigationMenuRow_) {
        navigationMenuTableView_->deselectRowAtIndexPath(indexPath, false);
        currentlySelectedNavigationMenuRow_ = -1;
        setMenuMode(kModeNavigation, sideMenuWidthForMode(kModeNavigation));
        return;
    }
    analytics::sendEvent("Category", "View", item->name().value_or(""));
    currentlySelectedNavigationMenuRow_ = row;

    if (const auto& ids = item->subcategoryItems(); ids && !ids->empty()) {
        subcategoryMenuItems_.clear();
        const auto& known = store().subcategoryItems();
        for (const auto& id : *ids) {
            // Ids the catalogue does not hold are skipped.
            if (auto found = known.find(id); found != known.end() && found->second)
                subcategoryMenuItems_.push_back(found->second);
        }
        // The whole-category row always comes first, even if none of the ids is known. Ids "7" and
        // "8", with "8" missing from the catalogue, give two rows: the whole category and "7".
        subcategoryMenuItems_.insert(subcategoryMenuItems_.begin(), wholeCategoryRow(*item));
        subcategoryMenuTableView_->reloadData();
        updateScrolling(*subcategoryMenuTableView_, subcategoryMenuItems_.size(), standardTableCellHeight_);
        subcategoryMenuView_->setHidden(false);
        // When another category's list is already open, reloading the rows is enough and the mode
        // stays as it is.
        if (store().sideMenuMode() != kModeSubcategories)
            setMenuMode(kModeSubcategories, sideMenuWidthForMode(kModeSubcategories));
        return;
    }

    // A row that leads straight to a screen does not stay selected, so tapping it again opens the
    // screen again.
    navigationMenuTableView_->deselectRowAtIndexPath(indexPath, true);
    currentlySelectedNavigationMenuRow_ = -1;
    // Tested before the menu type is looked up, so an item marked as a web view opens as a web
    // page whatever its type or name.
    if (item->isWebview()) {
        // Puts the navigation layout back without sending a width. showWebPage sends the closing
        // width itself once the page is presented.
        setMenuMode(kModeNavigation, std::nullopt);
        setViewController(MenuType::WebPage);
        return;
    }
    // The feed is marked for a refresh on every such tap but one: choosing the front page while it
    // is already the root of the centre panel.
    if (!(centerRoot() == myNewsFeed_.get() && item->name() == string::localizedOrEmpty("title_my_news_feed")))
        store().setNewsFeedNeedsRefresh(true);

    if (const auto menuType = menuTypeForItem(*item)) {
        setMenuMode(kModeNavigation, std::nullopt);
        setViewController(*menuType);
    } else {
        // Neither the type nor the name leads to a screen, so the menu stays as it is and the user
        // gets a message.
        showAlertWithTitle("", kNotBuiltMessage);
    }
}

void SideMenuViewController::onSubcategoryRowTapped(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= subcategoryMenuItems_.size()) return;
    const auto item = subcategoryMenuItems_[static_cast<std::size_t>(row)];
    // Done before the feed is shown, so the parent category's next tap opens its list anew.
    deselectAllTableRows();
    store().setNewsFeedNeedsRefresh(true);
    analytics::sendEvent("Category", "View", item->name().value_or(""));
    // Must come before setViewController, because showCategoryFeed takes its sub-category and
    // title from the store.
    store().setCurrentlySelectedSubcategoryItem(item);
    setViewController(MenuType::CategoryFeed);
}

}  // namespace app
