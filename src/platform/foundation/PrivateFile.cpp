#include "platform/foundation/PrivateFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

int openPrivateFile(const std::filesystem::path& path, int flags) {
    constexpr auto kMode = static_cast<mode_t>(kPrivateFilePermissions);
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, kMode);
    if (fd < 0) return fd;
    // The umask narrows a new file's mode and never widens it, so a file made here is already
    // private; a file found here, or one the umask left read-only, is set to what the app
    // writes its files with. Another user's file (root writing in a user's folder) stays as it is.
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid() &&
        (status.st_mode & 07777) != kMode)
        (void)::fchmod(fd, kMode);
    return fd;
}

}  // namespace platform
