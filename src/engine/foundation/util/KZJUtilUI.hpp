#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/ui/Geometry.hpp"

namespace platform::ui {
struct Color;
class GestureRecognizer;
class Image;
class ImageView;
class Label;
class View;
}  // namespace platform::ui

namespace engine {

struct KZJStationResources;

/// Screen facts, colour arithmetic, image redrawing, view placement and count badges.
/// Orientations are the platform's interface orientations: 1 portrait, 2 portrait upside
/// down, 3 and 4 the two landscapes. Main thread only, apart from the colour arithmetic.
class KZJUtilUI {
public:
    /// The screen has no rotation of its own here: a screen wider than tall is landscape (3),
    /// any other portrait (1).
    static int deviceOrientation();
    static bool deviceOrientationIsPortrait();
    /// Orientations 1 and 2 are portrait, 3 and 4 landscape.
    static bool isPortraitOrientation(int orientation);
    /// The main screen's bounds; for a landscape orientation (0: the current one) while the
    /// bounds are taller than wide, the bounds turned on their side at (0, 0).
    static platform::ui::Rect getScreenRectByOrientation(int orientation);
    /// (x, y, w, h) → (y, x, x + w − y, y + h − x).
    static platform::ui::Rect changeRectOrientation(const platform::ui::Rect& rect);
    /// The smaller side as width, the larger as height.
    static platform::ui::Size portraitScreenSize(platform::ui::Size size);
    /// The status bar's thickness; 0 while it is hidden.
    static double statusBarHeight();
    /// Phones only: whether the main screen is taller than 480 points.
    static bool is4InchScreen();

    /// Logs "<prefix>: <colour> (r, g, b, a)" with the components × 255.
    static void logRGBAValuesForColor(const platform::ui::Color& color, const std::string& prefix);
    /// The view's background from four values 0...255.
    static void setRGBAValuesForView(platform::ui::View& view, double r, double g, double b, double a);
    /// Red, green and blue, 0...1.
    static std::array<double, 3> getRGBComponents(const platform::ui::Color& color);
    /// (299 r + 587 g + 114 b) / 1000.
    static double brightnessOfColor(const platform::ui::Color& color);
    /// An opaque colour from "red", "green" and "blue" (0...255); a missing number counts 0.
    static platform::ui::Color colorFromDictionary(const nlohmann::json& dictionary);

    /// The image redrawn at `size` points at the main screen's scale.
    static std::shared_ptr<platform::ui::Image> imageWithSizeSize(const std::shared_ptr<platform::ui::Image>& image,
                                                                  platform::ui::Size size);
    static std::shared_ptr<platform::ui::Image> imageWithSizeSizeScale(
        const std::shared_ptr<platform::ui::Image>& image, platform::ui::Size size, double scale);
    /// An image from premultiplied 8-bit red, green, blue, alpha samples, rows of width × 4
    /// bytes, `size` in pixels. None when the bytes are fewer than the size needs or the
    /// size is empty or too large.
    static std::shared_ptr<platform::ui::Image> imageFromRawData(std::string_view bytes, platform::ui::Size size);

    /// Sizes the prefix label to fit, then gives `label` the text behind as many spaces (in
    /// its own font) as cover the prefix label's text.
    static void setText(const std::string& text, platform::ui::Label& label, platform::ui::Label& prefixLabel);
    static void setOriginForView(platform::ui::View& view, platform::ui::Point origin);
    static void setSizeForView(platform::ui::View& view, platform::ui::Size size);
    static void adjustSizeForView(platform::ui::View& view, platform::ui::Size adjustment);
    static void adjustPositionForView(platform::ui::View& view, platform::ui::Point adjustment);

    /// Places `subview` in `view` and adds it. Position types: 1 centred, 2 at the offset's x
    /// and centred vertically, 3 right-aligned and centred vertically, 4 at the offset; the
    /// offset is added in every case. Any other type adds nothing, logs and answers false.
    static bool addViewToView(platform::ui::View& view, const std::shared_ptr<platform::ui::View>& subview,
                              int positionType, platform::ui::Point offset);
    /// An image view of the engine image `fileName` (found in `resources`), placed as above.
    static std::shared_ptr<platform::ui::ImageView> addImageToView(platform::ui::View& view,
                                                                   const std::string& fileName,
                                                                   const KZJStationResources& resources,
                                                                   int positionType, platform::ui::Point offset);
    /// A label of the rect's size, placed as above with the rect's origin as offset.
    static std::shared_ptr<platform::ui::Label> addLabelToView(platform::ui::View& view, const std::string& text,
                                                               int positionType, const platform::ui::Rect& rect);

    static platform::ui::View* getCountBadgeInView(platform::ui::View& view, long badgeTag);
    /// The tagged badge, made when missing: the image placed by type and offset, holding a
    /// centred label of the font rectangle's size.
    static platform::ui::View* createCountBadgeInView(platform::ui::View& view, long badgeTag,
                                                      const std::string& imageFileName,
                                                      const KZJStationResources& resources, int positionType,
                                                      platform::ui::Point offset, const std::string& fontName,
                                                      double fontSize, const platform::ui::Color& fontColor,
                                                      const platform::ui::Rect& fontRect);
    /// The count for a badge: one digit below 10, otherwise "!".
    static std::string getLabelTextForCount(int count);
    /// 0 hides the badge; any other count shows it with `getLabelTextForCount`.
    static void updateCountBadge(platform::ui::View& badge, int count);
    /// The badge tagged 2222 at the offset, made when missing, showing `count`.
    static platform::ui::View* setupPopupBadge(platform::ui::View& view, double offsetX, double offsetY,
                                               const std::string& fontName, double fontSize,
                                               const platform::ui::Color& fontColor, const std::string& imageFileName,
                                               const KZJStationResources& resources, int count);

    /// {"tapPositionKey": [[x, y], …]}: the gesture's touches in `view`, in touch order.
    /// The screen as a JPEG document at full quality: the key window as the viewer sees it,
    /// at the screen's scale. Windows are laid out in the screen's current orientation, so
    /// nothing needs turning. Empty without a window.
    static std::string getScreenImage();
    static nlohmann::json createTapInfoDictionary(const platform::ui::GestureRecognizer& gesture,
                                                  const platform::ui::View& view);
};

}  // namespace engine
