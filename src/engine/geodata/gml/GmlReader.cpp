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
        current = reader.newElement(name, current, false);
        for (const auto& [key, value] : attributes) current->addAttribute(key, value);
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

GmlElement* GmlReader::newElement(std::string_view name, GmlElement* parent, bool lasts) {
    if (used_ == pool_.size()) pool_.emplace_back();
    GmlElement* element = &pool_[used_++];
    element->reset(name, parent, lasts);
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
    GmlElement* element = newElement(node.name(), parent, true);
    for (pugi::xml_attribute attribute = node.first_attribute(); attribute; attribute = attribute.next_attribute())
        element->addAttribute(attribute.name(), attribute.value());
    element->startText();
    return element;
}

// The list whose start tag begins at `p` (its "<gml:coordinates"), as the tree would give it:
// `element` started with its attributes. Only a list whose tag and text the tree keeps exactly
// as written is taken here: attribute values without references, '<' or white space other
// than blanks, each attribute once, and a text that is the element's whole content (its end
// tag follows) without references or carriage returns. Answers where its text begins (null
// for any other list: a self-closing tag, another layout, an odd tag).
const char* GmlReader::startListInBytes(const char* p, const char* end, GmlElement& element) {
    p += kListStartTag.size();
    element.reset("gml:coordinates", nullptr, true);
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
        element.addAttribute(key, std::string_view(value, static_cast<std::size_t>(p - value)));
        ++p;
    }
    element.startText();
    return element.readsVertices_ ? p + 1 : nullptr;
}

unsigned GmlReader::listWorkers(std::size_t items) {
    return std::min<unsigned>({std::max(std::thread::hardware_concurrency(), 1u), kMaxListWorkers,
                               static_cast<unsigned>(std::min<std::size_t>(items, kMaxListWorkers))});
}

// Several threads search the document's bytes a piece at a time for list start tags (whatever
// a piece's search finds past its end is its own), each piece into its own slot, so the lists
// are in document order and their texts apart.
void GmlReader::findListsInBytes(std::string_view bytes) {
    const std::size_t pieces = (bytes.size() + kListSearchPieceBytes - 1) / kListSearchPieceBytes;
    std::vector<std::vector<ListInBytes>> found(pieces);
    std::atomic<std::size_t> nextPiece{0};
    platform::WorkerPool::shared().runAlongside(listWorkers(pieces), [&] {
        GmlElement element;
        const char* const start = bytes.data();
        const char* const end = start + bytes.size();
        for (std::size_t i; (i = nextPiece.fetch_add(1, std::memory_order_relaxed)) < pieces;) {
            const std::size_t pieceEnd = std::min(bytes.size(), (i + 1) * kListSearchPieceBytes);
            try {
                for (std::size_t at = bytes.find(kListStartTag, i * kListSearchPieceBytes); at < pieceEnd;
                     at = bytes.find(kListStartTag, at + 1)) {
                    const char* const text = startListInBytes(start + at, end, element);
                    if (!text) continue;
                    const char* const textEnd = findMarkupOrChange(text, end);
                    if (end - textEnd < 2 || textEnd[0] != '<' || textEnd[1] != '/') continue;
                    ListInBytes& list = found[i].emplace_back();
                    list.nameOffset = at + 1;
                    list.textOffset = static_cast<std::size_t>(text - start);
                    list.textLength = static_cast<std::size_t>(textEnd - text);
                    at = static_cast<std::size_t>(textEnd - start);
                }
            } catch (const std::bad_alloc&) {
                // The piece's remaining lists stay in the tree and are read from there.
            }
        }
    });
    listsInBytes_.clear();
    std::size_t count = 0;
    for (const auto& piece : found) count += piece.size();
    listsInBytes_.reserve(count);
    for (auto& piece : found)
        for (ListInBytes& list : piece) listsInBytes_.push_back(std::move(list));
}

// Read as `copyMember` reads a list: an element started from its tag, its one text appended,
// finished.
void GmlReader::readListInBytes(std::string_view bytes, ListInBytes& list, GmlElement& element) {
    const char* const start = bytes.data();
    try {
        if (!startListInBytes(start + list.nameOffset - 1, start + bytes.size(), element)) return;
        element.appendText(bytes.substr(list.textOffset, list.textLength));
        element.finishText();
        // A copy of its exact size: the element's buffer stays for the next list.
        list.vertices.assign(element.vertices_.begin(), element.vertices_.end());
        list.read = true;
    } catch (const std::bad_alloc&) {
        list.read = false;
    }
}

// The lists are found first; then one thread parses the tree without their texts (most of a
// polygon document's bytes, which the library's pass then need not go over) while the others
// read them. Where a list's text was left out, its element must be where the list was found,
// with no child left: a "list" found in a comment, a CDATA section or an attribute changed what
// the tree holds, and a list that could not be read has its text nowhere else. Then, as after
// any fault of the shortened tree, the tree is parsed whole, and the lists read from the bytes
// are taken by the place of their texts.
bool GmlReader::parseReadingLists(platform::xml::XmlTree& tree, std::string_view bytes) {
    using Fault = platform::xml::XmlTree::Fault;
    findListsInBytes(bytes);
    std::vector<platform::xml::XmlTree::Stretch> leftOut;
    leftOut.reserve(listsInBytes_.size());
    for (const ListInBytes& list : listsInBytes_) leftOut.push_back({list.textOffset, list.textLength});
    const std::size_t batches = (listsInBytes_.size() + kListsPerBatch - 1) / kListsPerBatch;
    std::atomic<bool> parseTaken{false};
    std::atomic<std::size_t> nextBatch{0};
    Fault fault = Fault::None;
    platform::WorkerPool::shared().runAlongside(listWorkers(batches) + 1, [&] {
        if (!parseTaken.exchange(true)) fault = tree.parse(bytes, leftOut);
        GmlElement element;
        for (std::size_t b; (b = nextBatch.fetch_add(1, std::memory_order_relaxed)) < batches;)
            for (std::size_t i = b * kListsPerBatch; i < std::min(listsInBytes_.size(), (b + 1) * kListsPerBatch); ++i)
                readListInBytes(bytes, listsInBytes_[i], element);
    });
    listsLeftOut_ = !leftOut.empty();
    if (listsLeftOut_ && fault != Fault::NotUtf8 && (fault != Fault::None || !matchListsInBytes(tree))) {
        listsLeftOut_ = false;
        for (ListInBytes& list : listsInBytes_) list.element = nullptr;
        fault = tree.parse(bytes);
    }
    if (fault != Fault::None) {
        listsInBytes_.clear();
        return false;
    }
    if (!listsLeftOut_) matchListsInBytes(tree);
    return true;
}

// Walks every element of the tree in document order, as the lists are.
bool GmlReader::matchListsInBytes(const platform::xml::XmlTree& tree) {
    std::size_t next = 0, matched = 0;
    const auto key = [this](const ListInBytes& list) { return listsLeftOut_ ? list.nameOffset : list.textOffset; };
    const pugi::xml_node root = tree.root();
    for (pugi::xml_node node = root; node && next < listsInBytes_.size(); node = nextInSubtree(node, root)) {
        if (node.type() != pugi::node_element || std::string_view(node.name()) != "gml:coordinates") continue;
        std::size_t offset = 0;
        if (listsLeftOut_) {
            if (node.first_child()) continue;
            offset = tree.offsetInDocument(node.name());
        } else {
            if (!isListWithOneText(node)) continue;
            offset = tree.offsetInDocument(node.first_child().value());
        }
        while (next < listsInBytes_.size() && key(listsInBytes_[next]) < offset) ++next;
        if (next < listsInBytes_.size() && key(listsInBytes_[next]) == offset && listsInBytes_[next].read) {
            listsInBytes_[next++].element = node.internal_object();
            ++matched;
        }
    }
    return matched == listsInBytes_.size();
}

// The lists are read as `copyMember` reads them (an element started from the node, its one
// text appended, finished), each into its own slot, so the order the threads take them in
// changes nothing. A list read from the document's bytes is taken by the element it was
// matched with; the root's other children are walked too, as some lists may belong to them.
void GmlReader::readListsAhead(const platform::xml::XmlTree& tree, std::size_t documentBytes) {
    listsAhead_.clear();
    nextListAhead_ = 0;
    if (documentBytes < parallelListsDocumentBytes_) return;
    const pugi::xml_node root = tree.root();
    std::size_t inBytes = 0;
    const auto readFromBytes = [&](pugi::xml_node node) -> ListInBytes* {
        while (inBytes < listsInBytes_.size() && !listsInBytes_[inBytes].element) ++inBytes;
        if (inBytes < listsInBytes_.size() && listsInBytes_[inBytes].element == node.internal_object())
            return &listsInBytes_[inBytes++];
        return nullptr;
    };
    std::vector<std::size_t> unread;
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        const bool member = std::string_view(child.name()) == kFeatureMember;
        for (pugi::xml_node node = child; node; node = nextInSubtree(node, child)) {
            if (node.type() != pugi::node_element) continue;
            ListInBytes* const fromBytes = readFromBytes(node);
            if (!member) continue;
            if (fromBytes) {
                listsAhead_.push_back(ListReadAhead{node.internal_object(), std::move(fromBytes->vertices), true});
            } else if (isListWithOneText(node)) {
                listsAhead_.push_back(ListReadAhead{node.internal_object(), {}, false});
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
                element.reset(node.name(), nullptr, true);
                for (pugi::xml_attribute attribute = node.first_attribute(); attribute;
                     attribute = attribute.next_attribute())
                    element.addAttribute(attribute.name(), attribute.value());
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
