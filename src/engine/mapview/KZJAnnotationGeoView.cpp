#include "engine/mapview/KZJAnnotationGeoView.hpp"

#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/mapview/KZJAnnotation.hpp"
#include "engine/mapview/KZJMapView.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/Geometry.hpp"

namespace engine {

std::shared_ptr<KZJAnnotationGeoView> KZJAnnotationGeoView::create(const std::shared_ptr<KZJAnnotation>& annotation,
                                                                   const std::string& reuseIdentifier) {
    std::shared_ptr<KZJAnnotationGeoView> view(new KZJAnnotationGeoView(annotation, reuseIdentifier));
    auto map = annotation ? annotation->mapView() : nullptr;
    if (auto geo = map ? map->geoView() : nullptr) {
        geo->removeFromSuperview();
        geo->setFrame({0, 0, geo->frame().size.width, geo->frame().size.height});
        view->setFrame({0, 0, geo->frame().size.width, geo->frame().size.height});
        view->addSubview(geo);
        view->geoView_ = geo;
    }
    if (!map) return view;
    std::weak_ptr<KZJAnnotationGeoView> weak = view;
    // Geo-data loads of the map's engine post from their own threads; views are touched on
    // the main thread only (and never kept alive, even for a moment, by another thread).
    view->redrawObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
        gRedrawGeoObjectsNotificationName, &map->settings(),
        [weak](const platform::Notification&) {
            if (auto self = weak.lock()) self->redraw();
        },
        platform::NotificationCenter::Delivery::MainQueue);
    return view;
}

KZJAnnotationGeoView::KZJAnnotationGeoView(std::shared_ptr<KZJAnnotation> annotation,
                                           const std::string& reuseIdentifier)
    : AnnotationView(std::move(annotation), reuseIdentifier) {
    setAutoresizesSubviews(false);
    setOpaque(false);
    setBackgroundColor(platform::ui::Color::clear());
    // Taps reach the geo objects through the map's gesture notifications; the carrier itself
    // must never be hit or selected, or it would swallow every tap on the map.
    setUserInteractionEnabled(false);
    setEnabled(false);
}

void KZJAnnotationGeoView::redraw() {
    if (auto geo = geoView()) geo->setNeedsDisplay();
}

void KZJAnnotationGeoView::layoutSubviews() {
    AnnotationView::layoutSubviews();
    auto geo = geoView();
    if (!geo || geo->superview() != this) return;
    // The map gives the geo view its own frame; inside the carrier it starts at the corner.
    const auto size = geo->frame().size;
    if (geo->frame().origin.x != 0 || geo->frame().origin.y != 0) geo->setFrame({0, 0, size.width, size.height});
    if (frame().size.width != size.width || frame().size.height != size.height) {
        const auto c = center();
        setFrame({c.x - size.width / 2, c.y - size.height / 2, size.width, size.height});
    }
}

void KZJAnnotationGeoView::drawRect(_cairo*, platform::ui::Rect) {}

}  // namespace engine
