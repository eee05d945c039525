/*
 * Stands where a registry would be without holding one: `track` asks for the shared tracker, gets
 * null and drops the report, so no image is retained here.
 */
#include "engine/foundation/images/KZJImageTracker.hpp"

namespace engine {

std::shared_ptr<KZJImageTracker> KZJImageTracker::sharedImageTracker() {
    return nullptr;
}

void KZJImageTracker::track(const std::shared_ptr<platform::ui::Image>& image, const std::string& name) {
    if (auto tracker = sharedImageTracker()) tracker->addImage(image, name);
}

void KZJImageTracker::addImage(const std::shared_ptr<platform::ui::Image>&, const std::string&) {}

void KZJImageTracker::reportMemoryUsage(const std::string&) {}

std::optional<std::string> KZJImageTracker::description() const {
    return std::nullopt;
}

}  // namespace engine
