#include "engine/geodata/gml/GmlReader.hpp"

#include <algorithm>
#include <atomic>
#include <bit>
#include <new>
#include <thread>

#include "platform/foundation/Log.hpp"
#include "platform/foundation/WorkerPool.hpp"
#include "platform/xml/XmlParser.hpp"
#include "platform/xml/XmlTree.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

constexpr std::string_view kFeatureMember = "gml:featureMember";

// A list whose whole text is one node: the streaming reader and the tree hand it over alike.
bool isListWithOneText(pugi::xml_node node) {
    if (std::string_view(node.name()) != "gml:coordinates") return false;
    const pugi::xml_node text = node.first_child();
    return text && !text.next_sibling() && (text.type() == pugi::node_pcdata || text.type() == pugi::node_cdata);
}

// The next node of the subtree under `top` in document order, or null at its end.
pugi::xml_node nextInSubtree(pugi::xml_node node, pugi::xml_node top) {
    if (pugi::xml_node child = node.first_child()) return child;
    for (; node != top; node = node.parent())
        if (pugi::xml_node sibling = node.next_sibling()) return sibling;
    return {};
}

constexpr std::string_view kListStartTag = "<gml:coordinates";

bool isXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The first '<', '&' or carriage return in [p, end), or `end`.
const char* findMarkupOrChange(const char* p, const char* end) {
#if defined(__SSE2__)
    const __m128i open = _mm_set1_epi8('<'), reference = _mm_set1_epi8('&'), carriage = _mm_set1_epi8('\r');
    for (; end - p >= 16; p += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int found =
            _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, open), _mm_cmpeq_epi8(bytes, reference)),
                                           _mm_cmpeq_epi8(bytes, carriage)));
        if (found) return p + std::countr_zero(static_cast<unsigned>(found));
    }
#endif
    while (p != end && *p != '<' && *p != '&' && *p != '\r') ++p;
    return p;
}

}  // namespace

struct GmlReaderEvents : platform::xml::XmlParserDelegate {
    GmlReader& reader;
    const GmlReader::IsCollection& isCollection;
    const GmlReader::MemberHandler& onMember;
    GmlReader::Outcome outcome = GmlReader::Outcome::Read;
    int depth = 0;
    int skipUntilDepth = 0;  // > 0 while skipping a non-member child of the root
    bool tooLarge = false;
    GmlElement* current = nullptr;

    GmlReaderEvents(GmlReader& r, const GmlReader::IsCollection& c, const GmlReader::MemberHandler& m)
        : reader(r), isCollection(c), onMember(m) {}

    void didStartElement(platform::xml::XmlParser& parser, std::string_view name,
                         const platform::xml::XmlAttributes& attributes) override {
        ++depth;
        if (depth == 1) {
            if (name == "html") {
                outcome = GmlReader::Outcome::HtmlPage;
                parser.abort();
            } else if (!isCollection(name)) {
                outcome = GmlReader::Outcome::WrongRoot;
                parser.abort();
            }
            return;
        }
        if (skipUntilDepth > 0) return;
        if (depth == 2) {
            if (name != kFeatureMember) {
                platform::log(reader.operation_ + ": Unexpected XML tag " + std::string(name));
                skipUntilDepth = depth;
                return;
            }
            reader.used_ = 0;
        }
        if (reader.used_ >= GmlReader::kMaxElementsPerFeature) {
            tooLarge = true;
            parser.abort();
            return;
        }
        current = reader.newElement(name, current);
        for (const auto& [key, value] : attributes) current->attributes_.emplace_back(key, value);
        current->startText();
    }

    void foundCharacters(platform::xml::XmlParser&, std::string_view text) override {
        if (current) current->appendText(text);
    }
    void foundCDATA(platform::xml::XmlParser&, std::string_view bytes) override {
        if (current) current->appendText(bytes);
    }

    void didEndElement(platform::xml::XmlParser&, std::string_view) override {
        if (skipUntilDepth > 0) {
            if (depth == skipUntilDepth) skipUntilDepth = 0;
        } else if (current) {
            GmlElement* finished = current;
            finished->finishText();
            current = current->parent_;
            if (depth == 2) onMember(*finished);
        }
        --depth;
    }
};

GmlElement* GmlReader::newElement(std::string_view name, GmlElement* parent) {
    if (used_ == pool_.size()) pool_.emplace_back();
    GmlElement* element = &pool_[used_++];
    element->reset(name, parent);
    if (parent) {
        if (parent->lastChild_)
            parent->lastChild_->nextSibling_ = element;
        else
            parent->firstChild_ = element;
        parent->lastChild_ = element;
    }
    return element;
}

// Without recursion, since a member may nest as deep as its element cap.
GmlElement* GmlReader::copyMember(pugi::xml_node member) {
    used_ = 0;
    GmlElement* top = startTreeElement(member, nullptr);
    GmlElement* current = top;
    pugi::xml_node node = member.first_child();
    pugi::xml_node parentNode = member;
    while (true) {
        if (!node) {
            current->finishText();
            if (parentNode == member) break;
            current = current->parent_;
            node = parentNode.next_sibling();
            parentNode = parentNode.parent();
            continue;
        }
        switch (node.type()) {
            case pugi::node_pcdata:
            case pugi::node_cdata:
                current->appendText(node.value());
                node = node.next_sibling();
                break;
            case pugi::node_element:
                if (used_ >= kMaxElementsPerFeature) return nullptr;
                current = startTreeElement(node, current);
                parentNode = node;
                node = takeListReadAhead(node, *current) ? pugi::xml_node() : node.first_child();
                break;
            default:
                node = node.next_sibling();
                break;
        }
    }
    return top;
}

GmlElement* GmlReader::startTreeElement(pugi::xml_node node, GmlElement* parent) {
    GmlElement* element = newElement(node.name(), parent);
    for (pugi::xml_attribute attribute : node.attributes())
        element->attributes_.emplace_back(attribute.name(), attribute.value());
    element->startText();
    return element;
}

// The list whose start tag begins at `p` (its "<gml:coordinates"), read from the bytes as the
// tree would give it: started with its attributes, its text appended, finished. Only a list
// whose tag and text the tree keeps exactly as written is read here: attribute values without
// references, '<' or white space other than blanks, each attribute once, and a text that is
// the element's whole content (its end tag follows) without references or carriage returns.
// Answers where the text ends (null for any other list) and leaves the vertices in `element`.
const char* GmlReader::readListInBytes(const char* p, const char* end, GmlElement& element, std::size_t& textOffset,
                                       const char* documentStart) {
    p += kListStartTag.size();
    element.reset("gml:coordinates", nullptr);
    while (true) {
        const char* const gap = p;
        while (p != end && isXmlSpace(*p)) ++p;
        if (p == end) return nullptr;
        if (*p == '>') break;
        if (p == gap) return nullptr;  // the name goes on, or the tag closes itself
        const char* const name = p;
        while (p != end && *p != '=' && !isXmlSpace(*p) && *p != '>' && *p != '/') ++p;
        const std::string_view key(name, static_cast<std::size_t>(p - name));
        while (p != end && isXmlSpace(*p)) ++p;
        if (key.empty() || p == end || *p != '=') return nullptr;
        ++p;
        while (p != end && isXmlSpace(*p)) ++p;
        if (p == end || (*p != '"' && *p != '\'')) return nullptr;
        const char quote = *p++;
        const char* const value = p;
        while (p != end && *p != quote) {
            if (*p == '&' || *p == '<' || (isXmlSpace(*p) && *p != ' ')) return nullptr;
            ++p;
        }
        if (p == end || element.attribute(key)) return nullptr;
        element.attributes_.emplace_back(key, std::string_view(value, static_cast<std::size_t>(p - value)));
        ++p;
    }
    element.startText();
    if (!element.readsVertices_) return nullptr;
    const char* const text = p + 1;
    const char* const textEnd = findMarkupOrChange(text, end);
    if (end - textEnd < 2 || textEnd[0] != '<' || textEnd[1] != '/') return nullptr;
    element.appendText(std::string_view(text, static_cast<std::size_t>(textEnd - text)));
    element.finishText();
    textOffset = static_cast<std::size_t>(text - documentStart);
    return textEnd;
}

unsigned GmlReader::listWorkers(std::size_t items) {
    return std::min<unsigned>({std::max(std::thread::hardware_concurrency(), 1u), kMaxListWorkers,
                               static_cast<unsigned>(std::min<std::size_t>(items, kMaxListWorkers))});
}

// The tree's parse takes one thread; the others search the document's bytes a piece at a time
// for list start tags and read each list found (whatever a piece's search finds past its end
// is its own), each piece into its own slot, so the lists are in document order. A list found
// where the tree has none (in a comment, say) is never taken: `readListsAhead` takes a list by
// the place of its text.
bool GmlReader::parseReadingLists(platform::xml::XmlTree& tree, std::string_view bytes) {
    const std::size_t pieces = (bytes.size() + kListSearchPieceBytes - 1) / kListSearchPieceBytes;
    std::vector<std::vector<ListInBytes>> found(pieces);
    std::atomic<bool> parseTaken{false};
    std::atomic<std::size_t> nextPiece{0};
    bool parsed = false;
    platform::WorkerPool::shared().runAlongside(listWorkers(pieces) + 1, [&] {
        if (!parseTaken.exchange(true)) parsed = tree.parse(bytes) == platform::xml::XmlTree::Fault::None;
        GmlElement element;
        const char* const start = bytes.data();
        const char* const end = start + bytes.size();
        for (std::size_t i; (i = nextPiece.fetch_add(1, std::memory_order_relaxed)) < pieces;) {
            const std::size_t pieceEnd = std::min(bytes.size(), (i + 1) * kListSearchPieceBytes);
            try {
                for (std::size_t at = bytes.find(kListStartTag, i * kListSearchPieceBytes); at < pieceEnd;
                     at = bytes.find(kListStartTag, at + 1)) {
                    std::size_t textOffset = 0;
                    const char* const textEnd = readListInBytes(start + at, end, element, textOffset, start);
                    if (!textEnd) continue;
                    found[i].push_back({textOffset, {element.vertices_.begin(), element.vertices_.end()}});
                    at = static_cast<std::size_t>(textEnd - start);
                }
            } catch (const std::bad_alloc&) {
                // The piece's remaining lists are read from the tree.
            }
        }
    });
    listsInBytes_.clear();
    if (parsed)
        for (auto& piece : found)
            for (ListInBytes& list : piece) listsInBytes_.push_back(std::move(list));
    return parsed;
}

// The lists are read as `copyMember` reads them (an element started from the node, its one
// text appended, finished), each into its own slot, so the order the threads take them in
// changes nothing. A list read from the document's bytes is taken by the place of its text.
void GmlReader::readListsAhead(const platform::xml::XmlTree& tree, std::size_t documentBytes) {
    listsAhead_.clear();
    nextListAhead_ = 0;
    if (documentBytes < parallelListsDocumentBytes_) return;
    const pugi::xml_node root = tree.root();
    std::size_t inBytes = 0;
    std::vector<std::size_t> unread;
    for (pugi::xml_node member = root.first_child(); member; member = member.next_sibling()) {
        if (member.type() != pugi::node_element || std::string_view(member.name()) != kFeatureMember) continue;
        for (pugi::xml_node node = member.first_child(); node; node = nextInSubtree(node, member)) {
            if (node.type() != pugi::node_element || !isListWithOneText(node)) continue;
            ListReadAhead& list = listsAhead_.emplace_back(ListReadAhead{node.internal_object(), {}, false});
            const std::size_t textOffset = tree.offsetInDocument(node.first_child().value());
            while (inBytes < listsInBytes_.size() && listsInBytes_[inBytes].textOffset < textOffset) ++inBytes;
            if (inBytes < listsInBytes_.size() && listsInBytes_[inBytes].textOffset == textOffset) {
                list.vertices = std::move(listsInBytes_[inBytes++].vertices);
                list.read = true;
            } else {
                unread.push_back(listsAhead_.size() - 1);
            }
        }
    }
    listsInBytes_.clear();
    if (unread.empty()) return;
    const unsigned workers = listWorkers(unread.size());
    // On one thread `copyMember` reads them as well.
    if (workers < 2 && unread.size() == listsAhead_.size()) {
        listsAhead_.clear();
        return;
    }
    std::atomic<std::size_t> next{0};
    platform::WorkerPool::shared().runAlongside(std::max(workers, 1u), [&] {
        GmlElement element;
        for (std::size_t u; (u = next.fetch_add(1, std::memory_order_relaxed)) < unread.size();) {
            ListReadAhead& list = listsAhead_[unread[u]];
            const pugi::xml_node node(list.element);
            try {
                element.reset(node.name(), nullptr);
                for (pugi::xml_attribute attribute : node.attributes())
                    element.attributes_.emplace_back(attribute.name(), attribute.value());
                element.startText();
                if (!element.readsVertices_) continue;
                element.appendText(node.first_child().value());
                element.finishText();
                // A copy of its exact size: the element's buffer stays for the next list.
                list.vertices.assign(element.vertices_.begin(), element.vertices_.end());
                list.read = true;
            } catch (const std::bad_alloc&) {
                // Left to `copyMember`, which reads it as every other list.
            }
        }
    });
}

bool GmlReader::takeListReadAhead(pugi::xml_node node, GmlElement& element) {
    if (nextListAhead_ == listsAhead_.size() || listsAhead_[nextListAhead_].element != node.internal_object())
        return false;
    ListReadAhead& list = listsAhead_[nextListAhead_++];
    if (!list.read || !element.readsVertices_) return false;
    element.vertices_.swap(list.vertices);
    return true;
}

GmlReader::Outcome GmlReader::read(std::string_view bytes, const IsCollection& isCollection,
                                   const MemberHandler& onMember) {
    platform::xml::XmlTree tree(platform::xml::XmlTree::Limits{kMaxTreeBytesPerDocumentByte, kTreeBytesAllowance});
    const bool parsed = bytes.size() >= parallelListsDocumentBytes_
                            ? parseReadingLists(tree, bytes)
                            : tree.parse(bytes) == platform::xml::XmlTree::Fault::None;
    // A broken or unusual document is read by the streaming reader, which hands over the
    // members before a fault and never holds more than one.
    if (!parsed) return readStreamed(bytes, isCollection, onMember);
    const pugi::xml_node root = tree.root();
    if (std::string_view(root.name()) == "html" || !isCollection(root.name())) {
        listsInBytes_.clear();
        return std::string_view(root.name()) == "html" ? Outcome::HtmlPage : Outcome::WrongRoot;
    }
    readListsAhead(tree, bytes.size());
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        if (std::string_view(child.name()) != kFeatureMember) {
            platform::log(operation_ + ": Unexpected XML tag " + child.name());
            continue;
        }
        const GmlElement* member = copyMember(child);
        if (!member) {
            used_ = 0;
            listsAhead_.clear();
            return Outcome::Malformed;
        }
        onMember(*member);
    }
    used_ = 0;
    listsAhead_.clear();
    return Outcome::Read;
}

GmlReader::Outcome GmlReader::readStreamed(std::string_view bytes, const IsCollection& isCollection,
                                           const MemberHandler& onMember) {
    GmlReaderEvents events(*this, isCollection, onMember);
    platform::xml::XmlParser parser(&events);
    auto result = parser.parse(bytes);
    used_ = 0;
    if (events.outcome != Outcome::Read) return events.outcome;
    if (events.tooLarge || !result.ok() || events.depth != 0) return Outcome::Malformed;
    return Outcome::Read;
}

}  // namespace engine
