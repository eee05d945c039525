#pragma once

#include <functional>
#include <memory>

#include "engine/geodata/managers/GeoLoadRequest.hpp"
#include "platform/foundation/OperationQueue.hpp"

namespace engine {

class KZJDataProviderProtocol;
class KZJGeoObjectManager;

/// One load of a manager's overlay, over the request the main thread took when it queued the
/// load (the feature address, the overlay's copy, the settings): the manager loads, reads and
/// declutters on the load thread, and the result goes to `deliver` (on the load thread; the
/// owner hands it to the main thread). An operation cancelled before it ran delivers an empty
/// result, so its manager is never left busy.
class KZJLoadGeoObjectOperation : public platform::Operation {
public:
    using ProviderForType = std::function<std::shared_ptr<KZJDataProviderProtocol>(int type)>;
    using Deliver = std::function<void(GeoLoadResult)>;

    KZJLoadGeoObjectOperation(std::shared_ptr<KZJGeoObjectManager> manager,
                              std::shared_ptr<const GeoLoadRequest> request, Deliver deliver);

    const std::shared_ptr<KZJGeoObjectManager>& geoObjMng() const { return manager_; }

protected:
    void main() override;

private:
    std::shared_ptr<KZJGeoObjectManager> manager_;
    std::shared_ptr<const GeoLoadRequest> request_;
    Deliver deliver_;
    GeoLoadResult result_;
};

}  // namespace engine
