#pragma once

#include <memory>
#include <string_view>

#include "engine/geodata/managers/KZJGeoObjectManager.hpp"

namespace engine {

/// Traffic incidents from the traffic service's incidents reply: a root of
/// any name whose first child element holds the "Incident" elements. Every incident
/// compares equal, so the halving insert puts each at (count - 1) / 2 of the list so far.
/// A well-formed reply replaces the incidents wholesale (an empty container, or a root
/// without children, empties them); an unreadable one keeps the previous incidents.
class GeoTrafficIncidentsObjectManager : public KZJGeoObjectManager {
public:
    /// Incidents one reply may hold: a larger reply is read up to this many.
    static constexpr std::size_t kMaxIncidents = 20000;

    platform::Result<GeoObjectList> readObjects(std::string_view data) override;

protected:
    friend class KZJGeoObjectManager;
    using KZJGeoObjectManager::KZJGeoObjectManager;
};

}  // namespace engine
