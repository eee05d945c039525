#pragma once

#include <memory>
#include <vector>

#include "engine/forecast/KZJDailyForecast.hpp"
#include "engine/forecast/KZJHourlyForecast.hpp"
#include "engine/forecast/charts/GraphView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/View.hpp"

namespace engine {

class KZJSettings;

/// The forecast panel: the current observation (temperature, condition summary), the
/// coming days (weekday, high and low, short phrase) and a chart of the coming hours'
/// temperature and dew point, all in the units its engine's settings hold at the moment
/// `setForecasts` runs.
class KZJForecastPanel : public platform::ui::View {
public:
    static constexpr std::size_t kDaysShown = 5;
    static constexpr std::size_t kHoursCharted = 12;

    /// `settings` (the engine's the panel shows forecasts for) must outlive the panel.
    KZJForecastPanel(platform::ui::Rect frame, const KZJSettings& settings);

    void setForecasts(const std::shared_ptr<KZJDailyForecast>& current,
                      const std::vector<std::shared_ptr<KZJDailyForecast>>& days,
                      const std::vector<std::shared_ptr<KZJHourlyForecast>>& hours);

    const std::shared_ptr<GraphView>& hourlyGraph() const { return hourlyGraph_; }

private:
    std::shared_ptr<platform::ui::Label> label(platform::ui::Rect frame, double size, bool bold,
                                               platform::ui::TextAlignment alignment);

    const KZJSettings& settings_;
    std::shared_ptr<platform::ui::View> content_;
    std::shared_ptr<GraphView> hourlyGraph_;
};

}  // namespace engine
