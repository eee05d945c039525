#pragma once

#include <memory>

#include "engine/forecast/KZJBaseForecastDataSource.hpp"
#include "engine/forecast/KZJDailyForecast.hpp"

namespace platform::xml {
class XmlAttributes;
}

namespace engine {

/// Reads daily forecasts ("Day" inside "DailyForecast") and the current observation
/// ("CurrentObservation", "City") into `currentForecast`.
class KZJDailyDataSource : public KZJForecastList<KZJDailyForecast> {
public:
    const std::shared_ptr<KZJDailyForecast>& currentForecast() const { return currentForecast_; }
    /// The days, then a line "currentCondition = " and the current observation.
    std::string description() const override {
        return KZJForecastList::description() + "\ncurrentCondition = " +
               forecastRecordDescription(KZJDailyForecast::kClassName, currentForecast_.get());
    }

    void didStartElement(platform::xml::XmlParser& parser, std::string_view name,
                         const platform::xml::XmlAttributes& attributes) override;
    void didEndElement(platform::xml::XmlParser& parser, std::string_view name) override;

private:
    void readDay(const platform::xml::XmlAttributes& attributes);
    void readCurrentObservation(const platform::xml::XmlAttributes& attributes);

    std::shared_ptr<KZJDailyForecast> currentForecast_ = std::make_shared<KZJDailyForecast>();
    bool insideDailyForecast_ = false;
};

}  // namespace engine
