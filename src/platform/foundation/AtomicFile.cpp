/*
 * Replaces files whole and cleans up around that. A write goes to a uniquely named sibling, is
 * flushed if asked, and is then renamed over the target; each failure on the way removes the
 * sibling and returns the system's error. The sibling's name carries the writer's process id,
 * which the later cleanup reads back to tell an abandoned file from one still being written.
 */
#include "platform/foundation/AtomicFile.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string>
#include <system_error>

#include "platform/foundation/PrivateFile.hpp"

namespace platform {

namespace {

Error failure(const char* what, int code) {
    return Error{kAtomicFileErrorDomain, code, std::string(what) + ": " + std::strerror(code), {}};
}

std::filesystem::path temporarySibling(const std::filesystem::path& path) {
    // Shared by all threads, so two writes of one process never get the same name; the process id
    // keeps different processes apart.
    static std::atomic<unsigned long> counter{0};
    auto temporary = path;
    temporary += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    return temporary;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        // A signal arrived before anything was written, so the same bytes are tried again.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            // A zero return sets no errno, and the caller builds its message from errno.
            if (written == 0) errno = EIO;
            return false;
        }
        // write may take only part: if 4 of 10 bytes went out, the loop goes on with the other 6.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The rename is part of the folder: without this a power cut may bring the old name back.
void syncFolder(const std::filesystem::path& folder) {
    // A bare file name has an empty parent path, which stands for the current folder.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The writer's process id of a temporary file name, known to be one.
pid_t writerOf(std::string_view temporaryName) {
    // The 5 is the length of ".tmp-": "a.json.tmp-412-7" leaves "412-7", parsed up to the dash as
    // 412. A number too large for pid_t leaves 0, which counts as not running.
    const auto numbers = temporaryName.substr(temporaryName.rfind(".tmp-") + 5);
    pid_t pid = 0;
    std::from_chars(numbers.data(), numbers.data() + numbers.find('-'), pid);
    return pid;
}

bool isRunningElsewhere(pid_t pid) {
    if (pid <= 0 || pid == ::getpid()) return false;
    // Signal 0 delivers nothing and only checks that the process exists; EPERM means it does, but
    // belongs to another user.
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

}  // namespace

bool isAtomicWriteTemporary(std::string_view fileName) {
    const auto marker = fileName.rfind(".tmp-");
    if (marker == std::string_view::npos || marker == 0) return false;
    const auto numbers = fileName.substr(marker + 5);
    const auto dash = numbers.find('-');
    // Both numbers must have digits, so "412-" and "-7" are refused. The loop below also refuses a
    // second dash.
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == numbers.size()) return false;
    for (std::size_t i = 0; i < numbers.size(); ++i)
        if (i != dash && (numbers[i] < '0' || numbers[i] > '9')) return false;
    return true;
}

void removeLeftoverTemporaries(const std::filesystem::path& path) {
    const std::string prefix = path.filename().string() + ".tmp-";
    std::error_code ec;
    const auto folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // The name must pass isAtomicWriteTemporary before writerOf, which relies on finding the
        // marker and the dash.
        if (!name.starts_with(prefix) || !isAtomicWriteTemporary(name) || isRunningElsewhere(writerOf(name))) continue;
        std::error_code ignored;
        std::filesystem::remove(entry.path(), ignored);
    }
}

Result<void> setAside(const std::filesystem::path& path) {
    auto aside = path;
    aside += ".corrupt";
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    if (ec == std::errc::no_such_file_or_directory) return {};
    if (ec) {
        // What was set aside before is of another kind (a folder where a file comes, or the
        // reverse) or a folder with something in it: a rename replaces neither.
        std::error_code ignored;
        std::filesystem::remove_all(aside, ignored);
        std::filesystem::rename(path, aside, ec);
    }
    if (ec) return failure("could not set the unreadable file aside", ec.value());
    return {};
}

Result<void> createOwnerOnlyFolders(const std::filesystem::path& folder) {
    std::error_code ec;
    // Ends the recursion at the nearest existing folder; an empty path needs nothing created.
    if (folder.empty() || std::filesystem::is_directory(folder, ec)) return {};
    // The root is its own parent, so without the comparison the recursion would not end there.
    if (folder.has_parent_path() && folder.parent_path() != folder) {
        auto parent = createOwnerOnlyFolders(folder.parent_path());
        if (!parent) return parent;
    }
    // EEXIST is accepted because another thread or process may create the folder after the check
    // above.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return failure("could not create the folder", errno);
    return {};
}

Result<void> writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                                 const AtomicWriteOptions& options) {
    std::error_code ec;
    // The result can be ignored: if the folder is still missing, creating the temporary file fails
    // and reports it.
    if (options.createFolder && path.has_parent_path()) (void)createOwnerOnlyFolders(path.parent_path());
    const auto temporary = temporarySibling(path);
    // O_EXCL refuses a name that already exists instead of writing into that file.
    const int fd = openPrivateFile(temporary, O_WRONLY | O_CREAT | O_EXCL);
    if (fd < 0) return failure("could not create a temporary file", errno);
    const auto abandon = [&](const char* what) {
        // Saved first, as close and remove may change errno.
        const int code = errno;
        ::close(fd);
        std::filesystem::remove(temporary, ec);
        return failure(what, code);
    };
    if (!writeAll(fd, bytes)) return abandon("could not write the file");
    // The flush comes before the rename; otherwise a power cut could leave the final name on
    // incomplete contents.
    if (options.durable && ::fsync(fd) != 0) return abandon("could not flush the file to disk");
    // Does not go through abandon, which would close the descriptor a second time.
    if (::close(fd) != 0) {
        const int code = errno;
        std::filesystem::remove(temporary, ec);
        return failure("could not write the file", code);
    }
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        // Copied before remove reuses ec and overwrites the rename's error.
        const int code = ec.value();
        std::filesystem::remove(temporary, ec);
        return failure("could not move the file into place", code);
    }
    if (options.durable) syncFolder(path.parent_path());
    return {};
}

}  // namespace platform
