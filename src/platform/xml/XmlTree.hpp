#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "platform/xml/XmlParser.hpp"

namespace platform::xml {

/// A whole document parsed in place into a tree (pugixml), for the large documents where the
/// event-driven reader's own cost is what a user waits for. It keeps the event-driven
/// reader's rules and refuses what it cannot read as that reader would: no external entity
/// or DTD is ever loaded, and a document declaring anything in its document type (entities
/// above all) is refused, since only the five predefined entities and character references
/// are expanded; a document that is not UTF-8 (bytes that are no UTF-8, a byte-order mark of
/// a wider encoding, another encoding declared) is refused; one root element and no text beside it. Its callers give a
/// refused document to the event-driven reader, so a document reads the same either way. The tree's memory is bounded:
/// `bytesPerDocumentByte` for each byte of the document plus `allowanceBytes`; a document that needs more is refused
/// rather than held.
///
/// Texts are kept as written, with line ends as "\n" and white space in attribute values as
/// blanks, as the event-driven reader delivers them; white space alone between two tags is
/// not kept (it would take a node of its own). A tree is read on one thread at a time.
class XmlTree {
public:
    enum class Fault {
        None,
        Malformed,  ///< not well-formed, truncated or empty
        NotUtf8,    ///< not UTF-8, or another encoding declared
        TooLarge,   ///< the tree would pass its memory bound
    };
    /// From this size on, the check that the bytes are UTF-8 runs beside the parse, as a job
    /// of the shared worker pool.
    static constexpr std::size_t kConcurrentCheckBytes = std::size_t{4} << 20;
    struct Limits {
        std::size_t bytesPerDocumentByte = 8;
        std::size_t allowanceBytes = std::size_t{1} << 20;
    };

    XmlTree() = default;
    explicit XmlTree(Limits limits) : limits_(limits) {}
    XmlTree(const XmlTree&) = delete;
    XmlTree& operator=(const XmlTree&) = delete;

    /// Reads `bytes` as a new document. A document with a fault is for the event-driven
    /// reader, which reads the other encodings, expands declared entities within its limits,
    /// keeps what came before a fault and holds only what its delegate keeps.
    Fault parse(std::string_view bytes) { return parse(bytes, {}); }

    /// A stretch of a document's bytes.
    struct Stretch {
        std::size_t offset = 0;
        std::size_t length = 0;
    };
    /// Reads `bytes` as `parse` does, but parses them without the stretches `leftOut` (in
    /// document order, apart): texts the caller reads from the bytes itself, which the
    /// library's pass then need not go over. The check that the bytes are UTF-8, the memory
    /// bound and `offsetInDocument` still count the whole document. A stretch changes the
    /// tree unless it is the whole content of an element, which the caller checks: its
    /// element then has no child, and the element's name is where the caller found it.
    Fault parse(std::string_view bytes, std::span<const Stretch> leftOut);

    /// The root element of a document read without fault, else perhaps an empty node.
    pugi::xml_node root() const { return root_; }
    /// Where a name or text of the tree (`name()`, `value()`) begins in the document's bytes:
    /// the tree is parsed in place, in a copy of them, so each begins where it was written.
    std::size_t offsetInDocument(const char* nameOrText) const;
    Fault fault() const { return fault_; }
    /// What went wrong and where, for logs; empty without a fault.
    std::string faultDescription() const;

    /// Hands a tree read without fault to `delegate` as events, in the order the event-driven
    /// reader delivers them: each text or CDATA section as one piece (nothing after a fault).
    /// `parser` is what the callbacks receive; it is parsing while they run, so a delegate's
    /// `abort()` stops the events, and idle again afterwards.
    void deliver(XmlParser& parser, XmlParserDelegate& delegate) const;

private:
    /// The library's pass over the bytes without the stretches, within the memory bound.
    pugi::xml_parse_result parseLeavingOut(std::string_view bytes, std::span<const Stretch> leftOut);
    Fault checkTopLevel();
    /// The document's bytes without the stretches, into `buffer_`; `gaps_` says where they were.
    void copyLeavingOut(std::string_view bytes, std::span<const Stretch> leftOut);

    Limits limits_;
    /// The copy of the document the tree is parsed in; it outlives the tree's nodes.
    std::unique_ptr<char[]> buffer_;
    /// Where each stretch left out of the copy was, as the copy's offset after which it is
    /// missing, and the bytes missing up to and with it.
    struct Gap {
        std::size_t offsetInCopy = 0;
        std::size_t missingBytes = 0;
    };
    std::vector<Gap> gaps_;
    pugi::xml_document document_;
    pugi::xml_node root_;
    Fault fault_ = Fault::None;
    std::ptrdiff_t faultOffset_ = -1;
    std::string faultText_;
};

}  // namespace platform::xml
