#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/foundation/Error.hpp"
#include "platform/xml/XmlElement.hpp"

namespace platform::xml {

/// A whole XML document read into a tree of elements (no namespace processing, no DTD or
/// external entities; see `XmlParser`). A document that is not well-formed gives no tree at
/// all, only the error.
class XmlDocument {
public:
    /// Reads `bytes`; bad input gives an error, never an exception. Check `root()` or `error()`.
    static XmlDocument parse(std::string_view bytes);

    XmlDocument(XmlDocument&&) noexcept = default;
    XmlDocument& operator=(XmlDocument&&) noexcept = default;

    /// The root element, or null when the bytes were not a well-formed document.
    const XmlElement* root() const { return root_; }
    /// Why there is no root (with "line" and "column" in its user info).
    const std::optional<Error>& error() const { return error_; }

private:
    class Builder;
    XmlDocument() = default;

    // Elements are kept in a deque behind a pointer so their addresses, which the tree's
    // links point at, survive moves of the document.
    std::unique_ptr<std::deque<XmlElement>> elements_;
    const XmlElement* root_ = nullptr;
    std::optional<Error> error_;
};

}  // namespace platform::xml
