/*
 * Builds the colours, text attributes, layout and text row that the screens share. The colours are
 * passed on from the `color` helpers, while both text styles come from one paragraph builder and
 * differ in line spacing alone. Each layout or cell is made anew, so a caller may change the one
 * it gets.
 */
#include "app/util/UIUtil.hpp"

#include "app/util/ColorUtils.hpp"
#include "platform/ui/Font.hpp"
#include "platform/ui/Label.hpp"

namespace app {
namespace {
// Truncation and alignment are fixed here, so changing either reaches captions and headlines
// alike.
platform::ui::TextAttributes paragraphWithLineSpacing(double spacing) {
    platform::ui::ParagraphStyle style;
    style.lineSpacing = spacing;
    style.lineBreakMode = platform::ui::LineBreakMode::TruncateTail;
    style.alignment = platform::ui::TextAlignment::Left;
    platform::ui::TextAttributes attributes;
    attributes.paragraphStyle = style;
    return attributes;
}
}  // namespace

platform::ui::Color UIUtil::colorForSponsoredContent() {
    return color::colorForSponsoredContent();
}
platform::ui::Color UIUtil::colorForTumblrContent() {
    return color::colorForTumblrContent();
}
platform::ui::Color UIUtil::colorForTableBackground() {
    return color::colorForTableBackground();
}

platform::ui::TextAttributes UIUtil::attributesForCaptionText() {
    return paragraphWithLineSpacing(4);
}
platform::ui::TextAttributes UIUtil::attributesForHeadlineText() {
    return paragraphWithLineSpacing(2);
}

platform::ui::CollectionViewFlowLayout UIUtil::defaultCollectionViewLayout() {
    platform::ui::CollectionViewFlowLayout layout;
    layout.setSectionInset({});
    layout.setMinimumInteritemSpacing(0);
    // When scrolling horizontally, this is the gap between successive columns; above zero, it
    // would push full-width pages out of step.
    layout.setMinimumLineSpacing(0);
    layout.setScrollDirection(platform::ui::CollectionViewScrollDirection::Horizontal);
    return layout;
}

std::shared_ptr<platform::ui::TableViewCell> UIUtil::textTableCell() {
    auto cell = std::make_shared<platform::ui::TableViewCell>(platform::ui::TableViewCellStyle::Default, "textCellID");
    cell->setBackgroundColor(platform::ui::Color::clear());
    cell->setSelectionStyle(platform::ui::TableViewCellSelectionStyle::None);
    const auto& label = cell->textLabel();
    label->setTextAlignment(platform::ui::TextAlignment::Center);
    label->setFont(platform::ui::Font("HelveticaNeue", 22));
    // White runs from 0 to 1, so 155 of 255 gives a grey of about 0.61.
    label->setTextColor(platform::ui::Color::withWhite(155.0 / 255.0, 1));
    return cell;
}

namespace image {
std::shared_ptr<platform::ui::Image> withColor(const platform::ui::Image& image, const platform::ui::Color& color) {
    // Source-in multiplies the colour by the image's alpha: with an opaque colour, a
    // half-transparent pixel stays half transparent.
    return image.tinted(color, platform::ui::TintMode::SourceIn);
}
}  // namespace image

}  // namespace app
