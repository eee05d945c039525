#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/Color.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/Path.hpp"
#include "platform/ui/Property.hpp"

struct _cairo;
struct _cairo_surface;

namespace platform::ui {

/// A drawing layer. Every view has one (`View::layer()`) carrying its corner radius,
/// border, shadow, mask and sublayers; the view's frame, alpha and background colour stand
/// for the root layer's own frame, opacity and background. Sublayers draw above the
/// view's background and below its own drawing and its subviews; the border draws on top.
class Layer : public std::enable_shared_from_this<Layer> {
public:
    virtual ~Layer() = default;

    STATION_UI_PROPERTY(Rect, frame, setFrame, Rect())
    STATION_UI_PROPERTY(Color, backgroundColor, setBackgroundColor, Color::clear())
    STATION_UI_PROPERTY(double, cornerRadius, setCornerRadius, 0)
    STATION_UI_PROPERTY(bool, masksToBounds, setMasksToBounds, false)
    STATION_UI_PROPERTY(double, borderWidth, setBorderWidth, 0)
    STATION_UI_PROPERTY(Color, borderColor, setBorderColor, Color::black())
    STATION_UI_PROPERTY(double, opacity, setOpacity, 1)
    STATION_UI_PROPERTY(bool, hidden, setHidden, false)
    STATION_UI_PROPERTY(Color, shadowColor, setShadowColor, Color::black())
    STATION_UI_PROPERTY(Size, shadowOffset, setShadowOffset, (Size{0, -3}))
    STATION_UI_PROPERTY(double, shadowOpacity, setShadowOpacity, 0)
    STATION_UI_PROPERTY(double, shadowRadius, setShadowRadius, 3)
    STATION_UI_PROPERTY(std::optional<Path>, shadowPath, setShadowPath, std::nullopt)
    /// The alpha of the mask layer (in this layer's coordinates) cuts what this layer shows.
    STATION_UI_PROPERTY(std::shared_ptr<Layer>, mask, setMask, nullptr)

    Rect bounds() const { return {0, 0, frame().width(), frame().height()}; }
    const std::vector<std::shared_ptr<Layer>>& sublayers() const { return sublayers_; }
    Layer* superlayer() const { return superlayer_; }
    void addSublayer(std::shared_ptr<Layer> layer);
    void insertSublayer(std::shared_ptr<Layer> layer, size_t index);
    void removeFromSuperlayer();

    bool hasShadow() const { return shadowOpacity() > 0 && !shadowColor().isClear(); }

    /// Draws this layer and its sublayers in its superlayer's coordinates.
    void render(_cairo* cr, double deviceScale) const;
    /// Draws the layer's own content in its bounds (after the background).
    virtual void drawContent(_cairo* cr) const;

private:
    std::vector<std::shared_ptr<Layer>> sublayers_;
    Layer* superlayer_ = nullptr;
};

/// An axial gradient between colours at locations (evenly spread when none are given),
/// from `startPoint` to `endPoint` in unit coordinates of the bounds (default top to bottom).
class GradientLayer : public Layer {
public:
    STATION_UI_PROPERTY(std::vector<Color>, colors, setColors, {})
    STATION_UI_PROPERTY(std::vector<double>, locations, setLocations, {})
    STATION_UI_PROPERTY(Point, startPoint, setStartPoint, (Point{0.5, 0}))
    STATION_UI_PROPERTY(Point, endPoint, setEndPoint, (Point{0.5, 1}))

    void drawContent(_cairo* cr) const override;
};

/// A filled and stroked path in the layer's coordinates.
class ShapeLayer : public Layer {
public:
    STATION_UI_PROPERTY(Path, path, setPath, Path())
    STATION_UI_PROPERTY(std::optional<Color>, fillColor, setFillColor, Color::black())
    STATION_UI_PROPERTY(std::optional<Color>, strokeColor, setStrokeColor, std::nullopt)
    STATION_UI_PROPERTY(double, lineWidth, setLineWidth, 1)
    STATION_UI_PROPERTY(bool, evenOddFill, setEvenOddFill, false)
    STATION_UI_PROPERTY(std::vector<double>, lineDashPattern, setLineDashPattern, {})
    /// The stroked part, 0...1 of the path's length (start and end).
    STATION_UI_PROPERTY(double, strokeEnd, setStrokeEnd, 1)

    void drawContent(_cairo* cr) const override;
};

/// Sets cairo's source to a colour, its alpha multiplied by `alpha`.
void setSourceColor(_cairo* cr, const Color& c, double alpha = 1);

/// Blurs the alpha of an ARGB32 image surface in place (three box passes, ~Gaussian),
/// leaving colour channels premultiplied black-on-alpha. Used for layer shadows.
void blurAlpha(_cairo_surface* surface, double radiusPixels);

}  // namespace platform::ui
