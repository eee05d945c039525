#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::ui {

/// An sRGB colour with straight (not premultiplied) alpha, components in 0...1.
struct Color {
    double r = 0;
    double g = 0;
    double b = 0;
    double a = 0;

    bool operator==(const Color&) const = default;

    static Color rgba(double r, double g, double b, double a = 1) { return {r, g, b, a}; }
    static Color rgb255(int r, int g, int b, double a = 1) { return {r / 255.0, g / 255.0, b / 255.0, a}; }
    static Color withWhite(double w, double a = 1) { return {w, w, w, a}; }
    /// "96262a", "#96262A", "#fff" or "RRGGBBAA"; nothing for anything else.
    static std::optional<Color> fromHex(std::string_view hex);
    /// Lower-case "rrggbb" (alpha not included).
    std::string hexString() const;

    Color withAlpha(double alpha) const { return {r, g, b, alpha}; }
    bool isClear() const { return a <= 0; }
    /// Straight-line blend in premultiplied space, as a colour animation shows it.
    static Color interpolate(const Color& from, const Color& to, double t);

    // The platform's named colours.
    static Color black() { return {0, 0, 0, 1}; }
    static Color darkGray() { return withWhite(1.0 / 3); }
    static Color lightGray() { return withWhite(2.0 / 3); }
    static Color white() { return {1, 1, 1, 1}; }
    static Color gray() { return withWhite(0.5); }
    static Color red() { return {1, 0, 0, 1}; }
    static Color green() { return {0, 1, 0, 1}; }
    static Color blue() { return {0, 0, 1, 1}; }
    static Color cyan() { return {0, 1, 1, 1}; }
    static Color yellow() { return {1, 1, 0, 1}; }
    static Color magenta() { return {1, 0, 1, 1}; }
    static Color orange() { return {1, 0.5, 0, 1}; }
    static Color purple() { return {0.5, 0, 0.5, 1}; }
    static Color brown() { return {0.6, 0.4, 0.2, 1}; }
    static Color clear() { return {0, 0, 0, 0}; }
    /// The default tint of controls and bar buttons.
    static Color systemBlue() { return rgb255(0, 122, 255); }
};

}  // namespace platform::ui
