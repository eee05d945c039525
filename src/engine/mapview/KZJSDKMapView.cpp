/*
 * Delegates map creation to the context's factory, naming no concrete map class.
 */
#include "engine/mapview/KZJSDKMapView.hpp"

#include "engine/context/KZJEngineContext.hpp"

namespace engine {

std::shared_ptr<KZJSDKMapView> makeKZJSDKMapView(const std::shared_ptr<KZJEngineContext>& context) {
    // `context` must not be null; only the factory is checked.
    const auto& factory = context->mapViewFactory();
    return factory ? factory(context) : nullptr;
}

}  // namespace engine
