#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/geodata/gml/GmlElement.hpp"

namespace engine {

/// The `gml:coordinates` element under a property: first children followed downwards until
/// one of that name is met; null when the chain ends first.
inline const GmlElement* findGmlCoordinates(const GmlElement& property) {
    for (const GmlElement* e = &property; e; e = e->firstChild())
        if (e->name() == "gml:coordinates") return e;
    return nullptr;
}

namespace detail {
// One-character separators (the usual "," and " ") go through the character search, which
// is several times faster over a 2k-vertex text than the substring search.
inline std::size_t findSeparator(std::string_view text, std::string_view separator) {
    return separator.size() == 1 ? text.find(separator[0]) : text.find(separator);
}
inline std::string_view tupleSeparator(const GmlElement& coordinates) {
    std::string_view ts = coordinates.attribute("ts").value_or(kGmlTupleSeparator);
    return ts.empty() ? kGmlTupleSeparator : ts;
}
inline bool usualLayout(std::string_view cs, std::string_view ts) {
    return cs == kGmlValueSeparator && ts == kGmlTupleSeparator;
}
}  // namespace detail

/// Hands each vertex (latitude, longitude) of the coordinate list `coordinates` to `add` in
/// text order: tuples separated by `ts`, a tuple's values by `cs`, longitude first. Tuples
/// with fewer than two values (from doubled or trailing separators) are skipped.
template <typename Add>
void readGmlTuples(const GmlElement& coordinates, std::string_view cs, std::string_view ts, Add&& add) {
    // The usual layout was read as the document arrived.
    if (const std::vector<GmlVertex>* vertices = coordinates.vertices(); vertices && detail::usualLayout(cs, ts)) {
        for (const GmlVertex& vertex : *vertices)
            add(static_cast<double>(vertex.latitude), static_cast<double>(vertex.longitude));
        return;
    }
    if (cs.empty() || ts.empty()) return;
    std::string_view text = coordinates.text();
    while (true) {
        const std::size_t end = detail::findSeparator(text, ts);
        std::string_view tuple = text.substr(0, end);
        const std::size_t comma = detail::findSeparator(tuple, cs);
        if (comma != std::string_view::npos) {
            std::string_view rest = tuple.substr(comma + cs.size());
            const float longitude = GmlElement::leadingFloat(tuple.substr(0, comma));
            const float latitude = GmlElement::leadingFloat(rest.substr(0, detail::findSeparator(rest, cs)));
            add(static_cast<double>(latitude), static_cast<double>(longitude));
        }
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + ts.size());
    }
}

/// An upper bound of the vertices `readGmlCoordinates` adds for `property`, to reserve a
/// vertex list once instead of growing it through a long text.
inline std::size_t gmlCoordinatesCapacity(const GmlElement& property) {
    const GmlElement* coordinates = findGmlCoordinates(property);
    if (!coordinates) return 0;
    if (const std::vector<GmlVertex>* vertices = coordinates->vertices()) return vertices->size();
    const std::string_view ts = detail::tupleSeparator(*coordinates);
    const std::string_view text = coordinates->text();
    if (ts.size() == 1) return static_cast<std::size_t>(std::count(text.begin(), text.end(), ts[0])) + 1;
    std::size_t count = 1;
    for (std::size_t at = text.find(ts); at != std::string_view::npos; at = text.find(ts, at + ts.size())) ++count;
    return count;
}

/// Reads the coordinate list under `property` in the layout its attributes give: tuples
/// separated by "ts" (one blank when it is missing or empty), values by "cs"; without "cs"
/// the list adds nothing. See `readGmlTuples`.
template <typename Add>
void readGmlCoordinates(const GmlElement& property, Add&& add) {
    const GmlElement* coordinates = findGmlCoordinates(property);
    if (!coordinates) return;
    auto cs = coordinates->attribute("cs");
    if (!cs || cs->empty()) return;
    readGmlTuples(*coordinates, *cs, detail::tupleSeparator(*coordinates), std::forward<Add>(add));
}

}  // namespace engine
