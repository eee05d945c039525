#pragma once

#include <memory>
#include <string>
#include <variant>

#include "app/model/NavigationItem.hpp"
#include "app/model/SubcategoryItem.hpp"
#include "platform/foundation/TypedNotification.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/Layer.hpp"
#include "platform/ui/TableViewCell.hpp"

namespace app {

class NavigationMenuTableViewCell;

/// A row of the side menu's two menus: a title of one or more lines, a selection highlight
/// ending in an arrow (navigation rows whose item has sub-categories) and a favourite
/// button (such navigation rows and every sub-category row but the whole-category row).
/// The button turns the row's favourite mark and tells the side menu through the
/// favourite-button notification, whose object is the bound item; the side menu adds or
/// removes the favourite sub-categories in its own store. Main thread only.
class NavigationMenuTableViewCell : public platform::ui::TableViewCell {
public:
    using MenuItem = std::variant<std::monostate, NavigationItemPtr, SubcategoryItemPtr>;
    /// What the favourite-button notification carries: the row's item and whether it is a
    /// favourite now.
    struct FavoriteButtonClick {
        MenuItem item;
        bool isFavorite = false;
    };

    static constexpr const char* kReuseIdentifier = "SideMenuNavigationItemTableViewCell";
    /// The id of the sub-category row that stands for the whole category.
    static constexpr const char* kWholeCategoryID = "all_the_subcategory_things";
    static constexpr double kFavoriteButtonWidth = 44;
    static constexpr double kSelectionFadeDuration = 0.1875;

    explicit NavigationMenuTableViewCell(std::string reuseIdentifier = kReuseIdentifier);

    void setMenuItem(MenuItem item);
    const MenuItem& menuItem() const { return menuItem_; }
    const NavigationItemPtr& navigationItem() const { return navigationItem_; }
    const SubcategoryItemPtr& subcategoryItem() const { return subcategoryItem_; }

    /// The title; it takes the place of the platform row's own label.
    const std::shared_ptr<platform::ui::Label>& textLabel() const { return textLabel_; }
    const std::shared_ptr<platform::ui::Button>& favoriteButton() const { return favoriteButton_; }
    const std::shared_ptr<platform::ui::View>& selectedBackgroundViewContainer() const { return selectionContainer_; }
    const std::shared_ptr<platform::ui::ShapeLayer>& arrowShapeLayer() const { return arrowLayer_; }

    int favoriteButtonState() const { return favoriteButtonState_; }
    double rightEdgeOverlapValue() const { return rightEdgeOverlapValue_; }

    void setSelectedBackgroundColor(const platform::ui::Color& color);
    void updateUI();
    void setSelected(bool selected, bool animated = false) override;
    void showArrow(bool show);
    void showFavoriteButton(bool show);
    void autoSetFavoriteButtonState();
    void setFavoriteButtonState(int state);
    void setFavoriteButtonChecked(bool checked);
    void toggleFavoriteButtonState();
    void onFavoriteButtonClick();

    void layoutSubviews() override;

private:
    std::string boundName() const;
    bool isSelectionShown() const { return !selectionContainer_->isHidden(); }

    MenuItem menuItem_;
    NavigationItemPtr navigationItem_;
    SubcategoryItemPtr subcategoryItem_;
    int favoriteButtonState_ = 0;
    double rightEdgeOverlapValue_ = 10;
    double lastFrameWidth_ = 0;
    double lastFrameHeight_ = 0;
    std::shared_ptr<platform::ui::Label> textLabel_;
    std::shared_ptr<platform::ui::View> mainBackgroundView_;
    std::shared_ptr<platform::ui::View> selectionContainer_;
    std::shared_ptr<platform::ui::View> selectionFill_;
    std::shared_ptr<platform::ui::ShapeLayer> arrowLayer_;
    std::shared_ptr<platform::ui::Button> favoriteButton_;
    std::shared_ptr<platform::ui::Image> favoriteOffImageGray_, favoriteOnImageGray_;
    std::shared_ptr<platform::ui::Image> favoriteOffImageWhite_, favoriteOnImageWhite_;
    platform::ui::Color selectionColor_ = platform::ui::Color::clear();
};

namespace notifications {
/// A side-menu row's favourite button was tapped.
inline constexpr platform::NotificationKind<NavigationMenuTableViewCell::FavoriteButtonClick>
    kSideMenuFavoriteButtonClicked{"com.morlun.morlunnews.NotifSideMenuFavoriteButtonClicked"};
}  // namespace notifications

}  // namespace app
