#include "engine/forecast/KZJBaseForecastDataSource.hpp"

#include <cstdio>

#include "engine/foundation/util/KZJXMLParser.hpp"
#include "platform/xml/XmlTree.hpp"

namespace engine {

platform::Result<void> KZJBaseForecastDataSource::parseData(std::string_view bytes) {
    platform::xml::XmlTree tree;
    KZJXMLParser parser(this);
    // A broken or unusual document is read by the event-driven reader, which keeps the
    // records before a fault and says where it was.
    if (tree.parse(bytes) != platform::xml::XmlTree::Fault::None) return parser.parse(bytes);
    tree.deliver(parser, *this);
    return {};
}

std::string forecastRecordDescription(const char* className, const void* record) {
    char address[32];
    std::snprintf(address, sizeof address, "%p", record);
    return std::string("<") + className + ": " + address + ">";
}

}  // namespace engine
