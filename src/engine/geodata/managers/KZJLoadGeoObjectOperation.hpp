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
/// destruction, so at most one load per manager is queued or running. A refresh asked for
/// meanwhile is dropped; when it was asked because the overlay's request parameters changed
/// (the traffic screen moving the incidents' centre), the operation loads once more for them.
class KZJLoadGeoObjectOperation : public platform::Operation {
public:
    using ProviderForType = std::function<std::shared_ptr<KZJDataProviderProtocol>(int type)>;

    KZJLoadGeoObjectOperation(std::shared_ptr<KZJGeoObjectManager> manager, int zoom, ProviderForType providerForType);
    ~KZJLoadGeoObjectOperation() override;

    const std::shared_ptr<KZJGeoObjectManager>& geoObjMng() const { return manager_; }

protected:
    void main() override;

private:
    /// Loads for parameters that keep changing stop after this many passes.
    static constexpr int kMaxPasses = 3;
    void load();

    std::shared_ptr<KZJGeoObjectManager> manager_;
    int zoom_;
    ProviderForType providerForType_;
};

}  // namespace engine
