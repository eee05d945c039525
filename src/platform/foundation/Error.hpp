#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace platform {

/// A failure handed to a caller: which system (domain), which failure (code), and a text.
struct Error {
    std::string domain;
    long code = 0;
    std::string description;
    nlohmann::json userInfo = nlohmann::json::object();

    std::string localizedDescription() const { return description; }
    bool operator==(const Error&) const = default;
};

}  // namespace platform
