#pragma once

#include <memory>

#include "engine/radar/RadarData.hpp"
#include "engine/radar/RadarSite.hpp"
#include "platform/foundation/OperationQueue.hpp"
#include "platform/foundation/Result.hpp"

namespace engine {

class RadarDataController;

/// What a radar download tells its delegate, on the download's thread (a cancellation on
/// a thread of its own).
class RadarDataDownloadProtocol {
public:
    virtual ~RadarDataDownloadProtocol() = default;
    virtual void downloadStarted(const RadarSite& site) = 0;
    /// The scan, or why it could not be had (fetched or read).
    virtual void downloadFinished(const RadarSite& site, platform::Result<std::shared_ptr<RadarData>> data) = 0;
    virtual void downloadCanceled(const RadarSite& site) = 0;
};

/// Fetches the newest scan of one site: gives the site to the data controller (so the
/// metadata is read afresh), requests the current scan and parses it. A cancelled
/// download reports no result, only its cancellation.
class KZJRadarDataDownloadOperation : public platform::Operation {
public:
    explicit KZJRadarDataDownloadOperation(RadarSite site) : radarObject_(std::move(site)) {}

    void setDelegate(std::weak_ptr<RadarDataDownloadProtocol> delegate) { delegate_ = std::move(delegate); }
    void setRadarDataController(std::shared_ptr<RadarDataController> controller) {
        radarDataController_ = std::move(controller);
    }
    const RadarSite& radarObject() const { return radarObject_; }

    void cancel() override;

protected:
    void main() override;

private:
    std::weak_ptr<RadarDataDownloadProtocol> delegate_;
    std::shared_ptr<RadarDataController> radarDataController_;
    RadarSite radarObject_;
};

}  // namespace engine
