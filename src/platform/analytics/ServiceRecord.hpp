#pragma once

#include <atomic>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace platform::analytics {

/// Where the outside services keep what they record: one JSON-lines file per service
/// in the app's data directory (`platform::Device::dataDirectory`). Nothing here leaves the machine, so a tester (or a
/// test) reads these files to see what the app asked of each service.
///
/// Lines carry {"time": seconds since 1970 on the main loop's clock, "call": name, ...}.
/// Each line is appended whole, so two services writing one file never interleave their
/// lines. Callers never pass keys, secrets or tokens: a record says only that one was configured.
class ServiceRecord {
public:
    explicit ServiceRecord(std::string fileName);

    std::filesystem::path path() const;
    /// Appends one line; a file that cannot be written costs one log line, never the app.
    void append(const std::string& call, nlohmann::json fields = nlohmann::json::object());

private:
    std::string fileName_;
    std::atomic<bool> reportedFailure_{false};
};

}  // namespace platform::analytics
