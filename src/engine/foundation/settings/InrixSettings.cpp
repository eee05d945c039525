/*
 * Stores three texts of the Inrix section, each chosen by the name of the element last opened.
 */
#include "engine/foundation/settings/InrixSettings.hpp"

#include "platform/xml/XmlParser.hpp"

namespace engine {

std::string InrixSettings::appendString(std::string_view piece, const std::string& soFar) {
    return soFar.empty() ? std::string(piece) : soFar + std::string(piece);
}

void InrixSettings::didStartElement(platform::xml::XmlParser&, std::string_view name,
                                    const platform::xml::XmlAttributes&) {
    if (name == "Inrix") inInrixTag_ = true;
    // Tested after the flag is raised, so the section's own tag is recorded too.
    if (inInrixTag_) currentNode_ = name;
}

void InrixSettings::foundCharacters(platform::xml::XmlParser&, std::string_view text) {
    if (!inInrixTag_) return;
    if (currentNode_ == "Domain")
        domain_ = text;
    else if (currentNode_ == "MobileToken")
        mobileToken_ = text;
    else if (currentNode_ == "VendorID")
        vendorID_ = text;
}

void InrixSettings::didEndElement(platform::xml::XmlParser&, std::string_view name) {
    // Without this, white space after an end tag would overwrite the value just read.
    currentNode_.clear();
    if (name == "Inrix") inInrixTag_ = false;
}

}  // namespace engine
