#pragma once

#include <string>

struct _PangoContext;
struct _PangoFontDescription;

namespace platform::ui {

/// A font by the PostScript-style name the app's code uses ("Oswald-Bold", "OpenSans",
/// "HelveticaNeue-Light") at a size in points. Names resolve onto the fonts the toolkit
/// ships in its private font configuration (see `resolve`); nothing depends on the fonts
/// installed on the machine, so text renders the same everywhere.
class Font {
public:
    /// What a name resolves to: a family loaded in the private configuration and a style.
    struct Face {
        std::string family;
        int weight = 400;  // CSS-style: 300 light, 400 regular, 700 bold
        bool italic = false;
        bool operator==(const Face&) const = default;
    };

    Font();
    Font(std::string name, double pointSize);
    static Font named(const std::string& name, double pointSize) { return Font(name, pointSize); }
    static Font systemFont(double pointSize);
    static Font boldSystemFont(double pointSize);
    static Font lightSystemFont(double pointSize);

    const std::string& name() const { return name_; }
    double pointSize() const { return size_; }
    Font withSize(double pointSize) const { return Font(name_, pointSize); }
    const Face& face() const { return face_; }

    /// The distance between baselines of single-spaced lines, and its parts, in points.
    double lineHeight() const;
    double ascender() const;
    double descender() const;

    bool operator==(const Font& o) const { return name_ == o.name_ && size_ == o.size_; }

    /// A new pango description of this font; the caller frees it.
    _PangoFontDescription* newPangoDescription() const;

    /// Maps a font name onto a shipped face. Oswald and Open Sans are the app's fonts;
    /// every other name maps onto DejaVu Sans with the weight and slant its name implies.
    static Face resolve(const std::string& name);

private:
    std::string name_;
    double size_ = 17;
    Face face_;
};

/// The pango context all text is laid out and drawn with: the private font map, 72 dpi
/// (one pango point is one of our points), no hinting, so measurement does not depend on
/// the drawing scale. Main thread only.
_PangoContext* sharedPangoContext();

}  // namespace platform::ui
