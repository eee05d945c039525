#include "engine/forecast/KZJBaseForecastDataSource.hpp"

#include <cstdio>

#include "engine/services/settings/KZJXMLParser.hpp"

namespace engine {

platform::Result<void> KZJBaseForecastDataSource::parseData(std::string_view bytes) {
    KZJXMLParser parser(this);
    return parser.parse(bytes);
}

std::string forecastRecordDescription(const char* className, const void* record) {
    char address[32];
    std::snprintf(address, sizeof address, "%p", record);
    return std::string("<") + className + ": " + address + ">";
}

}  // namespace engine
