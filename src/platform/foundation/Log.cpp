/*
 * Writes log lines to one process-wide sink or, with none installed, to standard error, and turns
 * outside bytes into text fit for such a line. A single mutex guards the sink, both while it is
 * swapped and while a line is written. A capture installs itself as the sink and puts the previous
 * one back when it ends, so nested captures must end in reverse order.
 */
#include "platform/foundation/Log.hpp"
#include "platform/foundation/LogExcerpt.hpp"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string>

namespace platform {
namespace {
std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}
LogSink& currentSink() {
    static LogSink sink;
    return sink;
}
}  // namespace

void log(std::string_view line) {
    // Held while the sink runs, so a sink must not log or swap sinks itself.
    std::lock_guard lock(sinkMutex());
    if (currentSink()) {
        currentSink()(line);
        return;
    }
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

std::string logExcerpt(std::string_view data, std::size_t limit) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(std::min(data.size(), limit) + 32);
    // Unsigned, so that byte 0xe9 gives the indexes 14 and 9 and is written \xe9.
    for (unsigned char byte : data.substr(0, limit)) {
        if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
            out += static_cast<char>(byte);
        } else {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        }
    }
    if (data.size() > limit) out += "... (" + std::to_string(data.size()) + " bytes)";
    return out;
}

LogSink setLogSink(LogSink sink) {
    std::lock_guard lock(sinkMutex());
    LogSink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

LogCapture::LogCapture() {
    previous_ = setLogSink([this](std::string_view line) { lines_.emplace_back(line); });
}

LogCapture::~LogCapture() {
    setLogSink(std::move(previous_));
}

bool LogCapture::contains(std::string_view text) const {
    for (const auto& l : lines_)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace platform
