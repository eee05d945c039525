#include "engine/geodata/GeoFlightRoutePositionObject.hpp"

namespace engine {}  // namespace engine
