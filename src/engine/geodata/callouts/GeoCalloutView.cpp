/*
 * Builds the callout panel over the map and serves as data source and delegate of the table that
 * lists its info cells. Creation drops empty sections, measures the cells, lays out panel, title,
 * close button, table and arrows, loads the table and only then subscribes to each cell's
 * notifications. Those notifications later refresh the row heights or the scroll arrows. The
 * cells' own frames are the one source of sizes, for the panel as well as for the rows.
 */
#include "engine/geodata/callouts/GeoCalloutView.hpp"

#include <algorithm>
#include <cmath>

#include "engine/foundation/images/KZJImage.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/geodata/callouts/CalloutBackground.hpp"
#include "engine/geodata/callouts/GeoObjectInfoCell.hpp"
#include "platform/map/MapView.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Font.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/TableViewCell.hpp"

namespace engine {

using platform::ui::Color;
using platform::ui::Rect;

namespace {

constexpr double kTitleHeight = 25;
// The strip below the table, in which the arrows are placed.
constexpr double kBottomSpace = 15;
// Marks the info cell inside a table cell, so that it can be found and taken out when the table
// cell is reused.
constexpr long kInfoCellTag = 1;

// Arrows start hidden and are shown only once the scroll position is known. The flexible top
// margin keeps them at the panel's bottom if its height changes.
std::shared_ptr<platform::ui::ImageView> arrowView(const char* imageName, const KZJStationResources& resources) {
    auto image = KZJImage::imageNamed(imageName, resources);
    auto view = std::make_shared<platform::ui::ImageView>(image);
    view->setHidden(true);
    view->setAutoresizingMask(platform::ui::AutoresizingFlexibleTopMargin);
    return view;
}

/// The ground of a section header: the image stretched by its caps as a left cap of 0 and a
/// top cap of 3 give them. It stretches across as a whole; down, its 3-point top (with the
/// light rule) and the rows below the one that stretches keep their height, so the rule stays
/// a hairline however tall the legend.
std::shared_ptr<platform::ui::Image> sectionHeaderBackground(const KZJStationResources& resources) {
    constexpr double kTopCap = 3;
    auto image = KZJImage::imageNamed("calloutBackground.png", resources);
    if (!image) return nullptr;
    // The insets run top, left, bottom, right. An image 20 high gets a bottom inset of 16, which
    // leaves one row to stretch; the max keeps the inset from going negative for an image under 4
    // high.
    return image->stretchable({kTopCap, 0, std::max(0.0, image->size().height - kTopCap - 1), 0});
}

}  // namespace

std::shared_ptr<platform::ui::ImageView> GeoCalloutView::iconWithFrame(std::shared_ptr<platform::ui::Image> image,
                                                                       platform::ui::Rect frame) {
    auto icon = std::make_shared<platform::ui::ImageView>(std::move(image));
    icon->setFrame(frame);
    return icon;
}

std::shared_ptr<GeoCalloutView> GeoCalloutView::create(const platform::map::MapView& mapView, Sections sections,
                                                       const KZJSettings& engine) {
    std::shared_ptr<GeoCalloutView> callout(new GeoCalloutView(std::move(sections), engine));
    // build uses shared_from_this for the button, the table and the observers, so it has to run
    // after a shared_ptr owns the callout.
    callout->build(mapView);
    return callout;
}

GeoCalloutView::GeoCalloutView(Sections sections, const KZJSettings& engine)
    : geoObjects_(std::move(sections)), engine_(engine) {
    // Empty lists are no sections: every section has a first cell to ask for its header.
    std::erase_if(geoObjects_, [](const Section& section) { return section.empty(); });
    // The count runs over all sections, so a single item means one section with one cell.
    // updateFrameWithMapView depends on that when it takes the first cell of the first section.
    std::size_t count = 0;
    for (const auto& section : geoObjects_) count += section.size();
    isSingleItem_ = count == 1;
}

GeoCalloutView::~GeoCalloutView() {
    observers_.clear();
}

// The first cell answers for its whole section. The index is not checked, so it must lie within
// `sections`.
double GeoCalloutView::headerHeight(const Sections& sections, int section) {
    const auto& cells = sections[static_cast<std::size_t>(section)];
    return cells.empty() ? 0 : cells.front()->heightForHeaderInSection(section);
}

// The width is that of the widest cell; the height adds up cells and headers and is capped after
// each section. With a maximum of 300, two sections of two 70-high cells and an 18-high header
// give 158, then 316 cut to 300. A negative maximum ends as 0.
platform::ui::Size GeoCalloutView::tableSizeFromObjects(const Sections& sections, double maxHeight) {
    double width = 0, height = 0;
    for (std::size_t s = 0; s < sections.size(); ++s) {
        for (const auto& cell : sections[s]) {
            width = std::max(width, cell->frame().width());
            height += cell->frame().height();
        }
        height = std::min(height + headerHeight(sections, static_cast<int>(s)), maxHeight);
    }
    return {width, std::max(0.0, height)};
}

std::string GeoCalloutView::headerText() const {
    if (geoObjects_.empty()) return {};
    const long items = static_cast<long>(geoObjects_.size() * geoObjects_.front().size());
    return geoObjects_.front().front()->headerForItemsCount(items).value_or("");
}

Color GeoCalloutView::calloutTableSeparatorColor() const {
    return isSingleItem_ ? Color::clear() : Color::lightGray();
}

void GeoCalloutView::build(const platform::map::MapView& mapView) {
    const Rect map = mapView.frame();
    const auto [w, h] = tableSizeFromObjects(geoObjects_, map.height() - kMapHeightMargin);
    // The table sits 2 points in from either side, hence the 4. A table 260 high gives a panel of
    // 300.
    const double panelWidth = w + 4, panelHeight = h + kTitleHeight + kBottomSpace;
    // Centres the panel: the 2 is half of the extra width, and the 40 is kTitleHeight plus
    // kBottomSpace and must change with them. On a 1000 by 700 map, a 400 by 260 table puts the
    // 404 by 300 panel at 298, 200. Rounding keeps the origin on whole points.
    setFrame({std::round((map.width() - w) / 2 - 2), std::round((map.height() - h - 40) / 2), panelWidth, panelHeight});
    setBackgroundColor(Color::clear());
    setOpaque(false);

    // An opaque panel: at nine tenths the map's roads and county lines ran through its text.
    mainView_ = std::make_shared<CalloutBackground>(Rect{0, 0, panelWidth, panelHeight},
                                                    std::array<double, 4>{0.137, 0.137, 0.137, 1}, Color::black());
    addSubview(mainView_);

    closeButton_ =
        platform::ui::Button::create(platform::ui::Button::Type::Custom,
                                     Rect{panelWidth - 5 - gCloseIconWidth, 5, gCloseIconWidth, gCloseIconHeigh});
    closeButton_->setImage(KZJImage::imageNamed("close_icon.png", engine_.stationResources()));
    // The callout owns the button, so a strong pointer in its handler would keep both alive for
    // good. The observers below reuse this weak pointer.
    std::weak_ptr<GeoCalloutView> weak = std::static_pointer_cast<GeoCalloutView>(shared_from_this());
    closeButton_->addTarget(
        [weak](platform::ui::Control&) {
            if (auto self = weak.lock()) self->closeCalloutView();
        },
        platform::ui::ControlEventTouchUpInside);
    mainView_->addSubview(closeButton_);

    titleLabel_ = std::make_shared<platform::ui::Label>(Rect{10, 0, w, kTitleHeight});
    titleLabel_->setBackgroundColor(Color::clear());
    titleLabel_->setTextColor(Color::white());
    titleLabel_->setFont(platform::ui::Font::boldSystemFont(13));
    titleLabel_->setAdjustsFontSizeToFitWidth(true);
    titleLabel_->setText(headerText());
    mainView_->addSubview(titleLabel_);

    // Section headers are not shown, so a line parts the title from the rows.
    auto separator = std::make_shared<platform::ui::View>(Rect{2, kTitleHeight, w, 1});
    separator->setBackgroundColor(calloutTableSeparatorColor());
    mainView_->addSubview(separator);

    geoObjectsTable_ = std::make_shared<platform::ui::TableView>(Rect{2, kTitleHeight, w, h});
    geoObjectsTable_->setAllowsSelection(false);
    geoObjectsTable_->setBackgroundColor(Color::clear());
    geoObjectsTable_->setSeparatorColor(calloutTableSeparatorColor());
    geoObjectsTable_->setBounces(!isSingleItem_);
    // The table needs both roles set before reloadData below, which gets its sections and rows
    // through them.
    auto self = std::static_pointer_cast<GeoCalloutView>(shared_from_this());
    geoObjectsTable_->setDataSource(std::static_pointer_cast<platform::ui::TableViewDataSource>(self));
    geoObjectsTable_->setDelegate(std::static_pointer_cast<platform::ui::TableViewDelegate>(self));
    mainView_->addSubview(geoObjectsTable_);

    bottomArrowView_ = arrowView("down_callout.png", engine_.stationResources());
    topArrowView_ = arrowView("up_callout.png", engine_.stationResources());
    const platform::ui::Size down = bottomArrowView_->frame().size;
    const platform::ui::Size up = topArrowView_->frame().size;
    // Puts the down arrow's lower edge 4 points above the panel's: a panel 300 high and an arrow
    // 10 high give 286. The up arrow shares this top edge.
    const double arrowY = panelHeight - down.height - 4;
    bottomArrowView_->setFrame({90, arrowY, down.width, down.height});
    topArrowView_->setFrame({panelWidth - 90, arrowY, up.width, up.height});
    mainView_->addSubview(bottomArrowView_);
    mainView_->addSubview(topArrowView_);

    // The rows must be loaded and laid out first, because viewBecomesVisible compares the
    // content's height with the visible height.
    geoObjectsTable_->reloadData();
    geoObjectsTable_->layoutIfNeeded();
    viewBecomesVisible();

    // Each cell tells its own callout of its changes.
    auto& center = platform::NotificationCenter::defaultCenter();
    // The cell pointer passed to each observer picks out notifications sent by that cell, so cells
    // of another callout do not reach this one.
    for (const auto& section : geoObjects_) {
        for (const auto& cell : section) {
            observers_.push_back(platform::observeNotification(center, gUpdateCalloutTable, cell.get(), [weak] {
                if (auto callout = weak.lock()) callout->updateCalloutTable();
            }));
            observers_.push_back(
                platform::observeNotification(center, gDidShowVRDNExtendedInfoCell, cell.get(), [weak] {
                    if (auto callout = weak.lock()) callout->viewBecomesVisible();
                }));
            // When the arrows follow a cell's own scroll view, its movement is passed on here to
            // the same method that handles the table's scrolling.
            observers_.push_back(
                platform::observeNotification(center, gDidScrollVRDNExtendedInfoCell, cell.get(), [weak] {
                    if (auto callout = weak.lock())
                        if (auto* scroll = callout->arrowsScrollView()) callout->scrollViewDidScroll(*scroll);
                }));
        }
    }
}

void GeoCalloutView::updateFrameWithMapView(const platform::map::MapView& mapView) {
    if (isSingleItem_) {
        // Only a lone cell is fitted to the new map height; several cells keep their sizes and the
        // table scrolls.
        const auto size = tableSizeFromObjects(geoObjects_, mapView.frame().height() - kMapHeightMargin);
        // The table holds the cell's section header above it: the cell gets the rest, or
        // its page dots and the bottom of its pages fall below the callout.
        const double header = headerHeight(geoObjects_, 0);
        // The measured height includes the header, so a height of 300 with an 18-high header
        // leaves 282 for the cell.
        geoObjects_.front().front()->fitToCallout({size.width, size.height - header});
    }
    geoObjectsTable_->reloadData();
    viewBecomesVisible();
}

// This only announces the wish to close; the callout does not remove itself here. The settings
// object goes along as sender, so listeners can tell engines apart.
void GeoCalloutView::closeCalloutView() {
    platform::NotificationCenter::defaultCenter().post(gCloseCalloutNotificationName, &engine_);
}

// With exactly one section the arrows follow the scroll view of its last cell, which may be null;
// callers then leave the arrows alone. Otherwise they follow the table.
platform::ui::ScrollView* GeoCalloutView::arrowsScrollView() const {
    if (geoObjects_.size() == 1) return geoObjects_.front().back()->ownScrollView();
    return geoObjectsTable_.get();
}

void GeoCalloutView::updateBottomArrow(platform::ui::ScrollView& scrollView) {
    // What is left from the current offset to the end of the content. With a content height of 500
    // and a view 300 high, offset 100 leaves 400 and shows the arrow, while offset 200 leaves 300
    // and hides it.
    const double remaining = scrollView.contentSize().height - scrollView.contentOffset().y;
    const bool hidden = scrollView.frame().height() >= remaining;
    bottomArrowView_->setHidden(hidden);
    if (&scrollView == geoObjectsTable_.get()) geoObjectsTable_->setScrollEnabled(!hidden);
}

void GeoCalloutView::viewBecomesVisible() {
    setHidden(false);
    if (auto* scroll = arrowsScrollView()) updateBottomArrow(*scroll);
}

void GeoCalloutView::scrollViewDidScroll(platform::ui::ScrollView& scrollView) {
    auto* followed = arrowsScrollView();
    // The table reports its scrolling here even when the arrows follow a cell's scroll view; such
    // calls must not move the arrows.
    if (!followed || followed != &scrollView) return;
    const double remaining = scrollView.contentSize().height - scrollView.contentOffset().y;
    // Unlike updateBottomArrow, this leaves the table's scrolling switched on. The test is also
    // true at the end of the content, where switching it off would keep the user from scrolling
    // back up.
    bottomArrowView_->setHidden(scrollView.frame().height() >= remaining);
    // An offset can drop below 0 while the content bounces, so anything up to 0 counts as the top.
    topArrowView_->setHidden(scrollView.contentOffset().y <= 0);
}

void GeoCalloutView::updateCalloutTable() {
    // Nothing is inserted or reloaded between the two calls. The empty pair is the UIKit idiom for
    // having a table ask for its row heights again, which here come from the cells' current
    // frames.
    geoObjectsTable_->beginUpdates();
    geoObjectsTable_->endUpdates();
}

int GeoCalloutView::numberOfSectionsInTableView(platform::ui::TableView&) {
    return static_cast<int>(geoObjects_.size());
}

int GeoCalloutView::tableViewNumberOfRowsInSection(platform::ui::TableView&, int section) {
    // An unknown section has no rows. The methods below index without such a check and rely on
    // being asked only for sections and rows reported here.
    if (section < 0 || section >= static_cast<int>(geoObjects_.size())) return 0;
    return static_cast<int>(geoObjects_[static_cast<std::size_t>(section)].size());
}

std::shared_ptr<platform::ui::TableViewCell> GeoCalloutView::tableViewCellForRowAtIndexPath(
    platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell)
        cell =
            std::make_shared<platform::ui::TableViewCell>(platform::ui::TableViewCellStyle::Default, kCellIdentifier);
    // A reused table cell may still hold the info cell of another row, which would show under the
    // new one. The search can return the content view itself if it carries the tag, and that must
    // stay.
    if (auto* old = cell->contentView()->viewWithTag(kInfoCellTag); old && old != cell->contentView().get())
        old->removeFromSuperview();
    const auto& info =
        geoObjects_[static_cast<std::size_t>(indexPath.section)][static_cast<std::size_t>(indexPath.row)];
    const Rect frame = info->frame();
    // Narrower cells are widened to the table, while the height stays as it is because
    // tableViewHeightForRowAtIndexPath reads it from this frame.
    info->setFrame({frame.x(), frame.y(), tableView.frame().width(), frame.height()});
    info->setTag(kInfoCellTag);
    cell->contentView()->addSubview(info);
    cell->setBackgroundColor(Color::clear());
    return cell;
}

double GeoCalloutView::tableViewHeightForRowAtIndexPath(platform::ui::TableView&,
                                                        const platform::ui::IndexPath& indexPath) {
    return geoObjects_[static_cast<std::size_t>(indexPath.section)][static_cast<std::size_t>(indexPath.row)]
        ->frame()
        .height();
}

double GeoCalloutView::tableViewHeightForHeaderInSection(platform::ui::TableView&, int section) {
    // Uses the same helper as tableSizeFromObjects, so the room measured for headers matches what
    // the table is told.
    return headerHeight(geoObjects_, section);
}

std::shared_ptr<platform::ui::View> GeoCalloutView::tableViewViewForHeaderInSection(platform::ui::TableView& tableView,
                                                                                    int section) {
    // front() is valid because the constructor removed empty sections. A first cell without a
    // legend means no header view.
    auto legend = geoObjects_[static_cast<std::size_t>(section)].front()->legendForSection(section);
    if (!legend) return nullptr;
    const double width = tableView.frame().width();
    auto header = std::make_shared<platform::ui::ImageView>(Rect{0, 0, width, legend->frame().height()});
    header->setImage(sectionHeaderBackground(engine_.stationResources()));
    header->setContentMode(platform::ui::ContentMode::ScaleToFill);
    const Rect frame = legend->frame();
    // Centres the legend across the header and keeps its own size: 300 wide in a 400-wide table
    // starts at 50.
    legend->setFrame({(width - frame.width()) / 2, frame.y(), frame.width(), frame.height()});
    header->addSubview(legend);
    return header;
}

}  // namespace engine
