#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/geodata/objects/GeoObject.hpp"
#include "platform/foundation/Error.hpp"

namespace engine {

class GeoDecluttering;
class GeoSharedDownload;
class KZJOverlay;
struct KZJSettingsSnapshot;

/// What one load of a manager reads, taken on the main thread when the load is queued: the
/// feature address (built there from the overlay's configuration, selection, parameters and
/// version and from the map's region), a copy of the overlay as it then was, and the engine's
/// settings snapshot. The load thread reads nothing else the main thread may change.
struct GeoLoadRequest {
    /// The manager's count of loads queued; a result of an older one is stale.
    std::uint64_t generation = 0;
    std::optional<std::string> url;
    std::shared_ptr<const KZJOverlay> overlay;
    std::shared_ptr<const KZJSettingsSnapshot> settings;
    /// Whether the manager held objects when the load was queued (a shipped file is read once).
    bool hadObjects = false;
    /// The download of `url` this load shares with the other overlays' loads of the same
    /// address queued meanwhile; none: the load fetches on its own.
    std::shared_ptr<GeoSharedDownload> download;
    /// Whether a user's action asked for it (the overlay switched on, a forced refresh, the map
    /// moved to an area not loaded): such a load goes past the manager's back-off.
    bool askedByUser = false;

    /// Whether `other` would load the same thing (same address, same request parameters).
    bool loadsSameAs(const GeoLoadRequest& other) const;
};

/// What a load thread hands back to the main thread, which applies it to its manager.
struct GeoLoadResult {
    std::uint64_t generation = 0;
    /// Whether the load ran to the point of announcing the overlay's objects again.
    bool announce = false;
    /// The objects of a whole, well-formed document (none after a failed load: the kept
    /// objects stay), unless they were decluttered into `decluttering`.
    std::optional<GeoObjectList> objects;
    std::shared_ptr<GeoDecluttering> decluttering;
    /// Why the load gave no objects: the download's error (the transport's, or
    /// `kGeoDocumentErrorDomain` with the service's status) or the document's
    /// (`kGeoDocumentErrorDomain`); none when it did. Logged where it was found, on the load
    /// thread; applying the result keeps the previous objects and announces them again.
    std::optional<platform::Error> error;
};

}  // namespace engine
