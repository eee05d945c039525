#include "platform/analytics/ServiceRecord.hpp"

#include <chrono>
#include <fstream>
#include <mutex>

#include "platform/foundation/AtomicFile.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/foundation/Device.hpp"
#include "platform/foundation/Log.hpp"

namespace platform::analytics {

namespace {

std::mutex appendMutex;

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

    std::lock_guard lock(appendMutex);
    const auto file = path();
    (void)platform::createOwnerOnlyFolders(file.parent_path());
    std::ofstream out(file, std::ios::app);
    out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    if (!out && !reportedFailure_) {
        reportedFailure_ = true;
        platform::log("Service record: cannot write " + file.string());
    }
}

}  // namespace platform::analytics
