/*
 * Turns a bundled JSON file into an object that answers for single settings by key. The named
 * getters share one lookup helper, so a missing setting is treated alike for each of them.
 */
#include "app/util/Configuration.hpp"

#include <fstream>
#include <sstream>
#include <utility>

#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Json.hpp"

namespace app {

Configuration Configuration::fromBundle() {
    auto path = platform::Bundle::main().pathForResource("Configuration", "json");
    if (!path) return Configuration();
    std::ifstream in(*path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = platform::json::parse(text.str());
    // Valid JSON may also be an array or a number, which has no keys to look up, so such a file
    // gives the same empty settings as one that does not parse.
    return parsed && parsed->is_object() ? Configuration(std::move(parsed).value()) : Configuration();
}

Configuration::Configuration(nlohmann::json info) : info_(std::move(info)) {}

std::string Configuration::text(const char* key) const {
    return platform::json::stringOr(info_, key);
}

std::string Configuration::geminiApiKey() const {
    return text("geminiApiKey");
}
std::string Configuration::geminiAdSpace() const {
    return text("geminiAdSpace");
}
std::string Configuration::yahooSearchAppId() const {
    return text("yahooSearchAppId");
}
std::string Configuration::tumblrApiKey() const {
    return text("tumblrApiKey");
}
std::string Configuration::tumblrBlogName() const {
    return text("tumblrBlogName");
}

}  // namespace app
