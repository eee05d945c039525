#pragma once

#include <memory>

#include "platform/ui/CollectionViewFlowLayout.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Layer.hpp"
#include "platform/ui/TableViewCell.hpp"
#include "platform/ui/TextLayout.hpp"

namespace app {

/// Shared colours, text attributes and small views of the app's screens.
class UIUtil {
public:
    static platform::ui::Color colorForSponsoredContent();
    static platform::ui::Color colorForTumblrContent();
    static platform::ui::Color colorForTableBackground();
    /// Caption text: line spacing 4, tail truncation, left alignment.
    static platform::ui::TextAttributes attributesForCaptionText();
    /// Headline text: line spacing 2, tail truncation, left alignment.
    static platform::ui::TextAttributes attributesForHeadlineText();
    /// A flow layout without section insets or spacing, scrolling horizontally: pages of
    /// items side by side.
    static platform::ui::CollectionViewFlowLayout defaultCollectionViewLayout();
    /// A centred grey text row ("textCellID") with a clear background and no highlight.
    static std::shared_ptr<platform::ui::TableViewCell> textTableCell();

    /// Never set by the app; kept for the screens that read it.
    const std::shared_ptr<platform::ui::GradientLayer>& searchBarGradient() const { return searchBarGradient_; }

private:
    std::shared_ptr<platform::ui::GradientLayer> searchBarGradient_;
};

namespace image {
/// The image's visible pixels in `color`, each keeping its own opacity.
std::shared_ptr<platform::ui::Image> withColor(const platform::ui::Image& image, const platform::ui::Color& color);
}  // namespace image

}  // namespace app
