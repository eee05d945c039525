/*
 * Declares a control that keeps separate tables of titles, title colours, images and backgrounds
 * keyed by control state, and holds one label and one image view. The state bits come from the
 * Control base, whose setters for highlighted, selected and enabled are virtual and overridden
 * here, so a change of state reaches the button. The insets are plain stored values;
 * layoutSubviews and sizeThatFits are the overrides through which the button takes part in layout.
 */
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Control.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"

namespace platform::ui {

/// A push button: title, image and background image per control state (falling back to
/// the normal state), laid out image-then-title in the middle of the content rect.
class Button : public Control {
public:
    enum class Type { Custom, System };

    explicit Button(Rect frame = {}, Type type = Type::Custom);
    static std::shared_ptr<Button> create(Type type = Type::Custom, Rect frame = {});

    Type buttonType() const { return type_; }
    void setTitle(const std::string& title, unsigned state = ControlStateNormal);
    void setTitleColor(const Color& color, unsigned state = ControlStateNormal);
    void setImage(std::shared_ptr<Image> image, unsigned state = ControlStateNormal);
    void setBackgroundImage(std::shared_ptr<Image> image, unsigned state = ControlStateNormal);
    // The optional can tell a missing title from an empty one, which the plain string of
    // currentTitle cannot.
    std::optional<std::string> titleForState(unsigned state) const;
    std::shared_ptr<Image> imageForState(unsigned state) const;
    std::shared_ptr<Image> backgroundImageForState(unsigned state) const;
    Color titleColorForState(unsigned state) const;
    std::string currentTitle() const;
    std::shared_ptr<Image> currentImage() const;

    // Dereferenced without a null check, so titleLabel_ must be set before this is called.
    Label& titleLabel() { return *titleLabel_; }
    ImageView& imageView() { return *imageView_; }
    EdgeInsets contentEdgeInsets() const { return contentInsets_; }
    // Only stores the value, as the other inset setters do; no layout or redraw is requested here.
    void setContentEdgeInsets(EdgeInsets i) { contentInsets_ = i; }
    EdgeInsets imageEdgeInsets() const { return imageInsets_; }
    void setImageEdgeInsets(EdgeInsets i) { imageInsets_ = i; }
    EdgeInsets titleEdgeInsets() const { return titleInsets_; }
    void setTitleEdgeInsets(EdgeInsets i) { titleInsets_ = i; }
    bool adjustsImageWhenHighlighted() const { return adjustsImageWhenHighlighted_; }
    void setAdjustsImageWhenHighlighted(bool v) { adjustsImageWhenHighlighted_ = v; }
    /// A custom button's image is drawn faded while the button is disabled (the default), so
    /// an arrow that does nothing does not look as if it would.
    bool adjustsImageWhenDisabled() const { return adjustsImageWhenDisabled_; }
    void setAdjustsImageWhenDisabled(bool v);

    void layoutSubviews() override;
    Size sizeThatFits(Size size) const override;
    void drawRect(_cairo* cr, Rect rect) override;
    void setHighlighted(bool highlighted) override;
    void setSelected(bool selected) override;
    void setEnabled(bool enabled) override;
    std::optional<std::string> dumpText() const override;

private:
    // A template because the tables hold strings, colours and image pointers; an empty result
    // means that nothing was found.
    template <class T>
    static std::optional<T> lookup(const std::map<unsigned, T>& table, unsigned state);
    void refresh();
    double imageAlpha(unsigned state) const;
    static constexpr double kDisabledImageAlpha = 0.3;

    Type type_;
    // Keys are whole state masks, not single bits: highlighted plus selected is 1 | 4 = 5, a
    // different entry from 1 or 4.
    std::map<unsigned, std::string> titles_;
    std::map<unsigned, Color> titleColors_;
    std::map<unsigned, std::shared_ptr<Image>> images_;
    std::map<unsigned, std::shared_ptr<Image>> backgrounds_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<ImageView> imageView_;
    EdgeInsets contentInsets_, imageInsets_, titleInsets_;
    bool adjustsImageWhenHighlighted_ = true;
    bool adjustsImageWhenDisabled_ = true;
};

}  // namespace platform::ui
