#include "engine/geodata/managers/KZJLoadGeoObjectOperation.hpp"

#include "engine/geodata/managers/KZJGeoObjectManager.hpp"
#include "platform/ui/SystemIntents.hpp"

namespace engine {

KZJLoadGeoObjectOperation::KZJLoadGeoObjectOperation(std::shared_ptr<KZJGeoObjectManager> manager,
                                                     std::shared_ptr<const GeoLoadRequest> request, Deliver deliver)
    : manager_(std::move(manager)), request_(std::move(request)), deliver_(std::move(deliver)) {
    result_.generation = request_->generation;
    // The completion runs after `main`, or in its stead for an operation cancelled first.
    setCompletionBlock([this] {
        if (deliver_) deliver_(std::move(result_));
    });
}

void KZJLoadGeoObjectOperation::main() {
    const platform::ui::NetworkActivityScope activity;
    result_ = manager_->load(*request_);
}

}  // namespace engine
