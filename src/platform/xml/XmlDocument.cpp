/*
 * Turns the parser's events into a tree of linked elements. A pointer to the innermost open
 * element carries the state: a start tag appends a child there and steps down, text is added to
 * it, an end tag steps back up. The builder fills a deque the document already owns, so a failed
 * parse frees the partial tree with the document.
 */
#include "platform/xml/XmlDocument.hpp"

#include "platform/xml/XmlParser.hpp"

namespace platform::xml {

// Builds the tree from the parser's events without recursion, so deep nesting costs no stack.
class XmlDocument::Builder : public XmlParserDelegate {
public:
    explicit Builder(std::deque<XmlElement>& elements) : elements_(elements) {}

    XmlElement* root() const { return root_; }

    void didStartElement(XmlParser&, std::string_view name, const XmlAttributes& attributes) override {
        // Growing a deque at its end leaves existing elements in place, so the links made so far
        // stay valid.
        XmlElement& element = elements_.emplace_back();
        element.name_ = name;
        element.attributes_.reserve(attributes.size());
        for (auto [key, value] : attributes) element.attributes_.emplace_back(key, value);
        element.parent_ = current_;
        if (current_) {
            if (current_->lastChild_)
                current_->lastChild_->nextSibling_ = &element;
            else
                current_->firstChild_ = &element;
            current_->lastChild_ = &element;
        } else {
            root_ = &element;
        }
        current_ = &element;
    }
    void foundCharacters(XmlParser&, std::string_view text) override {
        if (current_) current_->text_ += text;
    }
    void foundCDATA(XmlParser&, std::string_view bytes) override {
        if (current_) current_->text_ += bytes;
    }
    void didEndElement(XmlParser&, std::string_view) override {
        // The root's parent is null, so closing it leaves nothing open: for a root with one child,
        // current_ goes root, child, root, null.
        if (current_) current_ = current_->parent_;
    }

private:
    std::deque<XmlElement>& elements_;
    XmlElement* root_ = nullptr;
    XmlElement* current_ = nullptr;
};

Result<XmlDocument> XmlDocument::parse(std::string_view bytes) {
    XmlDocument document;
    document.elements_ = std::make_unique<std::deque<XmlElement>>();
    Builder builder(*document.elements_);
    XmlParser parser(&builder);
    if (auto parsed = parser.parse(bytes); !parsed) return parsed.error();
    document.root_ = builder.root();
    return document;
}

}  // namespace platform::xml
