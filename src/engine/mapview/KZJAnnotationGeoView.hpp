#pragma once

#include <memory>

#include "platform/foundation/NotificationCenter.hpp"
#include "platform/map/AnnotationView.hpp"
#include "platform/ui/Geometry.hpp"

namespace engine {

class KZJAnnotation;

/// The carrier of the geo overlay view: the view of an annotation at the map's centre whose
/// only subview is the map's geo overlay view, so the features move with the map content
/// while the user pans. It is as large as the geo view, so once the controller has put the
/// carrier back on the map's centre the geo view covers the map exactly. Main thread only.
class KZJAnnotationGeoView : public platform::map::AnnotationView {
public:
    /// Takes the geo overlay view of the annotation's map (from wherever it is shown).
    static std::shared_ptr<KZJAnnotationGeoView> create(const std::shared_ptr<KZJAnnotation>& annotation,
                                                        const std::string& reuseIdentifier = {});

    /// Redraws the geo overlay view. "redrawGeoObjectsNotificationName" (posted on any
    /// thread) reaches it on the main thread.
    void redraw();
    /// The carried view; none when the map has none.
    std::shared_ptr<platform::ui::View> geoView() const { return geoView_.lock(); }
    /// Follows the geo view's size.
    void layoutSubviews() override;
    void drawRect(_cairo* cr, platform::ui::Rect rect) override;

private:
    KZJAnnotationGeoView(std::shared_ptr<KZJAnnotation> annotation, const std::string& reuseIdentifier);

    std::weak_ptr<platform::ui::View> geoView_;
    platform::ObserverToken redrawObserver_;
};

}  // namespace engine
