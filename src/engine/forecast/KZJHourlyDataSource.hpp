#pragma once

#include "engine/forecast/KZJBaseForecastDataSource.hpp"
#include "engine/forecast/KZJHourlyForecast.hpp"

namespace engine {

/// Reads one hourly forecast per "Hour" element.
class KZJHourlyDataSource : public KZJForecastList<KZJHourlyForecast> {
public:
    void didStartElement(platform::xml::XmlParser& parser, std::string_view name,
                         const platform::xml::XmlAttributes& attributes) override;
};

}  // namespace engine
