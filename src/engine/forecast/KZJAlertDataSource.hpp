#pragma once

#include "engine/forecast/KZJAlertForecast.hpp"
#include "engine/forecast/KZJBaseForecastDataSource.hpp"

namespace engine {

/// Reads one weather alert per "Alert" element.
class KZJAlertDataSource : public KZJForecastList<KZJAlertForecast> {
public:
    void didStartElement(platform::xml::XmlParser& parser, std::string_view name,
                         const platform::xml::XmlAttributes& attributes) override;
};

}  // namespace engine
