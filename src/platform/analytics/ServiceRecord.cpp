#include "platform/analytics/ServiceRecord.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string_view>

#include "platform/foundation/AtomicFile.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/foundation/Device.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/PrivateFile.hpp"

namespace platform::analytics {

namespace {

// One write(2) a line on a file opened for appending: the kernel puts each at the file's end
// whole, so the records of two services that share a file (the crash reporter's and the
// crash feedback's) never interleave, and no lock of the process's is needed for that.
// Only to a regular file of the data folder itself, its owner's only: the open never waits (a
// FIFO in the file's place held it for a reader for ever) and never follows a link, which
// would append the record to whatever file the link names.
bool appendLine(const std::filesystem::path& file, std::string_view line) {
    const int fd = platform::openPrivateFile(file, O_WRONLY | O_APPEND | O_CREAT);
    if (fd < 0) return false;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return false;
    }
    const auto written = ::write(fd, line.data(), line.size());
    const bool closed = ::close(fd) == 0;
    return written == static_cast<ssize_t>(line.size()) && closed;
}

}  // namespace

ServiceRecord::ServiceRecord(std::string fileName) : fileName_(std::move(fileName)) {}

std::filesystem::path ServiceRecord::path() const {
    return Device::current().dataDirectory() / fileName_;
}

void ServiceRecord::append(const std::string& call, nlohmann::json fields) {
    if (!fields.is_object()) fields = nlohmann::json::object();
    const auto since1970 = std::chrono::duration<double>(platform::now().time_since_epoch()).count();
    nlohmann::json line = {{"time", since1970}, {"call", call}};
    line.update(fields);

    const auto file = path();
    (void)platform::createOwnerOnlyFolders(file.parent_path());
    if (appendLine(file, line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n')) return;
    if (!reportedFailure_.exchange(true)) platform::log("Service record: cannot write " + file.string());
}

}  // namespace platform::analytics
