/*
 * Holds the data of one chart line: a growing list of y values together with the color, width,
 * title and point settings for drawing it. No x is stored, as a value's place in the list is its x
 * step. Values can be added but not replaced or removed, so fresh data needs a fresh object.
 */
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Color.hpp"
#include "platform/ui/Image.hpp"

namespace engine {

/// One series of a line chart: its values in x order and how it is drawn.
class GraphDataSource {
public:
    /// Appends the values.
    void addValues(const std::vector<float>& values) { yValues_.insert(yValues_.end(), values.begin(), values.end()); }
    /// The value at the index; 0 outside the series.
    float valueAtIndex(long index) const {
        // The sign is tested before the cast, since a negative index would turn into a huge
        // unsigned number. With 3 values, index 2 gives the last one, while 3 and -1 give 0.
        return index >= 0 && static_cast<std::size_t>(index) < yValues_.size()
                   ? yValues_[static_cast<std::size_t>(index)]
                   : 0.0f;
    }
    std::size_t count() const { return yValues_.size(); }

    const platform::ui::Color& color() const { return color_; }
    void setColor(const platform::ui::Color& v) { color_ = v; }
    const std::optional<std::string>& title() const { return title_; }
    void setTitle(std::optional<std::string> v) { title_ = std::move(v); }
    float lineWidth() const { return lineWidth_; }
    void setLineWidth(float v) { lineWidth_ = v; }
    bool isDrawPoint() const { return isDrawPoint_; }
    void setIsDrawPoint(bool v) { isDrawPoint_ = v; }
    const std::shared_ptr<platform::ui::Image>& pointsImage() const { return pointsImage_; }
    void setPointsImage(std::shared_ptr<platform::ui::Image> v) { pointsImage_ = std::move(v); }

private:
    std::vector<float> yValues_;
    platform::ui::Color color_ = platform::ui::Color::black();
    // Empty until a title is set; the legend then draws an empty text beside the marker.
    std::optional<std::string> title_;
    float lineWidth_ = 2.0f;
    bool isDrawPoint_ = true;
    std::shared_ptr<platform::ui::Image> pointsImage_;
};

}  // namespace engine
