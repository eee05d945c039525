#pragma once

#include <filesystem>
#include <string_view>

#include "platform/foundation/Result.hpp"

namespace platform {

inline constexpr const char* kAtomicFileErrorDomain = "platform.file";

struct AtomicWriteOptions {
    /// The bytes and the rename reach the disk before the call returns (fsync of the file
    /// and of its folder). For user data, such as the stored preferences that hold the
    /// favourites and the playlist, which a power cut right after saving must not take;
    /// caches and downloads that can be fetched again skip the cost.
    bool durable = false;
    /// Creates the parent folder first, owner-only (`createOwnerOnlyFolders`); without it a
    /// missing folder fails the write (a tile whose layer folder was removed meanwhile must
    /// not bring it back).
    bool createFolder = false;
};

/// Writes a whole file through a temporary sibling and a rename, so a reader sees the old
/// contents or the new ones, never a part, and a failed write (a full disk, a folder that
/// cannot be written) leaves the old file as it was and no temporary file behind. The file is
/// its owner's only from its first byte (`openPrivateFile`), whatever the folder and the
/// umask. Safe to call from several threads for one path: each write has its own temporary
/// file and the last rename wins.
Result<void> writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                                 const AtomicWriteOptions& options = {});

/// Whether a file name is one of `writeFileAtomically`'s temporary files ("<name>.tmp-<pid>-<n>"),
/// which only a process that died while writing leaves behind: the owner of a folder removes
/// them when it scans it.
bool isAtomicWriteTemporary(std::string_view fileName);

/// Removes the temporary files `writeFileAtomically` left beside `path` ("<path>.tmp-<pid>-<n>")
/// when a kill or a crash cut their write short: those of processes that no longer run, and
/// those of this process's id, which at its start can only be an earlier process's (a
/// container gives each launch the same id). Other files of the folder stay.
void removeLeftoverTemporaries(const std::filesystem::path& path);

/// Moves what stands at `path` in place of a file the app keeps and cannot be read as one
/// (damaged bytes, a folder, a FIFO, a symbolic link) to "<path>.corrupt", kept for
/// inspection, so that the file can be written there anew: anything set aside there before
/// is replaced. Nothing at `path` is no failure.
Result<void> setAside(const std::filesystem::path& path);

/// Creates `folder` and the missing folders above it readable by their owner only (0700),
/// so no other user of the machine can list or fill what the app keeps there; folders that
/// exist stay as they are.
Result<void> createOwnerOnlyFolders(const std::filesystem::path& folder);

}  // namespace platform
