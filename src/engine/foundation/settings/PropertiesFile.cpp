/*
 * Reads the whole file into memory, then cuts it line by line into one flat JSON object of
 * strings.
 */
#include "engine/foundation/settings/PropertiesFile.hpp"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/foundation/Text.hpp"

namespace engine::dictionary {

std::optional<nlohmann::json> initWithContentsOfPropertiesFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Text without any "=" passes this check and yields an empty object, not nullopt.
    if (in.bad() || text.empty()) return std::nullopt;

    auto entries = nlohmann::json::object();
    std::string_view rest = text;
    while (!rest.empty()) {
        // Either character ends a line, so "\r\n" leaves an empty line that the "=" test skips.
        const auto end = rest.find_first_of("\r\n");
        const auto line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // Only the first "=" splits: "a = b=c" gives key "a", value "b=c"; a repeated key keeps
        // its last value.
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        // Values are kept as read; invalid UTF-8 is replaced when the entry is serialized.
        entries[std::string(platform::trimmed(line.substr(0, equals), platform::kBlanks))] =
            std::string(platform::trimmed(line.substr(equals + 1), platform::kBlanks));
    }
    return entries;
}

}  // namespace engine::dictionary
