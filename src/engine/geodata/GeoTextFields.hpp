#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/geodata/GmlElement.hpp"

namespace engine {

/// A text field of a feature object and the element of its document that sets it (no
/// element: the field is only copied). Families with many plain text fields keep one table
/// of these, so reading, copying and sizing them cannot miss a field.
template <class Object>
struct GeoTextField {
    const char* element;
    std::string Object::*field;
};

/// The field the element named `name` sets, or none.
template <class Object>
std::string* textFieldForElement(std::span<const GeoTextField<Object>> rows, Object& object, std::string_view name) {
    for (const auto& row : rows)
        if (row.element && name == row.element) return &(object.*row.field);
    return nullptr;
}

template <class Object>
void copyTextFields(std::span<const GeoTextField<Object>> rows, const Object& from, Object& to) {
    for (const auto& row : rows) to.*row.field = from.*row.field;
}

/// The bytes the fields hold.
template <class Object>
std::size_t textFieldsCapacity(std::span<const GeoTextField<Object>> rows, const Object& object) {
    std::size_t bytes = 0;
    for (const auto& row : rows) bytes += (object.*row.field).capacity();
    return bytes;
}

/// Reads one "HAZARD" element of the aviation hazard families into `object`: its text
/// fields, its turbulence value and its polygons (all hazards of a feature add to one object).
template <class Object>
void readHazardTag(std::span<const GeoTextField<Object>> rows, Object& object, const GmlElement& hazard,
                   std::uint32_t& turbulenceValue) {
    for (const GmlElement& child : children(hazard)) {
        if (std::string* field = textFieldForElement(rows, object, child.name()))
            *field = child.text();
        else if (child.name() == "turb_value")
            turbulenceValue = static_cast<std::uint32_t>(child.intValue());
        else if (child.name() == "gml:polygonProperty")
            object.parsePolygonPropertiesTag(child);
    }
}

}  // namespace engine
