#pragma once

#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

namespace app {

/// The app's resource "Configuration.json": keys of outside services that are settings,
/// not code. A missing file gives an empty dictionary and empty settings.
class Configuration {
public:
    static Configuration& sharedInstance();

    const nlohmann::json& info() const { return info_; }

    std::string geminiApiKey() const;
    std::string geminiAdSpace() const;
    std::string yahooSearchAppId() const;
    std::string tumblrApiKey() const;
    std::string tumblrBlogName() const;

private:
    Configuration();
    std::string text(const char* key) const;

    nlohmann::json info_;
};

}  // namespace app
