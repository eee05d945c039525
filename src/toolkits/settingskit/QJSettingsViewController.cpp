/*
 * Drives a two-section settings table from a shared QJSettingsData and turns each tap into a store
 * page, a mail composer, a feedback form, a web page or a credits list. The row numbers are a
 * contract between the count, height, cell and selection methods, which each interpret section and
 * row for themselves, so a change to the rows has to be made in all four. Pushed screens go
 * through push(), while the store view and the mail composer are presented by the system and
 * report back through weak callbacks. Both of those save the status bar's state in hideStatusBar_
 * before opening, and their closing handlers read it back.
 */
#include "toolkits/settingskit/QJSettingsViewController.hpp"

#include <cstdlib>
#include <numbers>

#include <nlohmann/json.hpp>

#include "platform/foundation/UserDefaults.hpp"
#include "platform/ui/Layer.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/NavigationItem.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/SystemIntents.hpp"
#include "platform/ui/TableViewCell.hpp"
#include "platform/ui/Window.hpp"
#include "toolkits/settingskit/QJCreditsViewController.hpp"
#include "toolkits/settingskit/QJFeedbackViewController.hpp"
#include "toolkits/settingskit/QJWebViewController.hpp"
#include "toolkits/settingskit/ToolkitLog.hpp"

namespace settingskit {

using platform::ui::Point;
using platform::ui::Rect;

namespace {

constexpr double kCornerRadius = 5;
// Used twice: as the gap between the cell's edge and the card on both sides, and as the
// separator's indent inside the card.
constexpr double kCardInset = 5;

// The order is red, green, blue, alpha; whatever reads the stored colours has to use the same
// positions.
nlohmann::json archived(const platform::ui::Color& color) {
    return nlohmann::json::array({color.r, color.g, color.b, color.a});
}

/// The store item of an app id: its integer value, 0 for none or a non-number.
long long storeItem(const std::optional<std::string>& appId) {
    // Parsing stops at the first character that is not a digit, so "123" and "123ab" both give 123
    // while "id123" gives 0.
    return appId ? std::strtoll(appId->c_str(), nullptr, 10) : 0;
}

}  // namespace

// A null configuration is replaced here, so settingsData_ is never null and the other methods
// dereference it without a check. The defaults are kept as a bare pointer, not owned.
QJSettingsViewController::QJSettingsViewController(QJSettingsDataPtr settingsData, platform::UserDefaults& defaults,
                                                   std::optional<platform::ui::Font> contentFont)
    : settingsData_(settingsData ? std::move(settingsData) : std::make_shared<QJSettingsData>()),
      defaults_(&defaults),
      contentFont_(std::move(contentFont)) {}

// The parent view also holds the table, so it may outlive this screen; clearing both links stops
// it calling back. The table is null when the view never loaded.
QJSettingsViewController::~QJSettingsViewController() {
    if (tableView_) {
        tableView_->setDataSource({});
        tableView_->setDelegate({});
    }
}

// Works only while a shared_ptr owns this screen, so it must not be called from the constructor or
// the destructor.
std::shared_ptr<QJSettingsViewController> QJSettingsViewController::self() {
    return std::static_pointer_cast<QJSettingsViewController>(shared_from_this());
}

void QJSettingsViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    const auto screen = platform::ui::Screen::main().bounds();
    view()->setFrame({0, 0, screen.width(), screen.height()});
    const auto& look = settingsData_->appearance();
    view()->setBackgroundColor(look.background);
    const double top = contentTop();
    // The table starts below the bars and loses that much height: with 800 points of screen and a
    // top of 64 it is 736 high.
    tableView_ = std::make_shared<platform::ui::TableView>(Rect(0, top, screen.width(), screen.height() - top),
                                                           platform::ui::TableViewStyle::Grouped);
    tableView_->setAutoresizingMask(platform::ui::AutoresizingFlexibleWidth | platform::ui::AutoresizingFlexibleHeight);
    // Clear, so that the look's background set on the view shows between and around the cards.
    tableView_->setBackgroundColor(platform::ui::Color::clear());
    // The built-in separators are off because each row draws its own inside its card. The colour
    // set next is still needed: the row drawing reads it back from the table.
    tableView_->setSeparatorStyle(platform::ui::TableViewCellSeparatorStyle::None);
    tableView_->setSeparatorColor(look.separator);
    // Passed as weak pointers: this screen owns the table, so a strong link back would keep both
    // alive for good.
    tableView_->setDataSource(std::weak_ptr<platform::ui::TableViewDataSource>(self()));
    tableView_->setDelegate(std::weak_ptr<platform::ui::TableViewDelegate>(self()));
    view()->addSubview(tableView_);
    // Read only at this point; setTitleView() merely stores its view, so it has to be called
    // before the screen loads.
    if (titleView_) navigationItem().setTitleView(titleView_);
}

void QJSettingsViewController::setupWebToolbarTint(const platform::ui::Color& tint,
                                                   const platform::ui::Color& itemTint) {
    defaults_->setObject(kWebToolbarTintKey, archived(tint));
    defaults_->setObject(kWebToolbarItemTintKey, archived(itemTint));
    defaults_->synchronize();
}

// Table.

int QJSettingsViewController::tableViewNumberOfRowsInSection(platform::ui::TableView&, int section) {
    // The e-mail row is really absent when there is no address, so "Contact Developer" is row 2
    // with one and row 1 without.
    if (section == 0) return hasClientEmail() ? 3 : 2;
    // Unlike the e-mail row, the optional rows here are always counted and shrink to no height
    // instead, which keeps privacy at 1, terms at 2 and credits at 3 whatever is configured.
    return section == 1 ? 4 : 0;
}

std::optional<std::string> QJSettingsViewController::tableViewTitleForHeaderInSection(platform::ui::TableView&,
                                                                                      int section) {
    return section == 0 ? "Feedback" : "About";
}

double QJSettingsViewController::tableViewHeightForRowAtIndexPath(platform::ui::TableView&,
                                                                  const platform::ui::IndexPath& indexPath) {
    if (indexPath.section != 1) return kRowHeight;
    switch (indexPath.row) {
        case 1:
            return QJSettingsData::hasLink(settingsData_->privacyLink()) ? kRowHeight : 0;
        case 2:
            return QJSettingsData::hasLink(settingsData_->termsLink()) ? kRowHeight : 0;
        case 3:
            return settingsData_->creditsList().empty() ? 0 : kRowHeight;
        default:
            return kRowHeight;
    }
}

std::shared_ptr<platform::ui::TableViewCell> QJSettingsViewController::tableViewCellForRowAtIndexPath(
    platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) {
    using platform::ui::TableViewCellAccessoryType;
    const bool versionRow = indexPath.section == 1 && indexPath.row == 0;
    // The version row needs the detail style, so it never shares the others' cells.
    const std::string identifier = versionRow ? "cellID.version" : "cellID";
    // Asks for a used cell first; a null answer means one has to be made, with the style that
    // belongs to this identifier.
    auto cell = tableView.dequeueReusableCellWithIdentifier(identifier);
    if (!cell)
        cell = std::make_shared<platform::ui::TableViewCell>(
            versionRow ? platform::ui::TableViewCellStyle::Value1 : platform::ui::TableViewCellStyle::Default,
            identifier);
    // Accessory and selection style are set afresh each time, because a reused cell may come from
    // a row that had switched them off.
    cell->setAccessoryType(TableViewCellAccessoryType::DisclosureIndicator);
    cell->setSelectionStyle(platform::ui::TableViewCellSelectionStyle::Default);
    // Without clipping, the label of a row with no height would still be drawn over its
    // neighbours.
    cell->setClipsToBounds(true);
    std::string text;
    if (indexPath.section == 0) {
        if (indexPath.row == 0)
            text = "Rate This App";
        else if (indexPath.row == 1 && hasClientEmail())
            text = "Contact " + settingsData_->clientName().value_or("");
        else
            text = "Contact Developer";
    } else {
        switch (indexPath.row) {
            case 0:
                text = "Version";
                // The detail label is used unchecked here, which relies on version cells being
                // created with the Value1 style under their own identifier.
                cell->detailTextLabel()->setText(settingsData_->versionNumber());
                cell->setAccessoryType(TableViewCellAccessoryType::None);
                cell->setSelectionStyle(platform::ui::TableViewCellSelectionStyle::None);
                break;
            case 1:
                text = "Privacy Policy";
                if (!QJSettingsData::hasLink(settingsData_->privacyLink()))
                    cell->setAccessoryType(TableViewCellAccessoryType::None);
                break;
            case 2:
                text = "Terms & Conditions";
                if (!QJSettingsData::hasLink(settingsData_->termsLink()))
                    cell->setAccessoryType(TableViewCellAccessoryType::None);
                break;
            default:
                text = "Credits";
                if (settingsData_->creditsList().empty()) cell->setAccessoryType(TableViewCellAccessoryType::None);
                break;
        }
    }
    const auto& look = settingsData_->appearance();
    cell->textLabel()->setText(text);
    cell->textLabel()->setTextColor(look.text);
    // Cells of the default style may have no detail label, hence the check.
    if (auto detail = cell->detailTextLabel()) detail->setTextColor(look.detailText);
    if (contentFont_) {
        cell->textLabel()->setFont(*contentFont_);
        if (auto detail = cell->detailTextLabel()) detail->setFont(*contentFont_);
    }
    return cell;
}

platform::ui::Path QJSettingsViewController::backgroundPathForRow(Rect rect, int row, int rowCount) {
    using std::numbers::pi;
    const double r = kCornerRadius;
    const double left = rect.x(), right = rect.maxX(), top = rect.y(), bottom = rect.maxY();
    // Has to come first: an only row is both first and last, and would otherwise get just its top
    // corners rounded.
    if (rowCount == 1) return platform::ui::Path::roundedRect(rect, r);
    platform::ui::Path path;
    if (row == 0) {
        // Runs from the bottom left up and round to the bottom right; close() then adds the bottom
        // edge. Since y grows downwards, the angles pi to 1.5 pi lead from the left edge to the
        // top edge.
        path.moveTo({left, bottom});
        path.addArc({left + r, top + r}, r, pi, 1.5 * pi, true);
        path.addArc({right - r, top + r}, r, 1.5 * pi, 2 * pi, true);
        path.lineTo({right, bottom});
    } else if (row == rowCount - 1) {
        // The mirror image of the first row: it starts at the top left and the angles fall, pi to
        // 0.5 pi and then 0.5 pi to 0, so that the arcs bulge downwards. close() adds the top
        // edge.
        path.moveTo({left, top});
        path.addArc({left + r, bottom - r}, r, pi, 0.5 * pi, false);
        path.addArc({right - r, bottom - r}, r, 0.5 * pi, 0, false);
        path.lineTo({right, top});
    } else {
        path.addRect(rect);
        return path;
    }
    path.close();
    return path;
}

void QJSettingsViewController::tableViewWillDisplayCellForRowAtIndexPath(platform::ui::TableView& tableView,
                                                                         platform::ui::TableViewCell& cell,
                                                                         const platform::ui::IndexPath& indexPath) {
    cell.setBackgroundColor(platform::ui::Color::clear());
    const Rect bounds = cell.bounds();
    // Inset at the sides only, so neighbouring rows touch and read as one card: a cell 320 wide
    // gives a card from 5 to 315.
    const Rect card(bounds.x() + kCardInset, bounds.y(), bounds.width() - 2 * kCardInset, bounds.height());
    // Rows of no height still count, so the visible rows keep their places in the card.
    const int rows = tableView.numberOfRowsInSection(indexPath.section);
    auto shape = std::make_shared<platform::ui::ShapeLayer>();
    shape->setFrame(bounds);
    shape->setPath(backgroundPathForRow(card, indexPath.row, rows));
    shape->setFillColor(settingsData_->appearance().rowBackground);
    // A new background view is built on every display and replaces the previous one, so layers do
    // not pile up on reused cells and the shape follows the row's current position.
    auto background = std::make_shared<platform::ui::View>(bounds);
    background->setBackgroundColor(platform::ui::Color::clear());
    background->layer().insertSublayer(shape, 0);
    if (indexPath.row < rows - 1) {
        // One device pixel: 0.5 points on a screen of scale 2.
        const double line = 1 / platform::ui::Screen::main().scale();
        auto separator = std::make_shared<platform::ui::Layer>();
        // Indented on the left but running to the card's right edge: for a cell 320 wide it starts
        // at 10 and is 305 wide, ending at 315.
        separator->setFrame({card.x() + kCardInset, bounds.height() - line, card.width() - kCardInset, line});
        separator->setBackgroundColor(tableView.separatorColor());
        background->layer().addSublayer(separator);
    }
    cell.setBackgroundView(background);
}

void QJSettingsViewController::tableViewWillDisplayHeaderViewForSection(platform::ui::TableView&,
                                                                        platform::ui::View& header, int) {
    // A header of another type has no title label to colour and is left as it is.
    if (auto* titled = dynamic_cast<platform::ui::TableViewHeaderFooterView*>(&header))
        titled->textLabel()->setTextColor(settingsData_->appearance().sectionTitle);
}

void QJSettingsViewController::tableViewDidSelectRowAtIndexPath(platform::ui::TableView& tableView,
                                                                const platform::ui::IndexPath& indexPath) {
    // Done before the action, so the row is not still highlighted when the user comes back.
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section == 0) {
        if (indexPath.row == 0)
            showRateAppDialog();
        else if (indexPath.row == 1 && hasClientEmail())
            emailClient();
        else
            feedbackDev();
        return;
    }
    // Row 0, the version, falls through to the default and does nothing.
    switch (indexPath.row) {
        case 1:
            privacyPolicy();
            break;
        case 2:
            showTandC();
            break;
        case 3:
            showCredits();
            break;
        default:
            break;
    }
}

// Actions.

void QJSettingsViewController::showRateAppDialog() {
    // The buttons' order fixes the indexes the click handler tests: "Ask Later" is 0, "No
    // (feedback)" 1 and "Yes (Rate)" 2.
    platform::ui::AlertView::create(kRateTitle, "Do you enjoy using the " + settingsData_->appName() + " App?",
                                    std::weak_ptr<platform::ui::AlertViewDelegate>(self()), "Ask Later",
                                    {"No (feedback)", "Yes (Rate)"})
        ->show();
}

void QJSettingsViewController::alertViewClickedButtonAtIndex(platform::ui::AlertView&, int index) {
    // Index 0 matches neither branch, so asking later just lets the alert close.
    if (index == 2)
        rateThisApp();
    else if (index == 1)
        feedbackDev();
}

void QJSettingsViewController::rateThisApp() {
    if (!hasNetwork()) return;
    auto& system = platform::ui::SystemIntents::shared();
    const std::string item = std::to_string(storeItem(settingsData_->appId()));
    if (!system.isStoreProductViewAvailable()) {
        // The store's web address of the app; an id that is not a number gives none, so it
        // can never change what the address points at.
        const std::string address = platform::ui::SystemIntents::storePageURL(settingsData_->appId().value_or(""));
        if (address.empty())
            toolkitLog(settingsData_->debugLogging(), "No store address for the app id");
        else
            system.openURL(address);
        return;
    }
    auto& statusBar = platform::ui::StatusBar::shared();
    // Saved before the bar is touched, so closeAppRater() can tell a bar hidden here from one that
    // was hidden already.
    hideStatusBar_ = statusBar.isHidden();
    if (!hideStatusBar_) statusBar.setHidden(true);
    auto& appearance = platform::ui::NavigationBar::appearance();
    // This tint applies to the whole app, not just the store view, so the old value, which may be
    // unset, is kept for closeAppRater() to put back.
    defaultTintColor_ = appearance.tintColor;
    appearance.tintColor = platform::ui::Color::black();
    // The system holds the callback while the store view is open; a weak pointer keeps it from
    // prolonging this screen's life.
    std::weak_ptr<QJSettingsViewController> weak = self();
    system.presentStoreProduct(item, [weak] {
        if (auto screen = weak.lock()) screen->productViewControllerDidFinish();
    });
}

void QJSettingsViewController::productViewControllerDidFinish() {
    closeAppRater();
}

void QJSettingsViewController::closeAppRater() {
    auto& statusBar = platform::ui::StatusBar::shared();
    // Shows the bar only if it was visible before and is still hidden now. This and the tint come
    // before the window lookup, so they are restored even when there is no screen to dismiss.
    if (!hideStatusBar_ && statusBar.isHidden()) statusBar.setHidden(false);
    platform::ui::NavigationBar::appearance().tintColor = defaultTintColor_;
    auto* window = platform::ui::Window::keyWindow();
    // Without a key window the root is null, the search returns null and the dismissal below is
    // skipped.
    auto* top = topMostViewController(window ? window->rootViewController().get() : nullptr);
    // Only the store view presented from here is closed, never another screen that happens
    // to be on top.
    if (top && navigationController() && top->presentingViewController() == navigationController())
        top->dismissViewController(true);
}

platform::ui::ViewController* QJSettingsViewController::topMostViewController(platform::ui::ViewController* root) {
    auto* top = root;
    while (top && top->presentedViewController()) top = top->presentedViewController();
    return top;
}

void QJSettingsViewController::emailClient() {
    auto& system = platform::ui::SystemIntents::shared();
    // Returns silently when the device cannot send mail. The address check also guarantees that
    // the optional dereferenced below holds a value.
    if (!system.canSendMail() || !hasClientEmail()) return;
    platform::ui::MailComposition mail;
    mail.toRecipients = {*settingsData_->clientEmail()};
    mail.subject = "Feedback from the " + settingsData_->appName() + " iOS App";
    auto& statusBar = platform::ui::StatusBar::shared();
    // The same field the store view uses, saved before hiding for the same reason.
    hideStatusBar_ = statusBar.isHidden();
    if (!hideStatusBar_) statusBar.setHidden(true);
    std::weak_ptr<QJSettingsViewController> weak = self();
    system.presentMailComposer(mail, [weak](platform::ui::MailComposeResult result) {
        if (auto screen = weak.lock()) screen->mailComposeControllerDidFinish(result);
    });
}

void QJSettingsViewController::mailComposeControllerDidFinish(platform::ui::MailComposeResult) {
    auto& statusBar = platform::ui::StatusBar::shared();
    if (!hideStatusBar_ && statusBar.isHidden()) statusBar.setHidden(false);
}

void QJSettingsViewController::push(const std::shared_ptr<platform::ui::ViewController>& screen) {
    // The pushed screen's back button shows its arrow without this screen's title.
    navigationItem().setBackButtonTitle(" ");
    // Outside a navigation controller nothing is shown, and the new screen is released when the
    // caller lets go of it.
    if (auto* navigation = navigationController()) navigation->pushViewController(screen, true);
}

void QJSettingsViewController::feedbackDev() {
    // Each tap makes a new form, which shares this screen's settings object through the pointer.
    push(std::make_shared<QJFeedbackViewController>(settingsData_->feedbackCatList(), settingsData_, *defaults_));
}

void QJSettingsViewController::showCredits() {
    auto credits =
        std::make_shared<QJCreditsViewController>(settingsData_->creditsList(), settingsData_->appImage(), *defaults_);
    // Font and page pool are handed over before the push, so the credits screen has them by the
    // time it appears. With no custom font its own choice stands.
    if (contentFont_) credits->setFont(*contentFont_);
    credits->setPagePool(settingsData_->pagePool());
    push(credits);
}

void QJSettingsViewController::openPage(const std::optional<std::string>& link) {
    // The network test runs first and raises the alert itself, so an offline tap always gets an
    // answer; a missing link while online does nothing.
    if (!hasNetwork() || !QJSettingsData::hasLink(link)) return;
    auto page = std::make_shared<QJWebViewController>(*link, *defaults_);
    // Must precede the push: the page passes its pool to the web view once, while loading its
    // view.
    page->setPagePool(settingsData_->pagePool());
    // A placeholder that the page replaces with the document's title once loading finishes; after
    // a failed load it stays.
    page->setTitle("Loading...");
    push(page);
}

void QJSettingsViewController::privacyPolicy() {
    openPage(settingsData_->privacyLink());
}

void QJSettingsViewController::showTandC() {
    openPage(settingsData_->termsLink());
}

bool QJSettingsViewController::hasNetwork() {
    if (settingsData_->connectivity().hasConnectivity()) return true;
    // No delegate is given, since "OK" needs no handling. Callers just stop on false and should
    // not show a message of their own.
    platform::ui::AlertView::create(kOfflineTitle, kOfflineMessage, {}, "OK")->show();
    return false;
}

}  // namespace settingskit
