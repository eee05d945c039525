#include "engine/forecast/KZJBaseForecastDataSource.hpp"

#include "engine/services/settings/KZJXMLParser.hpp"

namespace engine {

platform::Result<void> KZJBaseForecastDataSource::parseData(std::string_view bytes) {
    KZJXMLParser parser(this);
    if (parser.parse(bytes)) return {};
    if (parser.error()) return *parser.error();
    return platform::Error{std::string(platform::xml::kXmlParserErrorDomain), 0, "The forecast document was not read"};
}

}  // namespace engine
