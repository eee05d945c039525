#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace app {

class AppContext;

/// The app's resource "Configuration.json": keys of outside services that are settings,
/// not code. A missing file gives an empty dictionary and empty settings. The runner's
/// assembly reads it once and installs it in the app context.
class Configuration {
public:
    /// The bundle's file as it is now.
    static Configuration fromBundle();
    /// What the assembly installed in `context` (empty when it installed none). Defined with
    /// the context (src/app/context), which this folder may not include.
    static const Configuration& sharedInstance(const AppContext& context);

    explicit Configuration(nlohmann::json info = nlohmann::json::object());

    const nlohmann::json& info() const { return info_; }

    std::string geminiApiKey() const;
    std::string geminiAdSpace() const;
    std::string yahooSearchAppId() const;
    std::string tumblrApiKey() const;
    std::string tumblrBlogName() const;

private:
    std::string text(const char* key) const;

    nlohmann::json info_;
};

}  // namespace app
