#pragma once

#include <filesystem>

namespace platform {

/// The permissions of every file the app writes in its data and caches folders: its owner
/// may read and write it, nobody else anything. They hold whatever the folder's own
/// permissions (a data folder the user made readable by all) and the process's umask.
inline constexpr std::filesystem::perms kPrivateFilePermissions =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;

/// Opens `path` as open(2) does with `flags` (O_CREAT among them to make it), as a file only
/// its owner may use: a file made is made 0600, and a regular file of the user's found there
/// with other permissions (an earlier version's, or one made under another umask) is set to
/// 0600 before a byte is written. The open never waits (a FIFO in the file's place would wait
/// for a reader), never follows a symbolic link (which would write to whatever file the link
/// names) and is not inherited by the programs the app starts. What stands at `path` is the
/// caller's to check (fstat). The descriptor, or -1 with errno set, as open(2) answers.
int openPrivateFile(const std::filesystem::path& path, int flags);

}  // namespace platform
