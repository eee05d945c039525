#include "engine/geodata/gml/GmlReader.hpp"

#include "platform/foundation/Log.hpp"
#include "platform/xml/XmlParser.hpp"
#include "platform/xml/XmlTree.hpp"

namespace engine {

namespace {
constexpr std::string_view kFeatureMember = "gml:featureMember";
}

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
                node = node.first_child();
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

GmlReader::Outcome GmlReader::read(std::string_view bytes, const IsCollection& isCollection,
                                   const MemberHandler& onMember) {
    platform::xml::XmlTree tree(platform::xml::XmlTree::Limits{kMaxTreeBytesPerDocumentByte, kTreeBytesAllowance});
    // A broken or unusual document is read by the streaming reader, which hands over the
    // members before a fault and never holds more than one.
    if (tree.parse(bytes) != platform::xml::XmlTree::Fault::None) return readStreamed(bytes, isCollection, onMember);
    const pugi::xml_node root = tree.root();
    if (std::string_view(root.name()) == "html") return Outcome::HtmlPage;
    if (!isCollection(root.name())) return Outcome::WrongRoot;
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        if (std::string_view(child.name()) != kFeatureMember) {
            platform::log(operation_ + ": Unexpected XML tag " + child.name());
            continue;
        }
        const GmlElement* member = copyMember(child);
        if (!member) {
            used_ = 0;
            return Outcome::Malformed;
        }
        onMember(*member);
    }
    used_ = 0;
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
