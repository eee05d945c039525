#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Result.hpp"
#include "platform/ui/Color.hpp"

namespace engine {

class GeoDrawingContext;
class GeoObject;

/// Sets a context's colours and line width for one geo object just before its drawer draws
/// the object's path, and answers the path drawing mode to use (-1, `gGeoDrawerStyleIsNotSet`:
/// the object has no style). The base sets nothing and answers fill-and-stroke.
class GeoDrawingStyle {
public:
    GeoDrawingStyle() = default;
    virtual ~GeoDrawingStyle() = default;
    GeoDrawingStyle(const GeoDrawingStyle&) = delete;
    GeoDrawingStyle& operator=(const GeoDrawingStyle&) = delete;

    virtual int applyStyleForObject(const GeoObject* object, GeoDrawingContext& context);
    /// The colour that represents the object (a callout cell's background).
    virtual platform::ui::Color colorForObject(const GeoObject* object);
    virtual void addStyleName(const std::string&) {}
    virtual void reloadStyles() {}

    std::optional<platform::ui::Color> fillColor;
    std::optional<platform::ui::Color> outlineColor;
    float fillOpacity = 0;
    float outlineOpacity = 0;
    float outlineThickness = 1.0f;
    bool drawFilled = true;
    bool drawOutlined = true;
};

/// Storm cells of both feeds: stroke and fill in the cell's severity colour.
class StormCellsDrawingStyle : public GeoDrawingStyle {
public:
    StormCellsDrawingStyle() { outlineThickness = 3; }
    int applyStyleForObject(const GeoObject* object, GeoDrawingContext& context) override;
};

/// Strokes in the outline colour and thickness (hurricane tracks, flight routes).
class OutlineDrawingStyle : public GeoDrawingStyle {
public:
    OutlineDrawingStyle(platform::ui::Color outline, float thickness) {
        outlineColor = outline;
        outlineThickness = thickness;
    }
    int applyStyleForObject(const GeoObject* object, GeoDrawingContext& context) override;
};

class HurricaneTracksDrawingStyle : public OutlineDrawingStyle {
public:
    HurricaneTracksDrawingStyle() : OutlineDrawingStyle(platform::ui::Color::white(), 2) {}
};

class FlightRouteDrawingStyle : public OutlineDrawingStyle {
public:
    FlightRouteDrawingStyle() : OutlineDrawingStyle(platform::ui::Color::rgba(1, 0, 0), 2) {}
};

/// Hurricane wind bands: filled in a translucent grey.
class HurricaneWindsDrawingStyle : public GeoDrawingStyle {
public:
    HurricaneWindsDrawingStyle() { fillColor = platform::ui::Color::rgb255(175, 175, 175, 0.6); }
    int applyStyleForObject(const GeoObject* object, GeoDrawingContext& context) override;
};

/// The error domain of a style document `AreaDrawingStyle` cannot read, and its codes. The
/// XML parser's failure behind a malformed document travels as the underlying error.
inline constexpr char kStyleDocumentErrorDomain[] = "StyleDocument";
enum StyleDocumentError : long {
    kStyleDocumentWrongRoot = 1,  ///< well-formed so far, but its root is not "Styles"
    kStyleDocumentMalformed = 2,  ///< not XML, truncated or malformed
};

/// The styles of the area families. The document styles read their entries from a style
/// document of the app ("<name>.xml"), again after every load of their overlay and only for
/// the style keys the loaded objects asked for (`addStyleName`), replacing the table in force
/// when the reload found any.
class AreaDrawingStyle : public GeoDrawingStyle {
public:
    /// What a "Style" element sets; flag and number values as written in the document.
    struct StyleEntry {
        std::optional<std::string> drawFilled, drawOutlined, fillOpacity, outlineOpacity, outlineThickness;
        std::optional<platform::ui::Color> fillColor, outlineColor;
        bool empty() const {
            return !drawFilled && !drawOutlined && !fillOpacity && !outlineOpacity && !outlineThickness && !fillColor &&
                   !outlineColor;
        }
    };

    /// `documentName`: the style document of a document style; empty for the others.
    explicit AreaDrawingStyle(std::string documentName = {});

    int applyStyleForObject(const GeoObject* object, GeoDrawingContext& context) override;
    platform::ui::Color colorForObject(const GeoObject* object) override;
    /// The entry's style applied: -1 without an entry, else 3, 2 or 0 by the draw flags.
    int applyStyleForObjectWithStyleKey(const GeoObject* object, GeoDrawingContext& context, const std::string& key);
    platform::ui::Color colorForObjectWithStyleKey(const std::string& key);
    void addStyleName(const std::string& key) override;
    void reloadStyles() override;
    void reloadStylesFromResource(const std::string& documentName);
    /// Reads a style document's text (for the resource and for tests). A document that is
    /// not a well-formed "Styles" document changes nothing (the table, the defaults and the
    /// keys waiting for a reload stay) and answers an error of `kStyleDocumentErrorDomain`.
    platform::Result<void> reloadStylesFromDocument(const std::string& bytes, const std::string& source);

    /// The key of the object's entry in the document; none for styles without a document.
    virtual std::optional<std::string> styleKeyForObject(const GeoObject&) const { return std::nullopt; }

    /// "r,g,b" in 0..255 to an opaque colour; components missing or unreadable read as 0.
    static platform::ui::Color parseUIColor(const std::string& text);
    /// True when the first character after leading blanks and zeros is Y, y, T, t or 1-9.
    static bool boolFromText(const std::string& text);

    const std::string& documentName() const { return documentName_; }
    std::map<std::string, StyleEntry> stylesCollection() const;
    std::vector<std::string> tmpStyleNames() const;

private:
    std::string documentName_;
    mutable std::mutex mutex_;
    std::map<std::string, StyleEntry> stylesCollection_;
    std::vector<std::string> tmpStyleNames_;
};

/// Marine forecast zones: grey fill and a thin translucent black outline; a zone whose
/// outline list has parts is filled even-odd, so its inner rings stay open.
class MarineForecastDrawingStyle : public AreaDrawingStyle {
public:
    MarineForecastDrawingStyle();
    int applyStyleForObject(const GeoObject* object, GeoDrawingContext& context) override;
    platform::ui::Color colorForObject(const GeoObject* object) override;
};

/// Flight restrictions: drawn as the context is set, filled and stroked; their callout cells
/// take the fixed flight-restriction colour.
class TFRsDrawingStyle : public AreaDrawingStyle {
public:
    int applyStyleForObject(const GeoObject* object, GeoDrawingContext& context) override;
    platform::ui::Color colorForObject(const GeoObject* object) override;
};

}  // namespace engine
