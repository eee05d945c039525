#pragma once

#include <memory>

#include "engine/sdk/KZJLayerAdapter.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"

namespace app {

class SettingsManager;

/// One button of the radar page's layer menu: a picture of the layer, a short title over
/// it, a selection bar along the top, and the layer it selects (none for a button without
/// a matching layer). Main thread only.
class RadarMenu : public platform::ui::Control {
public:
    static constexpr double kWidth = 84;
    static constexpr double kTitlePadding = 32;

    /// A button in the theme of `store`, the store of the radar page that makes it.
    RadarMenu(std::shared_ptr<SettingsManager> store, platform::ui::Rect frame);

    /// The title sized to its text plus 32 points, and the button as wide as the title.
    void autoSize();
    /// Widens (or narrows) the button, its title centred in it.
    void setWidth(double width);
    /// Re-applies the theme (after a theme change).
    void updateUI();
    /// Shown selected: the bar and a bold title; otherwise neither.
    void setChosen(bool chosen);
    void layoutSubviews() override;

    const std::shared_ptr<platform::ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<platform::ui::ImageView>& image() const { return image_; }
    const std::shared_ptr<platform::ui::View>& backView() const { return backView_; }
    const std::shared_ptr<engine::KZJLayerAdapter>& geoObject() const { return geoObject_; }
    void setGeoObject(std::shared_ptr<engine::KZJLayerAdapter> layer) { geoObject_ = std::move(layer); }

private:
    std::shared_ptr<SettingsManager> store_;
    void fitParts();

    std::shared_ptr<platform::ui::Label> titleLabel_;
    std::shared_ptr<platform::ui::ImageView> image_;
    std::shared_ptr<platform::ui::View> backView_;
    std::shared_ptr<engine::KZJLayerAdapter> geoObject_;
};

}  // namespace app
