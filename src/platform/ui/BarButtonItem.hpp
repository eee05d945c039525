#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Color.hpp"
#include "platform/ui/Geometry.hpp"

namespace platform::ui {

class Image;
class View;
class Button;

/// An item of a navigation bar or toolbar: a title, an image, a custom view, a system
/// item or a space; its action runs when its button is tapped.
class BarButtonItem : public std::enable_shared_from_this<BarButtonItem> {
public:
    enum class Style { Plain, Bordered, Done };
    enum class SystemItem {
        Done,
        Cancel,
        Edit,
        Save,
        Add,
        Action,
        Refresh,
        Play,
        Pause,
        Stop,
        FlexibleSpace,
        FixedSpace
    };
    using Action = std::function<void(BarButtonItem&)>;

    static std::shared_ptr<BarButtonItem> withTitle(std::string title, Style style = Style::Plain, Action action = {});
    static std::shared_ptr<BarButtonItem> withImage(std::shared_ptr<Image> image, Style style = Style::Plain,
                                                    Action action = {});
    static std::shared_ptr<BarButtonItem> withCustomView(std::shared_ptr<View> view);
    static std::shared_ptr<BarButtonItem> withSystemItem(SystemItem item, Action action = {});
    static std::shared_ptr<BarButtonItem> fixedSpace(double width);
    static std::shared_ptr<BarButtonItem> flexibleSpace();

    const std::string& title() const { return title_; }
    void setTitle(const std::string& t);
    const std::shared_ptr<Image>& image() const { return image_; }
    void setImage(std::shared_ptr<Image> image);
    const std::shared_ptr<View>& customView() const { return customView_; }
    void setCustomView(std::shared_ptr<View> v) { customView_ = std::move(v); }
    Style style() const { return style_; }
    void setStyle(Style s) { style_ = s; }
    std::optional<SystemItem> systemItem() const { return systemItem_; }
    double width() const { return width_; }
    void setWidth(double w);
    std::optional<Color> tintColor() const { return tint_; }
    void setTintColor(std::optional<Color> c);
    bool isEnabled() const { return enabled_; }
    /// Also enables or disables the buttons already made for the item, as a bar shows them.
    void setEnabled(bool e);
    EdgeInsets imageInsets() const { return imageInsets_; }
    void setImageInsets(EdgeInsets i) { imageInsets_ = i; }
    void setAction(Action action) { action_ = std::move(action); }
    bool isSpace() const;

    /// Runs the action (what a tap on its button does).
    void trigger();
    /// The view a bar shows for the item: the custom view, or a button made for it.
    std::shared_ptr<View> makeView(const Color& tint);
    /// Counts the changes of what the item's button shows (title, image, tint, width): a bar
    /// whose buttons were made at another revision makes them again.
    unsigned revision() const { return revision_; }

private:
    std::string title_;
    std::shared_ptr<Image> image_;
    std::shared_ptr<View> customView_;
    Style style_ = Style::Plain;
    std::optional<SystemItem> systemItem_;
    double width_ = 0;
    std::optional<Color> tint_;
    bool enabled_ = true;
    EdgeInsets imageInsets_;
    Action action_;
    unsigned revision_ = 0;
    std::vector<std::weak_ptr<Button>> buttons_;

    void changed();
};

/// The glyph of a system bar item drawn as a template image (Action, Refresh, Play...).
std::shared_ptr<Image> systemItemImage(BarButtonItem::SystemItem item);

}  // namespace platform::ui
