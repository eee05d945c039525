#include "engine/mapview/KZJTilesDataSource.hpp"

#include <cairo.h>

#include <algorithm>
#include <optional>

#include "engine/connectivity/KZJCache.hpp"
#include "engine/connectivity/TileImageCheck.hpp"
#include "engine/connectivity/TileLoader.hpp"
#include "engine/context/KZJEngineContext.hpp"
#include "engine/datasources/KZJDataProvider.hpp"
#include "engine/foundation/layers/DataProviderConfiguration.hpp"
#include "engine/foundation/layers/KZJMultiLayer.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/settings/TilvexSettings.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/mapview/TileOutcome.hpp"
#include "engine/mapview/TilePng.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/MainThread.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/Image.hpp"

namespace engine {
namespace {

bool hasProvider(const KZJLayer& layer) {
    const auto& config = layer.dataProviderConfig();
    return config && config->dataProviderType() != DataProviderConfiguration::kNoProvider;
}

/// The provider's address of a tile; none when it has none. A tile without one is not
/// loaded, and its request fails with the others; only the log tells the provider's reason.
std::optional<std::string> tileURL(KZJDataProviderProtocol& provider, const std::string& layerId,
                                   const KZJTilePosition& position, const std::string& version) {
    const auto url = provider.urlForLayer(layerId, position, version);
    if (!url) platform::log(url.error().description);
    return url.valueOr(std::nullopt);
}

}  // namespace

KZJTilesDataSource::Environment KZJTilesDataSource::Environment::forContext(
    const std::shared_ptr<KZJEngineContext>& context) {
    Environment environment;
    environment.cache = &context->cache();
    // The registry is the context's; the download environment keeps the context alive.
    KZJDataProvider* registry = &context->dataProvider();
    environment.providerForType = [registry](int type) { return registry->providerForType(type); };
    if (auto tilvex = context->settings().tilvexSettings()) {
        environment.concurrentTileLoads = tilvex->concurrentTileLoads();
    }
    environment.download = KZJLoadTileOperation::Environment::forContext(context);
    environment.settings = &context->settings();
    return environment;
}

std::shared_ptr<KZJTilesDataSource> KZJTilesDataSource::create(std::shared_ptr<KZJMultiLayer> layer,
                                                               Environment environment) {
    if (!layer || !environment.cache) return nullptr;
    auto dataSource =
        std::shared_ptr<KZJTilesDataSource>(new KZJTilesDataSource(std::move(layer), std::move(environment)));
    dataSource->start();
    return dataSource;
}

KZJTilesDataSource::KZJTilesDataSource(std::shared_ptr<KZJMultiLayer> layer, Environment environment)
    : environment_(std::move(environment)), currentLayer_(std::move(layer)) {}

void KZJTilesDataSource::start() {
    if (currentLayer_ && currentLayer_->layers().size() > 1) {
        // Composite tiles never outlive a data source.
        cache().removeFolderForLayer(currentLayer_->cacheName());
        cache().createFolderForLayer(currentLayer_->cacheName());
    }
    for (const auto& sublayer : providedSublayers()) {
        if (environment_.providerForType)
            environment_.providerForType(sublayer->dataProviderConfig()->dataProviderType());
        // Such a sublayer caches none of its tiles; told once, as the data source starts.
        if (const auto folder = sublayer->cacheFolder(); !folder) platform::log(folder.error().description);
    }
    requests_ = KZJOperationStack::create();
    requests_->setMaxConcurrentOperationCount(
        static_cast<std::uint32_t>(environment_.concurrentTileLoads >= 1 ? environment_.concurrentTileLoads : 15));
    // Observe before the first merge: the providers update on their own threads, and an
    // update posted between a merge and the observer's registration would be lost until the
    // next poll, minutes later.
    std::weak_ptr<KZJTilesDataSource> weak = weak_from_this();
    providerObserver_ = platform::observeNotification(platform::NotificationCenter::defaultCenter(),
                                                      gDataProviderWasUpdated, nullptr, [weak] {
                                                          auto self = weak.lock();
                                                          if (!self) return;
                                                          self->mergeTimeStemps();
                                                          // The provider's own thread must not end the
                                                          // source: the engine context it keeps alive
                                                          // owns that provider.
                                                          platform::releaseOnMain(std::move(self));
                                                      });
    mergeTimeStemps();
}

KZJTilesDataSource::~KZJTilesDataSource() {
    providerObserver_.reset();
    if (requests_) requests_->cancelAllOperations();
}

void KZJTilesDataSource::waitUntilRequestsFinished() const {
    do {
        requests_->waitUntilIdle();
    } while (requests_->concurrentOperations() > 0 || !requests_->operations().empty());
}

std::vector<std::shared_ptr<KZJLayer>> KZJTilesDataSource::providedSublayers() const {
    std::vector<std::shared_ptr<KZJLayer>> out;
    if (!currentLayer_) return out;
    for (const auto& sublayer : currentLayer_->layers()) {
        if (sublayer && hasProvider(*sublayer)) out.push_back(sublayer);
    }
    return out;
}

std::shared_ptr<KZJTilesLoadingProtocol> KZJTilesDataSource::drawerDelegate() const {
    platform::checkMainThread("KZJTilesDataSource::drawerDelegate");
    return drawerDelegate_.lock();
}

void KZJTilesDataSource::setDrawerDelegate(std::weak_ptr<KZJTilesLoadingProtocol> delegate) {
    platform::checkMainThread("KZJTilesDataSource::setDrawerDelegate");
    drawerDelegate_ = std::move(delegate);
}

// MARK: - Timeline

std::size_t KZJTilesDataSource::loopsCount() const {
    std::lock_guard lock(mutex_);
    return mrlTimeStemps_.size();
}

std::vector<std::string> KZJTilesDataSource::mrlTimeStemps() const {
    std::lock_guard lock(mutex_);
    return mrlTimeStemps_;
}

std::map<std::string, std::vector<std::string>> KZJTilesDataSource::sublayersTimeStemps() const {
    std::lock_guard lock(mutex_);
    return sublayersTimeStemps_;
}

std::optional<std::string> KZJTilesDataSource::versionForLoopIndex(std::size_t loopIndex) const {
    std::lock_guard lock(mutex_);
    if (loopIndex >= mrlTimeStemps_.size()) return std::nullopt;
    return mrlTimeStemps_[loopIndex];
}

std::optional<std::string> KZJTilesDataSource::timeForIndex(std::size_t index) const {
    auto version = versionForLoopIndex(index);
    if (!version || version->size() <= 11) return std::nullopt;
    return version->substr(8, 2) + ":" + version->substr(10, 2);
}

std::optional<std::string> KZJTilesDataSource::getVersionForLayer(const KZJLayer& sublayer,
                                                                  std::size_t loopIndex) const {
    const auto layerId = sublayer.layerId();
    if (!layerId) return std::nullopt;
    std::lock_guard lock(mutex_);
    return versionForLayerLocked(*layerId, loopIndex);
}

std::optional<std::string> KZJTilesDataSource::versionForLayerLocked(const std::string& layerId,
                                                                     std::size_t loopIndex) const {
    const std::size_t merged = mrlTimeStemps_.size();
    auto it = sublayersTimeStemps_.find(layerId);
    if (it == sublayersTimeStemps_.end()) return std::nullopt;
    const auto& list = it->second;
    // The list is aligned with the merged timeline at the newest end.
    const long long index =
        static_cast<long long>(loopIndex) - (static_cast<long long>(merged) - static_cast<long long>(list.size()));
    if (index < 0 || index >= static_cast<long long>(list.size())) return std::nullopt;
    return list[static_cast<std::size_t>(index)];
}

void KZJTilesDataSource::cropSublayersTimes(std::map<std::string, std::vector<std::string>>& times, std::size_t count) {
    if (count == 0) return;
    for (auto& [id, list] : times) {
        if (list.size() > count) list.erase(list.begin(), list.end() - static_cast<std::ptrdiff_t>(count));
    }
}

void KZJTilesDataSource::mergeTimeStemps() {
    std::uint64_t merge = 0;
    {
        std::lock_guard lock(mutex_);
        merge = ++mergesStarted_;
    }
    std::map<std::string, std::vector<std::string>> lists;
    std::vector<std::string> order;  // layer ids in sublayer order
    std::vector<std::string> names, oldest;
    std::size_t merged = 0;
    for (const auto& sublayer : providedSublayers()) {
        auto provider = dataProviderForLayer(*sublayer);
        auto layerId = sublayer->layerId();
        if (!provider || !layerId) continue;
        auto versions = provider->versionsForLayer(*layerId);
        merged = std::max(merged, versions.size());
        const std::string cacheName = sublayer->cacheName();
        if (!cacheName.empty() && !versions.empty()) {
            names.push_back(cacheName);
            oldest.push_back(versions.front());
            // Downloads store into the folder; made now, not only by the later sweep.
            cache().createFolderForLayer(cacheName);
        }
        if (!lists.count(*layerId)) order.push_back(*layerId);
        lists[*layerId] = std::move(versions);
    }
    cache().sanityForLayers(names, oldest);

    std::vector<std::string> timeline;
    for (std::size_t step = 0; step < merged; ++step) {
        std::string best = "0";
        for (const auto& id : order) {
            const auto& list = lists[id];
            if (list.size() > step) best = std::max(best, list[list.size() - 1 - step]);
        }
        for (const auto& id : order) {
            auto& list = lists[id];
            if (list.size() <= step) continue;
            const std::size_t at = list.size() - 1 - step;
            // This sublayer holds its older frame for this step.
            if (list[at] != best) list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), list[at]);
        }
        timeline.insert(timeline.begin(), best);
    }
    if (timeline.empty()) return;
    cropSublayersTimes(lists, merged);
    {
        std::lock_guard lock(mutex_);
        // A merge that started later read newer versions and has already published.
        if (merge < mergePublished_) return;
        mergePublished_ = merge;
        mrlTimeStemps_ = std::move(timeline);
        sublayersTimeStemps_ = std::move(lists);
    }
    if (currentLayer_->isFutureActivated()) {
        cache().removeFolderForLayer(currentLayer_->cacheName());
        cache().createFolderForLayer(currentLayer_->cacheName());
    }
    if (environment_.settings)
        platform::NotificationCenter::defaultCenter().post(gForceTileViewRedrawing, environment_.settings);
}

// MARK: - Providers

std::shared_ptr<KZJDataProviderProtocol> KZJTilesDataSource::dataProviderForLayer(const KZJLayer& sublayer) const {
    if (!hasProvider(sublayer) || !environment_.providerForType) return nullptr;
    auto provider = environment_.providerForType(sublayer.dataProviderConfig()->dataProviderType());
    return provider && provider->isReady() ? provider : nullptr;
}

int KZJTilesDataSource::getMaxZoomForLayer(const KZJLayer& sublayer) const {
    auto provider = dataProviderForLayer(sublayer);
    auto layerId = sublayer.layerId();
    return provider && layerId ? provider->maxZoomForLayer(*layerId) : 0;
}

bool KZJTilesDataSource::supportsZoomLevel(int zoom) const {
    for (const auto& sublayer : providedSublayers()) {
        auto provider = dataProviderForLayer(*sublayer);
        if (provider && !provider->supportsZoomLevel(zoom)) return false;
    }
    return true;
}

// MARK: - Cached tiles

bool KZJTilesDataSource::isImageForTileWithPosition(const KZJTilePosition& position) const {
    auto version = versionForLoopIndex(position.loopIndex);
    return version && cache().isTileWithName(currentLayer_->cacheName(), position, version);
}

std::shared_ptr<platform::ui::Image> KZJTilesDataSource::imageForTileWithPosition(
    const KZJTilePosition& position) const {
    auto bytes = cache().tileWithName(currentLayer_->cacheName(), position, versionForLoopIndex(position.loopIndex));
    return bytes ? platform::ui::Image::fromData(*bytes).valueOr(nullptr) : nullptr;
}

std::shared_ptr<platform::ui::Image> KZJTilesDataSource::imageForLayer(const KZJLayer& sublayer,
                                                                       const KZJTilePosition& position) const {
    auto bytes = cache().tileWithName(sublayer.cacheName(), position, getVersionForLayer(sublayer, position.loopIndex));
    return bytes ? platform::ui::Image::fromData(*bytes).valueOr(nullptr) : nullptr;
}

bool KZJTilesDataSource::isAllImagesForTileWithPosition(const KZJTilePosition& position) const {
    for (const auto& sublayer : providedSublayers()) {
        auto version = getVersionForLayer(*sublayer, position.loopIndex);
        if (!version || !cache().isTileWithName(sublayer->cacheName(), position, version)) return false;
    }
    return true;
}

bool KZJTilesDataSource::isAnyImageForTileWithPosition(const KZJTilePosition& position) const {
    for (const auto& sublayer : providedSublayers()) {
        auto version = getVersionForLayer(*sublayer, position.loopIndex);
        if (version && cache().isTileWithName(sublayer->cacheName(), position, version)) return true;
    }
    return false;
}

void KZJTilesDataSource::mergeTilesForTileWithPosition(const KZJTilePosition& position) {
    platform::checkMainThread("KZJTilesDataSource::mergeTilesForTileWithPosition");
    const auto& sublayers = currentLayer_->layers();
    std::vector<std::optional<std::string>> tiles;
    for (const auto& sublayer : sublayers) {
        tiles.push_back(sublayer ? cache().tileWithName(sublayer->cacheName(), position,
                                                        getVersionForLayer(*sublayer, position.loopIndex))
                                 : std::nullopt);
    }
    // The first sublayer whose tile decodes lies on top, and its size is the composite's:
    // read from its header, so that no more than two tiles' pixels (the composite's and the
    // one being drawn) are held at once. Each tile's pixels are a quarter of a megabyte, and
    // an allocator that holds more at once gives them back to the system after every
    // composite, to fault them in again, page by page, for the next.
    for (std::size_t top = 0; top < sublayers.size(); ++top) {
        const auto size = tiles[top] ? wellFormedTileImageSize(*tiles[top]) : std::nullopt;
        if (!size) continue;
        bool topDrawn = false;
        const platform::ui::Size pixels{static_cast<double>(size->width), static_cast<double>(size->height)};
        auto composite = platform::ui::Image::draw(pixels, 1, [&](cairo_t* cr) {
            // Each piece at its own size, faded straight onto the composite: drawing it
            // through `drawInRect` with an alpha first copied it into a group surface of its own.
            for (std::size_t i = sublayers.size(); i-- > top;) {
                auto piece = tiles[i] ? platform::ui::Image::fromData(*tiles[i]).valueOr(nullptr) : nullptr;
                if (!piece) continue;
                cairo_save(cr);
                cairo_scale(cr, 1 / piece->scale(), 1 / piece->scale());
                cairo_set_source_surface(cr, piece->surface(), 0, 0);
                cairo_paint_with_alpha(cr, 1.0 - std::min<std::uint32_t>(sublayers[i]->transparency(), 100) / 100.0);
                cairo_restore(cr);
                topDrawn = i == top;
            }
        });
        // A top tile that does not decode leaves the top to the next sublayer's.
        if (!topDrawn) continue;
        if (composite) {
            cache().setTileWithName(currentLayer_->cacheName(), position, versionForLoopIndex(position.loopIndex),
                                    encodeTilePng(*composite));
        }
        return;
    }
}

// MARK: - Requests

void KZJTilesDataSource::loadImagesForTileWithPosition(const TileRequest& request) {
    platform::checkMainThread("KZJTilesDataSource::loadImagesForTileWithPosition");
    const KZJTilePosition& position = request.position;
    // What the load reads, taken now: per sublayer the tile itself or, above the sublayer's
    // highest zoom, its parent to cut it from, each with the frame's version and its address.
    KZJTileDownloadList downloads;
    bool providerMissing = false;
    for (const auto& sublayer : providedSublayers()) {
        auto provider = dataProviderForLayer(*sublayer);
        if (!provider) {
            providerMissing = true;
            break;
        }
        const auto version = getVersionForLayer(*sublayer, position.loopIndex);
        const auto layerId = sublayer->layerId();
        KZJTilePosition tile = position;
        if (const int maxZoom = getMaxZoomForLayer(*sublayer); maxZoom < position.Z) tile.updateToZoom(maxZoom);
        auto url = version && layerId ? tileURL(*provider, *layerId, tile, *version) : std::nullopt;
        if (version && url) downloads[sublayer->cacheName()] = {version, url, tile};
    }

    // Exactly one outcome per request, always through the main loop: a missing provider
    // answers it now and what was gathered still loads silently; a request that loads
    // nothing fails now.
    std::optional<TileOutcome> answered;
    if (providerMissing) {
        answered = TileOutcome::failed(request, kTileErrorNoProvider, "A sublayer's data provider is not ready.");
    } else if (downloads.empty()) {
        answered =
            TileOutcome::failed(request, kTileErrorNoAddress, "No sublayer has a version and an address for the tile.");
    }
    if (!downloads.empty() && !answered) {
        load(request, std::move(downloads));
    } else if (!downloads.empty()) {
        requests_->pushOperation(
            std::make_shared<KZJLoadTileOperation>(std::move(downloads), nullptr, request, environment_.download));
    }
    if (answered) {
        std::weak_ptr<KZJTilesDataSource> weak = weak_from_this();
        platform::dispatchMain([weak, outcome = std::move(*answered)] {
            if (auto self = weak.lock()) self->loadingDidFinish(outcome);
        });
    }
}

// One load and the requests that wait for it: the load's delegate, told on the main thread.
class KZJTilesDataSource::SharedLoad : public KZJTilesLoadingProtocol {
public:
    SharedLoad(std::shared_ptr<KZJTilesDataSource> source, KZJTileDownloadList downloads, const TileRequest& first)
        : source_(std::move(source)), downloads_(std::move(downloads)), requests_{first} {}
    const KZJTileDownloadList& downloads() const { return downloads_; }
    void add(const TileRequest& request) { requests_.push_back(request); }

    void loadingDidSucceed(const TileRequest& loaded) override {
        for (const auto& request : finished(loaded)) source_->loadingDidSucceed(request);
    }
    void loadingDidFail(const TileRequest& loaded, const platform::Error& error) override {
        for (const auto& request : finished(loaded)) source_->loadingDidFail(request, error);
    }
    void loadingDidCancel(const TileRequest& loaded) override {
        for (const auto& request : finished(loaded)) source_->loadingDidCancel(request);
    }

private:
    // A request that comes after this point loads the tile anew.
    std::vector<TileRequest> finished(const TileRequest& loaded) {
        auto& loads = source_->loads_;
        if (auto it = loads.find(loaded.position); it != loads.end() && it->second.lock().get() == this)
            loads.erase(it);
        return std::move(requests_);
    }

    std::shared_ptr<KZJTilesDataSource> source_;
    const KZJTileDownloadList downloads_;
    std::vector<TileRequest> requests_;
};

void KZJTilesDataSource::load(const TileRequest& request, KZJTileDownloadList downloads) {
    // A tile asked for again while its load waits or runs (the map asks on each redraw until
    // the tile is in, the loop may ask for the same tile) is loaded once, and an over-zoomed
    // tile cut once, however many requests share it; each hears the one outcome.
    if (auto it = loads_.find(request.position); it != loads_.end()) {
        if (auto under = it->second.lock(); under && under->downloads() == downloads) {
            under->add(request);
            return;
        }
    }
    auto shared = std::make_shared<SharedLoad>(shared_from_this(), downloads, request);
    loads_[request.position] = shared;
    requests_->pushOperation(std::make_shared<KZJLoadTileOperation>(std::move(downloads), std::move(shared), request,
                                                                    environment_.download));
}

// The outcomes of the source's loads, on the main thread: each goes to the drawer of the moment.
void KZJTilesDataSource::loadingDidSucceed(const TileRequest& request) {
    if (auto drawer = drawerDelegate()) drawer->loadingDidSucceed(request);
}

void KZJTilesDataSource::loadingDidFail(const TileRequest& request, const platform::Error& error) {
    if (auto drawer = drawerDelegate()) drawer->loadingDidFail(request, error);
}

void KZJTilesDataSource::loadingDidCancel(const TileRequest& request) {
    if (auto drawer = drawerDelegate()) drawer->loadingDidCancel(request);
}

}  // namespace engine
