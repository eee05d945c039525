/*
 * Fills a table in two rounds of requests. Each appearance empties the list and asks for the apps,
 * then sends one look-up per app, and an answered look-up inserts its item at the place its
 * position calls for and refreshes the table. The item and position vectors change together, and a
 * generation number ties the answers to the request that caused them. The table reads its rows
 * straight from the item vector, so a reload has to follow each change of it.
 */
#include "app/controller/appdiscovery/AppDiscoveryViewController.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "app/controller/appdiscovery/AppDiscoveryTableViewCell.hpp"
#include "app/rest/APIManager.hpp"
#include "app/store/SettingsManager.hpp"
#include "app/store/UserPreferences.hpp"
#include "app/text/StringUtils.hpp"
#include "app/util/AnalyticsEvents.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Json.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/Font.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/TableViewCell.hpp"

namespace app {

using platform::ui::Rect;

namespace {
// A value that is not a string gives nullopt, so a number or null in the record counts as no text.
std::optional<std::string> textField(const nlohmann::json& record, const char* key) {
    const auto& value = platform::json::at(record, key);
    if (value.is_string()) return value.get<std::string>();
    return std::nullopt;
}
}  // namespace

AppDiscoveryViewController::~AppDiscoveryViewController() {
    // The table is null if the view never loaded. It is also handed out as a shared pointer and
    // can outlive the controller, so its links back are cut here.
    if (tableView_) {
        tableView_->setDataSource({});
        tableView_->setDelegate({});
    }
}

// Needs a controller that a shared_ptr already owns, so it cannot be used in the constructor or
// the destructor.
std::shared_ptr<AppDiscoveryViewController> AppDiscoveryViewController::self() {
    return std::static_pointer_cast<AppDiscoveryViewController>(shared_from_this());
}

// With a content top of 64, a view of 320 by 568 gives a table of 320 by 504 starting at y 64.
Rect AppDiscoveryViewController::tableViewFrame() {
    const double top = contentTop();
    const Rect bounds = view()->bounds();
    return {0, top, bounds.width(), bounds.height() - top};
}

void AppDiscoveryViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    tableView_ = std::make_shared<platform::ui::TableView>(tableViewFrame());
    tableView_->setAutoresizingMask(platform::ui::AutoresizingFlexibleWidth | platform::ui::AutoresizingFlexibleHeight);
    tableView_->setBackgroundColor(platform::ui::Color::clear());
    tableView_->setSeparatorStyle(platform::ui::TableViewCellSeparatorStyle::None);
    tableView_->setTableFooterView(std::make_shared<platform::ui::View>());
    // The table gets weak pointers because the controller owns it; strong ones would form a cycle
    // and neither would be freed.
    tableView_->setDataSource(std::weak_ptr<platform::ui::TableViewDataSource>(self()));
    tableView_->setDelegate(std::weak_ptr<platform::ui::TableViewDelegate>(self()));
    // The factory captures the store and the image loader, not the controller, so it does not keep
    // the controller alive. The theme is read when a cell is made, not when the factory is
    // registered.
    tableView_->registerCellFactory(AppDiscoveryTableViewCell::kReuseIdentifier, [store = context()->storePointer(),
                                                                                  images = context()->imagesHandle()] {
        return std::make_shared<AppDiscoveryTableViewCell>(store->preferences().uiMode(), images);
    });
    view()->addSubview(tableView_);

    const Rect table = tableView_->frame();
    noAppsLabel_ = std::make_shared<platform::ui::Label>(Rect(16, table.y() + 16, table.width() - 32, 60));
    noAppsLabel_->setFont(platform::ui::Font("OpenSans", 18));
    noAppsLabel_->setNumberOfLines(0);
    noAppsLabel_->setTextAlignment(platform::ui::TextAlignment::Center);
    noAppsLabel_->setTextColor(uiMode()->appDiscoveryNoAppsLabelColor());
    noAppsLabel_->setText(string::localizedOrEmpty("message_no_app_discovery_items"));
    // Starts transparent, so the message stays hidden until updateTable finds the list empty.
    noAppsLabel_->setAlpha(0);
    view()->addSubview(noAppsLabel_);
    appDiscoveryArray_.clear();
}

void AppDiscoveryViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // Computed again at each appearance, because contentTop() or the view's bounds may differ from
    // those at load.
    tableView_->setFrame(tableViewFrame());
    analytics::sendScreenView("App Discovery");
    getAppList();
    updateUI();
}

void AppDiscoveryViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    // A list request may still be running here. Its generation stays current, so an answer that
    // comes later still fills the table if the controller lives.
    platform::ui::Application::shared().setNetworkActivityIndicatorVisible(false);
}

void AppDiscoveryViewController::updateUI() {
    BaseViewController::updateUI();
    // The null checks allow a call before viewDidLoad has made the views.
    if (noAppsLabel_) noAppsLabel_->setTextColor(uiMode()->appDiscoveryNoAppsLabelColor());
    if (tableView_) tableView_->reloadData();
}

void AppDiscoveryViewController::getAppList() {
    // Both vectors are emptied together, since an index into one must mean the same app in the
    // other.
    appDiscoveryArray_.clear();
    positions_.clear();
    // The rows of the previous visit go at once, so the table is never asked for one of them.
    tableView_->reloadData();
    // If one visit takes generation 1 and the next takes 2, an answer that still carries 1 no
    // longer matches and is ignored.
    const unsigned generation = ++requestGeneration_;
    // Held weakly, so a pending request does not prolong the controller's life.
    std::weak_ptr<AppDiscoveryViewController> weak = self();
    platform::ui::Application::shared().setNetworkActivityIndicatorVisible(true);
    auto& api = context()->api();
    api.getAppDiscoveryWithCompletion(
        [weak, generation](platform::Result<APIManager::List<AppDiscoveryItemPtr>> answer) {
            auto self = weak.lock();
            // This return comes before the indicator is switched off, because the indicator may by
            // now belong to a newer request.
            if (!self || generation != self->requestGeneration_) return;
            platform::ui::Application::shared().setNetworkActivityIndicatorVisible(false);
            // A failed request becomes an empty list and so ends in the same message as a station
            // without apps.
            const auto items = answer.valueOr({});
            if (items.empty()) {
                self->updateTable();
                return;
            }
            // The position travels with each look-up, as the answers may come back in another
            // order.
            for (std::size_t position = 0; position < items.size(); ++position) {
                const auto item = items[position];
                self->context()->api().getAppDataForAppID(
                    item->appID().value_or(""),
                    [weak, generation, item, position](platform::Result<std::optional<nlohmann::json>> answer) {
                        auto self = weak.lock();
                        // No reply: the app is left out. An answer of an earlier visit too.
                        if (!self || !answer || generation != self->requestGeneration_) return;
                        const auto& record = *answer;
                        // A reply without a usable record adds no row, yet the table is updated so
                        // that the message can show while the list is empty. A later app that does
                        // arrive fades it out again.
                        if (!record || !record->is_object()) {
                            self->updateTable();
                            return;
                        }
                        item->setName(textField(*record, "trackName"));
                        item->setIconURL(textField(*record, "artworkUrl60"));
                        self->addAnsweredApp(item, position);
                    });
            }
        });
}

void AppDiscoveryViewController::addAnsweredApp(const AppDiscoveryItemPtr& item, std::size_t position) {
    // Keeps positions_ ascending. With positions 0 and 3 listed, position 2 gets index 1 and the
    // result is 0, 2, 3. The index is taken before the insertion, which may invalidate the
    // iterator.
    const auto at = std::upper_bound(positions_.begin(), positions_.end(), position);
    const auto index = at - positions_.begin();
    positions_.insert(at, position);
    appDiscoveryArray_.insert(appDiscoveryArray_.begin() + index, item);
    updateTable();
}

void AppDiscoveryViewController::updateTable() {
    // The reload comes before the scroll, so that the table knows of row 0 when it is asked to
    // show it. An empty list has no such row and skips the scroll.
    tableView_->reloadSections({0}, platform::ui::TableViewRowAnimation::Automatic);
    const bool empty = appDiscoveryArray_.empty();
    if (!empty) {
        tableView_->setBackgroundView(nullptr);
        tableView_->scrollToRowAtIndexPath({0, 0}, platform::ui::TableViewScrollPosition::Top, false);
    }
    // The animation holds the label itself and needs nothing of the controller.
    auto label = noAppsLabel_;
    platform::ui::View::animate(kFadeDuration, [label, empty] { label->setAlpha(empty ? 1 : 0); });
}

int AppDiscoveryViewController::tableViewNumberOfRowsInSection(platform::ui::TableView&, int) {
    return static_cast<int>(appDiscoveryArray_.size());
}

double AppDiscoveryViewController::tableViewHeightForRowAtIndexPath(platform::ui::TableView&,
                                                                    const platform::ui::IndexPath&) {
    return AppDiscoveryTableViewCell::kHeight;
}

std::shared_ptr<platform::ui::TableViewCell> AppDiscoveryViewController::tableViewCellForRowAtIndexPath(
    platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<AppDiscoveryTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(AppDiscoveryTableViewCell::kReuseIdentifier));
    // Covers a dequeue that yields nothing or a cell of another type.
    if (!cell) cell = std::make_shared<AppDiscoveryTableViewCell>(uiMode(), context()->imagesHandle());
    cell->setSelectionStyle(platform::ui::TableViewCellSelectionStyle::None);
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row < appDiscoveryArray_.size()) cell->setAppDiscoveryItem(appDiscoveryArray_[row]);
    // The first card keeps a wider gap to the bar above.
    cell->setBgViewTopLayoutConstraint(indexPath.row == 0 ? 6 : AppDiscoveryTableViewCell::kDefaultTopSpace);
    // A reused cell still has the colours of the theme it was made or last shown in. Setting them
    // here is what makes the reload in updateUI recolour the rows.
    const auto mode = uiMode();
    cell->bgView()->setBackgroundColor(mode->appDiscoveryTableViewCellBGColor());
    cell->appNameLabel()->setTextColor(mode->appDiscoveryAppNameLabelColor());
    cell->arrowImageView()->setTintColor(mode->appDiscoveryArrowColor());
    return cell;
}

void AppDiscoveryViewController::tableViewDidSelectRowAtIndexPath(platform::ui::TableView& tableView,
                                                                  const platform::ui::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, false);
    const auto row = static_cast<std::size_t>(indexPath.row);
    // A negative row turns into a huge unsigned number in the cast above, so this one check covers
    // both ends.
    if (row >= appDiscoveryArray_.size()) return;
    // Only a web address reaches the browser; anything else opens nothing.
    platform::ui::Application::shared().openURL(appDiscoveryArray_[row]->batchID().value_or(""));
}

}  // namespace app
