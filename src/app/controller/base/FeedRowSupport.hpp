#pragma once

#include <memory>
#include <string>

#include "platform/ui/Color.hpp"
#include "platform/ui/Font.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/TextLayout.hpp"

namespace platform::ui {
class Image;
class ImageView;
class Label;
}  // namespace platform::ui

namespace app {
class Article;
class ImageLoader;
}  // namespace app

namespace app::feed {

/// The picture rows show while theirs loads or when an article has none.
std::shared_ptr<platform::ui::Image> missingImage();
/// The play symbol over a lead picture and over a thumbnail.
std::shared_ptr<platform::ui::Image> leadPlayIcon();
std::shared_ptr<platform::ui::Image> thumbPlayIcon();
/// A play symbol centred in `frame` with a soft dark shadow, as rows lay it over pictures.
std::shared_ptr<platform::ui::ImageView> playIconView(platform::ui::Rect frame,
                                                      std::shared_ptr<platform::ui::Image> icon);

/// A title with fixed line heights, as the feed's rows set them.
platform::ui::AttributedString titleText(const std::string& text, double lineHeight,
                                         platform::ui::TextAlignment alignment, platform::ui::LineBreakMode lineBreak);

/// Shows an article in a row: its picture through `images` (the placeholder, scaled to cover
/// `placeholderSize`, when it has none) and its decoded title.
void showArticle(ImageLoader& images, const Article& article, const std::shared_ptr<platform::ui::ImageView>& imageView,
                 platform::ui::Size placeholderSize, platform::ui::Label& titleLabel, double titleLineHeight,
                 platform::ui::TextAlignment alignment, platform::ui::LineBreakMode lineBreak);

}  // namespace app::feed
