/*
 * Builds the station's marker view, taking its image from the application settings and giving it a
 * tap recogniser of its own.
 */
#include "engine/mapview/KZJAnnotationStationLocation.hpp"

#include "engine/foundation/settings/ApplicationSettingsDelegate.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "platform/ui/GestureRecognizer.hpp"

namespace engine {

std::shared_ptr<KZJAnnotationStationLocation> KZJAnnotationStationLocation::create(
    std::shared_ptr<platform::map::Annotation> annotation, const KZJSettings& settings,
    const std::string& reuseIdentifier) {
    std::shared_ptr<KZJAnnotationStationLocation> view(
        new KZJAnnotationStationLocation(std::move(annotation), reuseIdentifier));
    if (const auto& app = settings.appSettings()) {
        // The choice rests on the type alone: once the delegate is a StationLocationDotSource, its
        // result is used as it is, without falling back to getLocationDot().
        auto* stationDot = dynamic_cast<StationLocationDotSource*>(app.get());
        view->setImage(stationDot ? stationDot->getStationLocationDot() : app->getLocationDot(settings));
    }
    // The view holds the recogniser, so a strong capture would form a cycle that keeps both alive.
    std::weak_ptr<KZJAnnotationStationLocation> weak = view;
    auto tap = std::make_shared<platform::ui::TapGestureRecognizer>([weak](platform::ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->onTapped();
    });
    view->addGestureRecognizer(tap);
    return view;
}

}  // namespace engine
