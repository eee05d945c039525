/*
 * Builds and lays out the labels of callout cells. Rows are made as two tagged labels on one
 * frame, then found again by tag when their texts arrive, and only then are caption and value
 * placed by measured width. Once a cell's content is built, a last pass pushes apart rows that
 * share a line. The warning cell skips the tagged rows: it stacks a title and a wrapped
 * description and takes its height from them. Label positions depend on earlier measurements, so
 * text and font must be set before a frame is derived from them.
 */
#include "engine/geodata/callouts/GeoObjectInfoCell.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include <unicode/unistr.h>

#include "engine/foundation/localization/KZJLocalization.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/foundation/util/KZJUtilUI.hpp"
#include "engine/geodata/callouts/CalloutsConstants.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/TextLayout.hpp"

namespace engine {

using platform::ui::Color;
using platform::ui::Font;
using platform::ui::Label;
using platform::ui::Rect;

namespace {

constexpr double kObjectCellHeight = 70;

// Looks at the cell's direct subviews only and passes over a tagged view that is not a label. The
// cell keeps ownership of the label; null means the row was never laid out, and the setters below
// then leave the cell as it is.
Label* labelWithTag(platform::ui::View& cell, long tag) {
    for (const auto& view : cell.subviews())
        if (view->tag() == tag)
            if (auto* label = dynamic_cast<Label*>(view.get())) return label;
    return nullptr;
}

std::shared_ptr<Label> rowLabel(Rect frame, long tag, const Font& font) {
    auto label = std::make_shared<Label>(frame);
    label->setTag(tag);
    label->setFont(font);
    label->setTextAlignment(platform::ui::TextAlignment::Left);
    label->setTextColor(Color::white());
    label->setBackgroundColor(Color::clear());
    label->setNumberOfLines(0);
    return label;
}

/// The height of one line of the rows' font.
double lineHeight() {
    // The sample pairs a capital with a descender, so the height leaves room for both.
    return platform::ui::measureText("Xg", Font::systemFont(GeoObjectInfoCell::kInfoFontSize), 0).height;
}

/// Where a row's text ends on one line: its value's, or its caption's when it has none.
template <class Row>
double textEnd(const Row& row) {
    // Without a value the caption's frame decides, so the caption must already be fitted to its
    // text. With one, a value at x 60 whose text measures 45 ends at 105, however wide its frame
    // is.
    if (row.value->text().empty()) return row.caption->frame().maxX();
    return row.value->frame().x() + platform::ui::measureText(row.value->text(), row.value->font(), 0).width;
}

/// "wa_<type>_<subtype>": the keys of the warning families' titles.
std::string warningTitleKey(const std::string& type, const std::string& subType) {
    // Type "W" with subtype "X" gives "wa_W_X".
    return std::string("wa_").append(type).append("_").append(subType);
}

}  // namespace

double GeoObjectInfoCell::heightForHeaderInSection(long) const {
    return 0;
}

std::optional<std::string> GeoObjectInfoCell::headerForItemsCount(long) const {
    return std::nullopt;
}

// The title comes through the virtual headerForItemsCount, so a cell class that overrides only
// that gets its own title here. The width is read from the cell's frame, which setViewContent must
// have set before.
std::shared_ptr<platform::ui::View> GeoObjectInfoCell::legendForSection(long) {
    const double fontSize = CalloutsConstants::kCalloutNormalFontSize;
    auto label = std::make_shared<Label>(Rect{18, 0, frame().width() - 16, fontSize + 4});
    label->setText(headerForItemsCount(0).value_or(""));
    label->setFont(Font::boldSystemFont(fontSize + 2));
    label->setTextColor(Color::white());
    label->setBackgroundColor(Color::clear());
    label->setTextAlignment(platform::ui::TextAlignment::Center);
    return label;
}

platform::ui::Size GeoObjectInfoCell::sizeOfObjectCell(const GeoObject&) {
    return {CalloutsConstants::sharedCalloutsConstants().dimentionForKey(gGeoObjectCellWidth), kObjectCellHeight};
}

std::shared_ptr<platform::ui::View> GeoObjectInfoCell::legendCellContentForObject(const GeoObject&) {
    return nullptr;
}

std::shared_ptr<platform::ui::View> GeoObjectInfoCell::cellContentForObject(const GeoObject&) {
    return nullptr;
}

void GeoObjectInfoCell::setTextColorByBackground(const Color& background) {
    // A brightness of exactly 0.5 still gets white text. Labels nested deeper than the cell's own
    // subviews keep their colour.
    const Color text = KZJUtilUI::brightnessOfColor(background) > 0.5 ? Color::black() : Color::white();
    for (const auto& view : subviews())
        if (auto* label = dynamic_cast<Label*>(view.get())) label->setTextColor(text);
}

std::shared_ptr<Label> GeoObjectInfoCell::infoLabelWithFrame(Rect frame, const std::string& info) {
    auto label = std::make_shared<Label>(frame);
    label->setFont(Font::systemFont(kInfoFontSize));
    label->setTextColor(Color::white());
    label->setBackgroundColor(Color::clear());
    label->setText(info);
    return label;
}

// Both labels start on the same frame and overlap until setCustomLabelWithTag places them. Tags
// must stay between 1 and 999: a higher one could meet another row's value tag, and
// keepRowsOnALineApart would not see the row.
void GeoObjectInfoCell::addCustomLabelWithFrame(Rect frame, long tag, platform::ui::View& cell, double fontSize) {
    cell.addSubview(rowLabel(frame, tag, Font::boldSystemFont(fontSize)));
    cell.addSubview(rowLabel(frame, tag + kValueTagOffset, Font::systemFont(fontSize)));
}

// The caption shrinks to its text and the value takes the rest of the row, both raised by 2
// points. For a value frame at x 10, y 20, 200 wide and a caption 40 wide, the value lands at x
// 53, y 18, with a width of 157. The new frames derive from the current ones, so a row is meant to
// be filled once after it is laid out.
void GeoObjectInfoCell::setCustomLabelWithTag(long tag, const std::string& description, const std::string& text,
                                              platform::ui::View& cell) {
    Label* caption = labelWithTag(cell, tag);
    Label* value = labelWithTag(cell, tag + kValueTagOffset);
    if (!caption || !value) return;
    caption->setText(description);
    value->setText(text);
    const double captionWidth = platform::ui::measureText(description, caption->font(), 0).width;
    const Rect row = value->frame();
    caption->sizeToFit();
    const Rect fitted = caption->frame();
    caption->setFrame({fitted.x(), fitted.y() - 2, fitted.width(), fitted.height()});
    // The value shares the caption's line, as high as a line of its font: a row frame lower
    // than that cut its descenders ("degrees" read "dearees").
    value->setFrame({fitted.x() + captionWidth + kCaptionValueGap, row.y() - 2,
                     row.width() - captionWidth - kCaptionValueGap, std::max(row.height(), lineHeight())});
}

// For long texts: the caption keeps its place and the value may wrap below its first line. The
// value's frame only grows: at 30 points high it becomes 42 for a text that needs 42, and stays 30
// for one that needs 20. Rows further down are not moved.
void GeoObjectInfoCell::setDiscussionLabelWithTag(long tag, const std::string& description, const std::string& text,
                                                  platform::ui::View& cell) {
    Label* caption = labelWithTag(cell, tag);
    Label* value = labelWithTag(cell, tag + kValueTagOffset);
    if (!caption || !value) return;
    caption->setText(description);
    const Rect frame = caption->frame();
    caption->setFrame({frame.x(), frame.y(), frame.width(), std::max(12.0, lineHeight())});
    value->setText(text);
    // The row is laid out 3 points lower than its text; the text itself is drawn whole, its
    // last line's descenders in the gap below.
    const Rect shown = value->frame();
    const double needed = platform::ui::measureText(text, value->font(), shown.width()).height;
    if (needed > shown.height()) value->setFrame({shown.x(), shown.y(), shown.width(), needed});
}

void GeoObjectInfoCell::keepRowsOnALineApart(platform::ui::View& cell) {
    struct Row {
        Label* caption;
        Label* value;
    };
    std::vector<Row> rows;
    for (const auto& view : cell.subviews()) {
        const long tag = view->tag();
        // Only captions, tagged 1 to 999, start a row; this skips untagged views and the value
        // labels, which are reached through their captions.
        if (tag <= 0 || tag >= kValueTagOffset) continue;
        auto* caption = dynamic_cast<Label*>(view.get());
        Label* value = labelWithTag(cell, tag + kValueTagOffset);
        if (caption && value) rows.push_back({caption, value});
    }
    // Sorting by line and then from left to right makes neighbours in the list neighbours on
    // screen, which the pass below relies on.
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        if (a.value->frame().y() != b.value->frame().y()) return a.value->frame().y() < b.value->frame().y();
        return a.caption->frame().x() < b.caption->frame().x();
    });
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const Row& before = rows[i - 1];
        const Row& row = rows[i];
        // Half a point of difference still counts as the same line.
        if (std::fabs(before.value->frame().y() - row.value->frame().y()) > 0.5) continue;
        // The value before runs on to its text's end (its column was narrower than that text
        // in our font, and the text wrapped), and the row after starts the gap beyond it.
        const double end = textEnd(before);
        const Rect left = before.value->frame();
        before.value->setFrame({left.x(), left.y(), std::max(left.width(), std::ceil(end - left.x())), left.height()});
        // If the text before ends at 104.3 and this caption starts at 100, the shift is 105 + 8 -
        // 100 = 13. Frames are read afresh for each pair, so a moved row pushes the one after it
        // in turn.
        const double shift = std::ceil(end) + kRowGap - row.caption->frame().x();
        if (shift <= 0) continue;
        const Rect caption = row.caption->frame();
        const Rect value = row.value->frame();
        row.caption->setFrame({caption.x() + shift, caption.y(), caption.width(), caption.height()});
        // The value gives up as much width as it moves, which keeps its right edge in place until
        // no width is left.
        row.value->setFrame({value.x() + shift, value.y(), std::max(0.0, value.width() - shift), value.height()});
    }
}

// The index in the list is the answer, so reordering it changes how warnings sort. The match is
// exact and case-sensitive.
int GeoWeatherWarningsInfoCell::tagForWarningType(const std::string& warningType) {
    static const char* const kOrder[] = {"W", "A", "Y", "S"};
    for (int i = 0; i < 4; ++i)
        if (warningType == kOrder[i]) return i;
    return 4;
}

void GeoWeatherWarningsInfoCell::setViewContent() {
    wnwTypeTag_ = tagForWarningType(texts_.warningType);
    const auto dims = CalloutsConstants::sharedCalloutsConstants();
    const double width = dims.dimentionForKey(gGeoObjectCellWidth);
    const double marginX = dims.dimentionForKey(gGeoObjectMarginX);
    const double marginY = dims.dimentionForKey(gGeoObjectMarginY);
    // The width is final here, before the description with its flexible width is added; the height
    // is provisional and replaced at the end.
    setFrame({0, 0, width, dims.dimentionForKey(gGeoObjectCellHeight)});

    auto title = std::make_shared<Label>(
        Rect{marginX, marginY, width - 2 * marginX, dims.dimentionForKey(gGeoObjectCellLabelHeight)});
    title->setFont(Font::systemFont(15));
    title->setTextColor(Color::white());
    title->setBackgroundColor(Color::clear());
    title->setNumberOfLines(0);
    title->setText(KZJLocalization::localizedString(warningTitleKey(texts_.warningType, texts_.warningSubType)));
    // Must follow the text and font, since the description is placed below the title's fitted
    // bottom edge.
    title->sizeToFit();
    addSubview(title);

    const Font descriptionFont = Font::systemFont(kInfoFontSize);
    const double textWidth = width - 2 * marginX;
    const double height = platform::ui::measureText(texts_.description, descriptionFont, textWidth).height;
    auto description = std::make_shared<Label>(Rect{marginX, title->frame().maxY() + marginY, textWidth, height});
    description->setFont(descriptionFont);
    description->setTextColor(Color::white());
    description->setBackgroundColor(Color::clear());
    description->setNumberOfLines(0);
    description->setAutoresizingMask(platform::ui::AutoresizingFlexibleWidth);
    description->setText(texts_.description);
    addSubview(description);
    // The cell ends one margin below the description: one starting at y 30 and 45 high, with a
    // margin of 5, gives a height of 80.
    setFrame({0, 0, width, description->frame().maxY() + marginY});
}

std::optional<std::string> GeoWeatherWarningsInfoCell::headerForItemsCount(long) const {
    std::string upper;
    // ICU does the upper-casing because the localized title may hold letters beyond ASCII, which a
    // bytewise conversion would leave unchanged or damage.
    icu::UnicodeString::fromUTF8(KZJLocalization::localizedString("ww_callout_title")).toUpper().toUTF8String(upper);
    return upper;
}

}  // namespace engine
