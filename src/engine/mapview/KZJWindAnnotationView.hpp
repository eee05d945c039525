#pragma once

#include <memory>

#include "platform/map/AnnotationView.hpp"
#include "platform/ui/Geometry.hpp"

namespace engine {

/// The view of a wind annotation: it shows the given drawing view (the wind animation's
/// GL view) at that view's size.
class KZJWindAnnotationView : public platform::map::AnnotationView {
public:
    KZJWindAnnotationView(std::shared_ptr<platform::map::Annotation> annotation,
                          const std::shared_ptr<platform::ui::View>& glView);
    void drawRect(_cairo* cr, platform::ui::Rect rect) override;
};

}  // namespace engine
