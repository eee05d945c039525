#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/forecast/charts/GraphDataSource.hpp"
#include "platform/ui/View.hpp"

namespace engine {

/// The plot area of a line chart: keyed series drawn in order (the last key on top) as
/// lines with round point markers or point images, over the value range.
class GraphContentView : public platform::ui::View {
public:
    explicit GraphContentView(platform::ui::Rect frame = {});

    // Each setter makes a default series for a new key and appends the key to the order.
    /// Appends the values to the key's series.
    void setPoints(const std::vector<float>& values, const std::string& key);
    void setPointsImage(std::shared_ptr<platform::ui::Image> image, const std::string& key);
    void setTitle(const std::string& title, const std::string& key);
    void setColor(const platform::ui::Color& color, const std::string& key);
    void setLineWidth(float width, const std::string& key);
    /// Removes the key's series; the key stays in the drawing order, drawing nothing.
    void removeGraphAtKey(const std::string& key);
    /// Moves the key to the end (front) or the start (back) of the drawing order.
    void bringToFront(const std::string& key);
    void sendToBack(const std::string& key);
    /// The series of the last key in the drawing order; null when it has none.
    std::shared_ptr<GraphDataSource> activeGraph() const;
    /// `xMax` = the longest series; the value range over all series, widened on each side
    /// to the next multiple of 5 beyond it (by more than 0 and at most 5).
    void refreshMinMaxXY();

    float yMin() const { return yMin_; }
    void setYMin(float v) { yMin_ = v; }
    float yMax() const { return yMax_; }
    void setYMax(float v) { yMax_ = v; }
    long xMax() const { return xMax_; }
    void setXMax(long v) { xMax_ = v; }
    float xMargin() const { return xMargin_; }
    void setXMargin(float v) { xMargin_ = v; }
    const std::map<std::string, std::shared_ptr<GraphDataSource>>& graphs() const { return graphs_; }
    const std::vector<std::string>& orderArray() const { return orderArray_; }

    /// Where point `index` of a value lies in a plot of height h (y upward from the bottom).
    platform::ui::Point pointFor(long index, float value, double width, double height) const;

    void drawRect(_cairo* cr, platform::ui::Rect rect) override;

private:
    GraphDataSource& series(const std::string& key);

    std::map<std::string, std::shared_ptr<GraphDataSource>> graphs_;
    std::vector<std::string> orderArray_;
    float yMin_ = 2147483648.0f;
    float yMax_ = -2147483648.0f;
    long xMax_ = 0;
    float xMargin_ = 0;
};

}  // namespace engine
