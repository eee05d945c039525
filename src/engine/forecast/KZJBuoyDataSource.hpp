#pragma once

#include <memory>

#include "engine/forecast/KZJBaseForecastDataSource.hpp"
#include "engine/forecast/KZJBuoyForecast.hpp"

namespace platform::xml {
class XmlAttributes;
}

namespace engine {

/// Reads buoy reports: a "Buoy" element and the "Conditions" inside it make one record,
/// kept when the "Buoy" element ends. "*" marks a missing value.
class KZJBuoyDataSource : public KZJForecastList<KZJBuoyForecast> {
public:
    void didStartElement(platform::xml::XmlParser& parser, std::string_view name,
                         const platform::xml::XmlAttributes& attributes) override;
    void didEndElement(platform::xml::XmlParser& parser, std::string_view name) override;

    /// The attribute's text; none when missing or "*".
    static std::optional<std::string> stringFromAttribute(const platform::xml::XmlAttributes& attributes,
                                                          std::string_view name);

private:
    std::shared_ptr<KZJBuoyForecast> buoy_;
    bool insideBuoy_ = false;
};

}  // namespace engine
