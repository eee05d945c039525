#include "engine/geodata/families/GeoFlightRoutePositionObject.hpp"

namespace engine {}  // namespace engine
