/*
 * Converts colours to and from hex text and blends two colours with their alpha taken into
 * account.
 */
#include "platform/ui/Color.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/foundation/Text.hpp"

namespace platform::ui {

std::optional<Color> Color::fromHex(std::string_view hex) {
    if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
    if (hex.size() != 3 && hex.size() != 6 && hex.size() != 8) return std::nullopt;
    // Eight digits at most, which the length check above guarantees.
    int v[8];
    for (size_t i = 0; i < hex.size(); ++i) {
        v[i] = hexValue(hex[i]);
        if (v[i] < 0) return std::nullopt;
    }
    // Times 17 doubles a digit: f is 15, and 15 * 17 = 255, the same as ff.
    if (hex.size() == 3) return rgb255(v[0] * 17, v[1] * 17, v[2] * 17);
    Color c = rgb255(v[0] * 16 + v[1], v[2] * 16 + v[3], v[4] * 16 + v[5]);
    if (hex.size() == 8) c.a = (v[6] * 16 + v[7]) / 255.0;
    return c;
}

std::string Color::hexString() const {
    // Clamping keeps each component to two hex digits, so six digits and the terminator fit in
    // buf.
    auto byte = [](double c) { return static_cast<int>(std::lround(std::clamp(c, 0.0, 1.0) * 255)); };
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02x%02x%02x", byte(r), byte(g), byte(b));
    return buf;
}

Color Color::interpolate(const Color& from, const Color& to, double t) {
    const double alpha = from.a + (to.a - from.a) * t;
    // Also keeps mix from dividing by zero.
    if (alpha <= 0) return clear();
    // Blends the components multiplied by alpha, then divides the alpha out again.
    auto mix = [&](double f, double e) { return (f * from.a + (e * to.a - f * from.a) * t) / alpha; };
    return {mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b), alpha};
}

}  // namespace platform::ui
