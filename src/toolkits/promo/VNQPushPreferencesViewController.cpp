/*
 * Shows push preferences as a grouped table with one section per top-level node, and writes switch
 * changes back into the shared nodes. loadView fills three lists that run in step, one entry per
 * section: the full rows, the rows now shown, and the collapsed flag. The table reads only the
 * shown rows; a tap on a top row moves children in or out of them through collapseItems, while
 * switchChanged works on the full rows so that hidden children change too. The delegate hears of
 * changes and of the close button.
 */
#include "toolkits/promo/VNQPushPreferencesViewController.hpp"

#include <cairo.h>

#include <cmath>

#include "platform/ui/Image.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/TableViewCell.hpp"
#include "platform/ui/Window.hpp"
#include "toolkits/promo/VNQPushNotificationService.hpp"

namespace promo {

using platform::ui::Color;
using platform::ui::IndexPath;
using platform::ui::Rect;

namespace {

constexpr double kBarHeight = 44;
// In points; the bitmap is this times the screen scale, and the cell's image frame uses the same
// number.
constexpr double kTrianglePoints = 12;

struct Triangles {
    std::shared_ptr<platform::ui::Image> closed, open, none;
    int side = 0;
};

// Made once, when the first cell is made, and shared by every screen.
const Triangles& triangles() {
    // A local static is built on first use, so the main screen's scale is read then and kept for
    // the life of the process.
    static const Triangles made = [] {
        Triangles t;
        const double scale = platform::ui::Screen::main().scale();
        // Pixels, cut down to a whole number: 12 points give 24 at scale 2, and 15 at scale 1.3.
        t.side = static_cast<int>(scale * kTrianglePoints);
        const Color grey = Color::rgba(0.5, 0.5, 0.5, 1);
        auto image = [&](double rotation, const Color& color) {
            // An image that cannot be made from the PNG data becomes null here instead of an
            // error.
            return platform::ui::Image::fromData(VNQDisclosureSwitch::switchWithWidth(t.side, t.side, rotation, color),
                                                 scale)
                .valueOr(nullptr);
        };
        t.closed = image(0, grey);
        t.open = image(90, grey);
        // Fully transparent but as large as the others, so a top row without children has the same
        // image size as one with them.
        t.none = image(0, Color::rgba(1, 1, 1, 0));
        return t;
    }();
    return made;
}

}  // namespace

// Fills one three-cornered path; cairo's y axis grows downwards. For 24 x 24 the corners are
// (0,0), (24,0), (12,24) at rotation 90, and (0,0), (24,12), (0,24) otherwise. The scale of 1
// given to draw keeps width and height in pixels; the screen scale comes in only when the PNG is
// read back.
std::string VNQDisclosureSwitch::switchWithWidth(int width, int height, double rotation, const Color& color) {
    auto image =
        platform::ui::Image::draw({static_cast<double>(width), static_cast<double>(height)}, 1, [&](cairo_t* cr) {
            cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
            cairo_move_to(cr, 0, 0);
            if (rotation == 90) {
                cairo_line_to(cr, width, 0);
                cairo_line_to(cr, width / 2.0, height);
            } else {
                cairo_line_to(cr, width, height / 2.0);
                cairo_line_to(cr, 0, height);
            }
            cairo_close_path(cr);
            cairo_fill(cr);
        });
    // A failed drawing gives empty data rather than an error.
    return image ? image->pngData() : std::string();
}

std::shared_ptr<VNQPushPreferencesViewController>
VNQPushPreferencesViewController::pushPreferencesViewControllerWithOptions(const VNQPushNotificationService& service,
                                                                           const VNQPushPreferencesOptions& options) {
    // The constructor is private, so std::make_shared cannot call it. The screen must be held by a
    // shared pointer because loadView calls shared_from_this.
    std::shared_ptr<VNQPushPreferencesViewController> screen(new VNQPushPreferencesViewController(service));
    screen->navBar_ = options.navigationBar;
    screen->closeButton_ = options.closeButton;
    screen->navItem_ = options.navigationItem;
    if (options.tintColor)
        screen->navBarTintColor_ = options.tintColor;
    else
        screen->setDefaultTintColor();
    return screen;
}

// Stores the colour only; loadView puts it on the bar, so a call after the view has loaded does
// not change what is shown.
void VNQPushPreferencesViewController::setDefaultTintColor() {
    auto* window = platform::ui::Window::keyWindow();
    navBarTintColor_ = window && window->hasOwnTintColor() ? window->tintColor() : Color::white();
}

// Takes the top nodes and their direct children; deeper levels get no row. Each section starts
// collapsed, so a top node with three children has four full rows but one shown. The nodes are
// shared with the caller, not copied, which is how a switch change reaches its tree.
void VNQPushPreferencesViewController::parseData(const std::vector<VNQPushPreferenceItemPtr>& preferences) {
    pushPreferencesArray_.clear();
    tableData_.clear();
    topLevelCollapsedStatuses_.clear();
    for (const auto& top : preferences) {
        tableData_.push_back({top});
        std::vector<VNQPushPreferenceItemPtr> section{top};
        for (const auto& child : top->preferences()) section.push_back(child);
        pushPreferencesArray_.push_back(std::move(section));
        topLevelCollapsedStatuses_.push_back(true);
    }
}

void VNQPushPreferencesViewController::loadView() {
    auto view = std::make_shared<platform::ui::View>(platform::ui::Screen::main().bounds());
    view->setAutoresizingMask(platform::ui::AutoresizingFlexibleWidth | platform::ui::AutoresizingFlexibleHeight |
                              platform::ui::AutoresizingFlexibleTopMargin);
    view->setBackgroundColor(Color::white());
    setView(view);
    // Read once, when the view is loaded; the sections do not follow a later fetch unless
    // parseData is called again.
    parseData(service_.pushNotificationPreferences());
    const double w = view->bounds().width();
    const double h = view->bounds().height();

    if (!navBar_) {
        navBar_ = std::make_shared<platform::ui::NavigationBar>();
        // Only a bar made here gets the black background; one from the host keeps its own, though
        // the frame and tint below are set on both.
        navBar_->setBarTintColor(Color::black());
    }
    navBar_->setFrame({0, 0, w, kBarHeight});
    navBar_->setAutoresizingMask(platform::ui::AutoresizingFlexibleWidth);
    if (navBarTintColor_) navBar_->setTintColor(*navBarTintColor_);

    // This object keeps the button and the button keeps its action, so a strong pointer in the
    // action would form a cycle that never frees the screen.
    std::weak_ptr<VNQPushPreferencesViewController> weak =
        std::static_pointer_cast<VNQPushPreferencesViewController>(shared_from_this());
    if (!closeButton_)
        closeButton_ = platform::ui::BarButtonItem::withSystemItem(platform::ui::BarButtonItem::SystemItem::Done);
    closeButton_->setAction([weak](platform::ui::BarButtonItem&) {
        if (auto self = weak.lock()) self->closePreferences();
    });
    if (navItem_) {
        // A host's item keeps its title but loses its buttons on both sides, which leaves the
        // close button as the only one.
        navItem_->setLeftBarButtonItems({});
        navItem_->setRightBarButtonItems({});
    } else {
        navItem_ = std::make_shared<platform::ui::NavigationItem>("Preferences");
    }
    navItem_->setRightBarButtonItem(closeButton_);
    navBar_->setItems({navItem_});

    // The table takes what the bar leaves: a view 480 high gives it 436, starting at 44.
    tableView_ = std::make_shared<platform::ui::TableView>(Rect{0, kBarHeight, w, h - kBarHeight},
                                                           platform::ui::TableViewStyle::Grouped);
    tableView_->setAutoresizingMask(platform::ui::AutoresizingFlexibleWidth | platform::ui::AutoresizingFlexibleHeight |
                                    platform::ui::AutoresizingFlexibleTopMargin);
    auto self = std::static_pointer_cast<VNQPushPreferencesViewController>(shared_from_this());
    tableView_->setDataSource(std::weak_ptr<platform::ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::weak_ptr<platform::ui::TableViewDelegate>(self));
    view->addSubview(tableView_);
    view->addSubview(navBar_);
}

void VNQPushPreferencesViewController::viewDidLoad() {
    platform::ui::ViewController::viewDidLoad();
    // Told here and not from the factory, because the table and the default bar parts exist only
    // once loadView has run.
    if (auto d = delegate()) d->pushPreferencesViewCreated(*this);
}

int VNQPushPreferencesViewController::numberOfSectionsInTableView(platform::ui::TableView&) {
    return static_cast<int>(tableData_.size());
}

int VNQPushPreferencesViewController::tableViewNumberOfRowsInSection(platform::ui::TableView&, int section) {
    if (section < 0 || section >= static_cast<int>(tableData_.size())) return 0;
    return static_cast<int>(tableData_[static_cast<std::size_t>(section)].size());
}

std::shared_ptr<platform::ui::TableViewCell> VNQPushPreferencesViewController::tableViewCellForRowAtIndexPath(
    platform::ui::TableView& table, const IndexPath& indexPath) {
    auto cell = table.dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell) {
        cell =
            std::make_shared<platform::ui::TableViewCell>(platform::ui::TableViewCellStyle::Default, kCellIdentifier);
        auto toggle = std::make_shared<platform::ui::Switch>();
        std::weak_ptr<VNQPushPreferencesViewController> weak =
            std::static_pointer_cast<VNQPushPreferencesViewController>(shared_from_this());
        // The cell owns the switch and the switch owns the handler, so the handler holds the cell
        // weakly.
        std::weak_ptr<platform::ui::TableViewCell> weakCell = cell;
        toggle->addTarget(
            [weak, weakCell](platform::ui::Control& control) {
                auto self = weak.lock();
                auto owner = weakCell.lock();
                if (!self || !owner || !self->tableView_) return;
                // The row is looked up when the switch changes, not remembered from when the cell
                // was made, because a reused cell may by then show another row.
                if (auto path = self->tableView_->indexPathForCell(owner.get()))
                    self->switchChanged(static_cast<platform::ui::Switch&>(control), *path);
            },
            platform::ui::ControlEventValueChanged);
        cell->setAccessoryView(toggle);
        cell->setSelectionStyle(platform::ui::TableViewCellSelectionStyle::None);
        cell->textLabel()->setTextColor(Color::black());
    }
    // Indexes without a range check: the table must ask only for rows counted by the two methods
    // above.
    const auto& node = tableData_[static_cast<std::size_t>(indexPath.section)][static_cast<std::size_t>(indexPath.row)];
    cell->textLabel()->setText(node->preferenceTitle());
    // The cast holds because cells of this identifier are made above, with a Switch as accessory.
    static_cast<platform::ui::Switch&>(*cell->accessoryView()).setOn(node->preferenceValue());
    cell->setIndentationLevel(indexPath.row == 0 ? 1 : 3);
    if (indexPath.row == 0) {
        const auto& images = triangles();
        const bool collapsed = topLevelCollapsedStatuses_[static_cast<std::size_t>(indexPath.section)];
        cell->imageView()->setImage(node->hasChildren() ? (collapsed ? images.closed : images.open) : images.none);
        cell->setIndentationWidth(0);
        cell->imageView()->setFrame({0, 0, kTrianglePoints, kTrianglePoints});
    } else {
        // A reused cell may still carry the triangle of a top row.
        cell->imageView()->setImage(nullptr);
    }
    return cell;
}

void VNQPushPreferencesViewController::tableViewDidSelectRowAtIndexPath(platform::ui::TableView& table,
                                                                        const IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, false);
    const auto section = static_cast<std::size_t>(indexPath.section);
    // Children do not expand, and a section with only its top row has nothing to show or hide.
    if (indexPath.row != 0 || section >= pushPreferencesArray_.size() || pushPreferencesArray_[section].size() < 2)
        return;
    const bool collapse = !topLevelCollapsedStatuses_[section];
    topLevelCollapsedStatuses_[section] = collapse;
    // collapseItems names only child rows to the table, so the triangle of the top row is changed
    // here, if the table has a cell for it.
    if (auto cell = table.cellForRowAtIndexPath(indexPath))
        cell->imageView()->setImage(collapse ? triangles().closed : triangles().open);
    collapseItems(collapse, indexPath);
}

// Moves a section's children out of or into the shown rows. It neither reads nor sets the
// collapsed flag, which the caller flips first, and it expects a real change: expanding an open
// section would append the children a second time.
void VNQPushPreferencesViewController::collapseItems(bool collapse, const IndexPath& indexPath) {
    const auto section = static_cast<std::size_t>(indexPath.section);
    auto rows = tableData_[section];
    std::vector<IndexPath> paths;
    if (collapse) {
        // Row 0, the top node, stays. With three children the paths come out as rows 3, 2, 1.
        for (int row = static_cast<int>(rows.size()) - 1; row >= 1; --row) {
            rows.pop_back();
            paths.push_back({indexPath.section, row});
        }
    } else {
        const auto& all = pushPreferencesArray_[section];
        for (std::size_t i = 1; i < all.size(); ++i) {
            rows.push_back(all[i]);
            paths.push_back({indexPath.section, static_cast<int>(i)});
        }
    }
    // The new rows must be in place before the table is told, since tableViewNumberOfRowsInSection
    // counts from this list.
    tableData_[section] = std::move(rows);
    if (collapse)
        tableView_->deleteRowsAtIndexPaths(paths, platform::ui::TableViewRowAnimation::Top);
    else
        tableView_->insertRowsAtIndexPaths(paths, platform::ui::TableViewRowAnimation::Top);
}

void VNQPushPreferencesViewController::switchChanged(platform::ui::Switch& toggle, const IndexPath& indexPath) {
    const auto section = static_cast<std::size_t>(indexPath.section);
    // A negative section becomes a huge number in the cast and is caught here too.
    if (section >= pushPreferencesArray_.size()) return;
    // An expanded section shows its rows in the order of the full list, so the table's row serves
    // as the index here.
    const auto& entry = pushPreferencesArray_[section];
    std::map<std::string, VNQPushPreferenceItemPtr> changed;
    const bool on = toggle.isOn();
    if (indexPath.row > 0) {
        const auto row = static_cast<std::size_t>(indexPath.row);
        if (row >= entry.size()) return;
        const auto& parent = entry[0];
        const auto& child = entry[row];
        child->updateValue(on);
        changed[child->preferenceID()] = child;
        // A child switched on switches its parent on; switching it off leaves the parent.
        if (on && !parent->preferenceValue()) {
            parent->updateValue(true);
            // The parent's switch sits on another row, so the table has to reload to show it on.
            tableView_->reloadData();
            changed[parent->preferenceID()] = parent;
        }
    } else {
        // The top switch sets its whole section, shown or not, and reports every node even if its
        // value was already right: a top node with three children gives four entries.
        for (const auto& node : entry) {
            node->updateValue(on);
            changed[node->preferenceID()] = node;
        }
        tableView_->reloadData();
    }
    // Comes last, so the delegate sees nodes that already hold their new values.
    if (auto d = delegate()) d->pushPreferencesViewPreferenceItemsChanged(*this, changed);
}

void VNQPushPreferencesViewController::closePreferences() {
    // Without a delegate the close button does nothing; the screen does not remove itself.
    if (auto d = delegate()) d->closePushPreferencesView(*this);
}

}  // namespace promo
