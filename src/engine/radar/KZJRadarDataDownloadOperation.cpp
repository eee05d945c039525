#include "engine/radar/KZJRadarDataDownloadOperation.hpp"

#include "engine/radar/RadarDataController.hpp"
#include "platform/foundation/RunLoop.hpp"

namespace engine {
namespace {

// The delegate (the sweeping radar's manager) owns views and waits for its own queue when it
// goes: if its owner let go while a worker held it, its last reference must be dropped on the
// main thread, never on the worker.
void letGoOnMain(std::shared_ptr<RadarDataDownloadProtocol> delegate) {
    if (delegate) platform::dispatchMain([delegate = std::move(delegate)] {});
}

}  // namespace

void KZJRadarDataDownloadOperation::main() {
    if (auto delegate = delegate_.lock()) {
        delegate->downloadStarted(radarObject_);
        letGoOnMain(std::move(delegate));
    }
    if (!radarDataController_) return;
    radarDataController_->setRadarObject(radarObject_);
    auto bytes = radarDataController_->radarDataJSONForCurrentMetaDataObject();
    if (isCancelled()) return;
    auto data = RadarDataController::parseRadarDataReply(bytes);
    if (isCancelled()) return;
    if (auto delegate = delegate_.lock()) {
        delegate->downloadFinished(radarObject_, std::move(data));
        letGoOnMain(std::move(delegate));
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
            letGoOnMain(std::move(d));
        }
    });
}

}  // namespace engine
