#pragma once

#include <vector>

#include "platform/ui/Color.hpp"

struct _cairo;

namespace platform::ui {
class Path;
}

namespace engine {

/// The path drawing modes the drawing styles answer (the platform's numbering).
enum GeoPathDrawingMode : int {
    kPathFill = 0,
    kPathEOFill = 1,
    kPathStroke = 2,
    kPathFillStroke = 3,
    kPathEOFillStroke = 4,
};

/// A drawing context with separate fill and stroke colours and a line width, as the drawing
/// styles set them and the drawers use them, over a cairo context (which has one source
/// only). `saveGState` / `restoreGState` keep these together with cairo's own state.
class GeoDrawingContext {
public:
    explicit GeoDrawingContext(_cairo* cr) : cr_(cr) {}

    _cairo* cairo() const { return cr_; }
    const platform::ui::Color& fillColor() const { return state_.fill; }
    const platform::ui::Color& strokeColor() const { return state_.stroke; }
    double lineWidth() const { return state_.lineWidth; }
    void setFillColor(const platform::ui::Color& color) { state_.fill = color; }
    void setStrokeColor(const platform::ui::Color& color) { state_.stroke = color; }
    void setLineWidth(double width) { state_.lineWidth = width; }

    void saveGState();
    void restoreGState();
    /// Fills and/or strokes `path` by the mode; an unknown mode draws nothing.
    void drawPath(const platform::ui::Path& path, int mode);

private:
    struct State {
        platform::ui::Color fill = platform::ui::Color::black();
        platform::ui::Color stroke = platform::ui::Color::black();
        double lineWidth = 1;
    };
    _cairo* cr_;
    State state_;
    std::vector<State> saved_;
};

}  // namespace engine
