#pragma once

#include <memory>
#include <vector>

namespace platform::map {
class Annotation;
class AnnotationView;
class Overlay;
class OverlayView;
}  // namespace platform::map

namespace engine {

/// An engine part that draws over a map from above the map view's folder (the sweeping
/// radar with its arm and range rings): the map view controller asks it for the views of
/// its own overlays and annotations and tells it of region changes. Main thread.
class KZJMapAccessory {
public:
    virtual ~KZJMapAccessory() = default;
    /// Null for an overlay that is not this part's.
    virtual std::shared_ptr<platform::map::OverlayView> viewForOverlay(
        const std::shared_ptr<platform::map::Overlay>& overlay) = 0;
    /// Null for an annotation that is not this part's.
    virtual std::shared_ptr<platform::map::AnnotationView> viewForAnnotation(
        const std::shared_ptr<platform::map::Annotation>& annotation) = 0;
    /// The map's region has changed.
    virtual void regionDidChange() = 0;
    /// The map has shown these annotation views (the part may reorder its own among them).
    virtual void didAddAnnotationViews(const std::vector<std::shared_ptr<platform::map::AnnotationView>>& views) {
        (void)views;
    }
};

}  // namespace engine
