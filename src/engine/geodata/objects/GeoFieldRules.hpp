#pragma once

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/geodata/gml/GmlElement.hpp"
#include "engine/geodata/objects/GeoValueFields.hpp"

namespace engine {

class GeoObjectParsingContext;

/// How a field's element reads.
enum class GeoFieldKind : std::uint8_t {
    Text,     ///< the element's text as it stands
    Float,    ///< the text's leading number
    Int,      ///< the text's leading whole number
    Special,  ///< the family's own reading (a date, a heading, a geometry, a code)
};

/// Where a field's text is found in a feature.
enum class GeoFieldSource : std::uint8_t {
    Child,      ///< the child element named `element`
    Attribute,  ///< the feature's attribute named `element`
    /// The children "<element>_0", "<element>_1", ...: the field of one entry of a list each
    /// (the tides' "TIME_0", "TYPE_0", "HEIGHT_0", then "_1" ...).
    Numbered,
};

/// One field of a feature family: the child element (or attribute) of a feature that sets it,
/// how its text reads, the feed's unit (empty: none or a text), and what the field holds
/// besides the object itself. Adding a field to a family is one row of its table.
template <class Object>
struct GeoFieldRule {
    std::string_view element;
    GeoFieldKind kind;
    std::string_view unit;
    /// A child row's reading of its element; null for the other rows.
    void (*read)(Object&, const GmlElement&, GeoObjectParsingContext&);
    std::size_t (*heapBytes)(const Object&);
    GeoFieldSource source = GeoFieldSource::Child;
    /// The reading of the field's text alone: an attribute's value, or the text a reader of
    /// its own collected for a child row (null: the row reads elements only).
    void (*readText)(Object&, std::string_view) = nullptr;
    /// A numbered row's reading: the text of the list's open entry, which `opens` first
    /// appends; `dropOpenEntry` takes an entry left incomplete away again.
    void (*readEntry)(Object&, bool opens, std::string_view) = nullptr;
    void (*dropOpenEntry)(Object&) = nullptr;
};

namespace geo_field_detail {

template <class T>
std::size_t heapBytesOf(const T& value) {
    if constexpr (std::is_same_v<T, std::string>)
        return value.capacity();
    else if constexpr (std::is_same_v<T, std::optional<std::string>>)
        return value ? value->capacity() : 0;
    else
        return 0;
}

template <class T>
struct MemberOf;
template <class C, class T>
struct MemberOf<T C::*> {
    using Class = C;
    using Type = T;
};

}  // namespace geo_field_detail

/// The rows of one family's fields, looked up by element name while a document is read: a
/// sorted table searched by halving, no allocation per element.
template <class Object>
class GeoFieldTable {
public:
    using Rule = GeoFieldRule<Object>;
    using Reader = void (*)(Object&, const GmlElement&, GeoObjectParsingContext&);
    using TextReader = void (*)(Object&, std::string_view);

    /// A text member set from `element` (a `std::string` or an optional one).
    template <auto Member>
    static constexpr Rule text(std::string_view element) {
        Rule rule{
            element,
            GeoFieldKind::Text,
            {},
            [](Object& object, const GmlElement& child, GeoObjectParsingContext&) { object.*Member = child.text(); },
            &heapBytes<Member>};
        rule.readText = &setText<Member>;
        return rule;
    }
    /// A text member set from the feature's attribute `name`.
    template <auto Member>
    static constexpr Rule attributeText(std::string_view name) {
        return attribute<Member>(name, GeoFieldKind::Text, &setText<Member>);
    }
    /// A field set from the feature's attribute `name`, read by `read`; `Member` (a member
    /// pointer, or null) is what the field holds, counted in `size`.
    template <auto Member = nullptr>
    static constexpr Rule attribute(std::string_view name, GeoFieldKind kind, TextReader read,
                                    std::string_view unit = {}) {
        Rule rule{name, kind, unit, nullptr, heapBytesOf<Member>()};
        rule.source = GeoFieldSource::Attribute;
        rule.readText = read;
        return rule;
    }
    /// A number member set from the leading number of `element`'s text, in `unit`.
    template <auto Member>
    static constexpr Rule number(std::string_view element, std::string_view unit = {}) {
        using T = typename geo_field_detail::MemberOf<decltype(Member)>::Type;
        if constexpr (std::is_floating_point_v<T>)
            return {element, GeoFieldKind::Float, unit,
                    [](Object& object, const GmlElement& child, GeoObjectParsingContext&) {
                        object.*Member = static_cast<T>(child.floatValue());
                    },
                    nullptr};
        else
            return {element, GeoFieldKind::Int, unit,
                    [](Object& object, const GmlElement& child, GeoObjectParsingContext&) {
                        object.*Member = static_cast<T>(child.intValue());
                    },
                    nullptr};
    }
    /// A field the family reads in its own way; `Member` (a member pointer, or null) is what
    /// the field holds, counted in `size`. `readText`, when given, reads the text a reader of
    /// the family's own collected for the element.
    template <auto Member = nullptr>
    static constexpr Rule special(std::string_view element, Reader read, std::string_view unit = {},
                                  TextReader readText = nullptr) {
        Rule rule{element, GeoFieldKind::Special, unit, read, heapBytesOf<Member>()};
        rule.readText = readText;
        return rule;
    }
    /// The text field `Field` of the entries of the list `List`, entry n set by the child
    /// "<element>_n". The numbered rows of a table make one list: an entry is complete once
    /// as many of its elements were read as the table has numbered rows, the next number is
    /// read only then, and an entry left incomplete is dropped.
    template <auto List, auto Field>
    static constexpr Rule numbered(std::string_view element, std::string_view unit = {}) {
        Rule rule{element, GeoFieldKind::Text, unit, nullptr, &entryHeapBytes<List, Field>};
        rule.source = GeoFieldSource::Numbered;
        rule.readEntry = [](Object& object, bool opens, std::string_view text) {
            auto& list = object.*List;
            if (opens) list.emplace_back();
            list.back().*Field = std::string(text);
        };
        rule.dropOpenEntry = [](Object& object) { (object.*List).pop_back(); };
        return rule;
    }

    GeoFieldTable(std::initializer_list<Rule> rules) : rules_(rules) {
        std::sort(rules_.begin(), rules_.end(), [](const Rule& a, const Rule& b) {
            return std::tie(a.source, a.element) < std::tie(b.source, b.element);
        });
        for (const Rule& rule : rules_)
            if (rule.source == GeoFieldSource::Numbered) ++numberedRows_;
    }

    std::span<const Rule> rules() const { return rules_; }
    /// The row of the child element called `name`, or null.
    const Rule* find(std::string_view name) const { return find(GeoFieldSource::Child, name); }
    /// Reads every child of `element` that a row names, in document order; others are skipped.
    void readChildren(Object& object, const GmlElement& element, GeoObjectParsingContext& context) const {
        NumberedEntries entries;
        for (const GmlElement& child : children(element)) {
            if (const Rule* rule = find(child.name()))
                rule->read(object, child, context);
            else if (numberedRows_ > 0)
                readNumbered(object, child.name(), child.text(), entries);
        }
        closeNumbered(object, entries);
    }
    /// Reads every attribute row whose attribute `value(name)` gives (an optional text).
    template <class Attributes>
    void readAttributes(Object& object, const Attributes& value) const {
        for (const Rule& rule : rules_)
            if (rule.source == GeoFieldSource::Attribute)
                if (std::optional<std::string_view> text = value(rule.element)) rule.readText(object, *text);
    }
    /// Reads the texts a reader of the family's own collected by child element name (a map
    /// of names to texts), through the rows that read texts.
    template <class Texts>
    void readTexts(Object& object, const Texts& texts) const {
        for (const Rule& rule : rules_)
            if (rule.source == GeoFieldSource::Child && rule.readText)
                if (auto at = texts.find(rule.element); at != texts.end()) rule.readText(object, at->second);
    }
    /// The bytes the fields hold outside the object (strings' allocations).
    std::size_t heapBytes(const Object& object) const {
        std::size_t bytes = 0;
        for (const Rule& rule : rules_)
            if (rule.heapBytes) bytes += rule.heapBytes(object);
        return bytes;
    }

private:
    /// The numbered entries read so far from one feature, and the elements of the open one.
    struct NumberedEntries {
        std::size_t complete = 0;
        std::size_t stored = 0;
        const Rule* last = nullptr;
    };

    const Rule* find(GeoFieldSource source, std::string_view name) const {
        const auto key = std::make_pair(source, name);
        auto at = std::lower_bound(rules_.begin(), rules_.end(), key, [](const Rule& rule, const auto& wanted) {
            return std::make_pair(rule.source, rule.element) < wanted;
        });
        return at != rules_.end() && at->source == source && at->element == name ? &*at : nullptr;
    }
    /// `name` read as "<element>_<n>" for the number n of the open entry, written as the
    /// decimal without leading zeros.
    void readNumbered(Object& object, std::string_view name, std::string_view text, NumberedEntries& entries) const {
        const auto separator = name.rfind('_');
        if (separator == std::string_view::npos) return;
        char digits[24];
        const auto written = std::to_chars(std::begin(digits), std::end(digits), entries.complete).ptr;
        if (name.substr(separator + 1) != std::string_view(digits, static_cast<std::size_t>(written - digits))) return;
        const Rule* rule = find(GeoFieldSource::Numbered, name.substr(0, separator));
        if (!rule) return;
        rule->readEntry(object, entries.stored == 0, text);
        entries.last = rule;
        if (++entries.stored == numberedRows_) {
            ++entries.complete;
            entries.stored = 0;
        }
    }
    void closeNumbered(Object& object, const NumberedEntries& entries) const {
        if (entries.stored > 0) entries.last->dropOpenEntry(object);
    }

    template <auto Member>
    static void setText(Object& object, std::string_view text) {
        object.*Member = std::string(text);
    }
    template <auto Member>
    static std::size_t heapBytes(const Object& object) {
        return geo_field_detail::heapBytesOf(object.*Member);
    }
    template <auto Member>
    static constexpr std::size_t (*heapBytesOf())(const Object&) {
        if constexpr (std::is_same_v<decltype(Member), std::nullptr_t>)
            return nullptr;
        else
            return &heapBytes<Member>;
    }
    /// A list's room for the field in every entry it holds room for, and the field's texts.
    template <auto List, auto Field>
    static std::size_t entryHeapBytes(const Object& object) {
        const auto& list = object.*List;
        std::size_t bytes = list.capacity() * sizeof(list.front().*Field);
        for (const auto& entry : list) bytes += geo_field_detail::heapBytesOf(entry.*Field);
        return bytes;
    }

    std::vector<Rule> rules_;
    std::size_t numberedRows_ = 0;
};

}  // namespace engine
