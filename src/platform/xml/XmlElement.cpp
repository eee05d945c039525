/*
 * Answers lookups by name with a linear walk over the attribute list or the sibling links; names
 * compare exactly, prefix included, and the first match wins.
 */
#include "platform/xml/XmlElement.hpp"

namespace platform::xml {

std::optional<std::string_view> XmlElement::attribute(std::string_view name) const {
    // The view points into the stored string, so it must not outlive the document. An attribute
    // with an empty value gives an empty view, a missing one gives nullopt.
    for (const Attribute& attribute : attributes_)
        if (attribute.first == name) return std::string_view(attribute.second);
    return std::nullopt;
}

const XmlElement* XmlElement::child(std::string_view name) const {
    for (const XmlElement* element = firstChild_; element; element = element->nextSibling_)
        if (element->name_ == name) return element;
    return nullptr;
}

std::vector<const XmlElement*> XmlElement::children() const {
    std::vector<const XmlElement*> result;
    for (const XmlElement* element = firstChild_; element; element = element->nextSibling_) result.push_back(element);
    return result;
}

std::vector<const XmlElement*> XmlElement::children(std::string_view name) const {
    std::vector<const XmlElement*> result;
    for (const XmlElement* element = firstChild_; element; element = element->nextSibling_)
        if (element->name_ == name) result.push_back(element);
    return result;
}

}  // namespace platform::xml
