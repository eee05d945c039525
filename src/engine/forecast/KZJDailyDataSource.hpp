#pragma once

#include <memory>

#include "engine/forecast/KZJBaseForecastDataSource.hpp"
#include "engine/forecast/KZJDailyForecast.hpp"

namespace platform::xml {
class XmlAttributes;
}

namespace engine {

class KZJSettings;

/// Reads daily forecasts ("Day" inside "DailyForecast") and the current observation
/// ("CurrentObservation", "City") into `currentForecast`, the phrases and the observation's
/// summary in the units the settings hold while a document is read.
class KZJDailyDataSource : public KZJForecastList<KZJDailyForecast> {
public:
    /// `settings` (its engine's) must outlive the reader.
    explicit KZJDailyDataSource(const KZJSettings& settings) : settings_(settings) {}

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

    const KZJSettings& settings_;
    std::shared_ptr<KZJDailyForecast> currentForecast_ = std::make_shared<KZJDailyForecast>();
    bool insideDailyForecast_ = false;
};

}  // namespace engine
