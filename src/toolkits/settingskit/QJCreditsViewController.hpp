#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Font.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/TableView.hpp"
#include "platform/ui/ViewController.hpp"
#include "toolkits/settingskit/QJCreditItem.hpp"

namespace platform {
class UserDefaults;
}

namespace platform::web {
class WebPagePool;
}

namespace settingskit {

/// The credited works grouped by licence under a header picture; a row opens the work's
/// address in the toolkit's web page. Main thread only.
class QJCreditsViewController : public platform::ui::ViewController,
                                public platform::ui::TableViewDataSource,
                                public platform::ui::TableViewDelegate {
public:
    static constexpr const char* kNoLicense = "No License";

    /// The works' pages read their toolbar's colours from `defaults` (the app's), which must
    /// outlive the screen.
    QJCreditsViewController(std::vector<QJCreditItemPtr> creditsList, std::shared_ptr<platform::ui::Image> headerImage,
                            const platform::UserDefaults& defaults);
    ~QJCreditsViewController() override;

    void setFont(platform::ui::Font font) { font_ = std::move(font); }
    const platform::ui::Font& font() const { return font_; }
    /// Where the works' web pages take their page from (see `platform::web::WebView::setPagePool`).
    void setPagePool(std::weak_ptr<platform::web::WebPagePool> pool) { pagePool_ = std::move(pool); }
    /// The groups in their order, each a licence and its works in list order.
    const std::vector<std::pair<std::string, std::vector<QJCreditItemPtr>>>& categorizedList() const {
        return categorizedList_;
    }
    const std::shared_ptr<platform::ui::TableView>& creditsTableView() const { return creditsTableView_; }
    const std::shared_ptr<platform::ui::ImageView>& headerImageView() const { return headerImageView_; }

    void viewDidLoad() override;
    void setupCategorizedList();

    int numberOfSectionsInTableView(platform::ui::TableView&) override;
    int tableViewNumberOfRowsInSection(platform::ui::TableView&, int section) override;
    std::optional<std::string> tableViewTitleForHeaderInSection(platform::ui::TableView&, int section) override;
    double tableViewHeightForHeaderInSection(platform::ui::TableView&, int) override { return 40; }
    double tableViewHeightForRowAtIndexPath(platform::ui::TableView&, const platform::ui::IndexPath&) override {
        return 44;
    }
    std::shared_ptr<platform::ui::TableViewCell> tableViewCellForRowAtIndexPath(
        platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(platform::ui::TableView& tableView,
                                          const platform::ui::IndexPath& indexPath) override;

private:
    const QJCreditItemPtr* itemAt(const platform::ui::IndexPath& indexPath) const;

    std::vector<QJCreditItemPtr> creditsList_;
    std::shared_ptr<platform::ui::Image> headerImage_;
    std::vector<std::pair<std::string, std::vector<QJCreditItemPtr>>> categorizedList_;
    std::shared_ptr<platform::ui::TableView> creditsTableView_;
    std::shared_ptr<platform::ui::ImageView> headerImageView_;
    platform::ui::Font font_{"HelveticaNeue-Light", 15};
    std::weak_ptr<platform::web::WebPagePool> pagePool_;
    const platform::UserDefaults* defaults_;
};

}  // namespace settingskit
