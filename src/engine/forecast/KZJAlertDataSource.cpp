/*
 * Turns every "Alert" start tag into a finished record and appends it at once, as all its data
 * sits in the attributes and no end tag is awaited.
 */
#include "engine/forecast/KZJAlertDataSource.hpp"

#include "engine/forecast/ForecastAttributes.hpp"
#include "platform/xml/XmlParser.hpp"

namespace engine {

void KZJAlertDataSource::didStartElement(platform::xml::XmlParser&, std::string_view name,
                                         const platform::xml::XmlAttributes& attributes) {
    if (name != "Alert") return;
    auto alert = std::make_shared<KZJAlertForecast>();
    // An absent attribute leaves its field without a value, and the alert is still kept.
    alert->alertType = forecast_attributes::text(attributes, "Type");
    alert->alertHeadline = forecast_attributes::text(attributes, "Headline");
    alert->alertStartTime = forecast_attributes::text(attributes, "StartTime");
    alert->alertEndTime = forecast_attributes::text(attributes, "EndTime");
    alert->alertMessage = forecast_attributes::text(attributes, "Bulletin");
    append(std::move(alert));
}

}  // namespace engine
