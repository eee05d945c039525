/*
 * Lays out attributed text with Pango, then measures and draws it. The constructors hand the text
 * to build, which fills a Pango layout with fonts, colours, spacing, wrapping and truncation and
 * settles how many lines show. Measuring and drawing afterwards read that one layout, so they
 * agree on line breaks. Surplus lines are removed in one of two ways: Pango ellipsizes them, or
 * clipLines_ is set and the height and drawing stop after shownLines_. Run offsets are bytes into
 * the UTF-8 text, and Pango lengths are divided by PANGO_SCALE to get back to layout units.
 */
#include "platform/ui/TextLayout.hpp"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

// Maps 0 to 1 onto Pango's 16-bit range, clamping first so that out-of-range input can't wrap
// around: 0.5 becomes 32768 and 1.2 becomes 65535.
guint16 channel(double c) {
    return static_cast<guint16>(std::lround(std::clamp(c, 0.0, 1.0) * 65535));
}

void insert(PangoAttrList* list, PangoAttribute* attr, size_t start, size_t end) {
    attr->start_index = static_cast<guint>(start);
    attr->end_index = static_cast<guint>(end);
    // The list takes ownership of the attribute, so callers must not free it.
    pango_attr_list_insert(list, attr);
}

PangoAlignment pangoAlignment(TextAlignment a) {
    switch (a) {
        case TextAlignment::Center:
            return PANGO_ALIGN_CENTER;
        case TextAlignment::Right:
            return PANGO_ALIGN_RIGHT;
        default:
            // Justified text lands here too; build turns justification on separately.
            return PANGO_ALIGN_LEFT;
    }
}

}  // namespace

AttributedString::AttributedString(std::string t, TextAttributes attributes) : text(std::move(t)) {
    // Reads the size of the member, since the parameter has been moved from by now.
    runs.push_back({0, text.size(), std::move(attributes)});
}

void AttributedString::addAttributes(const TextAttributes& attributes, size_t location, size_t length) {
    // The range isn't checked here; build trims it to the text.
    runs.push_back({location, length, attributes});
}

std::optional<ParagraphStyle> AttributedString::paragraphStyle() const {
    for (const auto& run : runs) {
        // The first run with a paragraph style decides for the whole text, whatever range that run
        // covers.
        if (run.attributes.paragraphStyle) return run.attributes.paragraphStyle;
    }
    return std::nullopt;
}

TextLayout::TextLayout(const AttributedString& text, const TextStyle& style, double width)
    : style_(style), width_(width) {
    build(text);
}

TextLayout::TextLayout(const std::string& text, const TextStyle& style, double width)
    : TextLayout(AttributedString(text), style, width) {}

TextLayout::~TextLayout() {
    // Gives back the reference that pango_layout_new returned in build.
    if (layout_) g_object_unref(layout_);
}

void TextLayout::build(const AttributedString& text) {
    layout_ = pango_layout_new(sharedPangoContext());
    pango_layout_set_text(layout_, text.text.c_str(), static_cast<int>(text.text.size()));

    // A paragraph style in the text replaces the alignment and line break mode of style_
    // altogether; without one, those two come from style_ and spacing and line heights are zero.
    const ParagraphStyle paragraph =
        text.paragraphStyle().value_or(ParagraphStyle{0, 0, 0, style_.alignment, style_.lineBreakMode});
    LineBreakMode mode = text.paragraphStyle() ? paragraph.lineBreakMode : style_.lineBreakMode;
    TextAlignment alignment = text.paragraphStyle() ? paragraph.alignment : style_.alignment;

    Font base = style_.font.withSize(style_.font.pointSize() * style_.fontScale);
    PangoFontDescription* desc = base.newPangoDescription();
    pango_layout_set_font_description(layout_, desc);
    // Pango keeps its own copy of the description, here and for the run fonts below.
    pango_font_description_free(desc);

    PangoAttrList* attrs = pango_attr_list_new();
    const size_t end = text.text.size();
    for (const auto& run : text.runs) {
        // For a text of 10 bytes, a run at 8 of length 5 is cut to 8..10, and a run at 12 becomes
        // the empty 10..10 and is skipped.
        size_t s = std::min(run.location, end), e = std::min(run.location + run.length, end);
        if (s >= e) continue;
        if (run.attributes.font) {
            Font f = run.attributes.font->withSize(run.attributes.font->pointSize() * style_.fontScale);
            PangoFontDescription* d = f.newPangoDescription();
            insert(attrs, pango_attr_font_desc_new(d), s, e);
            pango_font_description_free(d);
        }
        if (run.attributes.foregroundColor) {
            const Color& c = *run.attributes.foregroundColor;
            insert(attrs, pango_attr_foreground_new(channel(c.r), channel(c.g), channel(c.b)), s, e);
            // Pango treats an alpha of 0 as unset, so a fully transparent colour is passed as 1 of
            // 65535, which can't be seen.
            insert(attrs, pango_attr_foreground_alpha_new(std::max<guint16>(1, channel(c.a))), s, e);
        }
        if (run.attributes.kern) {
            insert(attrs, pango_attr_letter_spacing_new(static_cast<int>(*run.attributes.kern * PANGO_SCALE)), s, e);
        }
    }
    // A fixed line height (minimum = maximum, or a maximum below the font's) sets every line's box.
    double lineHeight = 0;
    if (paragraph.maximumLineHeight > 0) lineHeight = paragraph.maximumLineHeight;
    // The minimum wins when it is larger: 10 and 14 give 14, 24 and 20 give 24, and a minimum of
    // 20 with no maximum gives 20.
    if (paragraph.minimumLineHeight > lineHeight) lineHeight = paragraph.minimumLineHeight;
    if (lineHeight > 0) {
        insert(attrs,
               pango_attr_line_height_new_absolute(static_cast<int>(lineHeight * style_.fontScale * PANGO_SCALE)), 0,
               end);
    }
    pango_layout_set_attributes(layout_, attrs);
    // The layout holds its own reference to the list.
    pango_attr_list_unref(attrs);
    if (paragraph.lineSpacing > 0)
        pango_layout_set_spacing(layout_, static_cast<int>(paragraph.lineSpacing * PANGO_SCALE));

    pango_layout_set_alignment(layout_, pangoAlignment(alignment));
    pango_layout_set_justify(layout_, alignment == TextAlignment::Justified);
    // With a width of zero or less nothing wraps, and only line breaks in the text start new
    // lines.
    const bool wraps = width_ > 0;
    if (wraps) {
        pango_layout_set_width(layout_, static_cast<int>(width_ * PANGO_SCALE));
        // The word mode still breaks inside a word that is too long for a line by itself.
        pango_layout_set_wrap(layout_, mode == LineBreakMode::CharWrap ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR);
    }
    // Must be counted before ellipsizing is switched on, because that reduces the count the limit
    // is compared with.
    naturalLines_ = pango_layout_get_line_count(layout_);

    PangoEllipsizeMode ellipsize = PANGO_ELLIPSIZE_NONE;
    if (mode == LineBreakMode::TruncateTail) ellipsize = PANGO_ELLIPSIZE_END;
    if (mode == LineBreakMode::TruncateHead) ellipsize = PANGO_ELLIPSIZE_START;
    if (mode == LineBreakMode::TruncateMiddle) ellipsize = PANGO_ELLIPSIZE_MIDDLE;
    const int limit = style_.numberOfLines;
    if (wraps && ellipsize != PANGO_ELLIPSIZE_NONE && limit > 0 && naturalLines_ > limit) {
        pango_layout_set_ellipsize(layout_, ellipsize);
        // A negative height means a number of lines per paragraph rather than a distance: a limit
        // of 2 passes -2. The count is then read again from the shortened layout.
        pango_layout_set_height(layout_, -limit);
        shownLines_ = pango_layout_get_line_count(layout_);
    } else if (wraps && ellipsize != PANGO_ELLIPSIZE_NONE && limit == 1) {
        // No height is needed here, as Pango's default of -1 already means one line per paragraph.
        pango_layout_set_ellipsize(layout_, ellipsize);
        shownLines_ = pango_layout_get_line_count(layout_);
    } else if (limit > 0 && naturalLines_ > limit) {
        shownLines_ = limit;  // wrapping or clipping modes cut after the last allowed line
        // The layout still contains all its lines; shownHeight and draw use this flag to leave out
        // the rest. Unwrapped text with too many line breaks also ends up here, even in a
        // truncating mode.
        clipLines_ = true;
    } else {
        shownLines_ = naturalLines_;
    }
}

double TextLayout::shownHeight() const {
    if (!clipLines_) {
        PangoRectangle logical;
        pango_layout_get_extents(layout_, nullptr, &logical);
        return logical.height / double(PANGO_SCALE);
    }
    PangoLayoutIter* it = pango_layout_get_iter(layout_);
    double bottom = 0;
    int line = 0;
    do {
        int y0, y1;
        pango_layout_iter_get_line_yrange(it, &y0, &y1);
        // Ends as the bottom of the last shown line: with lines at 0..20, 20..40 and 40..60 and
        // two shown, the result is 40.
        bottom = y1 / double(PANGO_SCALE);
    } while (++line < shownLines_ && pango_layout_iter_next_line(it));
    pango_layout_iter_free(it);
    return bottom;
}

Size TextLayout::size() const {
    PangoRectangle logical;
    pango_layout_get_extents(layout_, nullptr, &logical);
    double width = logical.width / double(PANGO_SCALE);
    if (width_ > 0) width = std::min(width, width_);
    // Pango gives even an empty text the height of one line, so the zero size is returned
    // explicitly.
    if (pango_layout_get_text(layout_)[0] == '\0') return {0, 0};
    // Rounds up to whole units so the text fits its box; the small subtraction keeps
    // floating-point noise such as 20.0000001 from becoming 21.
    return {std::ceil(width - 1e-6), std::ceil(shownHeight() - 1e-6)};
}

int TextLayout::lineCount() const {
    return shownLines_;
}

int TextLayout::naturalLineCount() const {
    return naturalLines_;
}

bool TextLayout::isTruncated() const {
    // Clipped text has no ellipsis, so Pango alone wouldn't report it as cut.
    return clipLines_ || pango_layout_is_ellipsized(layout_);
}

double TextLayout::unwrappedWidth() const {
    // Works on a copy, because removing the width would undo the wrapping that size and draw rely
    // on. Line breaks in the text remain, so the widest paragraph decides.
    PangoLayout* copy = pango_layout_copy(layout_);
    pango_layout_set_width(copy, -1);
    pango_layout_set_ellipsize(copy, PANGO_ELLIPSIZE_NONE);
    PangoRectangle logical;
    pango_layout_get_extents(copy, nullptr, &logical);
    g_object_unref(copy);
    return logical.width / double(PANGO_SCALE);
}

void TextLayout::draw(_cairo* cr, Point origin) const {
    cairo_save(cr);
    if (clipLines_) {
        // Four extra units on each side spare glyphs that overhang the box, while the height cuts
        // exactly below the last shown line. At x = 10 and width 100 the clip runs from 6 to 114.
        cairo_rectangle(cr, origin.x - 4, origin.y, (width_ > 0 ? width_ : 1e5) + 8, shownHeight());
        cairo_clip(cr);
    }
    cairo_move_to(cr, origin.x, origin.y);
    pango_cairo_show_layout(cr, layout_);
    // Lifts the clip again, so later drawing on the same context isn't cut.
    cairo_restore(cr);
}

Size measureText(const std::string& text, const Font& font, double width, int numberOfLines, LineBreakMode mode) {
    TextStyle style;
    style.font = font;
    style.numberOfLines = numberOfLines;
    style.lineBreakMode = mode;
    // The layout is temporary and freed on return; drawing the text later builds it again.
    return TextLayout(text, style, width).size();
}

}  // namespace platform::ui
