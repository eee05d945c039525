/*
 * Tests a name against a list of allowed ASCII characters, after refusing special names: "a.b"
 * passes, while "a..b" and "a/b" fail.
 */
#include "engine/foundation/util/ConfigFileNames.hpp"

namespace engine {

bool isSafeConfigFileName(std::string_view name) {
    if (name.empty() || name == "." || name.find("..") != std::string_view::npos) return false;
    for (char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

}  // namespace engine
