#pragma once

#include <memory>
#include <vector>

#include "app/controller/base/BaseViewController.hpp"
#include "app/model/AppDiscoveryItem.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/TableView.hpp"

namespace app {

/// The station's recommended apps: the news service names them, the app-store look-up
/// gives each its name and icon, and a tap opens the app's store page outside the app.
/// Each appearance asks again. Rows keep the station's order whatever order the look-ups
/// answer in, and answers to an earlier appearance's look-ups are dropped. Main thread only.
class AppDiscoveryViewController : public BaseViewController,
                                   public platform::ui::TableViewDataSource,
                                   public platform::ui::TableViewDelegate {
public:
    using BaseViewController::BaseViewController;
    static constexpr double kFadeDuration = 0.4;

    ~AppDiscoveryViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void updateUI() override;
    /// Empties the list and asks for the station's apps, then each app's store record.
    void getAppList();
    /// Shows the rows, and the message when there are none.
    void updateTable();

    int tableViewNumberOfRowsInSection(platform::ui::TableView&, int) override;
    std::shared_ptr<platform::ui::TableViewCell> tableViewCellForRowAtIndexPath(
        platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(platform::ui::TableView&, const platform::ui::IndexPath&) override;
    void tableViewDidSelectRowAtIndexPath(platform::ui::TableView& tableView,
                                          const platform::ui::IndexPath& indexPath) override;

    const std::vector<AppDiscoveryItemPtr>& appDiscoveryArray() const { return appDiscoveryArray_; }
    const std::shared_ptr<platform::ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<platform::ui::Label>& noAppsLabel() const { return noAppsLabel_; }

private:
    std::shared_ptr<AppDiscoveryViewController> self();
    platform::ui::Rect tableViewFrame();
    void addAnsweredApp(const AppDiscoveryItemPtr& item, std::size_t position);

    std::vector<AppDiscoveryItemPtr> appDiscoveryArray_;
    /// The station's position of each listed app, parallel to `appDiscoveryArray_`.
    std::vector<std::size_t> positions_;
    std::shared_ptr<platform::ui::TableView> tableView_;
    std::shared_ptr<platform::ui::Label> noAppsLabel_;
    unsigned requestGeneration_ = 0;
};

}  // namespace app
