#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "app/ads/ContentItem.hpp"

namespace app {

/// Usage events sent to the analytics side of the native-ads service.
class AnalyticsWrapper {
public:
    static void logEvent(const std::string& name);
    static void logEventWithParameters(const std::string& name, const nlohmann::json& parameters);
    static void logEventWithContentItem(const std::string& name, const ContentItemPtr& item);
    /// Adds "article_type" and "article_origin" of the item (when given) to the parameters.
    static void logEventWithParametersAndContentItem(const std::string& name, std::optional<nlohmann::json> parameters,
                                                     const ContentItemPtr& item);
};

}  // namespace app
