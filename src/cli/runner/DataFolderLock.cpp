#include "cli/runner/DataFolderLock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>

namespace runner {

namespace {

platform::Error folderError(long code, std::string description) {
    return platform::Error{kDataFolderErrorDomain, code, std::move(description), {}};
}

// The process id the holder wrote, or an empty text while it is still writing it.
std::string holderOf(const std::filesystem::path& lockFile) {
    std::ifstream in(lockFile);
    std::string pid;
    in >> pid;
    return pid.find_first_not_of("0123456789") == std::string::npos ? pid : std::string();
}

}  // namespace

platform::Result<DataFolderLock> DataFolderLock::acquire(const std::filesystem::path& folder) {
    const auto lockFile = folder / kDataFolderLockFileName;
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return folderError(kDataFolderLockFailed,
                           "cannot open the lock file " + lockFile.string() + ": " + std::strerror(errno));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error != EWOULDBLOCK)
            return folderError(kDataFolderLockFailed,
                               "cannot lock the data folder " + folder.string() + ": " + std::strerror(error));
        const auto holder = holderOf(lockFile);
        return folderError(kDataFolderInUse, "the app is already running with the data folder " + folder.string() +
                                                 (holder.empty() ? "" : " (process " + holder + ")") +
                                                 "; quit it first, or give this copy another folder with --data-dir");
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Only a hint for the next copy's message: the lock itself is what keeps the folder.
    if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, pid.data(), pid.size(), 0);
    return DataFolderLock(folder, fd);
}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : folder_(std::move(other.folder_)), descriptor_(std::exchange(other.descriptor_, -1)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    if (this != &other) {
        if (descriptor_ >= 0) ::close(descriptor_);
        folder_ = std::move(other.folder_);
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

DataFolderLock::~DataFolderLock() {
    // Closing the only descriptor of the open file lets the lock go.
    if (descriptor_ >= 0) ::close(descriptor_);
}

}  // namespace runner
