#pragma once

#include <mutex>

#include "platform/xml/XmlParser.hpp"

namespace engine {

/// The engine's event-driven reader of configuration and service documents.
class KZJXMLParser : public platform::xml::XmlParser {
public:
    using platform::xml::XmlParser::XmlParser;

    /// The lock readers would share to parse one at a time: none. Each parser owns its
    /// expat state and delivers on the calling thread, so parsers on several threads never
    /// need to wait for each other.
    static std::mutex* sharedLock() { return nullptr; }
};

}  // namespace engine
