/*
 * Declares the chart that callers work with: it owns a content view holding the series and a label
 * holding the title, and adds axes, grid and legend around them. Calls about series, value range
 * and x margin go straight to the content view, which keeps that state; margins, axis titles,
 * colors and the legend switch are kept here. Set the points first, then refresh or set the
 * ranges, because the axes are drawn from those ranges and not from the points.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/forecast/charts/GraphContentView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/View.hpp"

namespace engine {

/// One line chart: a title, a y axis with value labels and horizontal grid lines, x-axis
/// labels with vertical grid lines, an optional background image and a legend, around the
/// content view that draws the series. Margins are fractions of the chart's size.
class GraphView : public platform::ui::View {
public:
    explicit GraphView(platform::ui::Rect frame = {});
    static std::shared_ptr<GraphView> create(platform::ui::Rect frame);

    const std::shared_ptr<GraphContentView>& contentView() const { return contentView_; }
    const std::shared_ptr<platform::ui::Label>& titleLabel() const { return titleLabel_; }

    // Margins: changing one lays the content view out again.
    float leftContentMargin() const { return leftContentMargin_; }
    // Ignores an unchanged value, so setting the same margin again costs no layout or redraw; the
    // other three margin setters do the same.
    void setLeftContentMargin(float v);
    float rightContentMargin() const { return rightContentMargin_; }
    void setRightContentMargin(float v);
    float topContentMargin() const { return topContentMargin_; }
    void setTopContentMargin(float v);
    float bottomContentMargin() const { return bottomContentMargin_; }
    void setBottomContentMargin(float v);
    /// Places the content view inside the margins.
    void refreshContentSize();

    // Forwarded to the content view.
    void setPoints(const std::vector<float>& values, const std::string& key) { contentView_->setPoints(values, key); }
    void setPointsImage(std::shared_ptr<platform::ui::Image> image, const std::string& key) {
        contentView_->setPointsImage(std::move(image), key);
    }
    void setTitle(const std::string& title, const std::string& key) { contentView_->setTitle(title, key); }
    void setColor(const platform::ui::Color& color, const std::string& key) { contentView_->setColor(color, key); }
    void setLineWidth(float width, const std::string& key) { contentView_->setLineWidth(width, key); }
    void removeGraphAtKey(const std::string& key) { contentView_->removeGraphAtKey(key); }
    // Given in drawing units and taken off both sides of the plot, unlike the four content
    // margins, which are fractions.
    void setGraphXMargin(float margin) { contentView_->setXMargin(margin); }
    // The test keeps the cast in range: negative values, NaN and values from 2147483648 up become
    // 0. Fractions are cut, so 7.9 gives 7. Below 2 the chart draws no x axis.
    void setMaxX(float x) { contentView_->setXMax(x >= 0 && x < 2147483647.0f ? static_cast<long>(x) : 0); }
    void setMinY(float y) { contentView_->setYMin(y); }
    void setMaxY(float y) { contentView_->setYMax(y); }
    float minY() const { return contentView_->yMin(); }
    float maxY() const { return contentView_->yMax(); }
    // Call after adding points. The range starts out inverted, with a minimum of 2147483648 and a
    // maximum of -2147483648, so labels mean nothing until it is refreshed or set by hand.
    void refreshMinMaxValues() { contentView_->refreshMinMaxXY(); }
    void bringToFront(const std::string& key);
    void sendToBack(const std::string& key);

    const std::vector<std::string>& xAxisTitles() const { return xLabels_; }
    // Titles are matched to points by position: title 0 belongs to the first point. Only stores
    // them; it requests no redraw.
    void setXAxisTitles(std::vector<std::string> titles) { xLabels_ = std::move(titles); }
    void setGraphTitle(const std::string& title, bool visible);
    std::string graphTitle() const { return titleLabel_->text(); }

    int yCount() const { return yCount_; }
    // Counts the steps between lines, not the lines: 5 gives 6 lines. At 0, which negative values
    // also become, only the bottom line and its label are drawn.
    void setYCount(int v) { yCount_ = v < 0 ? 0 : v; }
    const std::shared_ptr<platform::ui::Image>& backgroundImage() const { return backgroundImage_; }
    // Fills the plot area inside the margins, not the whole chart; null draws no image.
    void setBackgroundImage(std::shared_ptr<platform::ui::Image> v) { backgroundImage_ = std::move(v); }
    const platform::ui::Color& xGridColor() const { return xGridColor_; }
    void setXGridColor(const platform::ui::Color& v) { xGridColor_ = v; }
    const platform::ui::Color& yGridColor() const { return yGridColor_; }
    void setYGridColor(const platform::ui::Color& v) { yGridColor_ = v; }
    const platform::ui::Color& axisLabelsColor() const { return axisLabelsColor_; }
    void setAxisLabelsColor(const platform::ui::Color& v) { axisLabelsColor_ = v; }
    bool isLegentVisible() const { return isLegentVisible_; }
    void setIsLegentVisible(bool v) { isLegentVisible_ = v; }

    /// A y-axis label as drawn: "%.2f" for a range under 0.5, "%.1f" under 4, else "%.0f".
    std::string yLabelText(int index) const;

    void layoutSubviews() override;
    void drawRect(_cairo* cr, platform::ui::Rect rect) override;

private:
    void drawLegends(_cairo* cr) const;

    // Made in the constructor and not replaced afterwards, which is why the forwarding methods use
    // it without a null check.
    std::shared_ptr<GraphContentView> contentView_;
    std::shared_ptr<platform::ui::Label> titleLabel_;
    std::vector<std::string> xLabels_;
    // Left and right together, like top and bottom together, have to stay below 1, or no room is
    // left for the plot. The defaults leave 86% of the width and 64% of the height.
    float leftContentMargin_ = 0.11f;
    float rightContentMargin_ = 0.03f;
    float topContentMargin_ = 0.11f;
    float bottomContentMargin_ = 0.25f;
    int yCount_ = 5;
    std::shared_ptr<platform::ui::Image> backgroundImage_;
    platform::ui::Color xGridColor_ = platform::ui::Color::rgba(0.54, 0.67, 0.96, 1);
    platform::ui::Color yGridColor_ = platform::ui::Color::rgba(0.54, 0.67, 0.96, 1);
    platform::ui::Color axisLabelsColor_ = platform::ui::Color::white();
    bool isLegentVisible_ = true;
};

}  // namespace engine
