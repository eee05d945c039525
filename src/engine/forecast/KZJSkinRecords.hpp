/*
 * Holds the look of the forecast panels as records that nest and build on one another. A base of
 * size, background and stroke is inherited by the richer panel records, which add fonts and
 * colours for their own texts, so code written for the base can fill the shared part of them. The
 * skin manager keeps the records as members and exposes them through const getters.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/foundation/util/KZJConstants.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/Font.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/Image.hpp"

namespace engine {

/// The records of a station's skin document. Plain values filled once by the skin
/// manager's reader; a colour, font or image that the document does not give is empty.
using SkinColor = std::optional<platform::ui::Color>;
using SkinFont = std::optional<platform::ui::Font>;

// Copies share one picture through the pointer but carry their own size, so returning an icon by
// value does not duplicate the image.
struct KZJSkinImage {
    std::shared_ptr<platform::ui::Image> image;
    platform::ui::Size size;
};

struct KZJSkinWeatherPanel {
    platform::ui::Size size;
    SkinColor bgColor, bgColorHighlighted;
    // Widths have no empty state: one the document leaves out reads the same as an explicit 0,
    // unlike the colours.
    float strokeSize = 0, strokeSizeHighlighted = 0;
    SkinColor strokeColor, strokeColorHighlighted;
};

struct KZJSkinTempLimit : KZJSkinWeatherPanel {
    SkinFont currentFont;
    SkinColor currentColor, highlightedColor;
};

struct KZJSkinHourlyHeader : KZJSkinTempLimit {
    SkinFont dateFont;
    SkinColor dateColor;
};

struct KZJTenDaysPanel : KZJSkinWeatherPanel {
    SkinFont dayFont;
    SkinColor dayColor;
    SkinFont popFont;
    SkinColor popColor;
    SkinColor altBG;
};

struct KZJSkinCurrentCondition : KZJSkinTempLimit {
    SkinFont labelsFont;
    SkinColor labelsColor;
    SkinFont valuesFont;
    SkinColor valuesColor;
    SkinColor altBG;
};

struct KZJSkinDayOfTheWeekText {
    bool isShadow = false;
    float strokeSize = 0;
    SkinColor strokeColor;
    SkinFont currentFont;
    SkinColor currentColor;
};

/// The station's default location and its further default locations, as zip codes.
struct KZJSkinDefaultLocation {
    std::optional<std::string> zipCode;
    std::vector<std::string> additionalLocations;
};

struct KZJSkinTenDayDetailView {
    SkinColor bgColor, altColor, outlineColor;
    SkinColor headerTopSeparator, headerBottomSeparator, middleTopSeparator, middleBottomSeparator;
    SkinFont dateTextFont;
    SkinColor dateTextColor;
    SkinFont labelsFont;
    SkinColor labelsColor;
    SkinFont valuesFont;
    SkinColor valuesColor;
    SkinFont detailValuesFont;
    SkinColor detailValuesColor;
    SkinFont detailLabelsFont;
    SkinColor detailLabelsColor;
};

struct KZJSkinHourlyForecastContentCell {
    platform::ui::Size size;
    SkinColor bgColor;
    float strokeSize = 0;
    SkinColor strokeColor;
    // Brings its own stroke and colour, separate from the cell's strokeSize and strokeColor.
    KZJSkinDayOfTheWeekText dayOfWeek;
    SkinFont conditionFont;
    SkinColor conditionColor;
    SkinFont precipitationFont;
    SkinColor precipitationColor;
    SkinFont windFont;
    SkinColor windColor;
    SkinFont tempFont;
    SkinColor tempColor;
};

/// Horizontal: 1 left, 2 right, 0 anything else. Vertical: 1 top, 2 bottom, 0 otherwise.
struct KZJSkinBannerExtents {
    platform::ui::Size size{gDefaultBannerSize.width, gDefaultBannerSize.height};
    // Starts at 1, which is also what the alignment reader returns for a missing attribute; 0 is
    // left for unrecognised text.
    int halign = 1;
    int valign = 1;
    float alpha = 1.0f;
};

}  // namespace engine
