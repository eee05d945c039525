#pragma once

#include <string>

namespace settingskit {

/// Logs a fixed text (and what the toolkit itself made) when the configuration's debug
/// logging is on (`QJSettingsData::debugLogging`).
void toolkitLog(bool debugLogging, const std::string& line);

}  // namespace settingskit
