/*
 * Builds the row views of a table and the header and footer views of its sections. Setters store
 * state and mark the view for layout or redraw; layoutSubviews then derives frames from that
 * state, while drawRect paints the separator, the editing controls and the delete button straight
 * onto the cell. Labels, image view and selection background are made on first request, so a plain
 * row carries few subviews. contentFrame decides how much room the content view gets, and the rect
 * methods give the control areas the drawing uses. Selection and highlight share one background
 * view, which is attached only while either is shown.
 */
#include "platform/ui/TableViewCell.hpp"

#include <algorithm>
#include <cmath>

#include <cairo.h>

#include "platform/ui/Font.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/Layer.hpp"

namespace platform::ui {

namespace {

constexpr double kCellSideMargin = 15;

/// The chevron, check mark or info circle the accessory type asks for, drawn in code.
class AccessoryGlyph : public View {
public:
    // The type is fixed for the glyph's lifetime, so a cell changes its accessory by building a
    // new glyph. With interaction off, the glyph doesn't take touches meant for the row.
    explicit AccessoryGlyph(TableViewCellAccessoryType type) : type_(type) {
        setBackgroundColor(Color::clear());
        setUserInteractionEnabled(false);
    }
    std::string className() const override { return "TableViewCellAccessory"; }
    void drawRect(_cairo* cr, Rect) override {
        const Rect b = bounds();
        const double cx = b.midX(), cy = b.midY();
        cairo_set_line_width(cr, 2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        switch (type_) {
            case TableViewCellAccessoryType::DisclosureIndicator:
                setSourceColor(cr, Color::rgb255(199, 199, 204));
                cairo_move_to(cr, cx - 2, cy - 6);
                cairo_line_to(cr, cx + 3, cy);
                cairo_line_to(cr, cx - 2, cy + 6);
                cairo_stroke(cr);
                break;
            case TableViewCellAccessoryType::Checkmark:
                setSourceColor(cr, tintColor());
                cairo_move_to(cr, cx - 6, cy);
                cairo_line_to(cr, cx - 2, cy + 4);
                cairo_line_to(cr, cx + 6, cy - 5);
                cairo_stroke(cr);
                break;
            case TableViewCellAccessoryType::DetailButton:
            case TableViewCellAccessoryType::DetailDisclosureButton:
                setSourceColor(cr, tintColor());
                cairo_set_line_width(cr, 1);
                cairo_arc(cr, cx, cy, 10, 0, 2 * M_PI);
                cairo_stroke(cr);
                // The stroke has already cleared the circle from the path, so this fill covers
                // just the stem and dot of the "i". cairo_arc also joins the dot to the stem's
                // corner with a line, but that line encloses no area and leaves no mark.
                cairo_rectangle(cr, cx - 1, cy - 2, 2, 7);
                cairo_arc(cr, cx, cy - 5, 1.2, 0, 2 * M_PI);
                cairo_fill(cr);
                break;
            case TableViewCellAccessoryType::None:
                break;
        }
    }

private:
    TableViewCellAccessoryType type_;
};

}  // namespace

// The content view is clear so that the white cell colour, a background view or the selection
// background shows through behind the labels. The 320 by 44 frame is only a starting size; layout
// works from the current bounds.
TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : View(Rect(0, 0, 320, 44)), style_(style), reuseIdentifier_(std::move(reuseIdentifier)) {
    setBackgroundColor(Color::white());
    contentView_ = std::make_shared<View>(bounds());
    contentView_->setBackgroundColor(Color::clear());
    addSubview(contentView_);
}

// Merely asking for the label creates it inside the content view, and the layout request gives it
// a frame. Font and colour are set only at creation, so later changes by the caller survive.
const std::shared_ptr<Label>& TableViewCell::textLabel() {
    if (!textLabel_) {
        textLabel_ = std::make_shared<Label>();
        textLabel_->setFont(Font::systemFont(style_ == TableViewCellStyle::Subtitle ? 16 : 17));
        textLabel_->setTextColor(Color::black());
        textLabel_->setBackgroundColor(Color::clear());
        contentView_->addSubview(textLabel_);
        setNeedsLayout();
    }
    return textLabel_;
}

// Returns null for the Default style, so callers must check before using it. For the other styles
// the first call creates the label.
std::shared_ptr<Label> TableViewCell::detailTextLabel() {
    if (style_ == TableViewCellStyle::Default) return nullptr;
    if (!detailTextLabel_) {
        detailTextLabel_ = std::make_shared<Label>();
        const bool subtitle = style_ == TableViewCellStyle::Subtitle;
        detailTextLabel_->setFont(Font::systemFont(subtitle ? 12 : 17));
        detailTextLabel_->setTextColor(subtitle ? Color::black() : Color::rgb255(142, 142, 147));
        detailTextLabel_->setBackgroundColor(Color::clear());
        if (style_ == TableViewCellStyle::Value1) detailTextLabel_->setTextAlignment(TextAlignment::Right);
        contentView_->addSubview(detailTextLabel_);
        setNeedsLayout();
    }
    return detailTextLabel_;
}

const std::shared_ptr<ImageView>& TableViewCell::imageView() {
    if (!imageView_) {
        imageView_ = std::make_shared<ImageView>();
        imageView_->setContentMode(ContentMode::Center);
        contentView_->addSubview(imageView_);
        setNeedsLayout();
    }
    return imageView_;
}

// The glyph is a child of the cell rather than of the content view, so it stays at the cell's
// right edge when the content is narrowed or shifted. None just removes the old glyph.
void TableViewCell::setAccessoryType(TableViewCellAccessoryType type) {
    accessoryType_ = type;
    if (accessoryGlyph_) accessoryGlyph_->removeFromSuperview();
    accessoryGlyph_.reset();
    if (type != TableViewCellAccessoryType::None) {
        accessoryGlyph_ = std::make_shared<AccessoryGlyph>(type);
        addSubview(accessoryGlyph_);
    }
    setNeedsLayout();
}

// A custom view takes precedence over the glyph, which layout hides but keeps; passing null
// therefore brings the glyph of the current accessory type back.
void TableViewCell::setAccessoryView(std::shared_ptr<View> view) {
    if (accessoryView_) accessoryView_->removeFromSuperview();
    accessoryView_ = std::move(view);
    if (accessoryView_) addSubview(accessoryView_);
    setNeedsLayout();
}

void TableViewCell::setBackgroundView(std::shared_ptr<View> view) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    // Index 0 puts the view beneath the content view and the selection background. The cell's own
    // drawing is still under it.
    if (backgroundView_) insertSubview(backgroundView_, 0);
    setNeedsLayout();
}

const std::shared_ptr<View>& TableViewCell::selectedBackgroundView() {
    if (!selectedBackgroundView_) {
        auto view = std::make_shared<View>();
        view->setBackgroundColor(Color::rgb255(217, 217, 217));
        setSelectedBackgroundView(std::move(view));
    }
    return selectedBackgroundView_;
}

// The new view is attached only if the row is currently shown as selected or highlighted. Passing
// null in that state makes updateSelectionAppearance create the default grey view again.
void TableViewCell::setSelectedBackgroundView(std::shared_ptr<View> view) {
    if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
    selectedBackgroundView_ = std::move(view);
    updateSelectionAppearance();
}

void TableViewCell::setSelected(bool selected, bool animated) {
    selected_ = selected;
    // Only an animated deselection runs inside an animation; selecting takes effect at once even
    // when animated is true.
    if (animated && !selected) {
        View::animate(0.25, [this] { updateSelectionAppearance(); });
    } else {
        updateSelectionAppearance();
    }
}

// The second argument is ignored, so highlighting changes without animation.
void TableViewCell::setHighlighted(bool highlighted, bool) {
    highlighted_ = highlighted;
    updateSelectionAppearance();
}

void TableViewCell::updateSelectionAppearance() {
    const bool shown = (selected_ || highlighted_) && selectionStyle_ != TableViewCellSelectionStyle::None;
    if (!shown) {
        if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
        return;
    }
    // On first use this getter creates the view and, through setSelectedBackgroundView, calls back
    // into this method. The member is already set by then, so the nested call attaches the view
    // and the recursion ends; the superview check below then keeps it from being inserted twice.
    auto& view = selectedBackgroundView();
    if (view->superview() != this) {
        // Above the plain background, below the content.
        insertSubviewBelow(view, contentView_.get());
    }
    view->setFrame(bounds());
}

void TableViewCell::setEditing(bool editing, bool animated) {
    // An unchanged value returns early, so repeated calls start no new animation. Leaving editing
    // mode also withdraws an open delete confirmation.
    if (editing_ == editing) return;
    editing_ = editing;
    if (!editing) showingDeleteConfirmation_ = false;
    setNeedsLayout();
    if (animated) {
        // Layout is forced inside the block so that the frame changes happen within the animation
        // rather than in a later layout pass. The controls themselves are painted by drawRect,
        // hence the separate redraw request.
        View::animate(0.3, [this] { layoutIfNeeded(); });
    } else {
        layoutIfNeeded();
    }
    setNeedsDisplay();
}

void TableViewCell::setShowsReorderControl(bool shows) {
    showsReorderControl_ = shows;
    setNeedsLayout();
}

// Hides only the three bars. reorderControlRect and the room contentFrame reserves stay the same,
// so a redraw is enough and no layout is needed.
void TableViewCell::setHidesReorderGrip(bool hides) {
    hidesReorderGrip_ = hides;
    setNeedsDisplay();
}

void TableViewCell::setShowingDeleteConfirmation(bool showing) {
    if (showingDeleteConfirmation_ == showing) return;
    showingDeleteConfirmation_ = showing;
    setNeedsLayout();
    View::animate(0.25, [this] { layoutIfNeeded(); });
    setNeedsDisplay();
}

void TableViewCell::setIndentationLevel(int level) {
    indentationLevel_ = std::max(0, level);
    setNeedsLayout();
}

void TableViewCell::setIndentationWidth(double width) {
    indentationWidth_ = std::max(0.0, width);
    setNeedsLayout();
}

// The inset affects only the painted line, not the position of the labels, so no layout is
// requested.
void TableViewCell::setSeparatorInset(const EdgeInsets& insets) {
    separatorInset_ = insets;
    setNeedsDisplay();
}

void TableViewCell::setSeparator(bool shown, const Color& color) {
    separatorShown_ = shown;
    separatorColor_ = color;
    setNeedsDisplay();
}

// Resets selection, highlight, confirmation, alpha and visibility. Texts, image, accessory and
// editing state are kept, so whoever refills the cell must set those it depends on.
void TableViewCell::prepareForReuse() {
    selected_ = false;
    highlighted_ = false;
    showingDeleteConfirmation_ = false;
    setAlpha(1);
    setHidden(false);
    updateSelectionAppearance();
}

// Empty unless the cell is editing with a style other than None; otherwise a full-height strip at
// the left edge, larger than the painted circle.
Rect TableViewCell::deleteControlRect() const {
    if (!editing_ || editingStyle_ == TableViewCellEditingStyle::None) return {};
    return {0, 0, kEditingControlWidth, bounds().height()};
}

Rect TableViewCell::reorderControlRect() const {
    if (!editing_ || !showsReorderControl_) return {};
    return {bounds().width() - kEditingControlWidth, 0, kEditingControlWidth, bounds().height()};
}

Rect TableViewCell::deleteConfirmationRect() const {
    if (!showingDeleteConfirmation_) return {};
    return {bounds().width() - kDeleteConfirmationWidth, 0, kDeleteConfirmationWidth, bounds().height()};
}

// Outside editing, an accessory view 20 wide takes 20 + 15 = 35 on the right, leaving 285 of a 320
// wide cell. While editing, accessories are hidden and take no room; the delete and reorder
// controls claim it instead.
Rect TableViewCell::contentFrame() const {
    const Rect b = bounds();
    double left = 0;
    double right = 0;
    if (editing_) {
        if (indentWhileEditing_ && editingStyle_ != TableViewCellEditingStyle::None) left = kEditingControlWidth;
        if (showsReorderControl_) right = kEditingControlWidth;
    } else if (accessoryView_ || accessoryType_ != TableViewCellAccessoryType::None) {
        right = accessoryView_ ? accessoryView_->frame().width() + kCellSideMargin : kAccessoryWidth;
    }
    double shift = 0;
    // The confirmation moves the content left without narrowing it, so labels slide aside instead
    // of being laid out again at a smaller width.
    if (showingDeleteConfirmation_ && !editing_) shift = -kDeleteConfirmationWidth;
    return {left + shift, 0, std::max(0.0, b.width() - left - right), b.height()};
}

void TableViewCell::layoutSubviews() {
    View::layoutSubviews();
    const Rect b = bounds();
    if (backgroundView_) backgroundView_->setFrame(b);
    if (selectedBackgroundView_ && selectedBackgroundView_->superview() == this) selectedBackgroundView_->setFrame(b);
    contentView_->setFrame(contentFrame());

    const bool accessoryShown = !editing_;
    if (accessoryView_) {
        const Size size = accessoryView_->frame().size;
        accessoryView_->setFrame(
            {b.width() - kCellSideMargin - size.width, (b.height() - size.height) / 2, size.width, size.height});
        accessoryView_->setHidden(!accessoryShown);
    }
    if (accessoryGlyph_) {
        // The glyph's frame ends 6 short of the cell's right edge, within the kAccessoryWidth
        // strip that contentFrame keeps free.
        accessoryGlyph_->setFrame({b.width() - kAccessoryWidth, 0, kAccessoryWidth - 6, b.height()});
        accessoryGlyph_->setHidden(!accessoryShown || accessoryView_ != nullptr);
    }

    // The style's own subviews inside the content view.
    const Rect content = contentView_->bounds();
    // Running left edge of the content: indentation level 2 with width 10 starts at 15 + 20 = 35.
    // An image pushes it further right for the labels.
    double x = kCellSideMargin + indentationLevel_ * indentationWidth_;
    if (imageView_ && imageView_->image()) {
        const Size size = imageView_->image()->size();
        // The image's width is capped by the row height, so a wide picture can't crowd out the
        // text. A 60 by 30 image in a 44 high row gets a 44 by 30 frame at y 7, and the labels
        // start at 15 + 44 + 15 = 74.
        const double w = std::min(size.width, content.height());
        imageView_->setFrame({x, (content.height() - std::min(size.height, content.height())) / 2, w,
                              std::min(size.height, content.height())});
        x += w + kCellSideMargin;
    } else if (imageView_) {
        imageView_->setFrame({x, 0, 0, 0});
    }
    const double width = std::max(0.0, content.width() - x - kCellSideMargin);
    // An empty subtitle falls through to the last branch, which gives the title the full height.
    // With both lines in a 44 high row, top is 2: the title spans 2 to 23 and the detail 24 to 41.
    if (style_ == TableViewCellStyle::Subtitle && detailTextLabel_ && !detailTextLabel_->text().empty()) {
        const double top = (content.height() - 40) / 2;
        if (textLabel_) textLabel_->setFrame({x, top, width, 21});
        detailTextLabel_->setFrame({x, top + 22, width, 17});
    } else if (style_ == TableViewCellStyle::Value1 && detailTextLabel_) {
        // The detail keeps the width it needs (up to most of the row); the title takes the rest.
        const double detail = detailTextLabel_->text().empty()
                                  ? 0
                                  : std::min(width * 0.6, std::ceil(detailTextLabel_->sizeThatFits({0, 0}).width));
        // With width 290, a detail 50 wide leaves 290 - 50 - 8 = 232 for the title, while a long
        // one stops at 174. An empty detail takes neither width nor gap.
        const double gap = detail > 0 ? 8 : 0;
        if (textLabel_) textLabel_->setFrame({x, 0, std::max(0.0, width - detail - gap), content.height()});
        detailTextLabel_->setFrame({x + width - detail, 0, detail, content.height()});
    } else if (style_ == TableViewCellStyle::Value2 && detailTextLabel_) {
        if (textLabel_) textLabel_->setFrame({x, 0, 76, content.height()});
        detailTextLabel_->setFrame({x + 82, 0, std::max(0.0, width - 82), content.height()});
    } else if (textLabel_) {
        textLabel_->setFrame({x, 0, width, content.height()});
    }
}

void TableViewCell::drawRect(_cairo* cr, Rect) {
    const Rect b = bounds();
    if (separatorShown_) {
        setSourceColor(cr, separatorColor_);
        const double left = separatorInset_.left;
        // A line half a unit thick along the bottom edge: with insets 15 and 0, a 320 wide cell
        // gets one 305 long.
        cairo_rectangle(cr, left, b.height() - 0.5, std::max(0.0, b.width() - left - separatorInset_.right), 0.5);
        cairo_fill(cr);
    }
    // The offset check ties the circle to the room layout has made for it; a row that doesn't
    // indent while editing keeps its content at 0 and gets no circle.
    if (editing_ && editingStyle_ != TableViewCellEditingStyle::None && contentView_->frame().x() > 0) {
        // The round delete (or insert) control.
        const double cx = kEditingControlWidth / 2 + 4, cy = b.height() / 2;
        const bool insert = editingStyle_ == TableViewCellEditingStyle::Insert;
        setSourceColor(cr, insert ? Color::rgb255(76, 217, 100) : Color::rgb255(255, 59, 48));
        cairo_arc(cr, cx, cy, 10, 0, 2 * M_PI);
        cairo_fill(cr);
        setSourceColor(cr, Color::white());
        cairo_rectangle(cr, cx - 6, cy - 1, 12, 2);
        // The upright bar overlaps the horizontal one to form a plus. Cairo's default winding rule
        // keeps the overlap filled, since both rectangles run the same way.
        if (insert) cairo_rectangle(cr, cx - 1, cy - 6, 2, 12);
        cairo_fill(cr);
    }
    if (editing_ && showsReorderControl_ && !hidesReorderGrip_) {
        const Rect grip = reorderControlRect();
        setSourceColor(cr, Color::rgb255(160, 160, 165));
        // Three bars 5 apart around the middle; in a 44 high row their tops are at 16.5, 21.5 and
        // 26.5.
        for (int i = -1; i <= 1; ++i) cairo_rectangle(cr, grip.midX() - 9, grip.midY() + i * 5 - 0.5, 18, 1.5);
        cairo_fill(cr);
    }
    if (showingDeleteConfirmation_) {
        const Rect button = deleteConfirmationRect();
        setSourceColor(cr, Color::rgb255(255, 59, 48));
        cairo_rectangle(cr, button.x(), button.y(), button.width(), button.height());
        cairo_fill(cr);
    }
}

TableViewHeaderFooterView::TableViewHeaderFooterView(std::string reuseIdentifier)
    : View(Rect(0, 0, 320, 28)), reuseIdentifier_(std::move(reuseIdentifier)) {
    contentView_ = std::make_shared<View>(bounds());
    contentView_->setBackgroundColor(Color::clear());
    addSubview(contentView_);
}

const std::shared_ptr<Label>& TableViewHeaderFooterView::textLabel() {
    if (!textLabel_) {
        textLabel_ = std::make_shared<Label>();
        textLabel_->setBackgroundColor(Color::clear());
        contentView_->addSubview(textLabel_);
        styleTextLabel();
        setNeedsLayout();
    }
    return textLabel_;
}

// Works before or after the label exists, since textLabel applies the stored style on creation.
// Calling it later overwrites a font or colour the caller has set on the label.
void TableViewHeaderFooterView::setGroupedStyle(bool grouped) {
    grouped_ = grouped;
    if (textLabel_) styleTextLabel();
    setNeedsLayout();
}

// Requires an existing label; both callers make sure of that.
void TableViewHeaderFooterView::styleTextLabel() {
    textLabel_->setFont(grouped_ ? Font::systemFont(13) : Font::boldSystemFont(15));
    textLabel_->setTextColor(grouped_ ? Color::rgb255(109, 109, 114) : Color::black());
}

void TableViewHeaderFooterView::setBackgroundView(std::shared_ptr<View> view) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    if (backgroundView_) insertSubview(backgroundView_, 0);
    setNeedsLayout();
}

void TableViewHeaderFooterView::layoutSubviews() {
    View::layoutSubviews();
    const Rect b = bounds();
    if (backgroundView_) backgroundView_->setFrame(b);
    contentView_->setFrame(b);
    if (textLabel_) {
        // A grouped title wraps rather than being cut; the table gives its header the height.
        textLabel_->setNumberOfLines(grouped_ ? 0 : 1);
        const double width = std::max(0.0, b.width() - 30);
        // The line limit has to be set before measuring, as a grouped title's height depends on
        // wrapping within the width left by the 15 margins.
        const double labelHeight =
            grouped_ ? std::max(20.0, std::ceil(textLabel_->sizeThatFits({width, 0}).height)) : 20;
        // Grouped text sits 6 above the bottom edge, plain text is centred: a 20 high label lands
        // at y 24 in a 50 high grouped view and at y 4 in a 28 high plain one.
        const double y = grouped_ ? b.height() - labelHeight - 6 : (b.height() - labelHeight) / 2;
        textLabel_->setFrame({15, y, width, labelHeight});
    }
}

}  // namespace platform::ui
