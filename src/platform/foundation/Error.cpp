/*
 * Gives each `ErrorInfo` its own JSON value on the heap, so copies are deep and equality compares
 * contents. Constructors and moves leave the pointer set on both sides, because the other members
 * dereference it unchecked.
 */
#include "platform/foundation/Error.hpp"

#include <utility>

#include <nlohmann/json.hpp>

namespace platform {

namespace {

std::unique_ptr<nlohmann::json> emptyInfo() {
    return std::make_unique<nlohmann::json>(nlohmann::json::object());
}

}  // namespace

ErrorInfo::ErrorInfo() : value_(emptyInfo()) {}

ErrorInfo::ErrorInfo(nlohmann::json value) : value_(std::make_unique<nlohmann::json>(std::move(value))) {}

ErrorInfo::ErrorInfo(std::initializer_list<std::pair<std::string, nlohmann::json>> entries) : value_(emptyInfo()) {
    // A key given twice keeps its last value.
    for (const auto& [key, value] : entries) (*value_)[key] = value;
}

ErrorInfo::ErrorInfo(const ErrorInfo& other) : value_(std::make_unique<nlohmann::json>(*other.value_)) {}

// The source receives a new empty object; that allocation can throw, so the move is not
// `noexcept`.
ErrorInfo::ErrorInfo(ErrorInfo&& other) : value_(std::exchange(other.value_, emptyInfo())) {}

ErrorInfo& ErrorInfo::operator=(const ErrorInfo& other) {
    if (this != &other) *value_ = *other.value_;
    return *this;
}

ErrorInfo& ErrorInfo::operator=(ErrorInfo&& other) {
    // Swapping needs no allocation; the source ends up holding this object's former value.
    if (this != &other) std::swap(value_, other.value_);
    return *this;
}

ErrorInfo::~ErrorInfo() = default;

nlohmann::json& ErrorInfo::operator[](const std::string& key) {
    return (*value_)[key];
}

bool ErrorInfo::contains(const std::string& key) const {
    return value_->contains(key);
}

bool ErrorInfo::empty() const {
    return value_->empty();
}

bool ErrorInfo::operator==(const ErrorInfo& other) const {
    return *value_ == *other.value_;
}

}  // namespace platform
