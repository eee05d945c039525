#pragma once

#include <memory>

#include "platform/ui/Label.hpp"
#include "platform/ui/View.hpp"

namespace engine {

/// The key of the tropical positions' colours: one row each for the red (hurricane), yellow
/// (tropical storm) and green (tropical depression) positions, a dot of the colour before the
/// row's label, on the callouts' dark ground. Whoever shows it writes the labels' texts; the
/// engine itself neither makes nor fills one. Main thread only.
class GeoHurricaneLegend : public platform::ui::View {
public:
    static constexpr double kDotSide = 10;
    static constexpr double kMargin = 6;
    static constexpr double kFontSize = 11;

    explicit GeoHurricaneLegend(platform::ui::Rect frame = {});

    const std::shared_ptr<platform::ui::Label>& redStateLabel() const { return redStateLabel_; }
    const std::shared_ptr<platform::ui::Label>& yellowStateLabel() const { return yellowStateLabel_; }
    const std::shared_ptr<platform::ui::Label>& greenStateLabel() const { return greenStateLabel_; }

    /// The rows share the height, the labels the width right of the dots.
    void layoutSubviews() override;
    void drawRect(_cairo* cr, platform::ui::Rect rect) override;

private:
    double rowHeight() const { return bounds().height() / 3; }

    std::shared_ptr<platform::ui::Label> redStateLabel_;
    std::shared_ptr<platform::ui::Label> yellowStateLabel_;
    std::shared_ptr<platform::ui::Label> greenStateLabel_;
};

}  // namespace engine
