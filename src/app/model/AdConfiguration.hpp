/*
 * Keeps the ad-unit texts of one configuration as independent optional values, filled from JSON or
 * through setters. The JSON form doubles as the archive form: encode hands out dictionary, and
 * decode reads it back. Objects are passed around by shared pointer, so a setter call is seen by
 * everyone who holds the same configuration.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace app {

/// A set of ad-unit ids, referenced by id from the station, navigation items and
/// sub-categories. Every field is optional; archive and dictionary keys are the JSON keys.
class AdConfiguration {
public:
    // Does not return null: data without usable fields still gives an object.
    static std::shared_ptr<AdConfiguration> adConfigurationWithData(const nlohmann::json& data);
    AdConfiguration() = default;
    // Explicit, so that a JSON value is not turned into a configuration by accident in a call or
    // comparison.
    explicit AdConfiguration(const nlohmann::json& data);

    const std::optional<std::string>& configID() const { return configID_; }
    // Takes the value by copy and moves it in; passing nullopt clears the field. The other setters
    // work alike.
    void setConfigID(std::optional<std::string> v) { configID_ = std::move(v); }
    const std::optional<std::string>& banner() const { return banner_; }
    void setBanner(std::optional<std::string> v) { banner_ = std::move(v); }
    const std::optional<std::string>& largeBanner() const { return largeBanner_; }
    void setLargeBanner(std::optional<std::string> v) { largeBanner_ = std::move(v); }
    const std::optional<std::string>& tile() const { return tile_; }
    void setTile(std::optional<std::string> v) { tile_ = std::move(v); }
    const std::optional<std::string>& inLine() const { return inLine_; }
    void setInLine(std::optional<std::string> v) { inLine_ = std::move(v); }
    const std::optional<std::string>& preRoll() const { return preRoll_; }
    void setPreRoll(std::optional<std::string> v) { preRoll_ = std::move(v); }
    const std::optional<std::string>& postRoll() const { return postRoll_; }
    void setPostRoll(std::optional<std::string> v) { postRoll_ = std::move(v); }

    nlohmann::json dictionary() const;
    nlohmann::json encode() const { return dictionary(); }
    static std::shared_ptr<AdConfiguration> decode(const nlohmann::json& archive);
    std::string description() const;

private:
    // No field depends on another, so any combination of set and unset values is valid.
    std::optional<std::string> configID_, banner_, largeBanner_, tile_, inLine_, preRoll_, postRoll_;
};

using AdConfigurationPtr = std::shared_ptr<AdConfiguration>;

}  // namespace app
