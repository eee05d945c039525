#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// One element of a feature being read from a GML document: its name as written ("gml:X"),
/// its own character data (not trimmed; children's text not included), its attributes and
/// its place among its neighbours. Elements belong to the reader that made them and are
/// valid only while the reader hands over the feature they belong to.
class GmlElement {
public:
    const std::string& name() const { return name_; }
    const std::string& text() const { return text_; }
    std::optional<std::string_view> attribute(std::string_view name) const;

    const GmlElement* parent() const { return parent_; }
    const GmlElement* firstChild() const { return firstChild_; }
    const GmlElement* nextSibling() const { return nextSibling_; }
    /// The first child called `name`, or null.
    const GmlElement* child(std::string_view name) const;

    /// The text's leading number (after white space), 0 when there is none.
    float floatValue() const { return leadingFloat(text_); }
    std::int32_t intValue() const { return leadingInt(text_); }
    static float leadingFloat(std::string_view text);
    static std::int32_t leadingInt(std::string_view text);

private:
    friend class GmlReader;
    friend struct GmlReaderEvents;
    void reset(std::string_view name, GmlElement* parent);

    std::string name_;
    std::string text_;
    std::vector<std::pair<std::string, std::string>> attributes_;
    GmlElement* parent_ = nullptr;
    GmlElement* firstChild_ = nullptr;
    GmlElement* lastChild_ = nullptr;
    GmlElement* nextSibling_ = nullptr;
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
