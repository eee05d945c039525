#pragma once

#include "platform/xml/XmlParser.hpp"

namespace engine {

/// The engine's event-driven reader of configuration and service documents. Each parser owns
/// its expat state and delivers on the calling thread, so parsers on several threads never
/// wait for each other: there is no lock for readers to share.
class KZJXMLParser : public platform::xml::XmlParser {
public:
    using platform::xml::XmlParser::XmlParser;
};

}  // namespace engine
