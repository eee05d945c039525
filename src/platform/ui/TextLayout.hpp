#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Color.hpp"
#include "platform/ui/Font.hpp"
#include "platform/ui/Geometry.hpp"

struct _cairo;
struct _PangoLayout;

namespace platform::ui {

enum class TextAlignment { Left, Center, Right, Justified, Natural };
enum class LineBreakMode { WordWrap, CharWrap, Clip, TruncateHead, TruncateTail, TruncateMiddle };

/// Paragraph attributes. A line height of 0 means the font's own; equal minimum and
/// maximum fix every line's height, the way the app's titles set them.
struct ParagraphStyle {
    double minimumLineHeight = 0;
    double maximumLineHeight = 0;
    double lineSpacing = 0;
    TextAlignment alignment = TextAlignment::Natural;
    LineBreakMode lineBreakMode = LineBreakMode::WordWrap;
    bool operator==(const ParagraphStyle&) const = default;
};

struct TextAttributes {
    std::optional<Font> font;
    std::optional<Color> foregroundColor;
    std::optional<ParagraphStyle> paragraphStyle;
    std::optional<double> kern;
};

/// Text with attribute runs. Run locations and lengths count UTF-8 bytes. The paragraph
/// style of the first run that has one applies to the whole text.
struct AttributedString {
    struct Run {
        size_t location = 0;
        size_t length = 0;
        TextAttributes attributes;
    };

    std::string text;
    std::vector<Run> runs;

    AttributedString() = default;
    explicit AttributedString(std::string t, TextAttributes attributes = {});
    void addAttributes(const TextAttributes& attributes, size_t location, size_t length);
    std::optional<ParagraphStyle> paragraphStyle() const;
    bool operator==(const AttributedString& o) const { return text == o.text && runs.size() == o.runs.size(); }
};

/// Defaults for what the runs do not say, and the label-style limits.
struct TextStyle {
    Font font;
    Color color = Color::black();
    TextAlignment alignment = TextAlignment::Natural;
    LineBreakMode lineBreakMode = LineBreakMode::TruncateTail;
    /// 0: as many lines as the text needs.
    int numberOfLines = 1;
    /// Multiplies every font size (shrink to fit).
    double fontScale = 1;
};

/// One laid-out block of text, measured and drawn with pango. Widths of 0 or less mean
/// no wrapping. Main thread only (the shared pango context).
class TextLayout {
public:
    TextLayout(const AttributedString& text, const TextStyle& style, double width);
    TextLayout(const std::string& text, const TextStyle& style, double width);
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    /// The size of the shown lines, rounded up to whole points like the platform's fitted sizes.
    Size size() const;
    /// Lines shown (after the line limit).
    int lineCount() const;
    /// Lines the text would need without a limit.
    int naturalLineCount() const;
    bool isTruncated() const;
    /// Width of the widest line without wrapping (for shrink to fit).
    double unwrappedWidth() const;
    /// Draws with the top-left of the text block at `origin`, in the current cairo colour
    /// for runs without a colour of their own.
    void draw(_cairo* cr, Point origin) const;

private:
    void build(const AttributedString& text);
    double shownHeight() const;

    TextStyle style_;
    double width_;
    _PangoLayout* layout_ = nullptr;
    int shownLines_ = 0;
    int naturalLines_ = 0;
    bool clipLines_ = false;
};

/// The fitted size of `text` for a width (0: unlimited) and a line limit (0: none).
Size measureText(const std::string& text, const Font& font, double width, int numberOfLines = 0,
                 LineBreakMode mode = LineBreakMode::WordWrap);

}  // namespace platform::ui
