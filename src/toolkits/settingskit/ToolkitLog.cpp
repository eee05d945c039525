#include "toolkits/settingskit/ToolkitLog.hpp"

#include <atomic>

#include "platform/foundation/Log.hpp"

namespace settingskit {

namespace {
std::atomic<bool>& debugFlag() {
    static std::atomic<bool> flag{false};
    return flag;
}
}  // namespace

void setDebugLogging(bool enabled) {
    debugFlag() = enabled;
}

bool isDebugLogging() {
    return debugFlag();
}

void toolkitLog(const std::string& line) {
    if (debugFlag()) platform::log(line);
}

}  // namespace settingskit
