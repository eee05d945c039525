#pragma once

#include <vector>

#include "engine/geodata/objects/KZJAreaObject.hpp"

namespace engine {

/// The outline lists that area families build after parsing, so their drawers can stroke a
/// multi-part area without the segments that only join its parts. A separator point
/// (`gWnWSeparationPointValue` as latitude and longitude) ends one part.
namespace GeoOutlines {

using Coordinate = KZJAreaObject::Coordinate;

/// A warning area's outline: the ring closed with its first vertex, with separators cut into
/// every stretch that runs from A through B and back along B to A (at least four vertices
/// between the two A's), so the doubled connecting segments are not drawn: A, separator,
/// B, ..., B, separator, A. Empty when the ring has no such stretch.
std::vector<Coordinate> watchesAndWarnings(const std::vector<Coordinate>& areaPoints);

/// A marine zone's outline: the vertices between the first and the last, with a separator
/// wherever the ring comes back to its first vertex. Empty when it never does, or for fewer
/// than three vertices.
std::vector<Coordinate> marineForecast(const std::vector<Coordinate>& areaPoints);

}  // namespace GeoOutlines

}  // namespace engine
