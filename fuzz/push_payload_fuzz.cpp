// A push payload file as the runner delivers it: read, then kept in the user defaults and
// written to disk the way a pending push is kept across a launch.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "QuietLog.hpp"
#include "platform/foundation/UserDefaults.hpp"
#include "platform/push/PushCenter.hpp"

namespace {

std::filesystem::path scratch(const char* name) {
    static const auto dir = [] {
        auto path = std::filesystem::temp_directory_path() / ("push-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return dir / name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = scratch("payload.json");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    auto payload = platform::push::PushCenter::readPayloadFile(file);
    if (!payload) return 0;
    platform::UserDefaults defaults(scratch("defaults.json"));
    if (payload->is_object() && payload->contains("data"))
        defaults.setObject("PushNotificationDictionary", (*payload)["data"]);
    (void)payload->dump();
    defaults.synchronize();
    return 0;
}
