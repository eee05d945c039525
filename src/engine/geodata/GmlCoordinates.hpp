#pragma once

#include <string_view>

#include "engine/geodata/GmlElement.hpp"

namespace engine {

/// The `gml:coordinates` element under a property: first children followed downwards until
/// one of that name is met; null when the chain ends first.
inline const GmlElement* findGmlCoordinates(const GmlElement& property) {
    for (const GmlElement* e = &property; e; e = e->firstChild())
        if (e->name() == "gml:coordinates") return e;
    return nullptr;
}

/// Reads the coordinate list under `property` and hands each vertex (latitude, longitude)
/// to `add` in text order. Tuples are separated by the "ts" attribute (one blank when it is
/// missing or empty), values by the "cs" attribute; longitude comes first. Tuples with fewer
/// than two values (from doubled or trailing separators) are skipped; without "cs" the list
/// adds nothing.
template <typename Add>
void readGmlCoordinates(const GmlElement& property, Add&& add) {
    const GmlElement* coordinates = findGmlCoordinates(property);
    if (!coordinates) return;
    auto cs = coordinates->attribute("cs");
    if (!cs || cs->empty()) return;
    std::string_view ts = coordinates->attribute("ts").value_or(" ");
    if (ts.empty()) ts = " ";
    std::string_view text = coordinates->text();
    while (true) {
        const std::size_t end = text.find(ts);
        std::string_view tuple = text.substr(0, end);
        const std::size_t comma = tuple.find(*cs);
        if (comma != std::string_view::npos) {
            std::string_view rest = tuple.substr(comma + cs->size());
            const float longitude = GmlElement::leadingFloat(tuple.substr(0, comma));
            const float latitude = GmlElement::leadingFloat(rest.substr(0, rest.find(*cs)));
            add(static_cast<double>(latitude), static_cast<double>(longitude));
        }
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + ts.size());
    }
}

}  // namespace engine
