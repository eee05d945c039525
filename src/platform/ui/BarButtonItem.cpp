/*
 * Builds bar items and the buttons that stand for them in a bar. A factory fills the item,
 * makeView turns it into a view, and a tap on that button comes back through trigger to the item's
 * action. The item remembers its buttons weakly: setEnabled updates them in place, while a new
 * title, image, width or tint goes through changed, which raises the revision and asks the bars to
 * lay out again. Items have to be owned by a shared_ptr, because makeView and trigger take
 * pointers to the item itself.
 */
#include "platform/ui/BarButtonItem.hpp"

#include <cairo.h>

#include <numbers>

#include "platform/ui/Button.hpp"
#include "platform/ui/Font.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/View.hpp"

namespace platform::ui {

std::shared_ptr<BarButtonItem> BarButtonItem::withTitle(std::string title, Style style, Action action) {
    auto item = std::make_shared<BarButtonItem>();
    item->title_ = std::move(title);
    item->style_ = style;
    item->action_ = std::move(action);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withImage(std::shared_ptr<Image> image, Style style, Action action) {
    auto item = std::make_shared<BarButtonItem>();
    item->image_ = std::move(image);
    item->style_ = style;
    item->action_ = std::move(action);
    return item;
}

// makeView hands this view out as it is, so the item's title, tint, width and enabled state are
// not applied to it.
std::shared_ptr<BarButtonItem> BarButtonItem::withCustomView(std::shared_ptr<View> view) {
    auto item = std::make_shared<BarButtonItem>();
    item->customView_ = std::move(view);
    return item;
}

// Text items get a fixed title, and Done and Save also the Done style, which makeView shows in
// bold. Spaces get neither title nor image; the remaining items get a drawn glyph.
std::shared_ptr<BarButtonItem> BarButtonItem::withSystemItem(SystemItem system, Action action) {
    auto item = std::make_shared<BarButtonItem>();
    item->systemItem_ = system;
    item->action_ = std::move(action);
    switch (system) {
        case SystemItem::Done:
            item->title_ = "Done";
            item->style_ = Style::Done;
            break;
        case SystemItem::Cancel:
            item->title_ = "Cancel";
            break;
        case SystemItem::Edit:
            item->title_ = "Edit";
            break;
        case SystemItem::Save:
            item->title_ = "Save";
            item->style_ = Style::Done;
            break;
        case SystemItem::FlexibleSpace:
        case SystemItem::FixedSpace:
            break;
        default:
            item->image_ = systemItemImage(system);
            break;
    }
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::fixedSpace(double width) {
    auto item = withSystemItem(SystemItem::FixedSpace);
    // No button exists yet, so the width is stored without raising the revision.
    item->width_ = width;
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::flexibleSpace() {
    return withSystemItem(SystemItem::FlexibleSpace);
}

bool BarButtonItem::isSpace() const {
    // An empty optional compares unequal to a value, so items that are not system items answer
    // false.
    return systemItem_ == SystemItem::FlexibleSpace || systemItem_ == SystemItem::FixedSpace;
}

void BarButtonItem::setTitle(const std::string& t) {
    title_ = t;
    changed();
}

void BarButtonItem::setImage(std::shared_ptr<Image> image) {
    image_ = std::move(image);
    changed();
}

void BarButtonItem::setWidth(double w) {
    width_ = w;
    changed();
}

void BarButtonItem::setTintColor(std::optional<Color> c) {
    tint_ = c;
    changed();
}

// The revision stays the same because the live buttons are changed directly, and makeView reads
// the flag for later ones.
void BarButtonItem::setEnabled(bool e) {
    enabled_ = e;
    for (auto& weak : buttons_)
        if (auto button = weak.lock()) button->setEnabled(e);
}

void BarButtonItem::changed() {
    // Raised even when no button is in a view, so a bar that compares revisions later still
    // notices the change.
    ++revision_;
    // The bars showing the item make its button again at their next layout.
    for (auto& weak : buttons_)
        if (auto button = weak.lock(); button && button->superview()) button->superview()->setNeedsLayout();
}

void BarButtonItem::trigger() {
    if (!enabled_ || !action_) return;
    // The action may drop the last other reference to the item; this one keeps it alive until the
    // action returns.
    auto keep = shared_from_this();
    // Runs a copy, so an action that calls setAction on its own item does not destroy the function
    // being executed.
    auto action = action_;
    action(*this);
}

std::shared_ptr<View> BarButtonItem::makeView(const Color& barTint) {
    if (customView_) return customView_;
    auto button = Button::create(Button::Type::System);
    // The item's own tint wins over the bar's.
    button->setTintColor(tint_.value_or(barTint));
    button->titleLabel().setFont(style_ == Style::Done ? Font::boldSystemFont(17) : Font::systemFont(17));
    // An image takes the place of the title; an item with both shows only the image.
    if (image_) {
        button->setImage(image_);
        button->setImageEdgeInsets(imageInsets_);
    } else {
        button->setTitle(title_);
    }
    button->setEnabled(enabled_);
    // The button's target must not keep the item alive; a tap after the item is gone does nothing.
    std::weak_ptr<BarButtonItem> weak = weak_from_this();
    button->addTarget(
        [weak](Control&) {
            if (auto self = weak.lock()) self->trigger();
        },
        ControlEventTouchUpInside);
    Size fit = button->sizeThatFits({});
    // A positive width is used as given, even below 30. Otherwise the fitting width is padded by 8
    // for an image or 4 for a title, with a minimum of 30: a title 20 wide gives 24 and so 30, one
    // 50 wide gives 54.
    double w = width_ > 0 ? width_ : std::max(fit.width + (image_ ? 8.0 : 4.0), 30.0);
    button->setFrame({0, 0, w, 44});
    // Each call adds a button, so expired ones are removed here to keep the list from growing as
    // bars make their buttons again.
    std::erase_if(buttons_, [](const auto& weak) { return weak.expired(); });
    buttons_.push_back(button);
    return button;
}

std::shared_ptr<Image> systemItemImage(BarButtonItem::SystemItem item) {
    const double pi = std::numbers::pi;
    auto image = Image::draw({22, 22}, Screen::main().scale(), [&](cairo_t* cr) {
        // The color does not matter in the end: as a template, the image lends only its shape and
        // is filled with the tint.
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_line_width(cr, 1.5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        switch (item) {
            case BarButtonItem::SystemItem::Action:  // a box with an arrow leaving it upwards
                cairo_move_to(cr, 8, 8);
                cairo_line_to(cr, 5, 8);
                cairo_line_to(cr, 5, 20);
                cairo_line_to(cr, 17, 20);
                cairo_line_to(cr, 17, 8);
                cairo_line_to(cr, 14, 8);
                // Starts a new subpath, so one stroke paints the box, its shaft and the arrow
                // head. The box is open at the top between x 8 and 14, where the shaft at 11
                // passes through.
                cairo_move_to(cr, 11, 14);
                cairo_line_to(cr, 11, 2);
                cairo_move_to(cr, 7.5, 5.5);
                cairo_line_to(cr, 11, 2);
                cairo_line_to(cr, 14.5, 5.5);
                cairo_stroke(cr);
                break;
            case BarButtonItem::SystemItem::Refresh:  // an open circle with an arrow head
                // Angles grow clockwise here and -pi/2 is the top. The arc runs from 0.5 radians
                // past the top round to 0.2 before it, leaving a gap of 0.7, about 40 degrees, for
                // the arrow head.
                cairo_arc(cr, 11, 12, 7, -pi / 2 + 0.5, 1.5 * pi - 0.2);
                cairo_stroke(cr);
                cairo_move_to(cr, 10, 2);
                cairo_line_to(cr, 14, 5);
                cairo_line_to(cr, 10, 8);
                cairo_stroke(cr);
                break;
            case BarButtonItem::SystemItem::Play:
                cairo_move_to(cr, 6, 3);
                cairo_line_to(cr, 19, 11);
                cairo_line_to(cr, 6, 19);
                cairo_close_path(cr);
                cairo_fill(cr);
                break;
            case BarButtonItem::SystemItem::Pause:
                // Two bars 3.5 wide, from 6 to 9.5 and from 12.5 to 16, lie evenly about the
                // centre line at 11.
                cairo_rectangle(cr, 6, 3, 3.5, 16);
                cairo_rectangle(cr, 12.5, 3, 3.5, 16);
                cairo_fill(cr);
                break;
            case BarButtonItem::SystemItem::Stop:
                cairo_rectangle(cr, 4, 4, 14, 14);
                cairo_fill(cr);
                break;
            case BarButtonItem::SystemItem::Add:
                cairo_move_to(cr, 11, 3);
                cairo_line_to(cr, 11, 19);
                cairo_move_to(cr, 3, 11);
                cairo_line_to(cr, 19, 11);
                cairo_stroke(cr);
                break;
            // Items shown as text, and spaces, have no glyph and give a blank image.
            default:
                break;
        }
    });
    return image->withRenderingMode(ImageRenderingMode::AlwaysTemplate);
}

}  // namespace platform::ui
