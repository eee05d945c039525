#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include <nlohmann/json_fwd.hpp>

namespace platform {

/// An error's user information: a JSON object (empty unless the failure says more), held out
/// of line so the error type does not bring the JSON library into every file that names it.
/// Reading it beyond these members takes `json()` and `<nlohmann/json.hpp>`.
class ErrorInfo {
public:
    ErrorInfo();
    ErrorInfo(nlohmann::json value);
    /// `{{"key", value}, ...}`: an object of those entries (as the same braces make a JSON
    /// object), never an array of the keys and values.
    ErrorInfo(std::initializer_list<std::pair<std::string, nlohmann::json>> entries);
    ErrorInfo(const ErrorInfo& other);
    ErrorInfo(ErrorInfo&& other);
    ErrorInfo& operator=(const ErrorInfo& other);
    ErrorInfo& operator=(ErrorInfo&& other);
    ~ErrorInfo();

    /// The entry at `key`, made (null) when missing.
    nlohmann::json& operator[](const std::string& key);
    bool contains(const std::string& key) const;
    bool empty() const;

    nlohmann::json& json() { return *value_; }
    const nlohmann::json& json() const { return *value_; }

    bool operator==(const ErrorInfo& other) const;

private:
    // Never null: a moved-from info is left empty.
    std::unique_ptr<nlohmann::json> value_;
};

/// A failure handed to a caller: which system (domain), which failure (code), and a text.
struct Error {
    std::string domain;
    long code = 0;
    std::string description;
    ErrorInfo userInfo;

    std::string localizedDescription() const { return description; }
    bool operator==(const Error&) const = default;
};

}  // namespace platform
