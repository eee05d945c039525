#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/foundation/Result.hpp"
#include "platform/xml/XmlElement.hpp"

namespace platform::xml {

/// A whole XML document read into a tree of elements (no namespace processing, no DTD or
/// external entities; see `XmlParser`). A document that is not well-formed gives no tree at
/// all, only the error.
class XmlDocument {
public:
    /// Reads `bytes`: the document, or why it is not one (with "line" and "column" in the
    /// error's user info); never an exception.
    static Result<XmlDocument> parse(std::string_view bytes);

    XmlDocument(XmlDocument&&) noexcept = default;
    XmlDocument& operator=(XmlDocument&&) noexcept = default;

    /// The root element (a parsed document always has one; a moved-from one has none).
    const XmlElement* root() const { return root_; }

private:
    class Builder;
    XmlDocument() = default;

    // Elements are kept in a deque behind a pointer so their addresses, which the tree's
    // links point at, survive moves of the document.
    std::unique_ptr<std::deque<XmlElement>> elements_;
    const XmlElement* root_ = nullptr;
};

}  // namespace platform::xml
