// What the settings toolkit reads back from user defaults, which a damaged or edited
// defaults file can hold in any shape: the unsent feedback form and the web toolbar colours.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "QuietLog.hpp"
#include "platform/foundation/Json.hpp"
#include "toolkits/settingskit/QJFeedbackViewController.hpp"
#include "toolkits/settingskit/QJWebViewToolBar.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto parsed = platform::json::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed) return 0;
    const auto cached = settingskit::CachedFeedback::fromDictionary(parsed.value());
    (void)cached.dictionary().dump();
    (void)settingskit::QJWebViewToolBar::colorFromArchive(parsed.value());
    return 0;
}
