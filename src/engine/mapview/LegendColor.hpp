#pragma once

namespace engine {

/// A legend colour, components 0 to 1.
struct LegendColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    static LegendColor white() { return {1, 1, 1, 1}; }
    static LegendColor black() { return {0, 0, 0, 1}; }
    bool operator==(const LegendColor&) const = default;
};

}  // namespace engine
