#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "platform/foundation/Result.hpp"

namespace platform {

inline constexpr const char* kRegularFileErrorDomain = "platform.regular-file";

enum RegularFileErrorCode : long {
    /// Nothing has the name (a link to nothing included).
    kRegularFileMissing = 1,
    /// The file could not be opened or read: its permissions, an I/O error.
    kRegularFileUnreadable = 2,
    /// Something other than a regular file has the name: a FIFO, a folder, a device, a socket.
    kRegularFileNotRegular = 3,
    /// The file holds more than the reader's bound.
    kRegularFileTooLarge = 4,
};

/// A file the app keeps in its folders (the data folder, the caches), opened for reading.
/// Anything may stand in such a file's place: a FIFO, whose open and read would wait for a
/// writer for ever; a folder or a device, which has no size to read. So the file is opened
/// without waiting and checked, through the descriptor opened, to be a regular file; anything
/// else is an error (`RegularFileErrorCode`) before a byte is read. A symbolic link is
/// followed, as the app never makes one there but a user may, and what it leads to is checked
/// as the file itself would be. Closed with the object.
class RegularFile {
public:
    static Result<RegularFile> open(const std::filesystem::path& path);

    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    ~RegularFile();

    /// The size when it was opened.
    std::size_t size() const { return size_; }
    /// Reads `count` bytes into `buffer`, fewer only at the file's end: how many.
    Result<std::size_t> read(char* buffer, std::size_t count);

private:
    RegularFile(std::filesystem::path path, int descriptor, std::size_t size)
        : path_(std::move(path)), descriptor_(descriptor), size_(size) {}

    std::filesystem::path path_;
    int descriptor_ = -1;
    std::size_t size_ = 0;
};

/// The whole of a file the app keeps in its folders, opened as `RegularFile` opens one, when
/// it holds at most `maxBytes` bytes: a larger one is refused (`kRegularFileTooLarge`) before
/// a byte is read, and so is one that grows past the bound while it is read. The bytes are
/// read into one buffer of the file's size, no copy made.
Result<std::string> readRegularFile(const std::filesystem::path& path, std::size_t maxBytes);

}  // namespace platform
