/*
 * Answers the host's questions about one category from two objects: the container overlay gives
 * the position and the active state, the category gives its name. The raw name serves as the id,
 * and its localized form is the text to show.
 */
#include "engine/sdk/KZJCategoryAdapter.hpp"

#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/foundation/layers/KZJOverlayCategory.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/sdk/KZJOverlayAdapter.hpp"
#include "platform/foundation/Bundle.hpp"

namespace engine {

KZJCategoryAdapter::KZJCategoryAdapter(std::shared_ptr<KZJOverlay> overlay,
                                       std::shared_ptr<KZJOverlayCategory> category, const KZJSettings& settings)
    : overlay_(std::move(overlay)), category_(std::move(category)), settings_(settings) {}

int KZJCategoryAdapter::index() const {
    return indexOfOverlay(settings_, overlay_);
}

std::optional<std::string> KZJCategoryAdapter::getName() const {
    return platform::localized(category_->name());
}

std::optional<std::string> KZJCategoryAdapter::getID() const {
    return category_->name();
}

bool KZJCategoryAdapter::isActive() const {
    // The container keeps the selection, so it is asked by the category's name.
    return overlay_->isActiveCategory(category_->name());
}

}  // namespace engine
