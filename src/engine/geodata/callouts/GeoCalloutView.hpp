#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.hpp"
#include "platform/ui/TableView.hpp"
#include "platform/ui/View.hpp"

namespace platform::map {
class MapView;
}
namespace platform::ui {
class Image;
class ImageView;
class Label;
class Button;
}  // namespace platform::ui

namespace engine {

class CalloutBackground;
class GeoObjectInfoCell;
class KZJSettings;

/// The callout a tap on geo features opens: a dark panel centred in the map with a title,
/// a close button and a table of one section per drawer that was hit, one row per info cell.
/// Arrows at its bottom show that the table scrolls. Main thread only.
class GeoCalloutView : public platform::ui::View,
                       public platform::ui::TableViewDataSource,
                       public platform::ui::TableViewDelegate {
public:
    using Section = std::vector<std::shared_ptr<GeoObjectInfoCell>>;
    using Sections = std::vector<Section>;
    static constexpr const char* kCellIdentifier = "geoObjectCalloutCell";
    /// Room kept between the table and the map's height.
    static constexpr double kMapHeightMargin = 100;

    /// `engine`: the settings of the map's engine, which the close request carries (only that
    /// map's callout closes) and whose station resources hold the callout's own pictures (its
    /// arrows, close button and section grounds); they outlive the callout.
    static std::shared_ptr<GeoCalloutView> create(const platform::map::MapView& mapView, Sections sections,
                                                  const KZJSettings& engine);
    ~GeoCalloutView() override;

    /// Refits a single-cell callout to the map, then reloads the table and the arrows.
    void updateFrameWithMapView(const platform::map::MapView& mapView);
    /// The first cell's title for (sections x cells of the first section) items.
    std::string headerText() const;
    bool isSingleItem() const { return isSingleItem_; }
    /// Width: the widest cell; height: the cells and section headers, capped at `maxHeight`
    /// after each section.
    static platform::ui::Size tableSizeFromObjects(const Sections& sections, double maxHeight);
    /// The close button's action: posts "closeCalloutNotificationName" from its engine.
    void closeCalloutView();
    /// Shows the callout and decides which scroll arrows show.
    void viewBecomesVisible();
    /// Lets rows take new heights.
    void updateCalloutTable();
    /// An image view of `image` with `frame`, for a cell's icon.
    static std::shared_ptr<platform::ui::ImageView> iconWithFrame(std::shared_ptr<platform::ui::Image> image,
                                                                  platform::ui::Rect frame);

    const Sections& geoObjects() const { return geoObjects_; }
    const std::shared_ptr<platform::ui::TableView>& geoObjectsTable() const { return geoObjectsTable_; }
    const std::shared_ptr<CalloutBackground>& mainView() const { return mainView_; }
    const std::shared_ptr<platform::ui::ImageView>& topArrowView() const { return topArrowView_; }
    const std::shared_ptr<platform::ui::ImageView>& bottomArrowView() const { return bottomArrowView_; }
    const std::shared_ptr<platform::ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<platform::ui::Button>& closeButton() const { return closeButton_; }

    // The table's data source and delegate.
    int numberOfSectionsInTableView(platform::ui::TableView&) override;
    int tableViewNumberOfRowsInSection(platform::ui::TableView&, int section) override;
    std::shared_ptr<platform::ui::TableViewCell> tableViewCellForRowAtIndexPath(
        platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(platform::ui::TableView&,
                                            const platform::ui::IndexPath& indexPath) override;
    double tableViewHeightForHeaderInSection(platform::ui::TableView&, int section) override;
    std::shared_ptr<platform::ui::View> tableViewViewForHeaderInSection(platform::ui::TableView& tableView,
                                                                        int section) override;
    void scrollViewDidScroll(platform::ui::ScrollView&) override;

private:
    GeoCalloutView(Sections sections, const KZJSettings& engine);
    void build(const platform::map::MapView& mapView);
    platform::ui::Color calloutTableSeparatorColor() const;
    static double headerHeight(const Sections& sections, int section);
    /// The scroll view the arrows follow: a single section's last cell's own, or the table.
    platform::ui::ScrollView* arrowsScrollView() const;
    void updateBottomArrow(platform::ui::ScrollView& scrollView);

    Sections geoObjects_;
    const KZJSettings& engine_;
    bool isSingleItem_ = false;
    std::shared_ptr<CalloutBackground> mainView_;
    std::shared_ptr<platform::ui::TableView> geoObjectsTable_;
    std::shared_ptr<platform::ui::ImageView> bottomArrowView_;
    std::shared_ptr<platform::ui::ImageView> topArrowView_;
    std::shared_ptr<platform::ui::Label> titleLabel_;
    std::shared_ptr<platform::ui::Button> closeButton_;
    std::vector<platform::ObserverToken> observers_;
};

}  // namespace engine
