#include "engine/mapview/KZJWindAnnotationView.hpp"

#include "platform/ui/Color.hpp"
#include "platform/ui/Geometry.hpp"

namespace engine {

KZJWindAnnotationView::KZJWindAnnotationView(std::shared_ptr<platform::map::Annotation> annotation,
                                             const std::shared_ptr<platform::ui::View>& glView)
    : AnnotationView(std::move(annotation)) {
    setOpaque(false);
    setBackgroundColor(platform::ui::Color::clear());
    if (!glView) return;
    setFrame(glView->frame());
    glView->setFrame({0, 0, glView->frame().size.width, glView->frame().size.height});
    addSubview(glView);
}

// Without a GL view the annotation shows nothing rather than the default marker.
void KZJWindAnnotationView::drawRect(_cairo*, platform::ui::Rect) {}

}  // namespace engine
