#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Image.hpp"

namespace engine {

/// The engine's image registry. The engine reports the images it loads and draws here, but
/// keeps no registry: there is no shared tracker, so the reports go nowhere and cost
/// nothing. `track` is how the engine reports.
class KZJImageTracker {
public:
    /// None: the engine runs without a registry.
    static std::shared_ptr<KZJImageTracker> sharedImageTracker();
    /// Reports `image` under `name` to the shared tracker, when there is one.
    static void track(const std::shared_ptr<platform::ui::Image>& image, const std::string& name);

    void addImage(const std::shared_ptr<platform::ui::Image>& image, const std::string& name);
    void reportMemoryUsage(const std::string& prefix);
    std::optional<std::string> description() const;
};

}  // namespace engine
