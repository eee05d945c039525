/*
 * Builds the pieces feed rows share: placeholder and play pictures, fixed-height titles, and the
 * step that fills a row from an article. `showArticle` ties them together, sending the picture
 * through the loader and the decoded title through `titleText`. Nothing is kept between calls, so
 * rows may call these functions in any order.
 */
#include "app/controller/base/FeedRowSupport.hpp"

#include "app/images/ImageLoader.hpp"
#include "app/model/Article.hpp"
#include "app/text/StringUtils.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/View.hpp"

namespace app::feed {

using platform::ui::Image;

std::shared_ptr<Image> missingImage() {
    if (auto named = Image::named("missing_image.png")) return named;
    // Rows scale the placeholder, so a broken install still gets a plain tile, not nothing.
    return Image::fromColor(platform::ui::Color::rgb255(204, 204, 204), {80, 60}, 2);
}

// Unlike `missingImage`, the play symbols have no drawn substitute, so the result is null when the
// named picture cannot be found.
std::shared_ptr<Image> leadPlayIcon() {
    return Image::named("articleLeadVideoPlayIcon.png");
}

std::shared_ptr<Image> thumbPlayIcon() {
    return Image::named("articleThumbVideoPlayIcon.png");
}

platform::ui::AttributedString titleText(const std::string& text, double lineHeight,
                                         platform::ui::TextAlignment alignment, platform::ui::LineBreakMode lineBreak) {
    platform::ui::ParagraphStyle style;
    // Equal minimum and maximum pin every line to the same height whatever the font's own metrics,
    // so a title's height is its line count times `lineHeight`: three lines of 20 take 60.
    style.minimumLineHeight = lineHeight;
    style.maximumLineHeight = lineHeight;
    style.alignment = alignment;
    style.lineBreakMode = lineBreak;
    platform::ui::TextAttributes attributes;
    attributes.paragraphStyle = style;
    return platform::ui::AttributedString(text, attributes);
}

std::shared_ptr<platform::ui::ImageView> playIconView(platform::ui::Rect frame,
                                                      std::shared_ptr<platform::ui::Image> icon) {
    using platform::ui::Color;
    auto view = std::make_shared<platform::ui::ImageView>(frame);
    view->setImage(std::move(icon));
    // Keeps the symbol at its own size in the middle of the frame instead of stretching it over
    // the picture.
    view->setContentMode(platform::ui::ContentMode::Center);
    view->setBackgroundColor(Color::clear());
    view->layer().setShadowColor(Color::black());
    // With no offset the shadow spreads evenly around the symbol, setting it off from a bright
    // picture on all sides.
    view->layer().setShadowOffset({0, 0});
    view->layer().setShadowOpacity(1);
    view->layer().setShadowRadius(10);
    return view;
}

void showArticle(ImageLoader& images, const Article& article, const std::shared_ptr<platform::ui::ImageView>& imageView,
                 platform::ui::Size placeholderSize, platform::ui::Label& titleLabel, double titleLineHeight,
                 platform::ui::TextAlignment alignment, platform::ui::LineBreakMode lineBreak) {
    // Both branches go through the loader, so a row without a picture also replaces what its image
    // view showed before. Only the second scales the placeholder; it can call `scaledToCover`
    // directly because `missingImage` falls back to a plain tile.
    if (article.hasImage())
        images.setImage(imageView, article.imageURL(), missingImage());
    else
        images.setImage(imageView, std::nullopt, missingImage()->scaledToCover(placeholderSize));
    // Entities are decoded before the text is laid out, so "&amp;" takes the room of one
    // character. A missing title clears the label.
    titleLabel.setAttributedText(titleText(string::stringByDecodingHTMLEntities(article.articleTitle().value_or("")),
                                           titleLineHeight, alignment, lineBreak));
}

}  // namespace app::feed
