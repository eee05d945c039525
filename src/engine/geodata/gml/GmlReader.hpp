#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/geodata/gml/GmlElement.hpp"

namespace pugi {
class xml_node;
struct xml_node_struct;
}  // namespace pugi

namespace platform::xml {
class XmlTree;
}  // namespace platform::xml

namespace engine {

/// Reads a GML feature document, handing over one `gml:featureMember` at a time. The root
/// must be a collection; its children must be feature members (others are logged with
/// "%s: Unexpected XML tag %@" and skipped).
///
/// `read` parses the whole document in place into a tree (pugixml), several times faster than
/// the event-driven reader over the large coordinate lists and point collections the feeds
/// send. The tree's memory is bounded (`kMaxTreeBytesPerDocumentByte`); a document the tree
/// refuses (malformed, truncated, larger than that bound, not UTF-8, declarations in its
/// document type) is read by `readStreamed`, the streaming reader with one member in memory
/// at a time. Both hand over the same members.
///
/// A document is only good as a whole: members are handed over as they are read, so a caller
/// that must keep its previous state for a truncated or malformed document collects them
/// aside and uses them only when `read` answers `Outcome::Read`.
class GmlReader {
public:
    /// Elements one feature may hold: a document nesting more inside one member is taken as
    /// malformed rather than held in memory (features have tens of elements; their point
    /// lists are text).
    static constexpr std::size_t kMaxElementsPerFeature = 1u << 16;
    /// The tree `read` builds may take this many bytes per byte of the document, plus
    /// `kTreeBytesAllowance`: the densest feeds (point features of ten short elements) take
    /// about six, so a document of nothing but empty tags is refused as malformed instead
    /// of taking sixteen.
    static constexpr std::size_t kMaxTreeBytesPerDocumentByte = 8;
    static constexpr std::size_t kTreeBytesAllowance = 1u << 20;
    /// From this size on, `read` reads the coordinate lists on up to `kMaxListWorkers`
    /// threads: those found in the document's bytes from there while the tree is parsed
    /// without their texts, and any the bytes did not give (another layout of the text) from
    /// the tree, before it hands the members over (the caller is a load thread; each list is
    /// read as it would be alone, so the members are the same).
    static constexpr std::size_t kParallelListsDocumentBytes = 4u << 20;
    static constexpr unsigned kMaxListWorkers = 4;
    /// The document's bytes are searched for lists in pieces of this size, one at a time a
    /// thread.
    static constexpr std::size_t kListSearchPieceBytes = 1u << 20;

    enum class Outcome {
        Read,       ///< a well-formed collection was read to its end
        HtmlPage,   ///< the root is "html": an error page of the service (read no further)
        WrongRoot,  ///< the root is neither "html" nor a collection
        Malformed,  ///< not XML, truncated or malformed (members before the fault were handed over)
    };
    using IsCollection = std::function<bool(std::string_view rootName)>;
    using MemberHandler = std::function<void(const GmlElement& featureMember)>;

    /// `operation` names the reading operation in the log lines. `parallelListsDocumentBytes`
    /// is where the threads take over (`kParallelListsDocumentBytes`; the fuzz target sets
    /// it lower, so its small inputs reach their code).
    explicit GmlReader(std::string operation, std::size_t parallelListsDocumentBytes = kParallelListsDocumentBytes)
        : operation_(std::move(operation)), parallelListsDocumentBytes_(parallelListsDocumentBytes) {}

    Outcome read(std::string_view bytes, const IsCollection& isCollection, const MemberHandler& onMember);
    Outcome readStreamed(std::string_view bytes, const IsCollection& isCollection, const MemberHandler& onMember);

private:
    friend struct GmlReaderEvents;
    /// `lasts`: the name and texts stay where they are while the member is handed over.
    GmlElement* newElement(std::string_view name, GmlElement* parent, bool lasts);
    /// One member of the tree as the streaming reader makes it; null when it holds more
    /// elements than a feature may.
    GmlElement* copyMember(pugi::xml_node member);
    GmlElement* startTreeElement(pugi::xml_node node, GmlElement* parent);
    /// Parses a large document into `tree` and reads its plain coordinate lists straight from
    /// its bytes on the other threads (into `listsInBytes_`, each with its element of the tree);
    /// true when the tree has no fault.
    bool parseReadingLists(platform::xml::XmlTree& tree, std::string_view bytes);
    /// Finds the plain coordinate lists in the document's bytes, several pieces at once.
    void findListsInBytes(std::string_view bytes);
    /// Gives the lists read from the bytes their elements of the tree; true when each has one.
    bool matchListsInBytes(const platform::xml::XmlTree& tree);
    /// Reads the coordinate lists of a large document's members ahead, several at once,
    /// taking those read from its bytes.
    void readListsAhead(const platform::xml::XmlTree& tree, std::size_t documentBytes);
    /// Starts `element` as the list whose start tag begins at `p`, when the tree keeps its tag
    /// and text as written (see GmlReader.cpp): where its text begins, else null.
    static const char* startListInBytes(const char* p, const char* end, GmlElement& element);
    struct ListInBytes;
    /// Reads the vertices of a list found in the document's bytes (using `element`).
    static void readListInBytes(std::string_view bytes, ListInBytes& list, GmlElement& element);
    /// The threads to read `items` lists or pieces on: at most `kMaxListWorkers`, one an item.
    static unsigned listWorkers(std::size_t items);
    /// Gives `element` (just started from `node`) the vertices read ahead for it; false when
    /// there are none and its text is still to be read.
    bool takeListReadAhead(pugi::xml_node node, GmlElement& element);

    std::string operation_;
    std::size_t parallelListsDocumentBytes_;
    /// Elements of the member being read; reused from one member to the next (a deque keeps
    /// their addresses while it grows).
    std::deque<GmlElement> pool_;
    std::size_t used_ = 0;

    /// A coordinate list read ahead (the lists are kept in document order): its element in
    /// the tree and its vertices, unless reading them failed there.
    struct ListReadAhead {
        pugi::xml_node_struct* element = nullptr;
        std::vector<GmlVertex> vertices;
        bool read = false;
    };
    std::vector<ListReadAhead> listsAhead_;
    std::size_t nextListAhead_ = 0;

    /// A coordinate list found in the document's bytes: where its name and its text begin and
    /// the text's length, its vertices once read, and its element of the tree once matched.
    struct ListInBytes {
        std::size_t nameOffset = 0;
        std::size_t textOffset = 0;
        std::size_t textLength = 0;
        std::vector<GmlVertex> vertices;
        bool read = false;
        pugi::xml_node_struct* element = nullptr;
    };
    std::vector<ListInBytes> listsInBytes_;
    /// Whether the tree was parsed without the texts of `listsInBytes_`.
    bool listsLeftOut_ = false;
    /// Lists a thread reads at a time.
    static constexpr std::size_t kListsPerBatch = 4;
};

}  // namespace engine
