#pragma once

#include <string>
#include <vector>

#include "platform/ui/Color.hpp"
#include "platform/ui/View.hpp"

namespace engine {

/// A colour scale drawn from a bundled CSV file of "red,green,blue,alpha" entries (0-255):
/// one 2-point vertical line per colour, left to right, in a 1-point black frame.
class CSVLineImageView : public platform::ui::View {
public:
    using View::View;

    /// Reads the bundle's "<name>.csv" ("name" may end in ".csv"); logs and keeps the old
    /// colours when it cannot be read.
    void drawImageFromCSVFile(const std::string& fileName);
    /// The colours of a CSV text: each white-space separated token, commas trimmed from its
    /// ends, that splits at commas into exactly four numbers.
    static std::vector<platform::ui::Color> colorsFromCSV(const std::string& text);
    const std::vector<platform::ui::Color>& colors() const { return colors_; }

    void drawRect(_cairo* cr, platform::ui::Rect rect) override;

private:
    std::vector<platform::ui::Color> colors_;
};

}  // namespace engine
