#pragma once

#include <memory>
#include <optional>

#include "platform/ui/AlertView.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/Font.hpp"
#include "platform/ui/Path.hpp"
#include "platform/ui/SystemIntents.hpp"
#include "platform/ui/TableView.hpp"
#include "platform/ui/ViewController.hpp"
#include "toolkits/settingskit/QJSettingsData.hpp"

namespace platform {
class UserDefaults;
}

namespace settingskit {

/// The toolkit's settings screen, pushed by an app: "Feedback" with "Rate This App", an
/// optional "Contact <client>" e-mail row and "Contact Developer" (the feedback form), and
/// "About" with the version and the privacy, terms and credits pages, whose rows take no
/// height when the configuration has no page for them. Rows sit on rounded cards. Main
/// thread only.
class QJSettingsViewController : public platform::ui::ViewController,
                                 public platform::ui::TableViewDataSource,
                                 public platform::ui::TableViewDelegate,
                                 public platform::ui::AlertViewDelegate {
public:
    static constexpr const char* kWebToolbarTintKey = "QJWebToolbarTint";
    static constexpr const char* kWebToolbarItemTintKey = "QJWebToolbarItemTint";
    static constexpr const char* kRateTitle = "How are we doing?";
    static constexpr const char* kOfflineTitle = "The Internet connection appears to be offline";
    static constexpr const char* kOfflineMessage = "Please check your internet connection and try again.";
    static constexpr double kRowHeight = 50;
    static constexpr double kHeaderHeight = 40;

    /// A configuration of none stands for one with only the app's defaults. The screens it
    /// opens keep the unsent feedback and the web toolbar's colours in `defaults` (the
    /// app's), which must outlive them.
    QJSettingsViewController(QJSettingsDataPtr settingsData, platform::UserDefaults& defaults,
                             std::optional<platform::ui::Font> contentFont = std::nullopt);
    ~QJSettingsViewController() override;

    const QJSettingsDataPtr& settingsData() const { return settingsData_; }
    const std::optional<platform::ui::Font>& contentFont() const { return contentFont_; }
    const std::shared_ptr<platform::ui::View>& titleView() const { return titleView_; }
    void setTitleView(std::shared_ptr<platform::ui::View> view) { titleView_ = std::move(view); }
    const std::shared_ptr<platform::ui::TableView>& QJSettingsTableview() const { return tableView_; }

    void viewDidLoad() override;

    /// Keeps the web page toolbar's colours for every later web page of the toolkit.
    void setupWebToolbarTint(const platform::ui::Color& tint, const platform::ui::Color& itemTint);

    void showRateAppDialog();
    /// Shows the app's store page (none when offline): in the system's store view, with
    /// the status bar hidden and black bar buttons until it closes, or, where the system
    /// has no store view, at the store's web address in the browser.
    void rateThisApp();
    /// The store view closed.
    void productViewControllerDidFinish();
    /// Puts the status bar and the bar buttons' tint back as they were before the store
    /// view, and closes the top-most screen when the store view was presented from this
    /// screen's navigation controller.
    void closeAppRater();
    /// The screen on top of `root`'s chain of presented screens (`root` itself when it
    /// presents none); null for none.
    static platform::ui::ViewController* topMostViewController(platform::ui::ViewController* root);
    /// Opens the mail composer to the client, the status bar hidden while it is open.
    void emailClient();
    /// The composer finished, whatever its result: the status bar comes back if it showed.
    void mailComposeControllerDidFinish(platform::ui::MailComposeResult result);
    /// Pushes the feedback form.
    void feedbackDev();
    void privacyPolicy();
    void showTandC();
    void showCredits();
    /// Whether the internet can be reached; shows the offline alert when it cannot.
    bool hasNetwork();

    /// The card shape of a row: rounded top corners for the first of several rows, bottom
    /// ones for the last, all four for the only row, none in between.
    static platform::ui::Path backgroundPathForRow(platform::ui::Rect rect, int row, int rowCount);

    int numberOfSectionsInTableView(platform::ui::TableView&) override { return 2; }
    int tableViewNumberOfRowsInSection(platform::ui::TableView&, int section) override;
    std::optional<std::string> tableViewTitleForHeaderInSection(platform::ui::TableView&, int section) override;
    std::shared_ptr<platform::ui::TableViewCell> tableViewCellForRowAtIndexPath(
        platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(platform::ui::TableView&, const platform::ui::IndexPath&) override;
    double tableViewHeightForHeaderInSection(platform::ui::TableView&, int) override { return kHeaderHeight; }
    void tableViewWillDisplayCellForRowAtIndexPath(platform::ui::TableView& tableView,
                                                   platform::ui::TableViewCell& cell,
                                                   const platform::ui::IndexPath& indexPath) override;
    void tableViewWillDisplayHeaderViewForSection(platform::ui::TableView&, platform::ui::View& header,
                                                  int section) override;
    void tableViewDidSelectRowAtIndexPath(platform::ui::TableView& tableView,
                                          const platform::ui::IndexPath& indexPath) override;
    void alertViewClickedButtonAtIndex(platform::ui::AlertView& alert, int index) override;

private:
    std::shared_ptr<QJSettingsViewController> self();
    bool hasClientEmail() const { return QJSettingsData::hasLink(settingsData_->clientEmail()); }
    void push(const std::shared_ptr<platform::ui::ViewController>& screen);
    void openPage(const std::optional<std::string>& link);

    QJSettingsDataPtr settingsData_;
    platform::UserDefaults* defaults_;
    std::optional<platform::ui::Font> contentFont_;
    std::shared_ptr<platform::ui::View> titleView_;
    std::shared_ptr<platform::ui::TableView> tableView_;
    /// Whether the status bar was hidden before the store view or the mail composer opened.
    bool hideStatusBar_ = false;
    /// The bar buttons' app-wide tint saved while the store view shows.
    std::optional<platform::ui::Color> defaultTintColor_;
};

}  // namespace settingskit
