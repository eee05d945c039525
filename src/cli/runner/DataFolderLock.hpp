#pragma once

#include <filesystem>

#include "platform/foundation/Result.hpp"

namespace runner {

inline constexpr const char* kDataFolderErrorDomain = "runner.data-folder";
/// Another process holds the folder's lock.
inline constexpr long kDataFolderInUse = 1;
/// The lock file could not be opened or locked, or is not a regular file of its own (a FIFO,
/// a device, a file with another name: a hard link).
inline constexpr long kDataFolderLockFailed = 2;

/// The name of the lock file in a data folder.
inline constexpr const char* kDataFolderLockFileName = "station-app.lock";

/// One process's ownership of a data folder: an exclusive `flock` on the folder's lock file,
/// held while this object lives (and by nobody once the process has ended, however it ended).
/// Two copies of the app on one folder would each save the user defaults they loaded, and
/// the later save would erase what the other added; with the lock, the second copy stops
/// before it reads or writes anything there. The file holds the owner's process id, for the
/// message the next copy gives. Children the app starts do not inherit it.
class DataFolderLock {
public:
    /// Takes the lock of `folder` (which must exist) without waiting: `kDataFolderInUse` when
    /// another holder has it, the description naming the folder and, when it can be read, the
    /// process that holds it. A folder this user cannot write, or a full one, is locked all
    /// the same (its lock file read-only, or the folder itself when it has none, as none can be
    /// made there), so the app runs read-only.
    static platform::Result<DataFolderLock> acquire(const std::filesystem::path& folder);

    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock();

    const std::filesystem::path& folder() const { return folder_; }

private:
    DataFolderLock(std::filesystem::path folder, int descriptor)
        : folder_(std::move(folder)), descriptor_(descriptor) {}

    std::filesystem::path folder_;
    int descriptor_ = -1;
};

}  // namespace runner
