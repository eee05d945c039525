/*
 * Fills the tile service's settings from parser events. A start tag records the element and clears
 * its old text, character events add to the field of that element, and an end tag forgets it.
 * Events count only between the opening and closing "Tilvex" tags.
 */
#include "engine/foundation/settings/TilvexSettings.hpp"

#include <unicode/uloc.h>

#include "engine/foundation/settings/ConfigText.hpp"
#include "platform/xml/XmlParser.hpp"

namespace engine {

// The culture starts as ICU's default locale id, such as "en_US", and keeps it until a document
// brings its own Culture element.
TilvexSettings::TilvexSettings() : culture_(uloc_getDefault()) {}

void TilvexSettings::resetReadingState() {
    isWithinTilvexNode_ = false;
    currentNode_.clear();
}

std::string TilvexSettings::appendString(std::string_view piece, const std::string& soFar) {
    // A parser may deliver one element's text in several pieces, so "en-" and then "us" must join
    // to "en-us".
    return soFar.empty() ? std::string(piece) : soFar + std::string(piece);
}

void TilvexSettings::didStartElement(platform::xml::XmlParser&, std::string_view name,
                                     const platform::xml::XmlAttributes&) {
    currentNode_ = name;
    if (name == "Tilvex") {
        isWithinTilvexNode_ = true;
        return;
    }
    if (!isWithinTilvexNode_) return;
    // Each document's value replaces the previous one.
    if (name == "Domain")
        domain_.clear();
    else if (name == "Release")
        releaseVersion_.clear();
    else if (name == "Culture")
        culture_.clear();
    else if (name == "MemberID")
        memberID_.clear();
    else if (name == "MapID")
        mapID_.clear();
}

void TilvexSettings::foundCharacters(platform::xml::XmlParser&, std::string_view text) {
    if (!isWithinTilvexNode_) return;
    if (currentNode_ == "Version")
        version_ = config_text::floatValue(text);
    else if (currentNode_ == "Domain")
        domain_ = appendString(text, domain_);
    else if (currentNode_ == "Release")
        releaseVersion_ = appendString(text, releaseVersion_);
    else if (currentNode_ == "Culture")
        culture_ = appendString(text, culture_);
    else if (currentNode_ == "MemberID")
        memberID_ = appendString(text, memberID_);
    else if (currentNode_ == "MapID")
        mapID_ = appendString(text, mapID_);
    else if (currentNode_ == "ConcurrentTileLoads")
        concurrentTileLoads_ = config_text::intValue(text);
}

void TilvexSettings::didEndElement(platform::xml::XmlParser&, std::string_view name) {
    // Without this, the whitespace between one closing tag and the next opening tag would be
    // appended to the value just read.
    currentNode_.clear();
    if (name == "Tilvex") isWithinTilvexNode_ = false;
}

}  // namespace engine
