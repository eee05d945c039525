#pragma once

#include <string>

namespace settingskit {

/// The toolkit logs only while its debug flag is set (off by default).
void setDebugLogging(bool enabled);
bool isDebugLogging();
/// Logs a fixed text (and what the toolkit itself made) when debug logging is on.
void toolkitLog(const std::string& line);

}  // namespace settingskit
