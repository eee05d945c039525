#pragma once

#include <filesystem>

namespace testing_support {

/// Removes a folder a test made, with all it holds, at the test's end or between its steps.
/// Never throws and never fails the test: a child process that still writes into the folder
/// (a web engine's, a server's) makes a removal find it not empty, so the removal is tried
/// again, a short sleep apart, for a few seconds; a folder still held after that is left
/// behind. A missing folder is already removed.
void removeFolder(const std::filesystem::path& folder) noexcept;

}  // namespace testing_support
