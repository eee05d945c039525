#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/BarButtonItem.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/NavigationBar.hpp"
#include "platform/ui/NavigationItem.hpp"
#include "platform/ui/Switch.hpp"
#include "platform/ui/TableView.hpp"
#include "platform/ui/ViewController.hpp"
#include "toolkits/promo/VNQPushPreferenceItem.hpp"

namespace promo {

class VNQPushNotificationService;
class VNQPushPreferencesViewController;

/// What the preferences screen tells its host; all optional.
class VNQPushPreferencesViewControllerDelegate {
public:
    virtual ~VNQPushPreferencesViewControllerDelegate() = default;
    virtual void pushPreferencesViewCreated(VNQPushPreferencesViewController&) {}
    /// The close button was tapped; closing is the host's task.
    virtual void closePushPreferencesView(VNQPushPreferencesViewController&) {}
    /// Switches changed these nodes (by id).
    virtual void pushPreferencesViewPreferenceItemsChanged(
        VNQPushPreferencesViewController&, const std::map<std::string, VNQPushPreferenceItemPtr>& /*changed*/) {}
};

/// Makes the disclosure triangles of the preference rows.
class VNQDisclosureSwitch {
public:
    /// A triangle of `width` x `height` pixels as PNG data: pointing down when `rotation` is
    /// exactly 90, else pointing right.
    static std::string switchWithWidth(int width, int height, double rotation, const platform::ui::Color& color);
};

/// What a host may give the preferences screen instead of its own parts.
struct VNQPushPreferencesOptions {
    std::shared_ptr<platform::ui::NavigationBar> navigationBar;
    std::shared_ptr<platform::ui::BarButtonItem> closeButton;
    std::shared_ptr<platform::ui::NavigationItem> navigationItem;
    std::optional<platform::ui::Color> tintColor;
};

/// The user's push preferences from the last fetch of the push service it shows: a section
/// per top-level preference with a switch on every row; a top row with children expands and
/// collapses. The screen changes the nodes in place and tells its delegate which changed; it
/// neither fetches nor saves.
class VNQPushPreferencesViewController : public platform::ui::ViewController,
                                         public platform::ui::TableViewDataSource,
                                         public platform::ui::TableViewDelegate {
public:
    static constexpr const char* kCellIdentifier = "VNQPreferenceCell";

    /// A screen showing the tree of `service`, which must outlive it.
    static std::shared_ptr<VNQPushPreferencesViewController> pushPreferencesViewControllerWithOptions(
        const VNQPushNotificationService& service, const VNQPushPreferencesOptions& options = {});

    void setDelegate(std::weak_ptr<VNQPushPreferencesViewControllerDelegate> d) { delegate_ = std::move(d); }
    void setDefaultTintColor();
    /// Builds the sections from `preferences`.
    void parseData(const std::vector<VNQPushPreferenceItemPtr>& preferences);
    void collapseItems(bool collapse, const platform::ui::IndexPath& indexPath);
    void switchChanged(platform::ui::Switch& toggle, const platform::ui::IndexPath& indexPath);
    void closePreferences();

    const std::shared_ptr<platform::ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<platform::ui::NavigationBar>& navBar() const { return navBar_; }
    const std::shared_ptr<platform::ui::BarButtonItem>& closeButton() const { return closeButton_; }
    const std::shared_ptr<platform::ui::NavigationItem>& navItem() const { return navItem_; }
    bool isCollapsed(int section) const { return topLevelCollapsedStatuses_.at(static_cast<std::size_t>(section)); }

    void loadView() override;
    void viewDidLoad() override;

    int numberOfSectionsInTableView(platform::ui::TableView&) override;
    int tableViewNumberOfRowsInSection(platform::ui::TableView&, int section) override;
    std::shared_ptr<platform::ui::TableViewCell> tableViewCellForRowAtIndexPath(
        platform::ui::TableView&, const platform::ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(platform::ui::TableView&, const platform::ui::IndexPath& indexPath) override;

private:
    explicit VNQPushPreferencesViewController(const VNQPushNotificationService& service) : service_(service) {}
    std::shared_ptr<VNQPushPreferencesViewControllerDelegate> delegate() const { return delegate_.lock(); }

    const VNQPushNotificationService& service_;
    std::weak_ptr<VNQPushPreferencesViewControllerDelegate> delegate_;
    std::optional<platform::ui::Color> navBarTintColor_;
    std::shared_ptr<platform::ui::NavigationBar> navBar_;
    std::shared_ptr<platform::ui::TableView> tableView_;
    std::shared_ptr<platform::ui::BarButtonItem> closeButton_;
    std::shared_ptr<platform::ui::NavigationItem> navItem_;
    std::vector<std::vector<VNQPushPreferenceItemPtr>> pushPreferencesArray_;
    std::vector<std::vector<VNQPushPreferenceItemPtr>> tableData_;
    std::vector<bool> topLevelCollapsedStatuses_;
};

}  // namespace promo
