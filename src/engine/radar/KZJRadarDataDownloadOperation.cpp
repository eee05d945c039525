#include "engine/radar/KZJRadarDataDownloadOperation.hpp"

#include "engine/radar/RadarDataController.hpp"
#include "platform/foundation/RunLoop.hpp"

namespace engine {

// The delegate (the sweeping radar's manager) owns views and waits for its own queue when it
// goes, so a worker's reference to it is always dropped on the main thread.

void KZJRadarDataDownloadOperation::main() {
    if (auto delegate = delegate_.lock()) {
        delegate->downloadStarted(radarObject_);
        platform::releaseOnMain(std::move(delegate));
    }
    if (!radarDataController_) return;
    radarDataController_->setRadarObject(radarObject_);
    auto bytes = radarDataController_->radarDataJSONForCurrentMetaDataObject();
    if (isCancelled()) return;
    auto data = RadarDataController::parseRadarDataReply(bytes);
    if (isCancelled()) return;
    if (auto delegate = delegate_.lock()) {
        delegate->downloadFinished(radarObject_, std::move(data));
        platform::releaseOnMain(std::move(delegate));
    }
}

void KZJRadarDataDownloadOperation::cancel() {
    Operation::cancel();
    // The message goes out on another thread, so a canceller holding its own lock never
    // waits for the delegate's.
    std::weak_ptr<RadarDataDownloadProtocol> delegate = delegate_;
    RadarSite site = radarObject_;
    platform::OperationQueue::global().addOperation([delegate, site] {
        if (auto d = delegate.lock()) {
            d->downloadCanceled(site);
            platform::releaseOnMain(std::move(d));
        }
    });
}

}  // namespace engine
