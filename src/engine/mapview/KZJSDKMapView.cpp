#include "engine/mapview/KZJSDKMapView.hpp"

#include <mutex>

#include "engine/datasources/KZJEngineContext.hpp"

namespace engine {

namespace {

std::mutex& factoryMutex() {
    static std::mutex mutex;
    return mutex;
}

KZJSDKMapViewFactory& factorySlot() {
    static KZJSDKMapViewFactory factory;
    return factory;
}

}  // namespace

void setKZJSDKMapViewFactory(KZJSDKMapViewFactory factory) {
    std::lock_guard lock(factoryMutex());
    factorySlot() = std::move(factory);
}

std::shared_ptr<KZJSDKMapView> makeKZJSDKMapView(const std::shared_ptr<KZJEngineContext>& context) {
    KZJSDKMapViewFactory factory;
    {
        std::lock_guard lock(factoryMutex());
        factory = factorySlot();
    }
    return factory ? factory(context) : nullptr;
}

}  // namespace engine
