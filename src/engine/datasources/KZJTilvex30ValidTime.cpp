/*
 * Reads one frame of a layer into optional text values and puts them into a URL template. A value
 * that could not be read leaves its placeholder untouched.
 */
#include "engine/datasources/KZJTilvex30ValidTime.hpp"

#include <nlohmann/json.hpp>

#include "platform/foundation/Text.hpp"

namespace engine {
namespace {

std::optional<std::string> text(const platform::Json& value) {
    if (value.is_string()) return value.get<std::string>();
    // Integers become plain digits, so a stamp sent as a number can match a version string;
    // booleans, nulls and containers give no value.
    if (value.is_number_integer()) return std::to_string(value.get<long long>());
    if (value.is_number()) return value.dump();
    return std::nullopt;
}

}  // namespace

KZJTilvex30ValidTime::KZJTilvex30ValidTime(const platform::Json& dictionary) {
    if (!dictionary.is_object()) return;
    if (auto it = dictionary.find("c"); it != dictionary.end()) cipher_ = text(*it);
    if (auto it = dictionary.find("t"); it != dictionary.end()) timeStamp_ = text(*it);
    // Set only for an object. The first element of "i" replaces it, so [3, 2] gives "3", while a
    // missing or empty array keeps "0".
    iteration_ = "0";
    if (auto it = dictionary.find("i"); it != dictionary.end() && it->is_array() && !it->empty()) {
        iteration_ = text(it->front()).value_or("0");
    }
}

void KZJTilvex30ValidTime::replacePlaceholdersInString(std::string& text) const {
    if (cipher_) platform::replaceAll(text, placeholderOf("c"), *cipher_);
    if (timeStamp_) platform::replaceAll(text, placeholderOf("v"), *timeStamp_);
    if (iteration_) platform::replaceAll(text, placeholderOf("i"), *iteration_);
}

std::size_t KZJTilvex30ValidTime::size() const {
    return cipher_.value_or("").size() + iteration_.value_or("").size() + timeStamp_.value_or("").size();
}

}  // namespace engine
