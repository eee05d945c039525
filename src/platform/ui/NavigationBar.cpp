/*
 * Lays out and draws the navigation bar and the toolbar. Setters and the top item's change handler
 * only mark a bar stale and ask for layout; layoutSubviews() then makes the item views again if
 * the bar is stale, its width changed or the items' revisions add up differently. The navigation
 * bar places the side items first and fits the title into what they leave, while the toolbar
 * measures its items first and then shares out the free width. Both draw their background through
 * one helper and fall back to the same app-wide bar tint.
 */
#include "platform/ui/NavigationBar.hpp"

#include <cairo.h>

#include <algorithm>

#include "platform/foundation/Device.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/Layer.hpp"

namespace platform::ui {

namespace {
const Color kDefaultBarTint = Color::rgb255(247, 247, 247);
constexpr double kSideMargin = 8;
constexpr double kItemGap = 6;

void drawBarBackground(cairo_t* cr, Rect rect, const Color& tint, bool hairlineAtBottom) {
    setSourceColor(cr, tint);
    cairo_rectangle(cr, rect.x(), rect.y(), rect.width(), rect.height());
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    // The line is 0.5 wide, so its centre lies 0.25 inside the edge and the whole line stays
    // within the bar. With a bottom edge at 44 it covers 43.5 to 44.
    double y = hairlineAtBottom ? rect.maxY() - 0.25 : rect.minY() + 0.25;
    cairo_set_line_width(cr, 0.5);
    cairo_move_to(cr, rect.x(), y);
    cairo_line_to(cr, rect.maxX(), y);
    cairo_stroke(cr);
}
}  // namespace

NavigationBar::Appearance& NavigationBar::appearance() {
    return Device::current().facility<Appearance>();
}

// The title label is made once and reused by each rebuild, unlike the bar-button views, which are
// made anew.
NavigationBar::NavigationBar(Rect frame) : View(frame), titleLabel_(std::make_shared<Label>()) {
    titleLabel_->setTextAlignment(TextAlignment::Center);
    setAutoresizingMask(AutoresizingFlexibleWidth);
}

void NavigationBar::setTitleTextAttributes(TitleTextAttributes a) {
    titleAttributes_ = std::move(a);
    // Asking for layout isn't enough: without the stale mark layoutSubviews() returns early when
    // width and revisions are unchanged.
    stale_ = true;
    setNeedsLayout();
}

Color NavigationBar::effectiveTintColor() const {
    if (hasOwnTintColor()) return tintColor();
    return appearance().tintColor.value_or(Color::systemBlue());
}

Color NavigationBar::effectiveBarTintColor() const {
    return barTint_.value_or(appearance().barTintColor.value_or(kDefaultBarTint));
}

Font NavigationBar::effectiveTitleFont() const {
    // Font and colour fall back separately, so a bar that sets only a title colour still takes its
    // font from the appearance.
    if (titleAttributes_.font) return *titleAttributes_.font;
    return appearance().titleTextAttributes.font.value_or(Font::boldSystemFont(17));
}

Color NavigationBar::effectiveTitleColor() const {
    if (titleAttributes_.foregroundColor) return *titleAttributes_.foregroundColor;
    return appearance().titleTextAttributes.foregroundColor.value_or(Color::black());
}

void NavigationBar::setItems(std::vector<std::shared_ptr<NavigationItem>> items) {
    // The old items lose their handlers before the new top gets one. In the other order, an item
    // that stays on top would end up without a handler.
    for (auto& item : items_) item->setChangeHandler({});
    items_ = std::move(items);
    if (!items_.empty()) {
        items_.back()->setChangeHandler([this] {
            stale_ = true;
            setNeedsLayout();
        });
    }
    stale_ = true;
    setNeedsLayout();
}

void NavigationBar::rebuild() {
    for (auto& v : itemViews_) v->removeFromSuperview();
    itemViews_.clear();
    titleLabel_->removeFromSuperview();
    NavigationItem* top = topItem();
    if (!top) return;
    const Color tint = effectiveTintColor();
    // `left` and `right` are the inner edges of the space still free; each placed view moves one
    // of them, and the title is fitted between them at the end.
    double left = kSideMargin, right = bounds().width() - kSideMargin;
    const double midY = bounds().height() / 2;
    // On a bar 320 wide the free space runs from 8 to 312. A view 60 wide goes to x = 8 from the
    // left and moves `left` to 74; from the right it goes to x = 252 and moves `right` to 246. The
    // first right item is therefore the outermost.
    auto place = [&](const std::shared_ptr<View>& v, bool fromLeft) {
        Rect f = v->frame();
        double x = fromLeft ? left : right - f.width();
        v->setFrame({x, midY - f.height() / 2, f.width(), f.height()});
        (fromLeft ? left : right) += fromLeft ? f.width() + kItemGap : -(f.width() + kItemGap);
        addSubview(v);
        itemViews_.push_back(v);
    };
    if (!top->leftBarButtonItems().empty()) {
        for (auto& item : top->leftBarButtonItems()) place(item->makeView(tint), true);
    } else if (NavigationItem* back = backItem(); back && !top->hidesBackButton()) {
        auto button = Button::create(Button::Type::System);
        button->setTintColor(tint);
        button->titleLabel().setFont(Font::systemFont(17));
        // The previous item's own back title wins, then its title, then "Back".
        const std::string title = back->backButtonTitle().value_or(back->title().empty() ? "Back" : back->title());
        const double room = bounds().width() / 3;
        button->setTitle("\u2039 " + title);
        Size fit = button->sizeThatFits({});
        // A title longer than the button's room reads "Back", as an untitled screen's does: cut
        // to fit, it showed a few of its letters and no whole word.
        if (fit.width + 4 > room) {
            button->setTitle("\u2039 Back");
            fit = button->sizeThatFits({});
        }
        // The cap still applies after the switch to "Back", for a bar so narrow that even this
        // doesn't fit. The button takes the full bar height, which makes its touch area taller
        // than its text.
        button->setFrame({0, 0, std::min(fit.width + 4, room), kHeight});
        button->addTarget(
            [this](Control&) {
                // The action is looked up at the tap, so one set after the button was made still
                // takes effect.
                if (backAction_) backAction_();
            },
            ControlEventTouchUpInside);
        place(button, true);
    }
    // Right items are placed whether the left side holds items, a back button or nothing.
    for (auto& item : top->rightBarButtonItems()) place(item->makeView(tint), false);
    // The title is centred on the bar, and squeezed between the items when they leave less room.
    if (auto titleView = top->titleView()) {
        Rect f = titleView->frame();
        // A title view keeps its own size and is only centred; unlike the text title it isn't
        // squeezed between the items.
        titleView->setFrame({bounds().width() / 2 - f.width() / 2, midY - f.height() / 2, f.width(), f.height()});
        addSubview(titleView);
        itemViews_.push_back(titleView);
    } else if (!top->title().empty()) {
        titleLabel_->setText(top->title());
        titleLabel_->setFont(effectiveTitleFont());
        titleLabel_->setTextColor(effectiveTitleColor());
        Size fit = titleLabel_->sizeThatFits({});
        // The tighter side limits both halves, which keeps the title centred. On a bar 320 wide
        // with `left` at 74 and `right` at 312 the halves may be 86 and 152, so the label is at
        // most 172 wide. If items reach past the centre, `half` is negative and the width below
        // becomes 0.
        double half = std::min(fit.width / 2, std::min(bounds().width() / 2 - left, right - bounds().width() / 2));
        titleLabel_->setFrame(
            {bounds().width() / 2 - half, midY - fit.height / 2, std::max(0.0, half * 2), fit.height});
        addSubview(titleLabel_);
    }
}

unsigned NavigationBar::itemsRevision() const {
    unsigned sum = 0;
    if (NavigationItem* top = topItem()) {
        // Items can change in place without setItems() being called; comparing this sum with the
        // stored one lets layout notice that.
        for (const auto& item : top->leftBarButtonItems()) sum += item->revision();
        for (const auto& item : top->rightBarButtonItems()) sum += item->revision();
    }
    return sum;
}

void NavigationBar::layoutSubviews() {
    // Item views are made again only when something changed, so a touch in flight keeps its button.
    if (!stale_ && builtWidth_ == bounds().width() && builtRevision_ == itemsRevision()) return;
    // The marks are updated before the rebuild, so a change reported while the views are being
    // made leaves the bar stale for the next layout.
    stale_ = false;
    builtWidth_ = bounds().width();
    builtRevision_ = itemsRevision();
    rebuild();
}

void NavigationBar::drawRect(cairo_t* cr, Rect rect) {
    drawBarBackground(cr, rect, effectiveBarTintColor(), true);
}

Toolbar::Toolbar(Rect frame) : View(frame) {
    // The flexible top margin keeps the toolbar at the bottom when its superview changes height.
    setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleTopMargin);
}

void Toolbar::setItems(std::vector<std::shared_ptr<BarButtonItem>> items) {
    items_ = std::move(items);
    stale_ = true;
    setNeedsLayout();
}

unsigned Toolbar::itemsRevision() const {
    unsigned sum = 0;
    for (const auto& item : items_) sum += item->revision();
    return sum;
}

void Toolbar::layoutSubviews() {
    if (!stale_ && builtWidth_ == bounds().width() && builtRevision_ == itemsRevision()) return;
    stale_ = false;
    builtWidth_ = bounds().width();
    builtRevision_ = itemsRevision();
    for (auto& v : itemViews_) v->removeFromSuperview();
    itemViews_.clear();
    const Color tint = tintColor();
    // Entries stay null for spaces, which is how the second loop tells them from real items.
    std::vector<std::shared_ptr<View>> views(items_.size());
    double used = 0;
    int flexible = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        const auto& item = items_[i];
        if (item->systemItem() == BarButtonItem::SystemItem::FlexibleSpace) {
            ++flexible;
            continue;
        }
        if (item->systemItem() == BarButtonItem::SystemItem::FixedSpace) {
            used += item->width();
            continue;
        }
        views[i] = item->makeView(tint);
        used += views[i]->frame().width();
    }
    // On a bar 320 wide, items of 40 and 60 with one flexible space between them leave 320 - 16 -
    // 100 = 204. The second item then starts at 8 + 40 + 204 = 252 and ends at the margin, 312.
    // Items wider than the bar leave 0, so flexible spaces vanish and the row runs on past the
    // right edge.
    const double free = std::max(0.0, bounds().width() - 2 * kSideMargin - used);
    const double flexWidth = flexible ? free / flexible : 0;
    double x = kSideMargin;
    for (size_t i = 0; i < items_.size(); ++i) {
        const auto& item = items_[i];
        if (!views[i]) {
            x += item->systemItem() == BarButtonItem::SystemItem::FlexibleSpace ? flexWidth : item->width();
            continue;
        }
        Rect f = views[i]->frame();
        // No gap is added between neighbours here, unlike in the navigation bar; distance comes
        // only from space items.
        views[i]->setFrame({x, bounds().height() / 2 - f.height() / 2, f.width(), f.height()});
        x += f.width();
        addSubview(views[i]);
        itemViews_.push_back(views[i]);
    }
}

void Toolbar::drawRect(cairo_t* cr, Rect rect) {
    // An unset bar tint comes from the navigation bar's appearance, and the hairline goes along
    // the top edge.
    drawBarBackground(cr, rect, barTint_.value_or(NavigationBar::appearance().barTintColor.value_or(kDefaultBarTint)),
                      false);
}

}  // namespace platform::ui
