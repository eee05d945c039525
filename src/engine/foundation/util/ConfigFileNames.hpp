#pragma once

#include <string_view>

namespace engine {

/// Whether a name taken from configuration may become one file or folder name: only
/// letters, digits, '.', '_' and '-', not empty, not "." and without "..". Configuration
/// documents can come from outside the app (the override document), so a layer id or
/// account id must never steer a path out of its folder.
bool isSafeConfigFileName(std::string_view name);

}  // namespace engine
