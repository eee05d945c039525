/*
 * Converts a location between the JSON dictionary it is stored as and a record with typed members,
 * and merges two such records. One table ties each named attribute to its member, and reading,
 * writing, the emptiness test and merging loop over it, so a new named attribute needs a member
 * and a row there. An attribute name lives in one place at a time, its member or otherAttributes.
 */
#include "engine/foundation/locations/KZJLocationInfo.hpp"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace engine {

namespace {

using Member = std::optional<std::string> KZJLocationInfo::*;

struct NamedAttribute {
    const char* key;
    Member member;
};

constexpr NamedAttribute kNamedAttributes[] = {
    {"Id", &KZJLocationInfo::id},
    {"Name", &KZJLocationInfo::name},
    {"Alias", &KZJLocationInfo::alias},
    {"Latitude", &KZJLocationInfo::latitude},
    {"Longitude", &KZJLocationInfo::longitude},
    {"CountryName", &KZJLocationInfo::countryName},
    {"StateAbbr", &KZJLocationInfo::stateAbbr},
};

double degrees(const std::optional<std::string>& text, const nlohmann::json& others, const char* key) {
    if (text) {
        char* end = nullptr;
        const double value = std::strtod(text->c_str(), &end);
        // A text without a leading number, or one such as "inf", gives 0. "12.5N" gives 12.5, as
        // strtod stops at the first character it cannot use.
        return end == text->c_str() || !std::isfinite(value) ? 0.0 : value;
    }
    const auto it = others.find(key);
    return it != others.end() && it->is_number() ? it->get<double>() : 0.0;
}

}  // namespace

KZJLocationInfo KZJLocationInfo::fromAttributes(const nlohmann::json& attributes) {
    KZJLocationInfo info;
    if (!attributes.is_object()) return info;
    for (const auto& [key, value] : attributes.items()) {
        Member member = nullptr;
        for (const auto& named : kNamedAttributes)
            if (key == named.key) member = named.member;
        // A known name whose value is not a text, such as a Latitude stored as the number 52.5,
        // goes to otherAttributes, so its type survives being written back.
        if (member && value.is_string())
            info.*member = value.get<std::string>();
        else
            info.otherAttributes[key] = value;
    }
    return info;
}

nlohmann::json KZJLocationInfo::attributes() const {
    nlohmann::json out = otherAttributes.is_object() ? otherAttributes : nlohmann::json::object();
    for (const auto& named : kNamedAttributes)
        if (const auto& value = this->*named.member) out[named.key] = *value;
    return out;
}

bool KZJLocationInfo::empty() const {
    for (const auto& named : kNamedAttributes)
        if (this->*named.member) return false;
    return otherAttributes.empty();
}

void KZJLocationInfo::merge(const KZJLocationInfo& other) {
    for (const auto& named : kNamedAttributes) {
        if (!(other.*named.member)) continue;
        this->*named.member = other.*named.member;
        otherAttributes.erase(named.key);
    }
    for (const auto& [key, value] : other.otherAttributes.items()) {
        otherAttributes[key] = value;
        // The reverse case: attributes() writes the members over the untyped values, so a member
        // left set would hide the value just taken.
        for (const auto& named : kNamedAttributes)
            if (key == named.key) (this->*named.member).reset();
    }
}

std::optional<std::string> KZJLocationInfo::usableAlias() const {
    if (!alias || alias->empty()) return std::nullopt;
    return alias;
}

double KZJLocationInfo::latitudeDegrees() const {
    return degrees(latitude, otherAttributes, "Latitude");
}

double KZJLocationInfo::longitudeDegrees() const {
    return degrees(longitude, otherAttributes, "Longitude");
}

}  // namespace engine
