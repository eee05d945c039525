#pragma once

#include <memory>

#include "app/model/AppDiscoveryItem.hpp"
#include "app/model/UIMode.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/TableViewCell.hpp"

namespace app {

class ImageLoader;

/// A row of the recommended apps: a card with the app's round icon, its name and an "open"
/// arrow.
class AppDiscoveryTableViewCell : public platform::ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "AppDiscoveryTableViewCellIdentifier";
    static constexpr double kHeight = 81;
    /// The card's distance from the row's top, as the layout gives it.
    static constexpr double kDefaultTopSpace = 3;
    static constexpr double kIconSize = 60;

    /// A row in the colours of `mode`, the theme of the table that makes it; icons load
    /// through `images`.
    AppDiscoveryTableViewCell(const UIModePtr& mode, std::shared_ptr<ImageLoader> images);

    const AppDiscoveryItemPtr& appDiscoveryItem() const { return appDiscoveryItem_; }
    /// Shows the app's name, and its icon once the image loader has it.
    void setAppDiscoveryItem(AppDiscoveryItemPtr item);

    double bgViewTopLayoutConstraint() const { return bgViewTopLayoutConstraint_; }
    void setBgViewTopLayoutConstraint(double top);
    const std::shared_ptr<platform::ui::View>& bgView() const { return bgView_; }
    const std::shared_ptr<platform::ui::ImageView>& appIconImageView() const { return appIconImageView_; }
    const std::shared_ptr<platform::ui::Label>& appNameLabel() const { return appNameLabel_; }
    const std::shared_ptr<platform::ui::ImageView>& arrowImageView() const { return arrowImageView_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ImageLoader> images_;
    AppDiscoveryItemPtr appDiscoveryItem_;
    double bgViewTopLayoutConstraint_ = kDefaultTopSpace;
    std::shared_ptr<platform::ui::View> bgView_;
    std::shared_ptr<platform::ui::ImageView> appIconImageView_;
    std::shared_ptr<platform::ui::Label> appNameLabel_;
    std::shared_ptr<platform::ui::ImageView> arrowImageView_;
};

}  // namespace app
