#include "app/util/Configuration.hpp"

#include <fstream>
#include <sstream>

#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Json.hpp"

namespace app {

Configuration& Configuration::sharedInstance() {
    static Configuration instance;  // created once, thread-safe
    return instance;
}

Configuration::Configuration() : info_(nlohmann::json::object()) {
    auto path = platform::Bundle::main().pathForResource("Configuration", "json");
    if (!path) return;
    std::ifstream in(*path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (auto parsed = platform::json::parse(text.str()); parsed && parsed->is_object())
        info_ = std::move(parsed).value();
}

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
