#pragma once

#include <string>

#include "engine/forecast/KZJBaseForecast.hpp"

namespace engine {

/// One hour's forecast.
class KZJHourlyForecast : public KZJBaseForecast {
public:
    static constexpr const char* kClassName = "KZJHourlyForecast";

    /// Whether the date's day of the year is today's (the year is not compared).
    bool isToday() const;
    /// "Today, …" or "Tomorrow, …" with the date in the hourly date pattern.
    std::string formatedDate() const override;
};

}  // namespace engine
