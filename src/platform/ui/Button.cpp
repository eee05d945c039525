/*
 * Keeps a title, title color, image and background image for each control state and shows those
 * that fit the current one. Setters and state changes end in refresh, which looks the values up,
 * writes them into the label and image view and asks for layout; layoutSubviews then centres image
 * and title side by side. The background image is not a subview: drawRect looks it up whenever the
 * button draws.
 */
#include "platform/ui/Button.hpp"

#include <cairo.h>

#include <algorithm>

#include "platform/ui/Font.hpp"
#include "platform/ui/View.hpp"

namespace platform::ui {

Button::Button(Rect frame, Type type)
    : Control(frame), type_(type), titleLabel_(std::make_shared<Label>()), imageView_(std::make_shared<ImageView>()) {
    titleLabel_->setFont(Font::systemFont(type == Type::System ? 15 : 18));
    titleLabel_->setTextAlignment(TextAlignment::Center);
    titleLabel_->setLineBreakMode(LineBreakMode::TruncateMiddle);
    imageView_->setContentMode(ContentMode::Center);
    setBackgroundColor(Color::clear());
    addSubview(imageView_);
    addSubview(titleLabel_);
    // Nothing is set yet, so this hides both the label and the image view.
    refresh();
}

std::shared_ptr<Button> Button::create(Type type, Rect frame) {
    return std::make_shared<Button>(frame, type);
}

// Tries the exact state first, then its single parts in the order highlighted, selected, disabled,
// and last normal. With entries for selected and normal only, highlighted plus selected finds the
// selected one. The result is empty when not even normal has an entry.
template <class T>
std::optional<T> Button::lookup(const std::map<unsigned, T>& table, unsigned state) {
    if (auto it = table.find(state); it != table.end()) return it->second;
    // A combined state falls back to its single parts, then to normal.
    for (unsigned part : {ControlStateHighlighted, ControlStateSelected, ControlStateDisabled}) {
        // A state that is just this part was already looked up above.
        if ((state & part) && state != part) {
            if (auto it = table.find(part); it != table.end()) return it->second;
        }
    }
    if (auto it = table.find(ControlStateNormal); it != table.end()) return it->second;
    return std::nullopt;
}

void Button::setTitle(const std::string& title, unsigned state) {
    titles_[state] = title;
    refresh();
}

void Button::setTitleColor(const Color& color, unsigned state) {
    titleColors_[state] = color;
    refresh();
}

void Button::setImage(std::shared_ptr<Image> image, unsigned state) {
    images_[state] = std::move(image);
    refresh();
}

void Button::setBackgroundImage(std::shared_ptr<Image> image, unsigned state) {
    backgrounds_[state] = std::move(image);
    refresh();
}

std::optional<std::string> Button::titleForState(unsigned state) const {
    return lookup(titles_, state);
}

std::shared_ptr<Image> Button::imageForState(unsigned state) const {
    // A null image stored for a state counts as found, so it shows no image there instead of
    // falling back to the normal one.
    return lookup(images_, state).value_or(nullptr);
}

std::shared_ptr<Image> Button::backgroundImageForState(unsigned state) const {
    return lookup(backgrounds_, state).value_or(nullptr);
}

Color Button::titleColorForState(unsigned state) const {
    // A color set by the caller wins, including one reached by falling back to normal, so the tint
    // shades below apply only when no entry fits.
    if (auto c = lookup(titleColors_, state)) return *c;
    if (type_ == Type::System) {
        Color tint = tintColor();
        // Disabled is tested before highlighted, so a button in both states is grey.
        if (state & ControlStateDisabled) return Color::withWhite(0.5, 0.5);
        return (state & ControlStateHighlighted) ? tint.withAlpha(0.3) : tint;
    }
    return Color::white();
}

std::string Button::currentTitle() const {
    return titleForState(state()).value_or("");
}

std::shared_ptr<Image> Button::currentImage() const {
    return imageForState(state());
}

void Button::refresh() {
    const unsigned s = state();
    titleLabel_->setText(currentTitle());
    titleLabel_->setTextColor(titleColorForState(s));
    auto image = currentImage();
    // Only images in Automatic mode become templates; one with an explicit rendering mode keeps
    // it.
    if (image && type_ == Type::System && image->renderingMode() == ImageRenderingMode::Automatic) {
        image = image->withRenderingMode(ImageRenderingMode::AlwaysTemplate);
    }
    imageView_->setImage(image);
    titleLabel_->setHidden(titleLabel_->text().empty());
    imageView_->setHidden(!image);
    // A System button's image takes the title color, so it dims and greys along with the title;
    // other types give the image view no tint of their own.
    imageView_->setTintColor(type_ == Type::System ? std::optional<Color>(titleColorForState(s)) : std::nullopt);
    imageView_->setAlpha(imageAlpha(s));
    setNeedsLayout();
}

// Only Custom buttons fade their image; for the others the tint color already shows the state.
// Disabled goes before highlighted when both are set.
double Button::imageAlpha(unsigned state) const {
    if (type_ != Type::Custom) return 1;
    if (adjustsImageWhenDisabled_ && (state & ControlStateDisabled)) return kDisabledImageAlpha;
    return adjustsImageWhenHighlighted_ && (state & ControlStateHighlighted) ? 0.6 : 1;
}

void Button::setAdjustsImageWhenDisabled(bool v) {
    adjustsImageWhenDisabled_ = v;
    refresh();
}

void Button::setHighlighted(bool highlighted) {
    // The base class goes first, because refresh reads the state it keeps.
    Control::setHighlighted(highlighted);
    refresh();
}

void Button::setSelected(bool selected) {
    Control::setSelected(selected);
    refresh();
}

void Button::setEnabled(bool enabled) {
    Control::setEnabled(enabled);
    refresh();
}

// The proposed size is ignored. Widths add up and the taller part sets the height: a 22 by 22
// image with a 40 by 18 title and no insets gives 62 by 22.
Size Button::sizeThatFits(Size) const {
    Size title = titleLabel_->text().empty() ? Size{} : titleLabel_->sizeThatFits({0, 0});
    auto image = imageView_->image();
    Size img = image ? image->size() : Size{};
    return {title.width + img.width + contentInsets_.left + contentInsets_.right,
            std::max({title.height, img.height, 0.0}) + contentInsets_.top + contentInsets_.bottom};
}

void Button::layoutSubviews() {
    const Rect content = contentInsets_.inset(bounds());
    auto image = imageView_->image();
    Size img = image ? image->size() : Size{};
    img.width = std::min(img.width, content.width());
    img.height = std::min(img.height, content.height());
    Size title = titleLabel_->text().empty() ? Size{} : titleLabel_->sizeThatFits({0, 0});
    // The image claims its width first and the title gets the rest, never below zero. In a content
    // width of 100, an image of 22 leaves a title of 120 only 78.
    title.width = std::min(title.width, std::max(0.0, content.width() - img.width));
    title.height = std::min(title.height, content.height());
    const double total = img.width + title.width;
    // The pair is centred as one block: an image of 22 and a title of 40 in a width of 100 starts
    // at 19, with the title at 41.
    double x = content.midX() - total / 2;
    // The insets are applied after centring, so changing those of one part does not move the
    // other.
    imageView_->setFrame(imageInsets_.inset({x, content.midY() - img.height / 2, img.width, img.height}));
    titleLabel_->setFrame(
        titleInsets_.inset({x + img.width, content.midY() - title.height / 2, title.width, title.height}));
}

void Button::drawRect(cairo_t* cr, Rect rect) {
    if (auto background = backgroundImageForState(state())) background->drawInRect(cr, rect);
}

std::optional<std::string> Button::dumpText() const {
    return currentTitle();
}

}  // namespace platform::ui
