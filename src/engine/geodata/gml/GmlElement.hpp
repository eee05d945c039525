#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class GmlReader;

/// One vertex of a coordinate list, as its numbers read.
struct GmlVertex {
    float latitude = 0;
    float longitude = 0;
};

/// The separators of the usual coordinate list: "," between a tuple's values, " " between
/// tuples.
inline constexpr std::string_view kGmlValueSeparator = ",";
inline constexpr std::string_view kGmlTupleSeparator = " ";

/// One element of a feature being read from a GML document: its name as written ("gml:X"),
/// its own character data (not trimmed; children's text not included), its attributes and
/// its place among its neighbours. Elements belong to the reader that made them and are
/// valid only while the reader hands over the feature they belong to: names, texts and
/// attributes are views into the document's tree where it has one, so an object copies
/// only what it keeps.
class GmlElement {
public:
    std::string_view name() const { return name_; }
    /// Empty for a coordinate list whose vertices were read on arrival (see `vertices`).
    std::string_view text() const { return text_; }
    std::optional<std::string_view> attribute(std::string_view name) const;

    const GmlElement* parent() const { return parent_; }
    const GmlElement* firstChild() const { return firstChild_; }
    const GmlElement* nextSibling() const { return nextSibling_; }
    /// The first child called `name`, or null.
    const GmlElement* child(std::string_view name) const;

    /// The vertices of a "gml:coordinates" list in the usual layout (`kGmlValueSeparator`
    /// as "cs", "ts" missing, empty or `kGmlTupleSeparator`), read while the document
    /// streamed in instead of keeping its text; null for every other element, whose text is
    /// kept. Tuples without a value separator are skipped; a value reads as `leadingFloat`.
    const std::vector<GmlVertex>* vertices() const { return readsVertices_ ? &vertices_ : nullptr; }

    /// The text's leading number (after white space), 0 when there is none.
    float floatValue() const { return leadingFloat(text_); }
    std::int32_t intValue() const { return leadingInt(text_); }
    static float leadingFloat(std::string_view text);
    static std::int32_t leadingInt(std::string_view text);

private:
    friend class GmlReader;
    friend struct GmlReaderEvents;
    /// Starts the element afresh. Texts that `lasts` (the tree's, the document's) are viewed
    /// where they are; the others (an event reader's, valid during its callback only) are
    /// copied into the element.
    void reset(std::string_view name, GmlElement* parent, bool lasts);
    void addAttribute(std::string_view key, std::string_view value);
    /// Once the attributes are set: a coordinate list in the usual layout reads its vertices
    /// from here on instead of keeping its text.
    void startText();
    void appendText(std::string_view text);
    /// Reads the plain tuples at the start of [p, end) (a tuple starts at `p`; the text
    /// begins at `begin`) as `appendText` would; answers where it stopped (at the start of a
    /// tuple).
    const char* readPlainTuples(const char* begin, const char* p, const char* end);
    /// At the element's end: the last tuple.
    void finishText();
    /// The value that ends at a separator, read as `number` (unread when the tuple does not
    /// use it).
    void endValue(float number, bool tupleEnds);

    bool lasts_ = false;
    std::string_view name_;
    std::string_view text_;
    std::vector<std::pair<std::string_view, std::string_view>> attributes_;
    // What the views above show when the texts do not last, or a text comes in several
    // pieces: kept from member to member, so their room is reused.
    std::string nameCopy_;
    std::string textCopy_;
    bool textCopied_ = false;
    std::vector<std::pair<std::string, std::string>> attributeCopies_;
    GmlElement* parent_ = nullptr;
    GmlElement* firstChild_ = nullptr;
    GmlElement* lastChild_ = nullptr;
    GmlElement* nextSibling_ = nullptr;

    // A coordinate list read on arrival: its vertices, the value being read when a piece of
    // text ended inside it, which value of the tuple is being read (0 longitude, 1 latitude,
    // 2 any further one) and the tuple's longitude.
    bool readsVertices_ = false;
    std::vector<GmlVertex> vertices_;
    std::string carry_;
    std::uint8_t value_ = 0;
    float longitude_ = 0;
};

/// Iterates an element's children: `for (const GmlElement& c : children(e))`.
class GmlChildren {
public:
    explicit GmlChildren(const GmlElement& parent) : first_(parent.firstChild()) {}
    class Iterator {
    public:
        explicit Iterator(const GmlElement* at) : at_(at) {}
        const GmlElement& operator*() const { return *at_; }
        Iterator& operator++() {
            at_ = at_->nextSibling();
            return *this;
        }
        bool operator==(const Iterator&) const = default;

    private:
        const GmlElement* at_;
    };
    Iterator begin() const { return Iterator(first_); }
    Iterator end() const { return Iterator(nullptr); }

private:
    const GmlElement* first_;
};

inline GmlChildren children(const GmlElement& element) {
    return GmlChildren(element);
}

}  // namespace engine
