#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/controller/base/BaseViewController.hpp"
#include "app/model/AdConfiguration.hpp"
#include "app/model/NewsTeamMember.hpp"
#include "platform/ads/BannerView.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/TableView.hpp"

namespace app {

class SettingsManager;

/// The station's news team for one "news_team" navigation item: a row per person, sorted
/// by name, the station's banner at the bottom and a message when the team is empty. The
/// list is asked for again each time the side panel finishes showing a centre screen while
/// this one is visible, so coming back from a member page keeps it. Main thread only.
class NewsTeamViewController : public BaseViewController,
                               public platform::ui::TableViewDataSource,
                               public platform::ui::TableViewDelegate,
                               public platform::ads::BannerViewDelegate {
public:
    using BaseViewController::BaseViewController;
    ~NewsTeamViewController() override;

    const std::string& navigationID() const { return navigationID_; }
    void setNavigationID(std::string id) { navigationID_ = std::move(id); }
    const std::string& navigationTitle() const { return navigationTitle_; }
    void setNavigationTitle(std::string title) { navigationTitle_ = std::move(title); }
    const std::vector<NewsTeamMemberPtr>& newsTeamMembers() const { return newsTeamMembers_; }
    const std::shared_ptr<platform::ui::TableView>& newsTeamTableView() const { return newsTeamTableView_; }
    const std::shared_ptr<platform::ui::Label>& noTeamMembersLabel() const { return noTeamMembersLabel_; }
    const std::shared_ptr<platform::ui::View>& noTeamMembersView() const { return noTeamMembersView_; }

    /// The station's own ad configuration in `store`, whose banner the news-team screens show.
    static AdConfigurationPtr bannerAdConfiguration(SettingsManager& store);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void updateUI() override;
    /// Empties the list and asks the news service for the team of `navigationID`.
    void onCenterPanelShowComplete();

    platform::ui::Rect newsTeamTableViewFrame();
    platform::ui::Rect noTeamMembersLabelFrame();

    int tableViewNumberOfRowsInSection(platform::ui::TableView&, int) override;
    std::shared_ptr<platform::ui::TableViewCell> tableViewCellForRowAtIndexPath(
        platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(platform::ui::TableView&, const platform::ui::IndexPath&) override;
    double tableViewHeightForHeaderInSection(platform::ui::TableView&, int) override { return 0; }
    double tableViewHeightForFooterInSection(platform::ui::TableView&, int) override { return 5; }
    void tableViewDidSelectRowAtIndexPath(platform::ui::TableView& tableView,
                                          const platform::ui::IndexPath& indexPath) override;

    void adViewDidReceiveAd(platform::ads::BannerView&) override { showBannerAd(true); }
    void adViewDidFailToReceiveAd(platform::ads::BannerView&, const platform::Error&) override { showBannerAd(false); }

private:
    std::shared_ptr<NewsTeamViewController> self();
    void createNewsTeamTableView();
    void createNoTeamMembersLabel();
    void createBanner();
    void showMembers(std::vector<NewsTeamMemberPtr> members);

    std::string navigationID_, navigationTitle_;
    std::vector<NewsTeamMemberPtr> newsTeamMembers_;
    std::shared_ptr<platform::ui::TableView> newsTeamTableView_;
    std::shared_ptr<platform::ui::Label> noTeamMembersLabel_;
    /// The table's background when the team is empty: the table sizes its background to
    /// itself, so the message sits inside it at its own place.
    std::shared_ptr<platform::ui::View> noTeamMembersView_;
    platform::ObserverToken centerPanelObserver_;
    /// Replies to requests made before the latest one are dropped.
    unsigned requestGeneration_ = 0;
};

}  // namespace app
