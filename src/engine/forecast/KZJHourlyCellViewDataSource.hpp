#pragma once

#include <memory>

#include "engine/forecast/KZJHourlyForecast.hpp"

namespace engine {

/// One hourly record paired with the kind of cell that shows it.
struct KZJHourlyCellViewDataSource {
    std::shared_ptr<KZJHourlyForecast> hourlyData;
    int cellType = 0;
};

}  // namespace engine
