#include "support/RemoveFolder.hpp"

#include <chrono>
#include <system_error>
#include <thread>

namespace testing_support {

namespace {

// About five seconds in all: a child's last writes after its page or service is gone take
// far less, and a test never waits long for a folder that stays held.
constexpr int kTries = 50;
constexpr auto kPause = std::chrono::milliseconds(100);

// What a child still writing into the folder makes a removal answer: a file made in a
// folder between the listing and the folder's own removal.
bool stillBeingWritten(const std::error_code& error) {
    return error == std::errc::directory_not_empty || error == std::errc::file_exists;
}

}  // namespace

void removeFolder(const std::filesystem::path& folder) noexcept {
    try {
        for (int attempt = 0; attempt < kTries; ++attempt) {
            std::error_code error;
            std::filesystem::remove_all(folder, error);
            if (!error || !stillBeingWritten(error)) return;
            std::this_thread::sleep_for(kPause);
        }
    } catch (...) {
        // Only memory can run out here; the folder is left behind.
    }
}

}  // namespace testing_support
