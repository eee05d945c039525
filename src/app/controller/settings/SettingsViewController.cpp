/*
 * Shows the settings table and carries out what the user picks in it. The type number given to a
 * row in buildRows ties the parts together: the cell code chooses the row's control by it, and
 * taps and switch turns are dispatched on it. Cells read the preferences and the colour mode
 * afresh whenever they are filled, so a reload through updateUI is enough to show a change.
 * Section titles and section rows sit in two parallel lists that must keep the same length and
 * order.
 */
#include "app/controller/settings/SettingsViewController.hpp"

#include "app/context/AppContext.hpp"
#include "app/controller/settings/AboutViewController.hpp"
#include "app/controller/webview/WebViewViewController.hpp"
#include "app/store/SettingsManager.hpp"
#include "app/store/UserPreferences.hpp"
#include "app/text/StringUtils.hpp"
#include "app/util/AnalyticsEvents.hpp"
#include "app/util/UIUtil.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/ui/BarButtonItem.hpp"
#include "platform/ui/Font.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/NavigationBar.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/TableViewCell.hpp"
#include "platform/ui/TextLayout.hpp"
#include "toolkits/settingskit/QJAppearance.hpp"
#include "toolkits/settingskit/QJCreditItem.hpp"
#include "toolkits/settingskit/QJSettingsViewController.hpp"

namespace app {
namespace {

using platform::ui::Rect;

// An icon may be absent or an empty string; the cell code treats both as a row without a picture.
SettingItemPtr row(const char* key, std::optional<std::string> icon, std::int32_t type) {
    return std::make_shared<SettingItem>(string::localizedOrEmpty(key), std::move(icon), type);
}

/// The toolkit keeps its own light look by day; at night its screens take the theme's dark
/// colours, down to the strip under the status bar, as this screen does.
settingskit::QJAppearance toolkitAppearance(const UIMode& mode) {
    settingskit::QJAppearance look;
    // Any type other than night gets the default look, not just the regular one.
    if (mode.modeType() != UIMode::kModeTypeNight) return look;
    look.background = mode.windowBackgroundColor();
    look.rowBackground = mode.settingCellBGColor();
    look.text = mode.settingNameLabel();
    look.sectionTitle = mode.settingNameLabel();
    look.detailText = mode.settingNameLabel();
    // Uses the same colour as the background, so the lines between rows match the area around
    // them.
    look.separator = mode.windowBackgroundColor();
    return look;
}

}  // namespace

const std::vector<std::string>& SettingsViewController::feedbackCategories() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const std::vector<std::string> categories{"Weather", "Video", "Article"};
    return categories;
}

SettingsViewController::~SettingsViewController() {
    // The table is null if the view was never loaded. When it exists it may outlive this screen,
    // because tableView() hands out shared ownership, so it is detached from both roles here.
    if (tableView_) {
        tableView_->setDataSource({});
        tableView_->setDelegate({});
    }
}

std::shared_ptr<SettingsViewController> SettingsViewController::self() {
    // Works only while a shared pointer owns this object, so it can't be called from the
    // constructor or the destructor.
    return std::static_pointer_cast<SettingsViewController>(shared_from_this());
}

void SettingsViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    tableView_ = std::make_shared<platform::ui::TableView>(tableViewFrame());
    tableView_->setAutoresizingMask(platform::ui::AutoresizingFlexibleWidth | platform::ui::AutoresizingFlexibleHeight);
    // Lets the window colour that updateUI puts on the view behind show through the table.
    tableView_->setBackgroundColor(platform::ui::Color::clear());
    tableView_->setTableFooterView(std::make_shared<platform::ui::View>());
    // This screen owns the table, so the table gets weak pointers back; strong ones would form a
    // cycle and neither would be freed.
    tableView_->setDataSource(std::weak_ptr<platform::ui::TableViewDataSource>(self()));
    tableView_->setDelegate(std::weak_ptr<platform::ui::TableViewDelegate>(self()));
    tableView_->registerCellFactory(SettingTableViewCell::kReuseIdentifier,
                                    [] { return std::make_shared<SettingTableViewCell>(); });
    view()->addSubview(tableView_);
    // Until this runs both lists are empty, and the table would be told it has no sections.
    buildRows();
}

void SettingsViewController::buildRows() {
    // One title for each entry of settingArray_, in the same order. The third is a single space,
    // which gives the general section a header strip with no visible words. Both lists are
    // assigned afresh rather than appended to, so loading the view again doesn't duplicate rows.
    sectionNameArray_ = {string::localizedOrEmpty("label_alerts"), string::localizedOrEmpty("label_push_notifications"),
                         " "};
    std::vector<SettingItemPtr> general{
        row("label_playlist_play_video", std::string(), kPlaylistPlaysVideo),
        row("label_light_dark_mode", "light_dark_icon.png", kLightDarkMode),
    };
    const auto provider = store().provider();
    // Decided when the rows are built: a provider or address that turns up later adds no row until
    // the view is loaded again. The row also shifts those after it: with it About is row 3 of its
    // section and Feedback row 4, without it they are rows 2 and 3. That is why rows are
    // recognised by type and not by position.
    if (provider && !provider->privacyURL().isBlank())
        general.push_back(row("label_privacy_policy", "privacy_policy_icon.png", kPrivacyPolicy));
    general.push_back(row("label_about", "about_icon.png", kAbout));
    general.push_back(row("label_feedback", "feedback_icon.png", kFeedback));
    settingArray_ = {
        {row("label_school_closings", "school_closings_icon.png", kSchoolClosings),
         row("label_weather", "weather_alert_icon.png", kWeatherAlerts),
         row("label_breaking_news", "breaking_news_icon.png", kBreakingNews)},
        {row("label_receive_push_notifications", std::nullopt, kPushNotifications)},
        std::move(general),
    };
}

Rect SettingsViewController::tableViewFrame() {
    // The table starts below the content top and fills the rest. With a top of 64 in a view 568
    // high, it is 504 high.
    const double top = contentTop();
    const Rect bounds = view()->bounds();
    return {0, top, bounds.width(), bounds.height() - top};
}

void SettingsViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // Computed again at each appearance, because the content top or the view's size may have
    // changed since the view was loaded.
    tableView_->setFrame(tableViewFrame());
    analytics::sendScreenView("Settings");
}

void SettingsViewController::updateUI() {
    const auto mode = uiMode();
    view()->setBackgroundColor(mode->windowBackgroundColor());
    // The bar belongs to the navigation controller and not to this screen, so there is nothing to
    // colour when the screen is shown outside one.
    if (auto* navigation = navigationController()) {
        auto& bar = navigation->navigationBar();
        bar.setBarTintColor(mode->navBarBgColor());
        bar.setTintColor(mode->navBarButtonTint());
        bar.setTitleTextAttributes({platform::ui::Font("Oswald-Bold", 20), mode->navBarTextColor()});
    }
    if (auto item = navigationItem().rightBarButtonItem()) item->setTintColor(mode->navBarButtonTint());
    // The table is still null if this is called before viewDidLoad has made it. Reloading refills
    // the cells, which is how they pick up new colours and the mode's name.
    if (tableView_) tableView_->reloadData();
}

// Returns null for a section or row outside the lists. Otherwise the pointer leads into
// settingArray_ itself, so it must not be kept across a call to buildRows, which replaces the
// contents.
const SettingItemPtr* SettingsViewController::itemAt(const platform::ui::IndexPath& indexPath) const {
    if (indexPath.section < 0 || static_cast<std::size_t>(indexPath.section) >= settingArray_.size()) return nullptr;
    const auto& rows = settingArray_[static_cast<std::size_t>(indexPath.section)];
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= rows.size()) return nullptr;
    return &rows[static_cast<std::size_t>(indexPath.row)];
}

int SettingsViewController::numberOfSectionsInTableView(platform::ui::TableView&) {
    // Sections are counted from the titles but rows from settingArray_. A title without a matching
    // row list would show as an empty section, and a row list without a title would not show.
    return static_cast<int>(sectionNameArray_.size());
}

int SettingsViewController::tableViewNumberOfRowsInSection(platform::ui::TableView&, int section) {
    if (section < 0 || static_cast<std::size_t>(section) >= settingArray_.size()) return 0;
    return static_cast<int>(settingArray_[static_cast<std::size_t>(section)].size());
}

std::shared_ptr<platform::ui::View> SettingsViewController::tableViewViewForHeaderInSection(platform::ui::TableView&,
                                                                                            int section) {
    // The header is made anew at each request, so after a reload it has the current mode's
    // colours. A section without a title still gets a header, with no text.
    const auto mode = uiMode();
    const Rect frame(0, 0, view()->bounds().width(), kHeaderHeight);
    auto header = std::make_shared<platform::ui::View>(frame);
    header->setBackgroundColor(mode->settingHeaderBGColor());
    auto label = std::make_shared<platform::ui::Label>(frame);
    label->setTextAlignment(platform::ui::TextAlignment::Center);
    label->setFont(platform::ui::Font("OpenSans", 10));
    label->setTextColor(mode->settingNameLabel());
    if (section >= 0 && static_cast<std::size_t>(section) < sectionNameArray_.size())
        label->setText(sectionNameArray_[static_cast<std::size_t>(section)]);
    header->addSubview(label);
    return header;
}

std::shared_ptr<platform::ui::TableViewCell> SettingsViewController::tableViewCellForRowAtIndexPath(
    platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<SettingTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(SettingTableViewCell::kReuseIdentifier));
    // The cast gives null both when the table has no cell to offer and when the cell is of another
    // class; a fresh one covers both.
    if (!cell) cell = std::make_shared<SettingTableViewCell>();
    const auto* found = itemAt(indexPath);
    if (!found) return cell;
    const auto& item = **found;
    const auto mode = uiMode();
    cell->setBackgroundColor(mode->settingCellBGColor());
    // Stays null when the item names no icon or the image can't be found. It is still handed to
    // the cell below, which clears the picture a reused cell had from its earlier row. The image
    // is recoloured for the mode, so one picture serves light and dark.
    std::shared_ptr<platform::ui::Image> icon;
    if (item.iconName() && !item.iconName()->empty()) {
        if (auto image = platform::ui::Image::named(*item.iconName()))
            icon = image::withColor(*image, mode->settingIconColor());
    }
    cell->iconImageview()->setImage(icon);
    cell->nameLabel()->setText(item.name());
    cell->nameLabel()->setFont(platform::ui::Font("Oswald-Regular", 15));
    cell->nameLabel()->setTextColor(mode->settingNameLabel());
    cell->rightLabel()->setFont(platform::ui::Font("OpenSans", 15));
    cell->rightLabel()->setTextColor(mode->settingNameLabel());
    // A reused cell may come from a row of another type: start from the bare row.
    using platform::ui::TableViewCellSelectionStyle;
    cell->toggleSwitch()->setHidden(true);
    cell->rightLabel()->setHidden(true);
    cell->setSelectionStyle(TableViewCellSelectionStyle::Default);
    switch (item.settingType()) {
        case kSchoolClosings:
        case kWeatherAlerts:
        case kBreakingNews:
        case kPlaylistPlaysVideo: {
            // The last branch needs no test because the labels above admit just four types. A new
            // switch type needs its own branch here as well as a label, or its row would show the
            // playlist setting; it also needs a case in settingTableViewCellSwitchChangedValue to
            // store the value.
            const bool on = item.settingType() == kSchoolClosings  ? store().preferences().schoolClosingAlertsActive()
                            : item.settingType() == kWeatherAlerts ? store().preferences().weatherAlertsActive()
                            : item.settingType() == kBreakingNews  ? store().preferences().breakingNewsAlertsActive()
                                                                   : store().preferences().playlistPlaysVideos();
            cell->toggleSwitch()->setHidden(false);
            cell->toggleSwitch()->setOn(on);
            // These rows act through their switch and a tap on them does nothing, so they show no
            // highlight.
            cell->setSelectionStyle(TableViewCellSelectionStyle::None);
            break;
        }
        case kPushNotifications:
            cell->setSelectionStyle(TableViewCellSelectionStyle::None);
            break;
        case kLightDarkMode: {
            cell->rightLabel()->setHidden(false);
            // Names the mode in force, whereas the tap handler reports to analytics the mode it
            // changes to.
            const auto& type = mode->modeType();
            if (type == UIMode::kModeTypeRegular)
                cell->rightLabel()->setText("Light");
            else if (type == UIMode::kModeTypeNight)
                cell->rightLabel()->setText("Dark");
            break;
        }
        default:
            break;
    }
    // Set again at every fill, since a reused cell still has its earlier row's type and would
    // report a switch turn under the wrong setting.
    cell->setSettingType(item.settingType());
    cell->setDelegate(std::weak_ptr<SettingTableViewCellDelegate>(self()));
    return cell;
}

void SettingsViewController::tableViewDidSelectRowAtIndexPath(platform::ui::TableView& tableView,
                                                              const platform::ui::IndexPath& indexPath) {
    // Cleared first and without animation, before a case below reloads the table or pushes another
    // screen.
    tableView.deselectRowAtIndexPath(indexPath, false);
    const auto* found = itemAt(indexPath);
    if (!found) return;
    switch ((*found)->settingType()) {
        case kLightDarkMode: {
            const auto type = uiMode()->modeType();
            // The type is read once and tested in an else-if chain, so one tap makes one change.
            // From regular, the event says "Dark" and the night mode is stored; the next tap goes
            // the other way. Any other type leaves the preference alone.
            if (type == UIMode::kModeTypeRegular) {
                analytics::sendEvent("Settings", "Dark", "");
                store().preferences().setUiMode(UIMode::modeForType(UIMode::kModeTypeNight));
            } else if (type == UIMode::kModeTypeNight) {
                analytics::sendEvent("Settings", "Light", "");
                store().preferences().setUiMode(UIMode::modeForType(UIMode::kModeTypeRegular));
            }
            // Must follow the store calls, because it asks for the mode again to repaint the
            // screen, the bar and the rows.
            updateUI();
            break;
        }
        case kPrivacyPolicy:
            showPrivacyPolicy();
            break;
        case kAbout:
            showAboutView();
            break;
        case kFeedback:
            showFeedbackView();
            break;
        // Switch rows and the push notification row end here, so tapping them has no effect beyond
        // the deselection.
        default:
            break;
    }
}

void SettingsViewController::settingTableViewCellSwitchChangedValue(bool value, std::int32_t settingType) {
    // The setters mirror the getters used to fill the cells, type by type, and the two must stay
    // paired. No reload is needed, as the switch already shows its new state. An unknown type,
    // such as the -1 a cell starts with, changes nothing.
    switch (settingType) {
        case kSchoolClosings:
            store().preferences().setSchoolClosingAlertsActive(value);
            break;
        case kWeatherAlerts:
            store().preferences().setWeatherAlertsActive(value);
            break;
        case kBreakingNews:
            store().preferences().setBreakingNewsAlertsActive(value);
            break;
        case kPlaylistPlaysVideo:
            store().preferences().setPlaylistPlaysVideos(value);
            break;
        default:
            break;
    }
}

void SettingsViewController::onPlaylistPlaysVideoSwitchChanged(platform::ui::Switch& toggle) {
    store().preferences().setPlaylistPlaysVideos(toggle.isOn());
}

void SettingsViewController::showAboutView() {
    if (auto* navigation = navigationController())
        navigation->pushViewController(BaseViewController::baseViewController<AboutViewController>(context()), true);
}

void SettingsViewController::showPrivacyPolicy() {
    auto* navigation = navigationController();
    const auto provider = store().provider();
    // The provider is fetched again at the tap, so it is checked again even though the row was
    // added only when there was one. Without it or a navigation controller no page is made.
    if (!navigation || !provider) return;
    auto page = BaseViewController::baseViewController<WebViewViewController>(context());
    page->setUrl(provider->privacyURL().textOr());
    page->setHideToolbar(true);
    // Named as its row is: the page's bar was otherwise empty.
    page->setTitle(string::localizedOrEmpty("label_privacy_policy"));
    navigation->pushViewController(page, true);
}

void SettingsViewController::showFeedbackView() {
    const auto& bundle = platform::Bundle::main();
    const auto bundleName = bundle.infoString("CFBundleName");
    const auto storeID = bundle.infoString(kAppStoreIDKey);
    auto data = std::make_shared<settingskit::QJSettingsData>(
        storeID.empty() ? std::nullopt : std::optional<std::string>(storeID), bundleName, std::nullopt, std::nullopt,
        std::nullopt, std::vector<settingskit::QJCreditItemPtr>{}, nullptr, feedbackCategories(), false, false);
    data->setAppName(bundleName);
    // The data object and the screen are built at each opening, so the look follows the mode in
    // force at that moment.
    data->setAppearance(toolkitAppearance(*uiMode()));
    data->setPagePool(context()->webPages());
    auto toolkit = std::make_shared<settingskit::QJSettingsViewController>(data, context()->defaults(),
                                                                           platform::ui::Font("Oswald-Regular", 16));
    toolkit->setTitle(string::localizedOrEmpty("label_feedback"));
    if (auto* navigation = navigationController()) navigation->pushViewController(toolkit, true);
}

}  // namespace app
