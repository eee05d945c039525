#include "engine/geodata/callouts/GeoObjectInfoCell.hpp"

#include <algorithm>

#include <unicode/unistr.h>

#include "engine/geodata/callouts/CalloutsConstants.hpp"
#include "engine/services/KZJLocalization.hpp"
#include "engine/services/KZJUtilUI.hpp"
#include "platform/ui/TextLayout.hpp"

namespace engine {

using platform::ui::Color;
using platform::ui::Font;
using platform::ui::Label;
using platform::ui::Rect;

namespace {

constexpr double kInfoFontSize = 12;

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

/// "wa_<type>_<subtype>": the keys of the warning families' titles.
std::string warningTitleKey(const std::string& type, const std::string& subType) {
    return std::string("wa_").append(type).append("_").append(subType);
}

}  // namespace

double GeoObjectInfoCell::heightForHeaderInSection(long) const {
    return 0;
}

std::optional<std::string> GeoObjectInfoCell::headerForItemsCount(long) const {
    return std::nullopt;
}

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

void GeoObjectInfoCell::setTextColorByBackground(const Color& background) {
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

void GeoObjectInfoCell::addCustomLabelWithFrame(Rect frame, long tag, platform::ui::View& cell) {
    cell.addSubview(rowLabel(frame, tag, Font::boldSystemFont(kInfoFontSize)));
    cell.addSubview(rowLabel(frame, tag + kValueTagOffset, Font::systemFont(kInfoFontSize)));
}

void GeoObjectInfoCell::setCustomLabelWithTag(long tag, const std::string& description, const std::string& text,
                                              platform::ui::View& cell) {
    Label* caption = labelWithTag(cell, tag);
    Label* value = labelWithTag(cell, tag + kValueTagOffset);
    if (!caption || !value) return;
    caption->setText(description);
    value->setText(text);
    const double captionWidth = platform::ui::measureText(description, Font::boldSystemFont(kInfoFontSize), 0).width;
    const Rect row = value->frame();
    value->setFrame({caption->frame().x() + captionWidth + 3, row.y(), row.width() - captionWidth - 3, row.height()});
    caption->sizeToFit();
    const Rect fitted = caption->frame();
    caption->setFrame({fitted.x(), fitted.y() - 2, fitted.width(), fitted.height()});
}

void GeoObjectInfoCell::setDiscussionLabelWithTag(long tag, const std::string& description, const std::string& text,
                                                  platform::ui::View& cell) {
    Label* caption = labelWithTag(cell, tag);
    Label* value = labelWithTag(cell, tag + kValueTagOffset);
    if (!caption || !value) return;
    caption->setText(description);
    const Rect frame = caption->frame();
    caption->setFrame({frame.x(), frame.y(), frame.width(), 12});
    value->setText(text);
}

int GeoWeatherWarningsInfoCell::tagForWarningType(const std::string& warningType) {
    static const char* const kOrder[] = {"W", "A", "Y", "S"};
    for (int i = 0; i < 4; ++i)
        if (warningType == kOrder[i]) return i;
    return 4;
}

void GeoWeatherWarningsInfoCell::setViewContent() {
    wnwTypeTag_ = tagForWarningType(texts_.warningType);
    const auto& dims = CalloutsConstants::sharedCalloutsConstants();
    const double width = dims.dimentionForKey("GeoObjectCellWidth");
    const double marginX = dims.dimentionForKey("GeoObjectMarginX");
    const double marginY = dims.dimentionForKey("GeoObjectMarginY");
    setFrame({0, 0, width, dims.dimentionForKey("GeoObjectCellHeight")});

    auto title = std::make_shared<Label>(
        Rect{marginX, marginY, width - 2 * marginX, dims.dimentionForKey("GeoObjectCellLabelHeight")});
    title->setFont(Font::systemFont(15));
    title->setTextColor(Color::white());
    title->setBackgroundColor(Color::clear());
    title->setNumberOfLines(0);
    title->setText(KZJLocalization::localizedString(warningTitleKey(texts_.warningType, texts_.warningSubType)));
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
    setFrame({0, 0, width, description->frame().maxY() + marginY});
}

std::optional<std::string> GeoWeatherWarningsInfoCell::headerForItemsCount(long) const {
    std::string upper;
    icu::UnicodeString::fromUTF8(KZJLocalization::localizedString("ww_callout_title")).toUpper().toUTF8String(upper);
    return upper;
}

}  // namespace engine
