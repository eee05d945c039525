/*
 * Groups the credited works by licence and serves the groups to a table, one section per licence.
 * The constructor only stores its inputs; loading the view builds the header and table, connects
 * the table to this screen and then does the grouping. The table callbacks read that grouped list,
 * and rows are resolved through one bounds-checked lookup. Selecting a row with a browser address
 * pushes a web page onto the navigation stack.
 */
#include "toolkits/settingskit/QJCreditsViewController.hpp"

#include "platform/ui/Label.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/SystemIntents.hpp"
#include "platform/ui/TableViewCell.hpp"
#include "platform/ui/View.hpp"
#include "toolkits/settingskit/QJWebViewController.hpp"

namespace settingskit {

using platform::ui::Rect;

QJCreditsViewController::QJCreditsViewController(std::vector<QJCreditItemPtr> creditsList,
                                                 std::shared_ptr<platform::ui::Image> headerImage,
                                                 const platform::UserDefaults& defaults)
    : creditsList_(std::move(creditsList)), headerImage_(std::move(headerImage)), defaults_(&defaults) {}

// The table is shared through an accessor and may outlive the screen, so it is detached here. It
// is null when the view never loaded.
QJCreditsViewController::~QJCreditsViewController() {
    if (creditsTableView_) {
        creditsTableView_->setDataSource({});
        creditsTableView_->setDelegate({});
    }
}

void QJCreditsViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    const auto screen = platform::ui::Screen::main().bounds();
    view()->setFrame({0, 0, screen.width(), screen.height()});
    view()->setBackgroundColor(platform::ui::Color::white());
    setTitle("Credits");
    const double top = contentTop();
    // The header takes the image's height up to 120: an image 200 high gets 120, one 80 high gets
    // 80. Without an image the height is 0 and the table starts right at `top`.
    const double headerHeight = headerImage_ ? std::min(120.0, headerImage_->size().height) : 0;
    headerImageView_ = std::make_shared<platform::ui::ImageView>(Rect(0, top, screen.width(), headerHeight));
    headerImageView_->setContentMode(platform::ui::ContentMode::ScaleAspectFit);
    headerImageView_->setImage(headerImage_);
    // The table fills what is left: with a screen 667 high, `top` 64 and a header of 120, it
    // starts at 184 and is 483 high.
    creditsTableView_ = std::make_shared<platform::ui::TableView>(
        Rect(0, top + headerHeight, screen.width(), screen.height() - top - headerHeight));
    // Needs the screen to be owned by a shared_ptr already. The table is handed weak pointers
    // because the screen owns the table, and strong ones would form a cycle.
    auto self = std::static_pointer_cast<QJCreditsViewController>(shared_from_this());
    creditsTableView_->setDataSource(std::weak_ptr<platform::ui::TableViewDataSource>(self));
    creditsTableView_->setDelegate(std::weak_ptr<platform::ui::TableViewDelegate>(self));
    view()->addSubview(headerImageView_);
    view()->addSubview(creditsTableView_);
    setupCategorizedList();
}

// Rebuilds the groups from scratch, so calling it again does not duplicate rows. Groups stand in
// order of first appearance: works under MIT, Apache, MIT give MIT with two rows, then Apache with
// one.
void QJCreditsViewController::setupCategorizedList() {
    categorizedList_.clear();
    for (const auto& item : creditsList_) {
        if (!item) continue;
        const auto& license = item->license();
        // A missing and an empty licence share one group.
        const std::string group = license && !license->empty() ? *license : kNoLicense;
        auto found = std::find_if(categorizedList_.begin(), categorizedList_.end(),
                                  [&](const auto& entry) { return entry.first == group; });
        if (found == categorizedList_.end()) {
            categorizedList_.push_back({group, {}});
            // `push_back` may reallocate the vector and invalidate `found`, so the iterator is
            // taken again.
            found = categorizedList_.end() - 1;
        }
        found->second.push_back(item);
    }
    // There is no table before the view has loaded; the groups are then built without a reload.
    if (creditsTableView_) creditsTableView_->reloadData();
}

// Returns null for a section or row out of range. The pointer leads into `categorizedList_` and
// holds only until the next regrouping. Null items were dropped while grouping, so callers may
// dereference the item without another check.
const QJCreditItemPtr* QJCreditsViewController::itemAt(const platform::ui::IndexPath& indexPath) const {
    if (indexPath.section < 0 || static_cast<std::size_t>(indexPath.section) >= categorizedList_.size()) return nullptr;
    const auto& items = categorizedList_[static_cast<std::size_t>(indexPath.section)].second;
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= items.size()) return nullptr;
    return &items[static_cast<std::size_t>(indexPath.row)];
}

int QJCreditsViewController::numberOfSectionsInTableView(platform::ui::TableView&) {
    return static_cast<int>(categorizedList_.size());
}

int QJCreditsViewController::tableViewNumberOfRowsInSection(platform::ui::TableView&, int section) {
    if (section < 0 || static_cast<std::size_t>(section) >= categorizedList_.size()) return 0;
    return static_cast<int>(categorizedList_[static_cast<std::size_t>(section)].second.size());
}

std::optional<std::string> QJCreditsViewController::tableViewTitleForHeaderInSection(platform::ui::TableView&,
                                                                                     int section) {
    if (section < 0 || static_cast<std::size_t>(section) >= categorizedList_.size()) return std::nullopt;
    return categorizedList_[static_cast<std::size_t>(section)].first;
}

std::shared_ptr<platform::ui::TableViewCell> QJCreditsViewController::tableViewCellForRowAtIndexPath(
    platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCellWithIdentifier("cellID");
    if (!cell)
        cell = std::make_shared<platform::ui::TableViewCell>(platform::ui::TableViewCellStyle::Default, "cellID");
    cell->setAccessoryType(platform::ui::TableViewCellAccessoryType::DisclosureIndicator);
    cell->textLabel()->setFont(font_);
    const auto* item = itemAt(indexPath);
    // The text is set even when there is no item or name, as a reused cell may still show another
    // row's.
    cell->textLabel()->setText(item ? (*item)->name().value_or("") : std::string());
    return cell;
}

void QJCreditsViewController::tableViewDidSelectRowAtIndexPath(platform::ui::TableView& tableView,
                                                               const platform::ui::IndexPath& indexPath) {
    // Deselects first, so the highlight also goes when the row opens nothing.
    tableView.deselectRowAtIndexPath(indexPath, true);
    const auto* item = itemAt(indexPath);
    if (!item) return;
    // Only a web address makes a page; anything else only deselects.
    const auto link = (*item)->link().value_or("");
    if (!platform::ui::SystemIntents::isBrowserURL(link)) return;
    auto page = std::make_shared<QJWebViewController>(link, *defaults_);
    navigationItem().setBackButtonTitle(" ");  // the page's back button shows its arrow alone
    page->setPagePool(pagePool_);
    page->setTitle("Loading...");
    // Without a navigation controller the new page is simply released on return.
    if (auto* navigation = navigationController()) navigation->pushViewController(page, true);
}

}  // namespace settingskit
