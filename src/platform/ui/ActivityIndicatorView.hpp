#pragma once

#include "platform/ui/View.hpp"

namespace platform::ui {

/// The spinning wheel: twelve spokes whose brightest one turns once a second on the run
/// loop's clock while animating; hidden while stopped unless told otherwise.
class ActivityIndicatorView : public View {
public:
    enum class Style { WhiteLarge, White, Gray };

    explicit ActivityIndicatorView(Style style = Style::White);

    Style style() const { return style_; }
    void setStyle(Style style);
    Color color() const { return color_; }
    void setColor(const Color& color) { color_ = color; }
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool v);
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }

    Size sizeThatFits(Size size) const override;
    void drawRect(_cairo* cr, Rect rect) override;

private:
    Style style_;
    Color color_;
    bool hidesWhenStopped_ = true;
    bool animating_ = false;
};

}  // namespace platform::ui
