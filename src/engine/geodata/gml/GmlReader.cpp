#include "engine/geodata/gml/GmlReader.hpp"

#include "platform/foundation/Log.hpp"
#include "platform/xml/XmlParser.hpp"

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

GmlReader::Outcome GmlReader::read(std::string_view bytes, const IsCollection& isCollection,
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
