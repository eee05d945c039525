/*
 * Gathers the engine's helpers for screen geometry, colours, images and views. The view helpers
 * build on one another: a popup badge is an image view placed by the common positioning function,
 * with a centred label inside it, and it is found again later by its tag. The badge's text update
 * relies on that label being the first subview. Image helpers return null for unusable input, and
 * raw pixels are checked for size before a Cairo surface is made. No state is held here; it lives
 * in the views, the screen and the image tracker.
 */
#include "engine/foundation/util/KZJUtilUI.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/foundation/images/KZJImage.hpp"
#include "engine/foundation/images/KZJImageTracker.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "platform/foundation/Device.hpp"
#include "platform/foundation/Json.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/GestureRecognizer.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/TextLayout.hpp"
#include "platform/ui/View.hpp"
#include "platform/ui/Window.hpp"

namespace engine {

using platform::ui::Color;
using platform::ui::Point;
using platform::ui::Rect;
using platform::ui::Size;

namespace {

// The tag by which setupPopupBadge finds its badge again, so repeated calls on a view update one
// badge instead of stacking new ones.
constexpr long kPopupBadgeTag = 2222;

// Rounds instead of cutting off, so 0.5, which is 127.5 after scaling, gives 128.
int componentTimes255(double component) {
    return static_cast<int>(std::lround(component * 255));
}

}  // namespace

// Derived from the shape of the screen bounds, so the result is either 3 (wider than high) or 1,
// which a square screen also gives. The values 2 and 4 are accepted by the functions below but do
// not come from here.
int KZJUtilUI::deviceOrientation() {
    const auto bounds = platform::ui::Screen::main().bounds();
    return bounds.width() > bounds.height() ? 3 : 1;
}

bool KZJUtilUI::deviceOrientationIsPortrait() {
    return isPortraitOrientation(deviceOrientation());
}

bool KZJUtilUI::isPortraitOrientation(int orientation) {
    return orientation == 1 || orientation == 2;
}

Rect KZJUtilUI::getScreenRectByOrientation(int orientation) {
    // Orientation 0 stands for the present one.
    if (orientation == 0) orientation = deviceOrientation();
    const auto bounds = platform::ui::Screen::main().bounds();
    // The sides are exchanged only when the bounds are still upright: 320 by 480 with orientation
    // 3 gives 480 by 320. Bounds that are already wide are returned unchanged, so they are not
    // turned twice.
    if ((orientation == 3 || orientation == 4) && bounds.height() > bounds.width())
        return {0, 0, bounds.height(), bounds.width()};
    return bounds;
}

Rect KZJUtilUI::changeRectOrientation(const Rect& r) {
    return {r.y(), r.x(), r.x() + r.width() - r.y(), r.y() + r.height() - r.x()};
}

Size KZJUtilUI::portraitScreenSize(Size size) {
    return {std::min(size.width, size.height), std::max(size.width, size.height)};
}

double KZJUtilUI::statusBarHeight() {
    const auto frame = platform::ui::StatusBar::shared().frame();
    // The bar's thickness is its shorter side, which holds whether its frame lies along the width
    // or the height of the screen.
    return std::min(frame.width(), frame.height());
}

// Tests for a phone with a screen height above 480, so any taller phone counts too, whatever its
// size in inches.
bool KZJUtilUI::is4InchScreen() {
    const auto& device = platform::Device::current();
    return device.userInterfaceIdiom() == platform::UserInterfaceIdiom::Phone && device.screenHeight() > 480;
}

void KZJUtilUI::logRGBAValuesForColor(const Color& c, const std::string& prefix) {
    char text[160];
    std::snprintf(text, sizeof text, "RGBA %g %g %g %g (%d, %d, %d, %d)", c.r, c.g, c.b, c.a, componentTimes255(c.r),
                  componentTimes255(c.g), componentTimes255(c.b), componentTimes255(c.a));
    platform::log(prefix + ": " + text);
}

// The four values run from 0 to 255, the alpha included: 255 is opaque, while an alpha of 1 is
// almost invisible.
void KZJUtilUI::setRGBAValuesForView(platform::ui::View& view, double r, double g, double b, double a) {
    view.setBackgroundColor(Color::rgba(r / 255, g / 255, b / 255, a / 255));
}

std::array<double, 3> KZJUtilUI::getRGBComponents(const Color& color) {
    return {color.r, color.g, color.b};
}

// A weighted sum in which green counts most and alpha does not count. The weights add up to 1000,
// so components from 0 to 1 give a result from 0 to 1; pure green gives 0.587.
double KZJUtilUI::brightnessOfColor(const Color& c) {
    return (299 * c.r + 587 * c.g + 114 * c.b) / 1000;
}

Color KZJUtilUI::colorFromDictionary(const nlohmann::json& dictionary) {
    auto component = [&](const char* key) {
        // A missing component counts as 0, so an empty dictionary gives opaque black. The key is
        // tested first because operator[] on a constant object must not be used with an absent
        // key.
        if (!dictionary.is_object() || !dictionary.contains(key)) return 0.0;
        return platform::json::number(dictionary[key]).value_or(0) / 255;
    };
    return Color::rgba(component("red"), component("green"), component("blue"), 1);
}

std::shared_ptr<platform::ui::Image> KZJUtilUI::imageWithSizeSize(const std::shared_ptr<platform::ui::Image>& image,
                                                                  Size size) {
    // Redraws at the main screen's scale. The tracker is told only of an image that was really
    // made, under a name that carries the requested size.
    auto redrawn = imageWithSizeSizeScale(image, size, platform::ui::Screen::main().scale());
    if (redrawn) {
        char name[160];
        std::snprintf(name, sizeof name, "%s width:%.2f height:%.2f", __func__, size.width, size.height);
        KZJImageTracker::track(redrawn, name);
    }
    return redrawn;
}

std::shared_ptr<platform::ui::Image> KZJUtilUI::imageWithSizeSizeScale(
    const std::shared_ptr<platform::ui::Image>& image, Size size, double scale) {
    if (!image || size.width <= 0 || size.height <= 0) return nullptr;
    return image->scaledToSize(size, scale);
}

// Builds an image from tightly packed rows of four bytes per pixel in the order red, green, blue,
// alpha. The colours are copied without being multiplied by alpha, and Cairo's ARGB32 format takes
// them as premultiplied, so the caller must supply them that way. Bytes beyond the last row are
// ignored.
std::shared_ptr<platform::ui::Image> KZJUtilUI::imageFromRawData(std::string_view bytes, Size size) {
    using platform::ui::Image;
    // Written as a negated condition so that a NaN side is refused too. It must come before the
    // casts, because converting a double outside the range of int is undefined.
    if (!(size.width >= 1 && size.height >= 1 && size.width <= Image::kMaxSide && size.height <= Image::kMaxSide))
        return nullptr;
    const auto width = static_cast<int>(size.width);
    const auto height = static_cast<int>(size.height);
    // The product is taken as long long, since two allowed sides multiplied as int could overflow.
    if (static_cast<long long>(width) * height > Image::kMaxPixels) return nullptr;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    if (bytes.size() < rowBytes * height) return nullptr;
    auto* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // Cairo reports failure through the status of the surface and does not return null; the failed
    // surface is still released.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    // Cairo requires a flush before its pixels are touched directly and the mark as dirty
    // afterwards, or it may work with stale contents.
    cairo_surface_flush(surface);
    auto* pixels = cairo_image_surface_get_data(surface);
    // Cairo may pad its rows, so output rows advance by the stride and input rows by rowBytes.
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const unsigned char*>(bytes.data()) + rowBytes * y;
        // Each pixel is one 32-bit value with alpha in the top byte, whatever the byte order of
        // the machine. The input bytes FF 80 00 FF become 0xFFFF8000.
        auto* out = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::size_t>(stride) * y);
        for (int x = 0; x < width; ++x, in += 4)
            out[x] = (std::uint32_t{in[3]} << 24) | (std::uint32_t{in[0]} << 16) | (std::uint32_t{in[1]} << 8) | in[2];
    }
    cairo_surface_mark_dirty(surface);
    return Image::adopt(surface, 1);
}

// Indents the label's text with spaces as wide as the prefix label's text, so that the first line
// can start to the right of a prefix laid over the same left edge. Both widths are measured in the
// font of their own label.
void KZJUtilUI::setText(const std::string& text, platform::ui::Label& label, platform::ui::Label& prefixLabel) {
    prefixLabel.sizeToFit();
    const double prefixWidth = platform::ui::measureText(prefixLabel.text(), prefixLabel.font(), 0, 1).width;
    const double spaceWidth = platform::ui::measureText(" ", label.font(), 0, 1).width;
    std::string spaces;
    // A space without width would cause a division by zero and never fill the gap, so the text is
    // then left without indent. Otherwise the limit bounds the loop: a prefix of 50 and a space of
    // 4 give 13 * 2 + 2 = 28 spaces at most.
    if (spaceWidth > 0) {
        // Widths are whole points, so a few more spaces than the estimate may be needed.
        const auto limit = static_cast<std::size_t>(std::ceil(prefixWidth / spaceWidth)) * 2 + 2;
        while (spaces.size() < limit && platform::ui::measureText(spaces, label.font(), 0, 1).width < prefixWidth)
            spaces += ' ';
    }
    label.setText(spaces + text);
}

void KZJUtilUI::setOriginForView(platform::ui::View& view, Point origin) {
    auto frame = view.frame();
    frame.origin = origin;
    view.setFrame(frame);
}

void KZJUtilUI::setSizeForView(platform::ui::View& view, Size size) {
    auto frame = view.frame();
    frame.size = size;
    view.setFrame(frame);
}

// The adjustment is added to the present size, so negative values shrink the view and repeated
// calls add up.
void KZJUtilUI::adjustSizeForView(platform::ui::View& view, Size adjustment) {
    auto frame = view.frame();
    frame.size.width += adjustment.width;
    frame.size.height += adjustment.height;
    view.setFrame(frame);
}

void KZJUtilUI::adjustPositionForView(platform::ui::View& view, Point adjustment) {
    auto frame = view.frame();
    frame.origin = frame.origin + adjustment;
    view.setFrame(frame);
}

// Places the subview by its present size, which must therefore be set beforehand, and then shifts
// it by the offset. Position 1 is the centre, 2 the middle of the left edge, 3 the middle of the
// right edge and 4 the top left corner. In a 100 by 40 view, a 20 by 10 subview at position 3 gets
// the origin (80, 15).
bool KZJUtilUI::addViewToView(platform::ui::View& view, const std::shared_ptr<platform::ui::View>& subview,
                              int positionType, Point offset) {
    if (!subview) return false;
    const auto outer = view.bounds().size;
    const auto inner = subview->frame().size;
    const double centredX = (outer.width - inner.width) / 2;
    const double centredY = (outer.height - inner.height) / 2;
    Point origin;
    switch (positionType) {
        case 1:
            origin = {centredX, centredY};
            break;
        case 2:
            origin = {0, centredY};
            break;
        case 3:
            origin = {outer.width - inner.width, centredY};
            break;
        case 4:
            origin = {0, 0};
            break;
        default:
            // An unknown position leaves both views untouched: the subview is neither moved nor
            // added.
            platform::log("implement me!");
            return false;
    }
    setOriginForView(*subview, origin + offset);
    view.addSubview(subview);
    return true;
}

std::shared_ptr<platform::ui::ImageView> KZJUtilUI::addImageToView(platform::ui::View& view,
                                                                   const std::string& fileName,
                                                                   const KZJStationResources& resources,
                                                                   int positionType, Point offset) {
    auto imageView = std::make_shared<platform::ui::ImageView>(KZJImage::imageNamed(fileName, resources));
    addViewToView(view, imageView, positionType, offset);
    return imageView;
}

std::shared_ptr<platform::ui::Label> KZJUtilUI::addLabelToView(platform::ui::View& view, const std::string& text,
                                                               int positionType, const Rect& rect) {
    // Only the size of rect goes into the label's frame; its origin serves below as the offset
    // from the chosen position.
    auto label = std::make_shared<platform::ui::Label>(Rect{{0, 0}, rect.size});
    label->setText(text);
    addViewToView(view, label, positionType, rect.origin);
    return label;
}

platform::ui::View* KZJUtilUI::getCountBadgeInView(platform::ui::View& view, long badgeTag) {
    return view.viewWithTag(badgeTag);
}

platform::ui::View* KZJUtilUI::createCountBadgeInView(platform::ui::View& view, long badgeTag,
                                                      const std::string& imageFileName,
                                                      const KZJStationResources& resources, int positionType,
                                                      Point offset, const std::string& fontName, double fontSize,
                                                      const Color& fontColor, const Rect& fontRect) {
    // A badge that already carries the tag is returned as it is, and the image, position, font and
    // colour arguments then have no effect.
    if (auto* badge = getCountBadgeInView(view, badgeTag)) return badge;
    auto badge = addImageToView(view, imageFileName, resources, positionType, offset);
    badge->setTag(badgeTag);
    view.bringSubviewToFront(badge.get());
    // The label must remain the badge's first subview, because updateCountBadge looks for it
    // there. It starts empty and gets its text from that function.
    auto label = addLabelToView(*badge, "", 1, fontRect);
    label->setTextAlignment(platform::ui::TextAlignment::Center);
    label->setBackgroundColor(Color::clear());
    label->setFont(platform::ui::Font::named(fontName, fontSize));
    label->setTextColor(fontColor);
    return badge.get();
}

// Counts from 10 on become "!", which keeps the text to one character for counts from 0 up: 9
// gives "9" and 10 gives "!".
std::string KZJUtilUI::getLabelTextForCount(int count) {
    return count < 10 ? std::to_string(count) : "!";
}

void KZJUtilUI::updateCountBadge(platform::ui::View& badge, int count) {
    // A count of zero hides the badge but leaves its old text, which is replaced before the badge
    // is shown again.
    if (count == 0) {
        badge.setHidden(true);
        return;
    }
    if (!badge.subviews().empty())
        if (auto* label = dynamic_cast<platform::ui::Label*>(badge.subviews().front().get()))
            label->setText(getLabelTextForCount(count));
    badge.setHidden(false);
}

platform::ui::View* KZJUtilUI::setupPopupBadge(platform::ui::View& view, double offsetX, double offsetY,
                                               const std::string& fontName, double fontSize, const Color& fontColor,
                                               const std::string& imageFileName, const KZJStationResources& resources,
                                               int count) {
    // Position 4 makes the offsets count from the top left corner. The label is a square with the
    // font size as its side, room for the single character the count text normally has.
    auto* badge = createCountBadgeInView(view, kPopupBadgeTag, imageFileName, resources, 4, {offsetX, offsetY},
                                         fontName, fontSize, fontColor, {0, 0, fontSize, fontSize});
    if (badge) updateCountBadge(*badge, count);
    return badge;
}

// The returned string holds binary JPEG data, not text, and is empty when there is no key window
// or it yields no image.
std::string KZJUtilUI::getScreenImage() {
    auto* window = platform::ui::Window::keyWindow();
    if (!window) return {};
    auto image = window->renderImage();
    return image ? image->jpegData(100) : std::string();
}

nlohmann::json KZJUtilUI::createTapInfoDictionary(const platform::ui::GestureRecognizer& gesture,
                                                  const platform::ui::View& view) {
    // Created as an array from the start, so a gesture without touches gives an empty list rather
    // than null. Each touch adds an [x, y] pair in the coordinates of the given view.
    auto positions = nlohmann::json::array();
    for (std::size_t i = 0; i < gesture.numberOfTouches(); ++i) {
        const auto p = gesture.locationOfTouch(i, &view);
        positions.push_back({p.x, p.y});
    }
    return {{gTapPositionKey, positions}};
}

}  // namespace engine
