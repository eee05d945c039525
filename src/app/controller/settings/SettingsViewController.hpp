#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/controller/base/BaseViewController.hpp"
#include "app/controller/settings/SettingTableViewCell.hpp"
#include "app/model/SettingItem.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/TableView.hpp"

namespace app {

/// The centre screen of the side menu's "settings" entry: the three alert-row switches,
/// the push-notification row, and the playlist-video switch, the light/dark mode, the
/// privacy policy (when the station has one), the about screen and the feedback form.
/// Every choice goes straight to the settings store; the screen keeps only its row lists,
/// built once per view load. Main thread only.
class SettingsViewController : public BaseViewController,
                               public platform::ui::TableViewDataSource,
                               public platform::ui::TableViewDelegate,
                               public SettingTableViewCellDelegate {
public:
    using BaseViewController::BaseViewController;
    /// Row types; the numbers are the rows' `settingType`.
    enum SettingType : std::int32_t {
        kSchoolClosings = 0,
        kWeatherAlerts = 1,
        kBreakingNews = 2,
        kPushNotifications = 3,
        kLightDarkMode = 4,
        kPrivacyPolicy = 5,
        kAbout = 6,
        kFeedback = 7,
        kPlaylistPlaysVideo = 8,
    };
    static constexpr double kHeaderHeight = 25;
    /// The feedback form's categories.
    static const std::vector<std::string>& feedbackCategories();
    /// The information-dictionary key of the app's store id.
    static constexpr const char* kAppStoreIDKey = "AppStoreID";

    ~SettingsViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    /// Colours the screen and its navigation bar from the current mode and reloads the rows.
    void updateUI() override;

    void showAboutView();
    void showPrivacyPolicy();
    /// Pushes the toolkit's settings screen (rating, feedback form, version).
    void showFeedbackView();
    void onPlaylistPlaysVideoSwitchChanged(platform::ui::Switch& toggle);

    int numberOfSectionsInTableView(platform::ui::TableView&) override;
    int tableViewNumberOfRowsInSection(platform::ui::TableView&, int section) override;
    std::shared_ptr<platform::ui::TableViewCell> tableViewCellForRowAtIndexPath(
        platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(platform::ui::TableView&, const platform::ui::IndexPath&) override {
        return SettingTableViewCell::kHeight;
    }
    double tableViewHeightForHeaderInSection(platform::ui::TableView&, int) override { return kHeaderHeight; }
    double tableViewHeightForFooterInSection(platform::ui::TableView&, int) override { return 0; }
    std::shared_ptr<platform::ui::View> tableViewViewForHeaderInSection(platform::ui::TableView&, int section) override;
    void tableViewDidSelectRowAtIndexPath(platform::ui::TableView& tableView,
                                          const platform::ui::IndexPath& indexPath) override;
    void settingTableViewCellSwitchChangedValue(bool value, std::int32_t settingType) override;

    const std::shared_ptr<platform::ui::TableView>& tableView() const { return tableView_; }
    const std::vector<std::string>& sectionNameArray() const { return sectionNameArray_; }
    const std::vector<std::vector<SettingItemPtr>>& settingArray() const { return settingArray_; }

private:
    std::shared_ptr<SettingsViewController> self();
    void buildRows();
    const SettingItemPtr* itemAt(const platform::ui::IndexPath& indexPath) const;
    platform::ui::Rect tableViewFrame();

    std::shared_ptr<platform::ui::TableView> tableView_;
    std::vector<std::string> sectionNameArray_;
    std::vector<std::vector<SettingItemPtr>> settingArray_;
};

}  // namespace app
