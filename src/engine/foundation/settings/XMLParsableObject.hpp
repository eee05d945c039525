#pragma once

#include <string_view>

#include "platform/foundation/UserDefaults.hpp"
#include "platform/xml/XmlParser.hpp"

namespace engine {

/// A configuration section: it reads the parser events of its own element (and ignores
/// every event outside it) and keeps its user choices in the user defaults. While
/// `isProcessingXML` is true the settings hand it every event and handle none themselves.
/// Each section class also offers `static bool canProcessTag(std::string_view name)`,
/// true for the element that opens it.
class XMLParsableObject : public platform::xml::XmlParserDelegate {
public:
    virtual bool isProcessingXML() const = 0;
    virtual void loadFromDefaults(platform::UserDefaults& defaults) = 0;
    virtual void saveToDefaults(platform::UserDefaults& defaults) = 0;
    /// Called after every document: forgets the element the section was inside, so that a
    /// document that stopped early (malformed, truncated) cannot make the section swallow
    /// the next document's elements. Values read so far stay.
    virtual void resetReadingState() = 0;
};

}  // namespace engine
