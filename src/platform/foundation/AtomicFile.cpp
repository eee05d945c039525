#include "platform/foundation/AtomicFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

namespace platform {

namespace {

Error failure(const char* what, int code) {
    return Error{kAtomicFileErrorDomain, code, std::string(what) + ": " + std::strerror(code), {}};
}

std::filesystem::path temporarySibling(const std::filesystem::path& path) {
    static std::atomic<unsigned long> counter{0};
    auto temporary = path;
    temporary += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    return temporary;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The rename is part of the folder: without this a power cut may bring the old name back.
void syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool isAtomicWriteTemporary(std::string_view fileName) {
    const auto marker = fileName.rfind(".tmp-");
    if (marker == std::string_view::npos || marker == 0) return false;
    const auto numbers = fileName.substr(marker + 5);
    const auto dash = numbers.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == numbers.size()) return false;
    for (std::size_t i = 0; i < numbers.size(); ++i)
        if (i != dash && (numbers[i] < '0' || numbers[i] > '9')) return false;
    return true;
}

Result<void> writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                                 const AtomicWriteOptions& options) {
    std::error_code ec;
    if (options.createFolder && path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    const auto temporary = temporarySibling(path);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return failure("could not create a temporary file", errno);
    const auto abandon = [&](const char* what) {
        const int code = errno;
        ::close(fd);
        std::filesystem::remove(temporary, ec);
        return failure(what, code);
    };
    if (options.permissions && ::fchmod(fd, static_cast<mode_t>(*options.permissions)) != 0)
        return abandon("could not set the file's permissions");
    if (!writeAll(fd, bytes)) return abandon("could not write the file");
    if (options.durable && ::fsync(fd) != 0) return abandon("could not flush the file to disk");
    if (::close(fd) != 0) {
        const int code = errno;
        std::filesystem::remove(temporary, ec);
        return failure("could not write the file", code);
    }
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        const int code = ec.value();
        std::filesystem::remove(temporary, ec);
        return failure("could not move the file into place", code);
    }
    if (options.durable) syncFolder(path.parent_path());
    return {};
}

}  // namespace platform
