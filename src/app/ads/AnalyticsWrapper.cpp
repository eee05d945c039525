/*
 * Forwards usage events to the shared native-ads service and keeps no state of its own. Events
 * about a content item go through one method, which merges the item's type and origin into the
 * event's fields before sending.
 */
#include "app/ads/AnalyticsWrapper.hpp"

#include "platform/ads/NativeAdsService.hpp"

namespace app {

void AnalyticsWrapper::logEvent(const std::string& name) {
    platform::ads::NativeAdsService::shared().logEvent(name);
}

void AnalyticsWrapper::logEventWithParameters(const std::string& name, const nlohmann::json& parameters) {
    platform::ads::NativeAdsService::shared().logEvent(name, parameters);
}

// Passing no parameters makes the event carry the two item fields alone, or an empty object when
// the item is null.
void AnalyticsWrapper::logEventWithContentItem(const std::string& name, const ContentItemPtr& item) {
    logEventWithParametersAndContentItem(name, std::nullopt, item);
}

void AnalyticsWrapper::logEventWithParametersAndContentItem(const std::string& name,
                                                            std::optional<nlohmann::json> parameters,
                                                            const ContentItemPtr& item) {
    // Anything but a JSON object, such as an array, is replaced by an empty object, because text
    // keys can't be set on it. The item's fields are written afterwards, so they win over
    // parameters with the same keys.
    nlohmann::json fields = parameters && parameters->is_object() ? *parameters : nlohmann::json::object();
    if (item) {
        // An item without a type or origin logs empty texts rather than dropping the keys.
        fields["article_type"] = item->type();
        fields["article_origin"] = item->source();
    }
    platform::ads::NativeAdsService::shared().logEvent(name, fields);
}

}  // namespace app
