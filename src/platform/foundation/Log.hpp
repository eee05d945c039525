#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// Writes one line of the system's own fixed English text. Never pass tokens, passwords
/// or keys. Lines go to standard error unless a sink is installed (tests capture them).
void log(std::string_view line);

using LogSink = std::function<void(std::string_view)>;
/// Installs a sink and returns the previous one; an empty sink restores standard error.
LogSink setLogSink(LogSink sink);

/// Captures log lines for as long as it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view text) const;

private:
    std::vector<std::string> lines_;
    LogSink previous_;
};

}  // namespace platform
