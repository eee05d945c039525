#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/BarButtonItem.hpp"
#include "platform/ui/Font.hpp"
#include "platform/ui/NavigationItem.hpp"
#include "platform/ui/View.hpp"

namespace platform::ui {

class Label;

/// Title text attributes of a navigation bar.
struct TitleTextAttributes {
    std::optional<Font> font;
    std::optional<Color> foregroundColor;
};

/// The bar at the top of a navigation controller: a background in the bar tint, the top
/// item's title (or title view) centred, its bar-button items at the sides, and a back
/// button to the previous item when the top item has no left items. Values a bar leaves
/// unset come from the app-wide appearance (`NavigationBar::appearance()`, the device's).
class NavigationBar : public View {
public:
    struct Appearance {
        std::optional<Color> barTintColor;
        std::optional<Color> tintColor;
        TitleTextAttributes titleTextAttributes;
    };
    static Appearance& appearance();

    static constexpr double kHeight = 44;

    explicit NavigationBar(Rect frame = {});

    std::optional<Color> barTintColor() const { return barTint_; }
    void setBarTintColor(std::optional<Color> c) { barTint_ = c; }
    const TitleTextAttributes& titleTextAttributes() const { return titleAttributes_; }
    void setTitleTextAttributes(TitleTextAttributes a);
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool t) { translucent_ = t; }
    /// The tint of bar buttons: the bar's own, else the appearance's, else the system blue.
    Color effectiveTintColor() const;
    Color effectiveBarTintColor() const;
    Font effectiveTitleFont() const;
    Color effectiveTitleColor() const;

    const std::vector<std::shared_ptr<NavigationItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<NavigationItem>> items);
    NavigationItem* topItem() const { return items_.empty() ? nullptr : items_.back().get(); }
    NavigationItem* backItem() const { return items_.size() < 2 ? nullptr : items_[items_.size() - 2].get(); }
    /// What the back button does (the navigation controller pops).
    void setBackAction(std::function<void()> action) { backAction_ = std::move(action); }

    void layoutSubviews() override;
    void drawRect(_cairo* cr, Rect rect) override;

private:
    void rebuild();

    std::optional<Color> barTint_;
    TitleTextAttributes titleAttributes_;
    bool translucent_ = true;
    std::vector<std::shared_ptr<NavigationItem>> items_;
    std::vector<std::shared_ptr<View>> itemViews_;
    std::shared_ptr<Label> titleLabel_;
    std::function<void()> backAction_;
    bool stale_ = true;  // items or attributes changed since the item views were made
    double builtWidth_ = -1;
    unsigned builtRevision_ = 0;  // the top item's bar buttons' revisions when their views were made

    unsigned itemsRevision() const;
};

/// A bar of items along the bottom of the screen; flexible spaces share the free width.
class Toolbar : public View {
public:
    static constexpr double kHeight = 44;
    explicit Toolbar(Rect frame = {});

    const std::vector<std::shared_ptr<BarButtonItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<BarButtonItem>> items);
    std::optional<Color> barTintColor() const { return barTint_; }
    void setBarTintColor(std::optional<Color> c) { barTint_ = c; }

    void layoutSubviews() override;
    void drawRect(_cairo* cr, Rect rect) override;

private:
    std::vector<std::shared_ptr<BarButtonItem>> items_;
    std::vector<std::shared_ptr<View>> itemViews_;
    std::optional<Color> barTint_;
    bool stale_ = true;
    double builtWidth_ = -1;
    unsigned builtRevision_ = 0;  // the items' revisions when their views were made

    unsigned itemsRevision() const;
};

}  // namespace platform::ui
