#include "cli/runner/DataFolderLock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "platform/foundation/PrivateFile.hpp"

namespace runner {

namespace {

platform::Error folderError(long code, std::string description) {
    return platform::Error{kDataFolderErrorDomain, code, std::move(description), {}};
}

platform::Error cannotOpen(const std::filesystem::path& lockFile, int error) {
    return folderError(kDataFolderLockFailed,
                       "cannot open the lock file " + lockFile.string() + ": " + std::strerror(error));
}

// Never waits: a FIFO in the lock file's place would hold an open for a writer, and a read
// of it for one, for ever.
constexpr int kOpenFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;

// A folder the user cannot write, and a full one: neither can take a new lock file, and the
// app runs on it as it runs on a read-only one.
bool cannotWrite(int error) {
    return error == EACCES || error == EROFS || error == EPERM || error == ENOSPC || error == EDQUOT;
}

// What a lock is taken on: the lock file, or the folder itself.
struct LockTarget {
    int descriptor = -1;
    /// The lock file was opened for writing: this run writes its process id there, and an id
    /// found there is the holder's (in a folder no run can write, it is an earlier run's).
    bool writable = true;
    /// No lock file could be opened or made: the lock is the folder's own.
    bool folderItself = false;
};

// The descriptor whose lock keeps the folder. A folder the user cannot write still opens,
// read-only, and so does a full one (no free block or inode, or the user's quota spent):
// the app runs and tells the user at the first save that changes are not saved. Its lock
// file, when there is one, is locked as in a writable folder; with none (nobody can make one
// there) the folder itself is locked, and a copy that finds or makes a lock file later
// respects that lock too (`folderHeldElsewhere`).
platform::Result<LockTarget> openLockFile(const std::filesystem::path& folder, const std::filesystem::path& lockFile) {
    bool folderItself = false;
    int fd = platform::openPrivateFile(lockFile, O_RDWR | O_CREAT);
    const bool writable = fd >= 0;
    if (fd < 0 && cannotWrite(errno)) {
        fd = ::open(lockFile.c_str(), O_RDONLY | kOpenFlags);
        if (fd < 0 && errno == ENOENT) {
            folderItself = true;
            fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        }
    }
    if (fd < 0) return cannotOpen(lockFile, errno);
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        const int error = errno;
        ::close(fd);
        return cannotOpen(lockFile, error);
    }
    if (!folderItself && !S_ISREG(status.st_mode)) {
        ::close(fd);
        return folderError(kDataFolderLockFailed, "the lock file " + lockFile.string() +
                                                      " is not a regular file; remove it and start the app again");
    }
    // A second name of the file is another file's: the process id would be written there.
    if (!folderItself && status.st_nlink > 1) {
        ::close(fd);
        return folderError(kDataFolderLockFailed, "the lock file " + lockFile.string() +
                                                      " is linked to another file; remove it and start the app again");
    }
    return LockTarget{fd, writable, folderItself};
}

// Whether another copy keeps the folder by its own lock: one that found no room for a lock
// file. Room freed since lets a later copy make the file, which must not let it in beside.
bool folderHeldElsewhere(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

platform::Error inUse(const std::filesystem::path& folder, const std::string& holder) {
    return folderError(kDataFolderInUse, "the app is already running with the data folder " + folder.string() +
                                             (holder.empty() ? "" : " (process " + holder + ")") +
                                             "; quit it first, or give this copy another folder with --data-dir");
}

// The process id the holder wrote, or an empty text while it is still writing it. Read
// through the descriptor already checked, not by name: the name may meanwhile stand for
// something else.
std::string holderOf(int fd) {
    char text[32];
    const ssize_t read = ::pread(fd, text, sizeof text - 1, 0);
    if (read <= 0) return {};
    std::string pid(text, static_cast<std::size_t>(read));
    pid.erase(pid.find_last_not_of('\n') + 1);
    return !pid.empty() && pid.find_first_not_of("0123456789") == std::string::npos ? pid : std::string();
}

}  // namespace

platform::Result<DataFolderLock> DataFolderLock::acquire(const std::filesystem::path& folder) {
    const auto lockFile = folder / kDataFolderLockFileName;
    auto opened = openLockFile(folder, lockFile);
    if (!opened) return opened.error();
    const int fd = opened->descriptor;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        const auto holder = error == EWOULDBLOCK && opened->writable ? holderOf(fd) : std::string();
        ::close(fd);
        if (error != EWOULDBLOCK)
            return folderError(kDataFolderLockFailed,
                               "cannot lock the data folder " + folder.string() + ": " + std::strerror(error));
        return inUse(folder, holder);
    }
    if (!opened->folderItself && folderHeldElsewhere(folder)) {
        ::close(fd);
        return inUse(folder, {});
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Only a hint for the next copy's message: the lock itself is what keeps the folder.
    if (opened->writable && ::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, pid.data(), pid.size(), 0);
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
