/*
 * Passes a line to the platform log when the flag is set.
 */
#include "toolkits/settingskit/ToolkitLog.hpp"

#include "platform/foundation/Log.hpp"

namespace settingskit {

void toolkitLog(bool debugLogging, const std::string& line) {
    if (debugLogging) platform::log(line);
}

}  // namespace settingskit
