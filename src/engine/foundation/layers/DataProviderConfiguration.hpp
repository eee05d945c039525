#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Which data provider serves a layer, overlay or category, and with which identifiers.
class DataProviderConfiguration {
public:
    enum : std::int32_t { kNoProvider = 0, kTileService = 1, kTrafficService = 2 };

    std::int32_t dataProviderType() const { return dataProviderType_; }
    void setDataProviderType(std::int32_t type) { dataProviderType_ = type; }

    /// Provider parameters by name; the map lives as long as the configuration.
    std::map<std::string, std::string, std::less<>>& parameters() { return parameters_; }
    const std::map<std::string, std::string, std::less<>>& parameters() const { return parameters_; }

    /// The parameter's value, or nothing when it is not configured.
    std::optional<std::string> parameter(std::string_view name) const {
        auto it = parameters_.find(name);
        if (it == parameters_.end()) return std::nullopt;
        return it->second;
    }

private:
    std::int32_t dataProviderType_ = kNoProvider;
    std::map<std::string, std::string, std::less<>> parameters_;
};

}  // namespace engine
