/*
 * Runs the feed screen: it fetches articles, mixes them with ad slots, fills the table and opens
 * what the reader taps. fetchArticles starts a Chain of requests sent one after another; their
 * completions note only IDs and failures, and onArticlesRetrieved then gathers the articles from
 * the store, assembles them into articles_ and updates the table. Only the newest chain, the one
 * whose id equals latestChain_, may change the rows. offset_ is the page wanted next, and
 * isLoadingData_ holds back further pages until the running one is assembled. Callbacks hold the
 * controller weakly, and the view must be loaded before a fetch touches the table.
 */
#include "app/controller/newsfeed/NewsFeedViewController.hpp"

#include <algorithm>
#include <cctype>

#include "app/ads/AdManager.hpp"
#include "app/controller/article/ArticleBodyPages.hpp"
#include "app/controller/article/ArticlePageViewController.hpp"
#include "app/controller/newsfeed/GeminiAdTableViewCell.hpp"
#include "app/controller/newsfeed/GeminiUtil.hpp"
#include "app/controller/newsfeed/LeadArticleTableViewCell.hpp"
#include "app/controller/newsfeed/StandardArticleTableViewCell.hpp"
#include "app/rest/APIManager.hpp"
#include "app/store/RecordCatalogue.hpp"
#include "app/store/SettingsManager.hpp"
#include "app/store/UserPreferences.hpp"
#include "app/util/AnalyticsEvents.hpp"
#include "app/util/AppNotifications.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Json.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/UserDefaults.hpp"
#include "platform/ui/AlertView.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/BarButtonItem.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/TableViewCell.hpp"

namespace app {

using namespace platform::ui;

namespace {

// tolower is undefined for negative values, so each character goes through unsigned char first.
std::string feedLowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The alert colour word of the article's sub-category ("green", "blue" or anything else).
std::string colourWord(const SettingsManager& store, const Article& article) {
    // A missing sub-category, catalogue entry or colour gives an empty word, which the two colour
    // methods below answer with their last choice.
    if (!article.subcategoryID()) return {};
    const auto& items = store.subcategoryItems();
    auto it = items.find(*article.subcategoryID());
    if (it == items.end() || !it->second->color()) return {};
    return feedLowerCase(*it->second->color());
}

// Text that does not parse as a colour becomes black rather than an empty optional.
Color hex(const char* text) {
    return Color::fromHex(text).value_or(Color::black());
}

std::optional<std::string> alertSubcategoryID(const SubcategoryItemPtr& item) {
    return item ? item->subcategoryID() : std::nullopt;
}

// An absent value and one that does not read as an integer both count as 0.
long intervalOf(const std::optional<nlohmann::json>& value) {
    if (!value) return 0;
    return static_cast<long>(platform::json::integer(*value).value_or(0));
}

}  // namespace

NewsFeedViewController::NewsFeedViewController(AppContextPtr context) : BaseViewController(std::move(context)) {}

NewsFeedViewController::~NewsFeedViewController() {
    // tableView_ is still null when the view was never loaded. Empty weak pointers are passed here
    // because self() can no longer be used: shared_from_this throws once the last owner is gone.
    if (tableView_) {
        tableView_->setDelegate({});
        tableView_->setDataSource({});
    }
    if (bannerAdView()) bannerAdView()->setDelegate({});
}

// Works only while a shared_ptr owns the controller; in the constructor, shared_from_this would
// throw.
std::shared_ptr<NewsFeedViewController> NewsFeedViewController::self() {
    return std::static_pointer_cast<NewsFeedViewController>(shared_from_this());
}

// Set-up.

void NewsFeedViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    offset_ = 0;
    lastIndexPath_ = IndexPath::forRow(0, 0);

    auto playlistIcon = Image::named("navBarPlaylistIcon");
    // The button, the refresh control and the notification centre keep these closures. A strong
    // pointer in them could keep the controller alive through its own members.
    std::weak_ptr<NewsFeedViewController> weak = self();
    auto onPlaylist = [weak](BarButtonItem&) {
        if (auto s = weak.lock()) s->onPlaylistClick();
    };
    // Without the icon the button falls back to a text title, so the playlist stays reachable.
    auto playlistButton =
        playlistIcon
            ? BarButtonItem::withImage(playlistIcon->withRenderingMode(ImageRenderingMode::AlwaysTemplate),
                                       BarButtonItem::Style::Plain, onPlaylist)
            : BarButtonItem::withTitle(platform::localized("title_playlist"), BarButtonItem::Style::Plain, onPlaylist);
    navigationItem().setRightBarButtonItem(playlistButton);

    // The theme can be null, hence the checks below; updateUI sets the same colours again later.
    auto mode = uiMode();
    tableView_ = std::make_shared<TableView>(articleTableViewFrame(), TableViewStyle::Plain);
    tableView_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight |
                                    AutoresizingFlexibleLeftMargin | AutoresizingFlexibleRightMargin);
    tableView_->setBackgroundColor(Color::clear());
    tableView_->setSeparatorStyle(TableViewCellSeparatorStyle::SingleLine);
    if (mode) tableView_->setSeparatorColor(mode->settingHeaderBGColor());
    tableView_->setDataSource(std::weak_ptr<TableViewDataSource>(self()));
    tableView_->setDelegate(std::weak_ptr<TableViewDelegate>(self()));
    view()->addSubview(tableView_);

    noArticlesLabel_ = std::make_shared<Label>();
    if (mode) noArticlesLabel_->setTextColor(mode->articleTableViewCellLabelColor());
    noArticlesLabel_->setNumberOfLines(0);
    noArticlesLabel_->setTextAlignment(TextAlignment::Center);
    noArticlesLabel_->setFont(Font::named("OpenSans", 18));
    // Measures the label against the table's frame, so tableView_ must exist by now.
    setEmptyFeedText(platform::localized("message_no_articles"));

    refreshControl_ = std::make_shared<RefreshControl>();
    refreshControl_->setBackgroundColor(Color::clear());
    if (mode) refreshControl_->setTintColor(mode->articleTableRefreshControlColor());
    refreshControl_->addValueChangedAction([weak](RefreshControl&) {
        if (auto s = weak.lock()) s->onArticleTableRefreshControlSelected();
    });
    tableView_->setRefreshControl(refreshControl_);

    // Read once: rows made by the factories below keep this width even if the screen's bounds
    // change later.
    const double width = Screen::main().bounds().width();
    const auto& images = context()->imagesHandle();
    // The captures are copies, since the factories run long after this method has returned. Each
    // identifier must stay paired with its cell type: tableViewCellForRowAtIndexPath casts the
    // dequeued cell without a check.
    tableView_->registerCellFactory(LeadArticleTableViewCell::kReuseIdentifier, [width, images] {
        return std::make_shared<LeadArticleTableViewCell>(images, width);
    });
    // Captures the store and not the theme, so a row made after a theme change takes the theme of
    // that moment.
    tableView_->registerCellFactory(
        StandardArticleTableViewCell::kReuseIdentifier, [width, images, store = context()->storePointer()] {
            return std::make_shared<StandardArticleTableViewCell>(images, store->preferences().uiMode(), width);
        });
    tableView_->registerCellFactory(AlertTableViewCell::kReuseIdentifier,
                                    [width] { return std::make_shared<AlertTableViewCell>(width); });
    tableView_->registerCellFactory(InlineAdTableViewCell::kReuseIdentifier,
                                    [width] { return std::make_shared<InlineAdTableViewCell>(width); });
    tableView_->registerCellFactory(GeminiAdTableViewCell::kReuseIdentifier,
                                    [width, images, store = context()->storePointer()] {
                                        return std::make_shared<GeminiAdTableViewCell>(store, images, width);
                                    });

    // Held from loading on, so a push can open an article while another screen covers the feed;
    // centerPanelObserver_, by contrast, is set on appearing and cleared on disappearing.
    pushObserver_ =
        platform::observeNotification(platform::NotificationCenter::defaultCenter(), notifications::kPushShowArticle,
                                      nullptr, [weak](const nlohmann::json& payload) {
                                          if (auto s = weak.lock()) s->showArticleNotification(payload);
                                      });
}

Rect NewsFeedViewController::articleTableViewFrame() {
    const double top = contentTop();
    const Rect bounds = view()->frame();
    // A hidden banner takes no room. In a view 600 high with a top of 64 and, say, a banner height
    // of 50, the table gets 486 with the banner and 536 without it.
    const bool banner = bannerAdView() && !bannerAdView()->isHidden();
    return {bounds.x(), top, bounds.width(), bounds.height() - (banner ? BaseViewController::kBannerHeight : 0) - top};
}

void NewsFeedViewController::updateUI() {
    BaseViewController::updateUI();
    // Can be reached before the view is loaded. The label and the refresh control need no check of
    // their own, as viewDidLoad makes them together with the table.
    if (!tableView_) return;
    tableView_->setFrame(articleTableViewFrame());
    if (auto mode = uiMode()) {
        noArticlesLabel_->setTextColor(mode->articleTableViewCellLabelColor());
        refreshControl_->setTintColor(mode->articleTableRefreshControlColor());
        tableView_->setSeparatorColor(mode->settingHeaderBGColor());
    }
    // Visible rows are asked for again, which is how standard rows pick up the new theme colours.
    tableView_->reloadData();
}

void NewsFeedViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // Looked up again on each appearance, as the store's configurations or the chosen sub-category
    // may have changed meanwhile.
    updateAdConfiguration();
    std::weak_ptr<NewsFeedViewController> weak = self();
    centerPanelObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
        notifications::kCenterPanelShowComplete, nullptr, [weak](const platform::Notification& n) {
            if (auto s = weak.lock()) s->onCenterPanelShowComplete(n);
        });
    // viewWillDisappear blanks the title, so it has to be restored here.
    setTitle(navigationTitle_);
    if (store().sideMenuMode() == 3) notifications::postSideMenuSizeUpdate(Screen::main().bounds().width() - 50);
    analytics::sendScreenView("Front Page View");
}

void NewsFeedViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    // The flag is cleared before fetching, so this method and onCenterPanelShowComplete, which
    // test the same flag, do not both start a refresh for one request. A refresh starts over at
    // page 0.
    if (store().newsFeedNeedsRefresh()) {
        store().setNewsFeedNeedsRefresh(false);
        offset_ = 0;
        fetchArticles();
    }
    // Covers the return to a feed already on screen, when no assembly runs to prepare the pages.
    prefillArticleBodies(firstVisibleRow());
}

// Gives 0 when there is no table or no visible row. The visible paths are not taken to be sorted,
// so the smallest row is searched for.
int NewsFeedViewController::firstVisibleRow() const {
    int first = 0;
    if (!tableView_) return first;
    auto visible = tableView_->indexPathsForVisibleRows();
    if (!visible.empty())
        first = std::min_element(visible.begin(), visible.end(), [](const IndexPath& a, const IndexPath& b) {
                    return a.row < b.row;
                })->row;
    return first;
}

// The articles of the first rows a reader sees are the likeliest taps: their bodies are put
// into prepared pages now, so such a tap only shows a page.
void NewsFeedViewController::prefillArticleBodies(int firstRow) {
    std::vector<std::string> bodies;
    // The row is raised to at least 0 before the cast, since a negative number would turn into a
    // huge unsigned one and skip the loop. Ad slots are passed over without using up one of the
    // kPagesKeptReady places.
    for (auto row = static_cast<std::size_t>(std::max(firstRow, 0));
         row < articles_.size() && bodies.size() < ArticleBodyPages::kPagesKeptReady; ++row)
        if (!feed::isSlot(*articles_[row])) bodies.push_back(ArticleDetailViewController::bodyOf(articles_[row].get()));
    context()->articlePages().prefill(std::move(bodies));
}

void NewsFeedViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    setTitle("");
    // Only the indicator is switched off. A chain under way goes on and still fills the table
    // behind the next screen.
    setNetworkActivity(false);
    centerPanelObserver_ = {};
}

void NewsFeedViewController::onCenterPanelShowComplete(const platform::Notification&) {
    // The refresh for the case in which the centre panel is shown again after the view has already
    // appeared; the flag makes sure that only one of the two handlers fetches.
    if (!store().newsFeedNeedsRefresh()) return;
    store().setNewsFeedNeedsRefresh(false);
    offset_ = 0;
    fetchArticles();
}

void NewsFeedViewController::onPlaylistClick() {
    notifications::postSetCenterViewController(kPlaylistMenuType);
}

void NewsFeedViewController::reloadView() {
    // Called for its side effect: it loads the view if need be, so that the steps below find a
    // table.
    view();
    setTitle(navigationTitle_);
    updateUI();
    updateAdConfiguration();
    offset_ = 0;
    fetchArticles();
    // An article page left on top would belong to the feed's earlier content and is popped without
    // animation, unless it was opened from a push.
    if (auto* nav = navigationController()) {
        auto* top = nav->visibleViewController();
        if (top && top != this && top->className() == "ArticlePageViewController" && !store().articleFromPush())
            nav->popViewController(false);
    }
}

void NewsFeedViewController::onArticleTableRefreshControlSelected() {
    offset_ = 0;
    fetchArticles();
}

void NewsFeedViewController::setNetworkActivity(bool on) {
    Application::shared().setNetworkActivityIndicatorVisible(on);
}

// Banner at the foot.

AdConfigurationPtr NewsFeedViewController::feedAdConfiguration(bool bannerFallback) const {
    // Looks from the particular to the general: the sub-category's own configuration, then that of
    // its navigation item, then the provider's. An ID that is set but not found gives null and
    // does not fall through to the next level.
    const auto& configurations = store().adConfigurations();
    auto lookUp = [&](const std::optional<std::string>& id) -> AdConfigurationPtr {
        if (!configurations || !id) return nullptr;
        auto it = configurations->find(*id);
        return it == configurations->end() ? nullptr : it->second;
    };
    if (subcategoryItem_) {
        if (subcategoryItem_->adConfigurationID()) return lookUp(subcategoryItem_->adConfigurationID());
        if (const auto& items = store().navigationItems(); items && subcategoryItem_->navigationID()) {
            auto it = items->find(*subcategoryItem_->navigationID());
            if (it != items->end() && it->second->adConfigurationID()) return lookUp(it->second->adConfigurationID());
        }
    }
    auto provider = store().provider();
    if (!provider) return nullptr;
    // The inline banner rows ask without fallback and may get null; the foot banner asks with it.
    if (!bannerFallback) return provider->myNewsFeedAdConfiguration();
    // The front feed is recognised by its localized title. Other feeds, and a front feed with no
    // configuration of its own, use the provider's general one.
    if (auto front = provider->myNewsFeedAdConfiguration();
        front && navigationTitle_ == platform::localized("title_my_news_feed"))
        return front;
    return provider->adConfiguration();
}

void NewsFeedViewController::updateAdConfiguration() {
    createFootBannerAd(feedAdConfiguration(true), std::weak_ptr<platform::ads::BannerViewDelegate>(self()));
}

void NewsFeedViewController::adViewDidReceiveAd(platform::ads::BannerView&) {
    // The banner comes first: articleTableViewFrame leaves room for it according to whether it is
    // hidden.
    showBannerAd(true);
    if (tableView_) tableView_->setFrame(articleTableViewFrame());
}

void NewsFeedViewController::adViewDidFailToReceiveAd(platform::ads::BannerView&, const platform::Error&) {
    // Hidden before the frame is taken, so the table gets the banner's room back.
    showBannerAd(false);
    if (tableView_) tableView_->setFrame(articleTableViewFrame());
}

// Fetch chains.

void NewsFeedViewController::schedule(std::function<void(NewsFeedViewController&)> step) {
    // Runs the step on a later turn of the main queue, and drops it if the controller is gone by
    // then. Steps get the controller as an argument, so they need not capture it and cannot
    // prolong its life.
    std::weak_ptr<NewsFeedViewController> weak = self();
    platform::dispatchMain([weak, step = std::move(step)] {
        if (auto s = weak.lock()) step(*s);
    });
}

void NewsFeedViewController::fetchArticles() {
    // Loads the view first, because refreshControl_ and tableView_ are used below without a check.
    view();
    const auto& navigation = store().catalogue().navigationItemsArray();
    // Without a navigation list nothing is started: no chain, no deadline and no indicator.
    if (!navigation) return;
    auto chain = std::make_shared<Chain>();
    // Taking a new number overtakes the chains still running: each of them ends at its assembly
    // without touching the table. The offset is copied, so a later change of offset_ does not
    // affect this chain.
    chain->id = ++latestChain_;
    chain->offset = offset_;
    startDeadline(chain);
    setNetworkActivity(true);
    // Only a first page shows the refresh control. The negative offset pulls the table down by the
    // control's height, so a control 60 high gives an offset of -60.
    if (offset_ == 0) {
        refreshControl_->beginRefreshing();
        tableView_->setContentOffset({0, -refreshControl_->frame().height()}, false);
    }

    if (subcategoryItem_) {
        // A feed limited to one sub-category. For the "all" entry the whole navigation item is
        // fetched and filteredSubcategoryItems stays empty, which sends gather on to its
        // navigation branch.
        chain->shouldFetchFilteredArticles = true;
        if (subcategoryItem_->subcategoryID() == kAllSubcategoriesID) {
            NavigationItemPtr item;
            if (const auto& items = store().navigationItems(); items && subcategoryItem_->navigationID())
                if (auto it = items->find(*subcategoryItem_->navigationID()); it != items->end()) item = it->second;
            // The false means that the chain ends after this one item. An unknown item needs no
            // request, so the assembly runs at once.
            if (item)
                fetchArticlesForNavigationItem(chain, item, false);
            else
                onArticlesRetrieved(chain);
        } else {
            chain->filteredSubcategoryItems = {subcategoryItem_};
            fetchArticlesForSubcategoryItem(chain, subcategoryItem_);
        }
        return;
    }

    // From here on it is the front feed, the only one that leaves out dismissed articles.
    chain->shouldRefreshDismissedArticles = true;
    const auto& favorites = store().filteredSubcategoryIDs();
    if (favorites && !favorites->empty()) {
        chain->shouldFetchFilteredArticles = true;
        const auto& items = store().subcategoryItems();
        for (const auto& [id, flag] : *favorites)
            if (auto it = items.find(id); it != items.end()) chain->filteredSubcategoryItems.push_back(it->second);
        // The three alert kinds are added to the reader's choice, so alerts are fetched even when
        // the chosen sub-categories do not include them. Kinds the catalogue does not know are
        // null and skipped.
        for (const auto* alert :
             {&store().catalogue().breakNewsSubcategoryItem(), &store().catalogue().weatherAlertsSubcategoryItem(),
              &store().catalogue().schoolClosingsSubcategoryItem()})
            if (*alert) chain->filteredSubcategoryItems.push_back(*alert);
        // Only the first request is started here; each completion starts the next one from the
        // same list.
        if (!chain->filteredSubcategoryItems.empty()) {
            auto first = chain->filteredSubcategoryItems.front();
            schedule([chain, first](NewsFeedViewController& s) { s.fetchArticlesForSubcategoryItem(chain, first); });
            return;
        }
    }
    if (navigation->empty()) {
        onArticlesRetrieved(chain);
        return;
    }
    // Without favourites the chain walks through the whole navigation list, beginning with its
    // first item.
    fetchArticlesForNavigationItem(chain, navigation->front(), true);
}

// Requests one item's articles and, when continuing, goes on along the navigation list. The count
// of answers doubles as the index of the next item: with three items the first answer leads to
// index 1, and the third makes the count 3, which ends the walk and schedules the assembly. The
// completion holds the chain strongly, which keeps it alive while its request is under way.
void NewsFeedViewController::fetchArticlesForNavigationItem(const ChainPtr& chain, const NavigationItemPtr& item,
                                                            bool continuing) {
    std::weak_ptr<NewsFeedViewController> weak = self();
    context()->api().getNavigationArticlesForNavigationID(
        item->navigationID().value_or(""), chain->offset,
        [weak, chain, item, continuing](platform::Result<APIManager::List<ArticlePtr>> articles) {
            // Recorded before the checks, so that the assembly knows of a failure whichever way
            // the chain goes on.
            chain->record(articles);
            auto s = weak.lock();
            // A chain ended by its deadline sends no further requests, even if the late answer is
            // a good one.
            if (!s || chain->ended) return;
            // A failure breaks off the walk only for an item that has sub-categories; after other
            // items the chain carries on with the next one, and the failure stays on record.
            if (!articles && item->subcategoryItems() && !item->subcategoryItems()->empty()) {
                // An older chain stays quiet: the newest one speaks for the screen.
                if (chain->id == s->latestChain_) {
                    s->showAlertWithTitle(kErrorTitle, kErrorMessage);
                    s->setNetworkActivity(false);
                }
                // What the store already holds is still assembled, so the screen need not stay
                // empty.
                s->scheduleAssembly(chain);
                return;
            }
            ++chain->numSectionArticlesRetrieved;
            const auto& navigation = s->store().catalogue().navigationItemsArray();
            const auto next = static_cast<std::size_t>(chain->numSectionArticlesRetrieved);
            // The list is read afresh from the store and may have changed or shrunk since the
            // chain began, hence the null and range checks.
            if (continuing && navigation && next < navigation->size()) {
                auto nextItem = (*navigation)[next];
                s->schedule([chain, nextItem](NewsFeedViewController& f) {
                    f.fetchArticlesForNavigationItem(chain, nextItem, true);
                });
            } else {
                s->scheduleAssembly(chain);
            }
        });
}

// Walks filteredSubcategoryItems in the same way, the answer count again being the next index. A
// failed item neither alerts nor stops the chain: it is only recorded, and emptyFeedText can give
// the reason if no rows result.
void NewsFeedViewController::fetchArticlesForSubcategoryItem(const ChainPtr& chain, const SubcategoryItemPtr& item) {
    std::weak_ptr<NewsFeedViewController> weak = self();
    context()->api().getArticlesForSubcategoryID(
        item->subcategoryID().value_or(""), chain->offset,
        [weak, chain](platform::Result<APIManager::List<ArticlePtr>> articles) {
            chain->record(articles);
            auto s = weak.lock();
            if (!s || chain->ended) return;
            ++chain->numSectionArticlesRetrieved;
            const auto next = static_cast<std::size_t>(chain->numSectionArticlesRetrieved);
            if (next < chain->filteredSubcategoryItems.size()) {
                auto nextItem = chain->filteredSubcategoryItems[next];
                s->schedule([chain, nextItem](NewsFeedViewController& f) {
                    f.fetchArticlesForSubcategoryItem(chain, nextItem);
                });
            } else {
                s->scheduleAssembly(chain);
            }
        });
}

// Keeps what the assembly must know about the answers; the articles themselves are read from the
// store later. The first failure is kept, as it may be the reason shown to the user, and an ID
// returned by several requests is stored once.
void NewsFeedViewController::Chain::record(const platform::Result<APIManager::List<ArticlePtr>>& articles) {
    if (!articles) {
        requestFailed = true;
        if (!failure) failure = articles.error();
        return;
    }
    for (const auto& article : *articles)
        if (article && article->articleID()) fetchedIDs.insert(*article->articleID());
}

void NewsFeedViewController::scheduleAssembly(const ChainPtr& chain) {
    // Set at once and not in the queued step, so that a deadline falling between the two can see
    // it.
    chain->assemblyScheduled = true;
    schedule([chain](NewsFeedViewController& s) { s.onArticlesRetrieved(chain); });
}

void NewsFeedViewController::startDeadline(const ChainPtr& chain) {
    std::weak_ptr<NewsFeedViewController> weak = self();
    // The timer must not keep a finished chain alive: once the last request and step have let go
    // of it, the lock fails and there is nothing left to end.
    std::weak_ptr<Chain> weakChain = chain;
    platform::dispatchAfter(kChainTimeoutSeconds, [weak, weakChain] {
        auto s = weak.lock();
        auto late = weakChain.lock();
        // A failure that landed in the same turn, before its assembly ran, was told already
        // and left no request under way: one failure, one alert.
        if (!s || !late || late->ended || late->assemblyScheduled) return;
        // The chain's end is the time-out of the request under way: the fetch failed, and the
        // user is told with a failed navigation request's alert, whether or not stored stories
        // fill the feed. The request's own time-out comes later and finds the chain ended.
        late->timedOut = true;
        if (late->id == s->latestChain_) s->showAlertWithTitle(kErrorTitle, kErrorMessage);
        // Called directly rather than scheduled. It marks the chain ended, which turns away the
        // completion still to come.
        s->onArticlesRetrieved(late);
    });
}

// The label's height depends on its text and the table's width, so both are dealt with together. A
// table 320 wide leaves the label 288, with 16 on either side.
void NewsFeedViewController::setEmptyFeedText(const std::string& text) {
    noArticlesLabel_->setText(text);
    const double labelWidth = tableView_->frame().width() - 32;
    noArticlesLabel_->setFrame(
        {16, 16, labelWidth, noArticlesLabel_->sizeThatFits({labelWidth, tableView_->frame().height()}).height});
}

std::string NewsFeedViewController::emptyFeedText(const Chain& chain) const {
    // The chain's own deadline comes before a recorded request failure; with neither, the feed is
    // truly empty.
    if (chain.timedOut) return platform::localized("error_feed_timed_out");
    if (!chain.failure) return platform::localized("message_no_articles");
    switch (failureReasonOf(*chain.failure)) {
        case FailureReason::TimedOut:
            return platform::localized("error_feed_timed_out");
        case FailureReason::TooLarge:
            return platform::localized("error_feed_too_large");
        case FailureReason::Unreadable:
            return platform::localized("error_feed_unreadable");
        case FailureReason::ErrorStatus:
            return platform::localized("error_feed_service");
        // Leaves the switch for the shared return below, which also answers for a value not listed
        // here.
        case FailureReason::NoConnection:
            break;
    }
    return platform::localized("error_feed_no_connection");
}

// Assembly.

std::vector<ArticlePtr> NewsFeedViewController::gather(const Chain& chain) const {
    // Reads the store, not the answers. A filtered chain uses its sub-categories if it has some
    // and the store holds articles, else the navigation item of the chosen sub-category; an
    // unfiltered chain takes all navigation items. A lookup without a result becomes an empty
    // list.
    if (chain.shouldFetchFilteredArticles) {
        const auto& held = store().articles();
        if (!chain.filteredSubcategoryItems.empty() && held && !held->empty())
            return store()
                .catalogue()
                .articlesForSubcategoryItems(chain.filteredSubcategoryItems)
                .value_or(std::vector<ArticlePtr>{});
        if (subcategoryItem_ && subcategoryItem_->navigationID())
            if (const auto& items = store().navigationItems())
                if (auto it = items->find(*subcategoryItem_->navigationID()); it != items->end())
                    return store()
                        .catalogue()
                        .articlesForNavigationItems({{it->first, it->second}})
                        .value_or(std::vector<ArticlePtr>{});
        return {};
    }
    if (const auto& items = store().navigationItems())
        return store().catalogue().articlesForNavigationItems(*items).value_or(std::vector<ArticlePtr>{});
    return {};
}

void NewsFeedViewController::onArticlesRetrieved(const ChainPtr& chain) {
    // Both the scheduled assembly and the deadline lead here; whichever comes first ends the
    // chain, and the other returns.
    if (chain->ended) return;
    // Set before the test for a newer chain, so that an overtaken chain also stops sending
    // requests.
    chain->ended = true;
    // A chain overtaken by a newer one ends here: its rows would overwrite fresher ones.
    if (chain->id != latestChain_) return;
    setNetworkActivity(false);
    store().setOpenedFromPush(false);

    feed::AssemblyRules rules;
    rules.removeDismissed = chain->shouldRefreshDismissedArticles;
    // Read at assembly time, so an article dismissed while the requests were running is already
    // left out.
    rules.dismissedIDs = store().preferences().dismissedArticleIDs();
    struct Kind {
        const SubcategoryItemPtr& item;
        bool active;
    };
    const Kind kinds[] = {
        {store().catalogue().breakNewsSubcategoryItem(), store().preferences().breakingNewsAlertsActive()},
        {store().catalogue().weatherAlertsSubcategoryItem(), store().preferences().weatherAlertsActive()},
        {store().catalogue().schoolClosingsSubcategoryItem(), store().preferences().schoolClosingAlertsActive()}};
    // Each alert kind with a known ID is listed as an alert; those the user has switched off are
    // listed in the second set as well. A kind without an ID appears in neither.
    for (const auto& kind : kinds) {
        auto id = alertSubcategoryID(kind.item);
        if (!id) continue;
        rules.alertSubcategoryIDs.insert(*id);
        if (!kind.active) rules.switchedOffAlertSubcategoryIDs.insert(*id);
    }
    feed::SlotRules slots;
    // Without a provider the slot rules keep their defaults. An interval the provider does not
    // give becomes 0.
    if (auto provider = store().provider()) {
        slots.bannerInterval = intervalOf(provider->DFPInterval());
        slots.nativeInterval = intervalOf(provider->geminiInterval());
        slots.nativeKey = provider->geminiAPIKey().value_or("");
    }

    auto gathered = gather(*chain);
    // A first page shows what its requests returned; when one failed, the stored copies of
    // earlier fetches stand in rather than leaving the feed short.
    if (chain->offset == 0 && !chain->requestFailed && !chain->timedOut) feed::keepFetched(gathered, chain->fetchedIDs);
    auto result = feed::assemble(std::move(gathered), rules, slots);
    // A later page is joined to the rows already shown. keptRows then tells how many of them still
    // stand unchanged at the start, which updateTable needs in order to insert only the new ones.
    if (chain->offset != 0)
        result = feed::appendPage(articles_, lead_, std::move(result), rules.alertSubcategoryIDs, slots);
    // Written back only when the assembly hands over a new list of dismissed IDs.
    if (result.dismissedIDsToStore) store().preferences().setDissmissedArticleIDs(*result.dismissedIDsToStore);
    // Replaced before the table is updated, because the table asks for counts, heights and cells
    // from articles_ during the update. pureArticleArray_ must come from the same assembly, as a
    // tapped article is looked up in it.
    articles_ = std::move(result.articles);
    pureArticleArray_ = std::move(result.pureArticles);
    lead_ = std::move(result.lead);

    // The page load this assembly ends is over before the table shows its rows: a last row the
    // update brings into view starts the next one, which holds until its own assembly (cleared
    // after the update, it let the rows laid out again start a second load, a page further on).
    isLoadingData_ = false;
    if (loadMoreSpinner_) loadMoreSpinner_->stopAnimating();
    updateTable(*chain, result.keptRows);
    // Comes last, so that the feed's rows are in place before an article page covers them.
    openPendingPushArticle();
}

void NewsFeedViewController::updateTable(const Chain& chain, std::optional<std::size_t> keptRows) {
    // A later page is inserted below the rows kept: with 20 kept and 26 now in articles_, rows 20
    // to 25 are new.
    if (chain.offset != 0) {
        std::vector<IndexPath> inserted;
        for (auto row = static_cast<int>(keptRows.value_or(0)); row < static_cast<int>(articles_.size()); ++row)
            inserted.push_back(IndexPath::forRow(row, 0));
        // Rows that went away since (a dismissed alert) move every later row: reload them all.
        if (!keptRows || !tableView_->insertRowsAtIndexPaths(inserted, TableViewRowAnimation::Automatic))
            tableView_->reloadSections({0}, TableViewRowAnimation::Automatic);
        // The row that asked for the page goes back to the bottom for a user who scrolled down
        // to it; a feed still at its top stays there, as its reader left it.
        if (pageLoadFollowsScroll_ && lastIndexPath_.row < static_cast<int>(articles_.size()))
            tableView_->scrollToRowAtIndexPath(lastIndexPath_, TableViewScrollPosition::Bottom, false);
        return;
    }
    // Falls back to a full reload when the table refuses to reload the section.
    if (!tableView_->reloadSections({0}, TableViewRowAnimation::Automatic)) tableView_->reloadData();
    // A refreshed feed can bring new bodies for the same articles: pages holding the old ones
    // are given the new, and a tap never matches an old body.
    prefillArticleBodies(0);
    // A background label from an earlier empty load has to go once there are rows.
    if (!articles_.empty()) {
        tableView_->setBackgroundView(nullptr);
        tableView_->scrollToRowAtIndexPath(IndexPath::forRow(0, 0), TableViewScrollPosition::Top, false);
    } else {
        // A feed whose requests failed says why, rather than that there is no news.
        setEmptyFeedText(emptyFeedText(chain));
        tableView_->setBackgroundView(noArticlesLabel_);
    }
    // Reached for first pages only, which are also the ones that started the control.
    refreshControl_->endRefreshing();
}

// Opens an article whose push was stored in the defaults instead of being handled at once. It runs
// after each assembly, so without the removal below every refresh would open the article again.
// Payloads of another type are left in place.
void NewsFeedViewController::openPendingPushArticle() {
    auto& defaults = context()->defaults();
    auto payload = defaults.dictionaryForKey(keys::kPushNotificationDictionary);
    if (!payload.is_object()) return;
    if (platform::json::stringOr(payload, "notification_type") != "article") return;
    auto articleID = platform::json::string(platform::json::at(payload, "article_id"));
    auto subcategoryID = platform::json::string(platform::json::at(payload, "category_id"));
    // Removed before opening, so an alert raised by the opening cannot see it again.
    defaults.removeObjectForKey(keys::kPushNotificationDictionary);
    // Both IDs are needed for the lookup; a payload lacking one is dropped quietly, as it has been
    // removed already.
    if (articleID && subcategoryID) showArticleID(*articleID, *subcategoryID);
}

// Opening articles.

void NewsFeedViewController::showArticleNotification(const nlohmann::json& payload) {
    auto articleID = platform::json::string(platform::json::at(payload, "article_id"));
    auto subcategoryID = platform::json::string(platform::json::at(payload, "category_id"));
    // The direct way for a push that arrives as a notification while the controller is alive; an
    // incomplete payload is ignored.
    if (articleID && subcategoryID) showArticleID(*articleID, *subcategoryID);
}

void NewsFeedViewController::showArticleID(const std::string& articleID, const std::string& subcategoryID) {
    // A stored article opens at once, and only a missing one costs a request. Either way the
    // article is the sole entry of its list, so there is nothing to page to.
    if (auto article = store().catalogue().getArticleWithArticleID(articleID, subcategoryID)) {
        showArticle(article, {article});
        return;
    }
    getArticleWithArticleID(articleID, subcategoryID);
}

void NewsFeedViewController::getArticleWithArticleID(const std::string& articleID, const std::string& subcategoryID) {
    setNetworkActivity(true);
    // Clears a cancellation left by an earlier fetch or alert, which would otherwise stop this
    // article from opening.
    cancelArticleFetch_ = false;
    alertView_ =
        AlertView::create(kRetrievingTitle, kRetrievingMessage, std::weak_ptr<AlertViewDelegate>(self()), "Cancel", {});
    alertView_->show();
    // The completion keeps its own pointer to this alert, since alertView_ may point to another
    // one by the time the answer comes.
    auto progress = alertView_;
    std::weak_ptr<NewsFeedViewController> weak = self();
    context()->api().getArticleForArticleID(
        articleID, subcategoryID, [weak, progress](platform::Result<ArticlePtr> answer) {
            auto s = weak.lock();
            if (!s) return;
            s->setNetworkActivity(false);
            // A failed request and an answer without an article are treated alike.
            const ArticlePtr article = answer.valueOr(nullptr);
            if (!article) {
                if (progress->isVisible()) progress->dismissWithClickedButtonIndex(0, false);
                s->alertView_ =
                    AlertView::create("", kUnavailableMessage, std::weak_ptr<AlertViewDelegate>(s), "OK", {});
                s->alertView_->show();
                return;
            }
            if (progress->isVisible()) progress->dismissWithClickedButtonIndex(0, true);
            // Cancelling does not stop the request; it only keeps the article from opening when
            // the answer arrives.
            if (!s->cancelArticleFetch_) s->showArticle(article, {article});
        });
}

void NewsFeedViewController::alertViewClickedButtonAtIndex(AlertView&, int) {
    // Both alerts report here, and the index is not looked at. A press on the "unavailable" alert
    // sets the flag too, which does no harm because the next fetch clears it.
    cancelArticleFetch_ = true;
}

void NewsFeedViewController::showArticle(const ArticlePtr& article, const std::vector<ArticlePtr>& articleArray) {
    store().setArticleDetailPresentedFromSearchResults(false);
    // Keeps the return from the article from refetching the feed, as viewDidAppear fetches
    // whenever this flag is set.
    store().setNewsFeedNeedsRefresh(false);
    ArticleOpenRequest request{article, articleArray, std::nullopt};
    // Compares pointers and not IDs: another object for the same article is not found, and the
    // pager is then given kNotFound.
    auto it = std::find(articleArray.begin(), articleArray.end(), article);
    if (it != articleArray.end()) request.index = static_cast<std::size_t>(it - articleArray.begin());
    // Noted before the navigation check, so the request is on record even if no page can be
    // pushed.
    openRequests_.push_back(request);
    auto* navigation = navigationController();
    if (!navigation) return;
    auto pager = baseViewController<ArticlePageViewController>(context());
    pager->setArticleArray(articleArray);
    pager->setCurrentIndex(request.index ? static_cast<int>(*request.index) : ArticlePageViewController::kNotFound);
    navigation->pushViewController(pager, true);
}

// Table.

int NewsFeedViewController::tableViewNumberOfRowsInSection(TableView&, int) {
    return static_cast<int>(articles_.size());
}

double NewsFeedViewController::tableViewHeightForRowAtIndexPath(TableView&, const IndexPath& indexPath) {
    // A row outside articles_ gets no height, in step with the null cell it gets below.
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(articles_.size())) return 0;
    const Article& article = *articles_[static_cast<std::size_t>(indexPath.row)];
    // A failed slot collapses to 0 even before its row is removed. The kinds are tested in the
    // same order as in tableViewCellForRowAtIndexPath; changed in one place only, a row could get
    // the height of another kind. Alerts have no case of their own and share the standard height.
    if (feed::isBannerSlot(article)) return article.didBannerLoadFail() ? 0 : InlineAdTableViewCell::kHeight;
    if (feed::isNativeSlot(article)) return GeminiAdTableViewCell::kHeight;
    if (isLeadRow(article)) return LeadArticleTableViewCell::kLoadedHeight;
    return StandardArticleTableViewCell::kHeight;
}

std::shared_ptr<TableViewCell> NewsFeedViewController::tableViewCellForRowAtIndexPath(TableView& tableView,
                                                                                      const IndexPath& indexPath) {
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(articles_.size())) return nullptr;
    const auto row = static_cast<std::size_t>(indexPath.row);
    const ArticlePtr& article = articles_[row];
    auto mode = uiMode();

    if (feed::isBannerSlot(*article)) {
        auto cell =
            std::static_pointer_cast<InlineAdTableViewCell>(tableView.dequeueReusableCellWithIdentifierForIndexPath(
                InlineAdTableViewCell::kReuseIdentifier, indexPath));
        // Asked without the foot banner's fallback, so this can be null.
        auto configuration = feedAdConfiguration(false);
        cell->setArticle(article);
        cell->setSelectionStyle(TableViewCellSelectionStyle::None);
        cell->setRootViewController(std::weak_ptr<ViewController>(self()));
        cell->setDelegate(std::weak_ptr<InlineAdTableViewCellDelegate>(self()));
        // Each request for this row makes a new banner and a new load; the row drops the banner it
        // held before.
        auto banner = createBannerAdWithAdUnitID(configuration ? configuration->inLine().value_or("") : "");
        banner->setDelegate(std::weak_ptr<platform::ads::BannerViewDelegate>(
            std::static_pointer_cast<platform::ads::BannerViewDelegate>(cell)));
        // Set before the load starts, because the row ignores callbacks from a banner it does not
        // hold.
        cell->setBannerAdView(banner);
        // A slot already marked as failed has no height, so its spinner stays still.
        if (!article->didBannerLoadFail()) cell->activityIndicatorView()->startAnimating();
        banner->loadRequest(bannerAdRequest());
        return cell;
    }
    if (feed::isNativeSlot(*article)) {
        auto cell =
            std::static_pointer_cast<GeminiAdTableViewCell>(tableView.dequeueReusableCellWithIdentifierForIndexPath(
                GeminiAdTableViewCell::kReuseIdentifier, indexPath));
        if (auto ad = getNativeAdAtIndex(row)) {
            // The ad stays bound to its row number while cells are reused, so it may still track
            // an earlier cell; that tie is undone before the new one is made. The content is drawn
            // later, in tableViewWillDisplayCellForRowAtIndexPath.
            ad->removeTrackingView();
            ad->setTrackingView(cell);
        }
        return cell;
    }
    if (isLeadRow(*article)) {
        auto cell =
            std::static_pointer_cast<LeadArticleTableViewCell>(tableView.dequeueReusableCellWithIdentifierForIndexPath(
                LeadArticleTableViewCell::kReuseIdentifier, indexPath));
        cell->setSelectionStyle(TableViewCellSelectionStyle::None);
        cell->setArticle(article);
        return cell;
    }
    if (article->isAlert()) {
        auto cell = std::static_pointer_cast<AlertTableViewCell>(
            tableView.dequeueReusableCellWithIdentifierForIndexPath(AlertTableViewCell::kReuseIdentifier, indexPath));
        cell->setDelegate(std::weak_ptr<AlertTableViewCellDelegate>(self()));
        cell->setSelectionStyle(TableViewCellSelectionStyle::None);
        cell->setArticle(article);
        cell->bgView()->setBackgroundColor(getBackgroundColorForArticle(*article));
        cell->dividerView()->setBackgroundColor(getDividerColorForArticle(*article));
        cell->alertTextLabel()->setText(article->articleTitle().value_or(""));
        // The first row has no row above it and takes its own top distance of 6.
        cell->setBgViewTopConstraint(row == 0 ? 6 : AlertTableViewCell::kDefaultBandTop);
        return cell;
    }
    auto cell =
        std::static_pointer_cast<StandardArticleTableViewCell>(tableView.dequeueReusableCellWithIdentifierForIndexPath(
            StandardArticleTableViewCell::kReuseIdentifier, indexPath));
    cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    cell->setArticle(article);
    if (mode) {
        cell->containerView()->setBackgroundColor(mode->articleTableViewCellBgColor());
        cell->titleLabel()->setTextColor(mode->articleTableViewCellLabelColor());
    }
    // Asking for the last row is what loads the next page. The flag lets one request through,
    // however often the row is laid out again, until onArticlesRetrieved clears it. Other row
    // kinds return earlier, so only a standard row at the end starts a page.
    if (row + 1 == articles_.size() && !isLoadingData_) {
        if (loadMoreSpinner_) loadMoreSpinner_->startAnimating();
        isLoadingData_ = true;
        // Remembered so that updateTable can bring this row back to the bottom once the page is
        // in.
        lastIndexPath_ = indexPath;
        // A row asked for while the feed's first row is still at its top came into view because
        // the page did not fill the screen, not because someone scrolled down to it.
        pageLoadFollowsScroll_ = tableView.contentOffset().y > 0;
        // Raised before the fetch, which copies it into its chain: after page 0 this asks for page
        // 1.
        ++offset_;
        // Fetched on a later turn: the table is in the middle of laying out its rows.
        schedule([](NewsFeedViewController& s) { s.fetchArticles(); });
    }
    return cell;
}

std::shared_ptr<View> NewsFeedViewController::tableViewViewForFooterInSection(TableView&, int) {
    auto footer = std::make_shared<TableViewHeaderFooterView>();
    footer->setFrame({0, 0, Screen::main().bounds().width(), 44});
    footer->contentView()->setBackgroundColor(Color::clear());
    footer->setTintColor(Color::clear());
    // Each call makes a new spinner and replaces the pointer, so the state is taken over from
    // isLoadingData_ below; a load that began before the footer existed shows up this way too.
    loadMoreSpinner_ = std::make_shared<ActivityIndicatorView>(ActivityIndicatorView::Style::Gray);
    loadMoreSpinner_->setHidesWhenStopped(true);
    auto size = loadMoreSpinner_->sizeThatFits({});
    // Centred in a footer 44 high: a spinner of 20 by 20 in a width of 320 lands at 150, 12.
    loadMoreSpinner_->setFrame(
        {(footer->frame().width() - size.width) / 2, (44 - size.height) / 2, size.width, size.height});
    footer->addSubview(loadMoreSpinner_);
    if (isLoadingData_) loadMoreSpinner_->startAnimating();
    // Comes after the start above and overrides it: an empty feed shows no spinner at its foot.
    if (articles_.empty()) loadMoreSpinner_->stopAnimating();
    return footer;
}

void NewsFeedViewController::tableViewWillDisplayCellForRowAtIndexPath(TableView&, TableViewCell& cell,
                                                                       const IndexPath& indexPath) {
    cell.setSeparatorInset({10, 10, 10, 10});
    cell.setPreservesSuperviewLayoutMargins(false);
    cell.setLayoutMargins({0, 0, 0, 0});
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(articles_.size())) return;
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (!feed::isNativeSlot(*articles_[row])) return;
    // Yields the same ad that was given this cell to track, because getNativeAdAtIndex binds an ad
    // to its row on first use. With no ad available the cell is left as it is.
    if (auto* native = dynamic_cast<GeminiAdTableViewCell*>(&cell))
        if (auto ad = getNativeAdAtIndex(row)) native->renderAd(ad);
}

void NewsFeedViewController::tableViewDidSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, false);
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(articles_.size())) return;
    // A copy, so the article stays alive even if opening it leads to articles_ being replaced.
    ArticlePtr article = articles_[static_cast<std::size_t>(indexPath.row)];
    analytics::sendEvent("Article", "View", article->articleTitle().value_or(""));
    // Ad slots are rows without a story, so they open no article page.
    if (feed::isSlot(*article)) return;
    // An alert opens alone. Other articles open with pureArticleArray_, so the pager can move
    // through the feed's stories without meeting ad slots.
    if (article->isAlert())
        showArticle(article, {article});
    else
        showArticle(article, pureArticleArray_);
}

void NewsFeedViewController::scrollViewDidEndDecelerating(ScrollView&) {
    // Waits until scrolling has come to rest, then ties ads to the cells now on screen and
    // prepares the bodies from the first visible row on.
    reloadAds();
    prefillArticleBodies(firstVisibleRow());
}

// Rows.

Color NewsFeedViewController::getBackgroundColorForArticle(const Article& article) const {
    // The colour words must match those in getDividerColorForArticle, so that band and divider
    // belong together; an unknown or missing word takes the last colour in both.
    auto word = colourWord(store(), article);
    if (word == "green") return hex("618934");
    if (word == "blue") return hex("227db8");
    return hex("e0383f");
}

Color NewsFeedViewController::getDividerColorForArticle(const Article& article) const {
    auto word = colourWord(store(), article);
    if (word == "green") return hex("415c23");
    if (word == "blue") return hex("17547b");
    return hex("96262a");
}

void NewsFeedViewController::alertTableViewCellRemoveArticle(const ArticlePtr& article) {
    if (!article) return;
    // The ID is stored before the row goes, so the next assembly of the front feed leaves the
    // article out as well. An article without an ID vanishes only from the current rows.
    if (article->articleID()) store().preferences().addDismissedArticleID(*article->articleID());
    std::erase(articles_, article);
    tableView_->reloadSections({0}, TableViewRowAnimation::Automatic);
}

void NewsFeedViewController::inlineAdTableViewAdDidReceiveAdForArticle(const ArticlePtr&) {
    tableView_->beginUpdates();
    tableView_->endUpdates();
}

void NewsFeedViewController::inlineAdTableViewAdDidFailForArticle(const ArticlePtr& article) {
    // Removes the slot by its article and not by row number, as rows may have moved since the
    // banner was requested. If the article is no longer in the feed, nothing is erased.
    std::erase(articles_, article);
    tableView_->reloadSections({0}, TableViewRowAnimation::Automatic);
}

std::shared_ptr<platform::ads::BannerView> NewsFeedViewController::createBannerAdWithAdUnitID(
    const std::string& adUnitID) {
    // The size is fixed at 300 by 250; the row centres the banner in its own layout.
    auto banner = std::make_shared<platform::ads::BannerView>(Rect{0, 0, 300, 250});
    banner->setAdSize(platform::ads::kAdSizeMediumRectangle);
    banner->setAutoresizingMask(AutoresizingFlexibleLeftMargin | AutoresizingFlexibleWidth |
                                AutoresizingFlexibleRightMargin);
    if (auto mode = uiMode()) banner->setBackgroundColor(mode->inlineAdBGColor());
    banner->setAdUnitID(adUnitID);
    // Weak again: the controller's table holds the row that holds this banner.
    banner->setRootViewController(std::weak_ptr<ViewController>(self()));
    return banner;
}

// Native slots.

void NewsFeedViewController::getAdsIfNeeded() {
    // Counts all rows, ad slots included: 14 rows ask for 3 ads, and fewer than 6 ask for none.
    const auto wanted = GeminiUtil::numAdsRequiredForContentAmount(articles_.size());
    if (wanted == 0) return;
    const auto& pool = context()->adManager();
    for (std::size_t i = 0; i < wanted; ++i) {
        auto ad = pool->getAdIfAvailableForViewController(std::weak_ptr<ViewController>(self()));
        // The pool may have nothing to give, so adItems_ can end up shorter than wanted, or empty.
        if (!ad) continue;
        ad->setDelegate(std::weak_ptr<platform::ads::NativeAdDelegate>(self()));
        adItems_.push_back(ContentItem::initWithAd(ad, context()->images()));
    }
}

std::shared_ptr<platform::ads::NativeAd> NewsFeedViewController::getNativeAdAtIndex(std::size_t row) {
    // A row that has had an ad keeps it, so scrolling away and back shows the same one. Only an
    // unbound row uses up an ad from adItems_.
    if (auto bound = maptable::objectForKeyedSubscript(mapTable_, row)) return bound;
    // The pool is asked again only when the last ad has been handed out. If it is still empty the
    // row stays unbound, and the next call for it tries again.
    if (adItems_.empty()) getAdsIfNeeded();
    if (adItems_.empty()) return nullptr;
    auto ad = adItems_.back()->ad();
    // Taken off the list so that the same entry is not given to a second row.
    adItems_.pop_back();
    maptable::setObjectForKeyedSubscript(mapTable_, ad, row);
    return ad;
}

void NewsFeedViewController::reloadAds() {
    const int rows = tableView_->numberOfRowsInSection(0);
    if (rows < 1) return;
    // Bounded by both counts, since the table's row count and articles_ can differ until the table
    // has been updated.
    for (int i = 0; i < rows && i < static_cast<int>(articles_.size()); ++i) {
        if (!feed::isNativeSlot(*articles_[static_cast<std::size_t>(i)])) continue;
        auto cell = tableView_->cellForRowAtIndexPath(IndexPath::forRow(i, 0));
        auto ad = getNativeAdAtIndex(static_cast<std::size_t>(i));
        if (!ad) continue;
        ad->removeTrackingView();
        // A row off screen may have no cell. Its ad is then left without a tracking view until the
        // row is asked for again.
        if (cell) ad->setTrackingView(cell);
    }
}

}  // namespace app
