#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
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

/// One field of a feature family: the child element of a feature that sets it, how its text
/// reads, the feed's unit (empty: none or a text), and what the field holds besides the
/// object itself. Adding a field to a family is one row of its table.
template <class Object>
struct GeoFieldRule {
    std::string_view element;
    GeoFieldKind kind;
    std::string_view unit;
    void (*read)(Object&, const GmlElement&, GeoObjectParsingContext&);
    std::size_t (*heapBytes)(const Object&);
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

/// The number type a member holds (an atomic one holds its value type).
template <class T>
struct Stored {
    using Type = T;
};
template <class T>
struct Stored<CopyableAtomic<T>> {
    using Type = T;
};

template <class T>
struct MemberOf;
template <class C, class T>
struct MemberOf<T C::*> {
    using Class = C;
    using Type = typename Stored<T>::Type;
};

}  // namespace geo_field_detail

/// The rows of one family's fields, looked up by element name while a document streams in:
/// a sorted table searched by halving, no allocation per element.
template <class Object>
class GeoFieldTable {
public:
    using Rule = GeoFieldRule<Object>;
    using Reader = void (*)(Object&, const GmlElement&, GeoObjectParsingContext&);

    /// A text member set from `element` (a `std::string` or an optional one).
    template <auto Member>
    static constexpr Rule text(std::string_view element) {
        return {
            element,
            GeoFieldKind::Text,
            {},
            [](Object& object, const GmlElement& child, GeoObjectParsingContext&) { object.*Member = child.text(); },
            &heapBytes<Member>};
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
    /// the field holds, counted in `size`.
    template <auto Member = nullptr>
    static constexpr Rule special(std::string_view element, Reader read, std::string_view unit = {}) {
        if constexpr (std::is_same_v<decltype(Member), std::nullptr_t>)
            return {element, GeoFieldKind::Special, unit, read, nullptr};
        else
            return {element, GeoFieldKind::Special, unit, read, &heapBytes<Member>};
    }

    GeoFieldTable(std::initializer_list<Rule> rules) : rules_(rules) {
        std::sort(rules_.begin(), rules_.end(), [](const Rule& a, const Rule& b) { return a.element < b.element; });
    }

    std::span<const Rule> rules() const { return rules_; }
    /// The rule of the element called `name`, or null.
    const Rule* find(std::string_view name) const {
        auto at = std::lower_bound(rules_.begin(), rules_.end(), name,
                                   [](const Rule& rule, std::string_view key) { return rule.element < key; });
        return at != rules_.end() && at->element == name ? &*at : nullptr;
    }
    /// Reads every child of `element` that a rule names, in document order; others are skipped.
    void readChildren(Object& object, const GmlElement& element, GeoObjectParsingContext& context) const {
        for (const GmlElement& child : children(element))
            if (const Rule* rule = find(child.name())) rule->read(object, child, context);
    }
    /// The bytes the fields hold outside the object (strings' allocations).
    std::size_t heapBytes(const Object& object) const {
        std::size_t bytes = 0;
        for (const Rule& rule : rules_)
            if (rule.heapBytes) bytes += rule.heapBytes(object);
        return bytes;
    }

private:
    template <auto Member>
    static std::size_t heapBytes(const Object& object) {
        return geo_field_detail::heapBytesOf(object.*Member);
    }

    std::vector<Rule> rules_;
};

}  // namespace engine
