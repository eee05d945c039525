#pragma once

#include <memory>

#include "engine/foundation/images/KZJStationResources.hpp"
#include "engine/foundation/util/KZJConstants.hpp"

namespace platform::net {
class HttpClient;
}

namespace engine {

class ApplicationSettingsDelegate;
class CalloutViewCreatorProtocol;

/// The units the user chose for the readings a callout shows, as the engine settings hold
/// them: temperature 0 Fahrenheit (else Celsius), wind 0 mph / 1 km/h / 2 knots, pressure 0
/// inches (else millibars), distance 0 miles / 1 km / 2 nautical miles, short distance 1
/// metres (else feet).
struct GeoCalloutUnits {
    int temperature = 0, wind = 0, pressure = 0, distanceMKm = 0, distanceFM = 0;
};

/// What an object's callout cell shows of the settings of the engine whose map it is on,
/// taken by the drawer that hit the object when the cell is made (main thread), so two
/// engines' callouts each follow their own choices. The default is an engine with nothing
/// configured: imperial units, no service addresses, no client, no callout creator, no settings
/// delegate, no station resources.
struct GeoCalloutSettings {
    GeoCalloutUnits units;
    /// The weather services the cell fetches its details from (marine forecasts, storm cells).
    KZJServiceAddresses addresses;
    /// The engine's client the cell fetches them with; null: nothing is fetched.
    std::shared_ptr<platform::net::HttpClient> http;
    /// The callout creator of the configured overlay of the object's data type; null: none.
    std::shared_ptr<CalloutViewCreatorProtocol> calloutCreator;
    /// The host's settings delegate (it reads the hurricanes' advisory times); null: none.
    std::shared_ptr<ApplicationSettingsDelegate> appSettings;
    /// The station resources the cell's icons and legends are found in.
    KZJStationResources resources;
};

}  // namespace engine
