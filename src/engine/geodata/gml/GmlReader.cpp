#include "engine/geodata/gml/GmlReader.hpp"

#include <algorithm>
#include <atomic>
#include <new>
#include <thread>

#include "platform/foundation/Log.hpp"
#include "platform/foundation/WorkerPool.hpp"
#include "platform/xml/XmlParser.hpp"
#include "platform/xml/XmlTree.hpp"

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

// The lists are read as `copyMember` reads them (an element started from the node, its one
// text appended, finished), each into its own slot, so the order the threads take them in
// changes nothing.
void GmlReader::readListsAhead(pugi::xml_node root, std::size_t documentBytes) {
    listsAhead_.clear();
    nextListAhead_ = 0;
    if (documentBytes < kParallelListsDocumentBytes) return;
    for (pugi::xml_node member = root.first_child(); member; member = member.next_sibling()) {
        if (member.type() != pugi::node_element || std::string_view(member.name()) != kFeatureMember) continue;
        for (pugi::xml_node node = member.first_child(); node; node = nextInSubtree(node, member))
            if (node.type() == pugi::node_element && isListWithOneText(node))
                listsAhead_.push_back({node.internal_object(), {}, false});
    }
    const unsigned workers = std::min<unsigned>({std::max(std::thread::hardware_concurrency(), 1u), kMaxListWorkers,
                                                 static_cast<unsigned>(listsAhead_.size())});
    if (workers < 2) {
        listsAhead_.clear();
        return;
    }
    std::atomic<std::size_t> next{0};
    platform::WorkerPool::shared().runAlongside(workers, [&] {
        GmlElement element;
        for (std::size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < listsAhead_.size();) {
            ListReadAhead& list = listsAhead_[i];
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
    if (!list.read) return false;
    element.vertices_.swap(list.vertices);
    return true;
}

GmlReader::Outcome GmlReader::read(std::string_view bytes, const IsCollection& isCollection,
                                   const MemberHandler& onMember) {
    platform::xml::XmlTree tree(platform::xml::XmlTree::Limits{kMaxTreeBytesPerDocumentByte, kTreeBytesAllowance});
    // A broken or unusual document is read by the streaming reader, which hands over the
    // members before a fault and never holds more than one.
    if (tree.parse(bytes) != platform::xml::XmlTree::Fault::None) return readStreamed(bytes, isCollection, onMember);
    const pugi::xml_node root = tree.root();
    if (std::string_view(root.name()) == "html") return Outcome::HtmlPage;
    if (!isCollection(root.name())) return Outcome::WrongRoot;
    readListsAhead(root, bytes.size());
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
