#pragma once

#include "engine/sdk/KZJMapObjectWrapper.hpp"

namespace engine {

class KZJOverlay;
class KZJOverlayCategory;
class KZJSettings;

/// One category of the category container overlay as the host app sees it.
class KZJCategoryAdapter : public KZJMapObjectWrapper {
public:
    /// `settings` holds the overlay list the index refers to and outlives the adapter.
    KZJCategoryAdapter(std::shared_ptr<KZJOverlay> overlay, std::shared_ptr<KZJOverlayCategory> category,
                       const KZJSettings& settings);

    const std::shared_ptr<KZJOverlay>& overlay() const { return overlay_; }
    const std::shared_ptr<KZJOverlayCategory>& category() const { return category_; }

    /// The container's position in the settings' overlay list: every category of one
    /// container answers the same index.
    int index() const override;
    std::optional<std::string> getName() const override;
    std::optional<std::string> getID() const override;
    /// Whether the container has this category switched on.
    bool isActive() const override;

private:
    std::shared_ptr<KZJOverlay> overlay_;
    std::shared_ptr<KZJOverlayCategory> category_;
    const KZJSettings& settings_;
};

}  // namespace engine
