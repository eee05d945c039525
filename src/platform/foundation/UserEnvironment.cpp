/*
 * Copies the process's environment strings once and hands out a null-ended pointer array into that
 * copy.
 */
#include "platform/foundation/UserEnvironment.hpp"

#include <string>
#include <vector>

extern char** environ;

namespace platform {
namespace {

struct Snapshot {
    Snapshot() {
        for (char** variable = environ; variable && *variable; ++variable) texts.emplace_back(*variable);
        // A second pass, because `texts` moves its strings as it grows, which could leave earlier
        // pointers dangling.
        for (auto& text : texts) pointers.push_back(text.data());
        pointers.push_back(nullptr);
    }
    std::vector<std::string> texts;
    std::vector<char*> pointers;
};

}  // namespace

char* const* userEnvironment() {
    static const Snapshot snapshot;
    return snapshot.pointers.data();
}

}  // namespace platform
