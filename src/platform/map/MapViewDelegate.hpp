#pragma once

#include <memory>
#include <vector>

#include "platform/foundation/Error.hpp"

namespace platform::map {

class Annotation;
class AnnotationView;
class MapView;
class Overlay;
class OverlayView;

/// What a map view tells and asks its delegate, on the main thread. Every call is optional.
class MapViewDelegate {
public:
    virtual ~MapViewDelegate() = default;

    virtual void regionWillChangeAnimated(MapView&, bool /*animated*/) {}
    virtual void regionDidChangeAnimated(MapView&, bool /*animated*/) {}
    /// None: the map shows its default marker.
    virtual std::shared_ptr<AnnotationView> viewForAnnotation(MapView&, const std::shared_ptr<Annotation>&) {
        return nullptr;
    }
    /// None: the overlay is not drawn.
    virtual std::shared_ptr<OverlayView> viewForOverlay(MapView&, const std::shared_ptr<Overlay>&) { return nullptr; }
    virtual void didAddAnnotationViews(MapView&, const std::vector<std::shared_ptr<AnnotationView>>&) {}
    virtual void didAddOverlayViews(MapView&, const std::vector<std::shared_ptr<OverlayView>>&) {}
    virtual void didSelectAnnotationView(MapView&, AnnotationView&) {}
    virtual void didDeselectAnnotationView(MapView&, AnnotationView&) {}
    /// Tiles of the visible area began to be drawn, and all of them are done.
    virtual void willStartLoadingMap(MapView&) {}
    virtual void didFinishLoadingMap(MapView&) {}
    /// In place of `didFinishLoadingMap` when the map's own data could not be loaded.
    virtual void didFailLoadingMap(MapView&, const platform::Error&) {}
};

}  // namespace platform::map
