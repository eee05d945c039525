#include "engine/forecast/KZJBaseForecastDataSource.hpp"

#include "engine/services/settings/KZJXMLParser.hpp"

namespace engine {

platform::Result<void> KZJBaseForecastDataSource::parseData(std::string_view bytes) {
    KZJXMLParser parser(this);
    return parser.parse(bytes);
}

}  // namespace engine
