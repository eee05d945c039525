#pragma once

#include <optional>
#include <string>

#include "platform/ui/TextLayout.hpp"
#include "platform/ui/View.hpp"

namespace platform::ui {

/// Read-only text: plain or attributed, laid out with pango, centred vertically in the
/// bounds like the platform's labels. One line by default; 0 lines means as many as fit.
class Label : public View {
public:
    explicit Label(Rect frame = {});

    const std::string& text() const { return text_; }
    void setText(const std::string& text);
    const std::optional<AttributedString>& attributedText() const { return attributed_; }
    /// Attributed text; its string becomes `text`. Runs without a font or colour use the label's.
    void setAttributedText(std::optional<AttributedString> text);

    const Font& font() const { return font_; }
    void setFont(const Font& font) { font_ = font; }
    const Color& textColor() const { return textColor_; }
    void setTextColor(const Color& color) { textColor_ = color; }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment a) { alignment_ = a; }
    int numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int n) { numberOfLines_ = n < 0 ? 0 : n; }
    LineBreakMode lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(LineBreakMode m) { lineBreakMode_ = m; }
    bool adjustsFontSizeToFitWidth() const { return adjustsFontSize_; }
    void setAdjustsFontSizeToFitWidth(bool v) { adjustsFontSize_ = v; }
    double minimumScaleFactor() const { return minimumScale_; }
    void setMinimumScaleFactor(double s) { minimumScale_ = s; }
    std::optional<Color> shadowColor() const { return shadowColor_; }
    void setShadowColor(std::optional<Color> c) { shadowColor_ = c; }
    Size shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(Size s) { shadowOffset_ = s; }
    const Color& highlightedTextColor() const { return highlightedTextColor_; }
    void setHighlightedTextColor(const Color& c) { highlightedTextColor_ = c; }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool h) { highlighted_ = h; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }

    /// The font scale shrink-to-fit picks for the current width (1 when it fits).
    double fittingFontScale() const;
    /// The text's size within `size` (a width of 0: unlimited).
    Size sizeThatFits(Size size) const override;
    /// Lines the text takes at the current width, within the line limit.
    int lineCount() const;
    bool isTruncated() const;

    void drawRect(_cairo* cr, Rect rect) override;
    std::optional<std::string> dumpText() const override { return text_; }

private:
    TextStyle style(double fontScale = 1) const;
    AttributedString content() const;

    std::string text_;
    std::optional<AttributedString> attributed_;
    Font font_ = Font::systemFont(17);
    Color textColor_ = Color::black();
    Color highlightedTextColor_ = Color::black();
    TextAlignment alignment_ = TextAlignment::Natural;
    int numberOfLines_ = 1;
    LineBreakMode lineBreakMode_ = LineBreakMode::TruncateTail;
    bool adjustsFontSize_ = false;
    double minimumScale_ = 0;
    std::optional<Color> shadowColor_;
    Size shadowOffset_{0, -1};
    bool highlighted_ = false;
    bool enabled_ = true;
};

}  // namespace platform::ui
