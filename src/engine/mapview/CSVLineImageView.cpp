/*
 * Turns CSV text into a list of colours and paints them as a strip of vertical lines. Loading
 * replaces the whole list and asks for a redraw; drawing only reads the list, so the file is not
 * touched again.
 */
#include "engine/mapview/CSVLineImageView.hpp"

#include <cairo.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/Text.hpp"

namespace engine {

namespace {

std::optional<double> parseCsvNumber(const std::string& text) {
    // For empty text strtod stops where it started, which is also the end, so without this test
    // the gap in "255,,0,255" would count as 0.
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

std::vector<platform::ui::Color> CSVLineImageView::colorsFromCSV(const std::string& text) {
    std::vector<platform::ui::Color> colors;
    std::istringstream tokens(text);
    std::string token;
    while (tokens >> token) {
        token = std::string(platform::trimmed(token, ","));
        if (token.empty()) continue;
        std::vector<double> numbers;
        bool valid = true;
        std::istringstream fields(token);
        std::string field;
        while (std::getline(fields, field, ',')) {
            const auto number = parseCsvNumber(field);
            if (!number) {
                valid = false;
                break;
            }
            numbers.push_back(*number);
        }
        // One bad field or a wrong count drops the whole token, so "255, 0, 0, 255" with blanks
        // yields no colour; "255,0,0,255," yields opaque red.
        if (!valid || numbers.size() != 4) continue;
        colors.push_back(
            platform::ui::Color::rgba(numbers[0] / 255, numbers[1] / 255, numbers[2] / 255, numbers[3] / 255));
    }
    return colors;
}

void CSVLineImageView::drawImageFromCSVFile(const std::string& fileName) {
    std::string name = fileName;
    if (const auto at = name.find(".csv"); at != std::string::npos) name.resize(at);
    const auto path = platform::Bundle::main().pathForResource(name, "csv");
    std::ifstream file;
    if (path) file.open(*path, std::ios::binary);
    if (!file) {
        const std::string reason = path ? std::strerror(errno) : "no such resource";
        platform::log("Cannot read " + name + ".csv - " + reason);
        return;
    }
    std::ostringstream text;
    text << file.rdbuf();
    colors_ = colorsFromCSV(text.str());
    setNeedsDisplay();
}

void CSVLineImageView::drawRect(_cairo* cr, platform::ui::Rect) {
    if (colors_.empty()) return;
    const double height = bounds().size.height;
    cairo_save(cr);
    cairo_set_line_width(cr, 2);
    double x = 2;
    for (const auto& color : colors_) {
        cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, height);
        cairo_stroke(cr);
        x += 2;
    }
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 1);
    const auto b = bounds();
    // The half-point inset keeps the 1-wide stroke inside the bounds; drawn last, it covers the
    // ends of the colour lines.
    cairo_rectangle(cr, 0.5, 0.5, b.size.width - 1, b.size.height - 1);
    cairo_stroke(cr);
    cairo_restore(cr);
}

}  // namespace engine
