#include "platform/foundation/RegularFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace platform {

namespace {

Error fileError(long code, std::string description) {
    return Error{kRegularFileErrorDomain, code, std::move(description), {}};
}

Error cannotRead(const std::filesystem::path& path, int error) {
    return fileError(error == ENOENT ? kRegularFileMissing : kRegularFileUnreadable,
                     "cannot read " + path.string() + ": " + std::strerror(error));
}

Error notRegular(const std::filesystem::path& path) {
    return fileError(kRegularFileNotRegular, path.string() + " is not a regular file");
}

Error tooLarge(const std::filesystem::path& path, std::size_t maxBytes) {
    return fileError(kRegularFileTooLarge,
                     path.string() + " is larger than " + std::to_string(maxBytes) + " bytes, more than it can hold");
}

}  // namespace

Result<RegularFile> RegularFile::open(const std::filesystem::path& path) {
    // Without O_NONBLOCK the open of a FIFO waits for a writer; with it, it returns at once
    // and the check below refuses it. A regular file reads as it would without the flag.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    // A socket, or a device with nothing behind it, has a name that cannot be opened at all.
    if (fd < 0) return errno == ENXIO ? notRegular(path) : cannotRead(path, errno);
    RegularFile file(path, fd, 0);
    struct stat status {};
    if (::fstat(fd, &status) != 0) return cannotRead(path, errno);
    if (!S_ISREG(status.st_mode)) return notRegular(path);
    file.size_ = static_cast<std::size_t>(std::max<off_t>(status.st_size, 0));
    return file;
}

RegularFile::RegularFile(RegularFile&& other) noexcept
    : path_(std::move(other.path_)),
      descriptor_(std::exchange(other.descriptor_, -1)),
      size_(std::exchange(other.size_, 0)) {}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
    if (this != &other) {
        if (descriptor_ >= 0) ::close(descriptor_);
        path_ = std::move(other.path_);
        descriptor_ = std::exchange(other.descriptor_, -1);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

RegularFile::~RegularFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

Result<std::size_t> RegularFile::read(char* buffer, std::size_t count) {
    std::size_t filled = 0;
    while (filled < count) {
        const ssize_t read = ::read(descriptor_, buffer + filled, count - filled);
        if (read < 0 && errno == EINTR) continue;
        if (read < 0) return cannotRead(path_, errno);
        if (read == 0) break;
        filled += static_cast<std::size_t>(read);
    }
    return filled;
}

Result<std::string> readRegularFile(const std::filesystem::path& path, std::size_t maxBytes) {
    auto opened = RegularFile::open(path);
    if (!opened) return opened.error();
    auto& file = *opened;
    if (file.size() > maxBytes) return tooLarge(path, maxBytes);
    // One byte past the size, so the read that finds the end needs no larger buffer.
    std::string bytes(file.size() + 1, '\0');
    std::size_t filled = 0;
    for (;;) {
        const auto read = file.read(bytes.data() + filled, bytes.size() - filled);
        if (!read) return read.error();
        filled += *read;
        if (filled < bytes.size()) break;
        // The file grew while it was read.
        if (filled > maxBytes) return tooLarge(path, maxBytes);
        bytes.resize(std::min(maxBytes + 1, std::max(bytes.size() * 2, std::size_t{4096})));
    }
    bytes.resize(filled);
    return bytes;
}

}  // namespace platform
