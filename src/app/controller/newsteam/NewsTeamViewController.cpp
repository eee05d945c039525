/*
 * Fetches the news team of one navigation item and shows it as a table, with a message in the
 * table's background when there is nobody to list. viewDidLoad builds the table, the message and
 * the banner; the request itself waits for the centre-panel notification, which is observed
 * between viewWillAppear and viewWillDisappear. The reply is sorted into newsTeamMembers_, the one
 * list behind the row count, the cells and the taps, so a change to it has to be followed by a
 * table reload. A generation counter makes replies to superseded requests harmless. Tapping a row
 * pushes the detail screen for that member.
 */
#include "app/controller/newsteam/NewsTeamViewController.hpp"

#include <algorithm>

#include "app/controller/newsteam/NewsTeamDetailViewController.hpp"
#include "app/controller/newsteam/NewsTeamMemberTableViewCell.hpp"
#include "app/rest/APIManager.hpp"
#include "app/store/SettingsManager.hpp"
#include "app/store/UserPreferences.hpp"
#include "app/text/StringUtils.hpp"
#include "app/util/AppNotifications.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/Font.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/TableViewCell.hpp"

namespace app {

using platform::ui::Rect;

namespace {
// The indicator belongs to the shared application object, not to this screen, so whoever turns it
// on must see that it goes off again.
void setNetworkActivity(bool visible) {
    platform::ui::Application::shared().setNetworkActivityIndicatorVisible(visible);
}
}  // namespace

// The table and the banner are held through shared pointers and can outlive the controller, so
// they are detached from it here. The table is null if the view was never loaded.
NewsTeamViewController::~NewsTeamViewController() {
    if (newsTeamTableView_) {
        newsTeamTableView_->setDataSource({});
        newsTeamTableView_->setDelegate({});
    }
    if (bannerAdView()) bannerAdView()->setDelegate({});
}

// Works only while a shared_ptr owns the controller, so it cannot be used in the constructor or
// the destructor.
std::shared_ptr<NewsTeamViewController> NewsTeamViewController::self() {
    return std::static_pointer_cast<NewsTeamViewController>(shared_from_this());
}

void NewsTeamViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    newsTeamMembers_.clear();
    // The table comes before the label because noTeamMembersLabelFrame measures the message
    // against the table's width.
    createNewsTeamTableView();
    createNoTeamMembersLabel();
    // The factory captures the store and the image loader instead of the controller, so the table
    // does not keep its own controller alive. The mode is read when a cell is made, not when the
    // factory is registered.
    newsTeamTableView_->registerCellFactory(NewsTeamMemberTableViewCell::kReuseIdentifier,
                                            [store = context()->storePointer(), images = context()->imagesHandle()] {
                                                return std::make_shared<NewsTeamMemberTableViewCell>(
                                                    store->preferences().uiMode(), images);
                                            });
    createBanner();
}

void NewsTeamViewController::createNewsTeamTableView() {
    newsTeamTableView_ = std::make_shared<platform::ui::TableView>(newsTeamTableViewFrame());
    newsTeamTableView_->setAutoresizingMask(
        platform::ui::AutoresizingFlexibleLeftMargin | platform::ui::AutoresizingFlexibleWidth |
        platform::ui::AutoresizingFlexibleRightMargin | platform::ui::AutoresizingFlexibleHeight);
    newsTeamTableView_->setBackgroundColor(platform::ui::Color::clear());
    newsTeamTableView_->setSeparatorStyle(platform::ui::TableViewCellSeparatorStyle::None);
    auto inset = newsTeamTableView_->contentInset();
    // Added to the inset the table already has. With the card's own 3-point margin, the first card
    // sits 6 points below the top when that inset is 0.
    inset.top += 3;
    newsTeamTableView_->setContentInset(inset);
    newsTeamTableView_->setDelegate(std::weak_ptr<platform::ui::TableViewDelegate>(self()));
    newsTeamTableView_->setDataSource(std::weak_ptr<platform::ui::TableViewDataSource>(self()));
    view()->addSubview(newsTeamTableView_);
}

void NewsTeamViewController::createNoTeamMembersLabel() {
    noTeamMembersLabel_ = std::make_shared<platform::ui::Label>();
    noTeamMembersLabel_->setText(string::localizedOrEmpty("message_no_team_members"));
    noTeamMembersLabel_->setTextColor(uiMode()->playlistTableViewCellLabelColor());
    // Zero lifts the limit on lines, so the message can wrap to the height that
    // noTeamMembersLabelFrame measures.
    noTeamMembersLabel_->setNumberOfLines(0);
    noTeamMembersLabel_->setTextAlignment(platform::ui::TextAlignment::Center);
    noTeamMembersLabel_->setFont(platform::ui::Font("OpenSans", 18));
    noTeamMembersLabel_->setFrame(noTeamMembersLabelFrame());
    noTeamMembersView_ = std::make_shared<platform::ui::View>();
    noTeamMembersView_->setBackgroundColor(platform::ui::Color::clear());
    noTeamMembersView_->addSubview(noTeamMembersLabel_);
}

// Looks up the provider's configuration by its ID. The result is null when there is no provider,
// when no configurations are loaded or when the ID is not among them, so callers must be ready for
// null.
AdConfigurationPtr NewsTeamViewController::bannerAdConfiguration(SettingsManager& store) {
    const auto provider = store.provider();
    const auto& configurations = store.adConfigurations();
    if (!provider || !configurations) return nullptr;
    const auto found = configurations->find(provider->adConfigurationID());
    return found == configurations->end() ? nullptr : found->second;
}

void NewsTeamViewController::createBanner() {
    createFootBannerAd(bannerAdConfiguration(store()), std::weak_ptr<platform::ads::BannerViewDelegate>(self()));
}

// Covers the view from contentTop() down and leaves kBannerHeight free only while a banner is
// showing. In a view 568 high with a top of 64 the table is 504 high, or 504 less kBannerHeight
// with the banner visible.
Rect NewsTeamViewController::newsTeamTableViewFrame() {
    const double top = contentTop();
    const Rect frame = view()->frame();
    double height = frame.height() - top;
    if (bannerAdView() && !bannerAdView()->isHidden()) height -= kBannerHeight;
    return {frame.x(), top, frame.width(), height};
}

// Keeps 16 points free on both sides, so a table 320 wide gives a label 288 wide. The height of
// 10000 is just a generous ceiling that lets the text decide its own height.
Rect NewsTeamViewController::noTeamMembersLabelFrame() {
    const double width = newsTeamTableView_->frame().width() - 32;
    const double height = noTeamMembersLabel_->sizeThatFits({width, 10000}).height;
    return {16, 16, width, height};
}

void NewsTeamViewController::updateUI() {
    BaseViewController::updateUI();
    // Before viewDidLoad has created the table there is nothing to lay out, and the lines below
    // would dereference null.
    if (!newsTeamTableView_) return;
    // The table's frame goes first because the label's frame is computed from it. Reloading at the
    // end makes the visible rows pass through tableViewCellForRowAtIndexPath again, which gives
    // them the current mode's colours.
    newsTeamTableView_->setFrame(newsTeamTableViewFrame());
    noTeamMembersLabel_->setTextColor(uiMode()->playlistTableViewCellLabelColor());
    noTeamMembersLabel_->setFrame(noTeamMembersLabelFrame());
    newsTeamTableView_->reloadData();
}

void NewsTeamViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    navigationItem().setTitle(navigationTitle_);
    // The observer holds the controller weakly, so a registered callback does not extend its life.
    // Assigning a new token replaces the one from an earlier appearance.
    std::weak_ptr<NewsTeamViewController> weak = self();
    centerPanelObserver_ =
        notifications::observe(notifications::kCenterPanelShowComplete, [weak](const platform::Notification&) {
            if (auto s = weak.lock()) s->onCenterPanelShowComplete();
        });
}

// Ends the observation and turns the indicator off, but does not cancel a request in flight. The
// generation is unchanged, so its reply can still fill the list while the screen is covered.
void NewsTeamViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    navigationItem().setTitle("");
    setNetworkActivity(false);
    centerPanelObserver_ = {};
}

void NewsTeamViewController::onCenterPanelShowComplete() {
    newsTeamMembers_.clear();
    newsTeamTableView_->reloadSections({0}, platform::ui::TableViewRowAnimation::Automatic);
    setNetworkActivity(true);
    // Suppose two requests are made, numbered 1 and 2. When the reply to 1 arrives it finds the
    // counter at 2 and returns before touching the indicator, which therefore stays on for request
    // 2.
    const unsigned generation = ++requestGeneration_;
    std::weak_ptr<NewsTeamViewController> weak = self();
    context()->api().getNewsTeamForNavigationID(
        navigationID_, [weak, generation](platform::Result<APIManager::List<NewsTeamMemberPtr>> members) {
            auto self = weak.lock();
            if (!self || generation != self->requestGeneration_) return;
            // Turned off before the result is checked, so a failure clears it as well. A failed
            // request leaves the list empty and the table's background as it was, without calling
            // showMembers.
            setNetworkActivity(false);
            if (!members) return;
            self->showMembers(std::move(*members));
        });
}

void NewsTeamViewController::showMembers(std::vector<NewsTeamMemberPtr> members) {
    // Plain byte order: upper-case names before lower-case ones.
    std::stable_sort(members.begin(), members.end(), [](const NewsTeamMemberPtr& a, const NewsTeamMemberPtr& b) {
        // A member without a name compares as an empty string and comes first. The sort is stable,
        // so people with equal names stay in the order the service sent them.
        return a->name().value_or("") < b->name().value_or("");
    });
    // Appending does not double the list, because onCenterPanelShowComplete emptied it before
    // asking and only the latest request's reply gets this far.
    newsTeamMembers_.insert(newsTeamMembers_.end(), members.begin(), members.end());
    newsTeamTableView_->reloadSections({0}, platform::ui::TableViewRowAnimation::Automatic);
    // Scrolling needs a row 0, so it is done only for a non-empty list and after the reload has
    // told the table about its rows. Clearing the background removes a message left by an earlier
    // empty reply.
    if (!newsTeamMembers_.empty()) {
        newsTeamTableView_->setBackgroundView(nullptr);
        newsTeamTableView_->scrollToRowAtIndexPath({0, 0}, platform::ui::TableViewScrollPosition::Top, false);
    } else {
        newsTeamTableView_->setBackgroundView(noTeamMembersView_);
    }
}

int NewsTeamViewController::tableViewNumberOfRowsInSection(platform::ui::TableView&, int) {
    return static_cast<int>(newsTeamMembers_.size());
}

double NewsTeamViewController::tableViewHeightForRowAtIndexPath(platform::ui::TableView&,
                                                                const platform::ui::IndexPath&) {
    // The same constant from which the cell derives its photo size: 81 - 16 - 6 = 59. A different
    // height here would no longer fit the photo and its padding.
    return NewsTeamMemberTableViewCell::kHeight;
}

std::shared_ptr<platform::ui::TableViewCell> NewsTeamViewController::tableViewCellForRowAtIndexPath(
    platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<NewsTeamMemberTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(NewsTeamMemberTableViewCell::kReuseIdentifier));
    // Covers a dequeue that returns nothing or a cell of another type, since the dynamic cast
    // gives null in both cases.
    if (!cell) cell = std::make_shared<NewsTeamMemberTableViewCell>(uiMode(), context()->imagesHandle());
    cell->setSelectionStyle(platform::ui::TableViewCellSelectionStyle::None);
    const auto row = static_cast<std::size_t>(indexPath.row);
    // The unsigned conversion turns a negative row into a huge number, so this one comparison
    // rejects both ends of the range.
    if (row < newsTeamMembers_.size()) cell->setNewsTeamMember(newsTeamMembers_[row]);
    // A reused cell still has the colours of the mode it was made or last shown in, so they are
    // set again on each request. The card colour set here also replaces the one chosen in the
    // cell's constructor.
    const auto mode = uiMode();
    cell->containerView()->setBackgroundColor(mode->newsTeamTableViewCellBgColor());
    cell->titleLabel()->setTextColor(mode->newsTeamTableViewCellLabelColor());
    cell->arrowImageView()->setTintColor(mode->newsTeamTableViewCellArrowColor());
    return cell;
}

void NewsTeamViewController::tableViewDidSelectRowAtIndexPath(platform::ui::TableView& tableView,
                                                              const platform::ui::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, false);
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= newsTeamMembers_.size()) return;
    auto detail = BaseViewController::baseViewController<NewsTeamDetailViewController>(context());
    // The member is handed over before the push, so the detail screen has it by the time it is
    // presented. Without a navigation controller nothing is pushed and the new screen is simply
    // released.
    detail->setMember(newsTeamMembers_[row]);
    if (auto* navigation = navigationController()) navigation->pushViewController(detail, true);
}

}  // namespace app
