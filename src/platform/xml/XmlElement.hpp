#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::xml {

class XmlDocument;

/// One element of an `XmlDocument`. Elements belong to their document and live as long as
/// it does; the navigation pointers are null where there is no such element.
class XmlElement {
public:
    using Attribute = std::pair<std::string, std::string>;

    /// The name as written, prefix included ("gml:Point").
    const std::string& name() const { return name_; }
    /// The character data directly inside this element (CDATA included), concatenated in
    /// document order; whitespace is kept as written. Text of child elements is not included.
    const std::string& text() const { return text_; }

    /// Attributes in document order.
    const std::vector<Attribute>& attributes() const { return attributes_; }
    /// The value of the attribute called `name`, or nothing.
    std::optional<std::string_view> attribute(std::string_view name) const;

    const XmlElement* parent() const { return parent_; }
    const XmlElement* firstChild() const { return firstChild_; }
    const XmlElement* nextSibling() const { return nextSibling_; }
    /// The first child element called `name`, or null.
    const XmlElement* child(std::string_view name) const;
    /// All child elements, or those called `name`, in document order.
    std::vector<const XmlElement*> children() const;
    std::vector<const XmlElement*> children(std::string_view name) const;

private:
    friend class XmlDocument;

    std::string name_;
    std::string text_;
    std::vector<Attribute> attributes_;
    XmlElement* parent_ = nullptr;
    XmlElement* firstChild_ = nullptr;
    XmlElement* lastChild_ = nullptr;
    XmlElement* nextSibling_ = nullptr;
};

}  // namespace platform::xml
