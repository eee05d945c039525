#pragma once

#include <functional>
#include <memory>

#include "platform/foundation/OperationQueue.hpp"

namespace engine {

class KZJDataProviderProtocol;
class KZJGeoObjectManager;

/// One load of a manager's overlay: asks the overlay's data provider for the feature URL at
/// the zoom level the load was queued for, hands it to the manager and makes the manager
/// load, read and declutter. The manager counts as busy from the operation's creation to its
/// destruction, so at most one load per manager is queued or running.
class KZJLoadGeoObjectOperation : public platform::Operation {
public:
    using ProviderForType = std::function<std::shared_ptr<KZJDataProviderProtocol>(int type)>;

    KZJLoadGeoObjectOperation(std::shared_ptr<KZJGeoObjectManager> manager, int zoom, ProviderForType providerForType);
    ~KZJLoadGeoObjectOperation() override;

    const std::shared_ptr<KZJGeoObjectManager>& geoObjMng() const { return manager_; }

protected:
    void main() override;

private:
    std::shared_ptr<KZJGeoObjectManager> manager_;
    int zoom_;
    ProviderForType providerForType_;
};

}  // namespace engine
