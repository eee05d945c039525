#pragma once

#include "platform/xml/XmlParser.hpp"

namespace engine {

/// The engine's event-driven reader of configuration and service documents.
class KZJXMLParser : public platform::xml::XmlParser {
public:
    using platform::xml::XmlParser::XmlParser;
};

}  // namespace engine
