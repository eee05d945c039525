#include "engine/mapview/KZJTilesDataSource.hpp"

#include <cairo.h>

#include <algorithm>
#include <set>

#include "engine/connectivity/KZJCache.hpp"
#include "engine/datasources/KZJDataProvider.hpp"
#include "engine/datasources/KZJEngineContext.hpp"
#include "engine/mapview/KZJTileImageClipping.hpp"
#include "engine/mapview/TilePng.hpp"
#include "engine/services/DataProviderConfiguration.hpp"
#include "engine/services/KZJConstants.hpp"
#include "engine/services/KZJMultiLayer.hpp"
#include "engine/services/settings/KZJSettings.hpp"
#include "engine/services/settings/TilvexSettings.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/MainThread.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/Image.hpp"

namespace engine {
namespace {

enum Outcome { kSucceed, kFail, kCancel };

// One request answered by two downloads (its direct tiles and an over-zoomed parent): the
// drawer hears once, when both have ended; a failure wins over a cancel, and either over
// success.
class RequestJoin : public KZJTilesLoadingProtocol {
public:
    RequestJoin(std::weak_ptr<KZJTilesLoadingProtocol> target, int parts) : target_(std::move(target)), left_(parts) {}
    void loadingDidSucceed(const TileRequest& request) override { part(kSucceed, request); }
    void loadingDidFail(const TileRequest& request) override { part(kFail, request); }
    void loadingDidCancel(const TileRequest& request) override { part(kCancel, request); }

private:
    void part(Outcome outcome, const TileRequest& request) {
        TileRequest told;
        Outcome worst;
        {
            std::lock_guard lock(mutex_);
            if (left_ == 0) return;
            if (outcome > worst_ || !told_) {
                worst_ = std::max(worst_, outcome);
                told_ = request;
            }
            if (--left_ > 0) return;
            told = *told_;
            worst = worst_;
        }
        auto target = target_.lock();
        if (!target) return;
        if (worst == kSucceed) target->loadingDidSucceed(told);
        if (worst == kFail) target->loadingDidFail(told);
        if (worst == kCancel) target->loadingDidCancel(told);
    }

    std::weak_ptr<KZJTilesLoadingProtocol> target_;
    std::mutex mutex_;
    int left_;
    Outcome worst_ = kSucceed;
    std::optional<TileRequest> told_;
};

}  // namespace

// The delegate of one over-zoom download: the data source does the cutting and the
// bookkeeping, and the request is then answered if nothing answered it before.
class KZJTilesDataSource::OverZoomRequest : public KZJTilesLoadingProtocol {
public:
    OverZoomRequest(std::shared_ptr<KZJTilesDataSource> dataSource, std::shared_ptr<RequestState> state)
        : dataSource_(std::move(dataSource)), state_(std::move(state)) {}
    void loadingDidSucceed(const TileRequest& request) override {
        dataSource_->loadingDidSucceed(request);
        dataSource_->answer(state_, kSucceed, state_->request);
    }
    void loadingDidFail(const TileRequest& request) override {
        dataSource_->loadingDidFail(request);
        dataSource_->answer(state_, kFail, request);
    }
    void loadingDidCancel(const TileRequest& request) override {
        dataSource_->loadingDidCancel(request);
        dataSource_->answer(state_, kCancel, request);
    }

private:
    std::shared_ptr<KZJTilesDataSource> dataSource_;
    std::shared_ptr<RequestState> state_;
};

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
    environment.providerForType = [registry](int type) { return registry->providerOfType(type); };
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
        environment_.download.waitUntilOutcomesDelivered();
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
    std::lock_guard lock(mutex_);
    return drawerDelegate_.lock();
}

void KZJTilesDataSource::setDrawerDelegate(std::weak_ptr<KZJTilesLoadingProtocol> delegate) {
    platform::checkMainThread("KZJTilesDataSource::setDrawerDelegate");
    std::lock_guard lock(mutex_);
    drawerDelegate_ = std::move(delegate);
}

KZJTileHash KZJTilesDataSource::childTilesWaitingForUpdate() const {
    std::lock_guard lock(mutex_);
    return childTilesWaitingForUpdate_;
}

KZJTileHash KZJTilesDataSource::parentTilesAreLoadedNow() const {
    std::lock_guard lock(mutex_);
    return parentTilesAreLoadedNow_;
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
    struct Piece {
        std::shared_ptr<platform::ui::Image> image;
        double alpha;
    };
    std::vector<Piece> pieces;
    const auto& sublayers = currentLayer_->layers();
    for (auto it = sublayers.rbegin(); it != sublayers.rend(); ++it) {
        if (!*it) continue;
        auto image = imageForLayer(**it, position);
        if (!image) continue;
        pieces.push_back({image, 1.0 - std::min<std::uint32_t>((*it)->transparency(), 100) / 100.0});
    }
    if (pieces.empty()) return;
    const platform::ui::Size size = pieces.back().image->size();
    auto composite = platform::ui::Image::draw(size, 1, [&](cairo_t* cr) {
        // Each piece at its own size, faded straight onto the composite: drawing it through
        // `drawInRect` with an alpha first copied it into a group surface of its own.
        for (const auto& piece : pieces) {
            cairo_save(cr);
            cairo_scale(cr, 1 / piece.image->scale(), 1 / piece.image->scale());
            cairo_set_source_surface(cr, piece.image->surface(), 0, 0);
            cairo_paint_with_alpha(cr, piece.alpha);
            cairo_restore(cr);
        }
    });
    if (!composite) return;
    cache().setTileWithName(currentLayer_->cacheName(), position, versionForLoopIndex(position.loopIndex),
                            encodeTilePng(*composite));
}

// MARK: - Requests

void KZJTilesDataSource::loadImagesForTileWithPosition(const TileRequest& request) {
    const KZJTilePosition& position = request.position;
    KZJTileDownloadList direct, clipping;
    bool providerMissing = false;
    bool waits = false;
    for (const auto& sublayer : providedSublayers()) {
        auto provider = dataProviderForLayer(*sublayer);
        if (!provider) {
            providerMissing = true;
            break;
        }
        const auto version = getVersionForLayer(*sublayer, position.loopIndex);
        const int maxZoom = getMaxZoomForLayer(*sublayer);
        const auto layerId = sublayer->layerId();
        if (maxZoom < position.Z) {
            KZJTilePosition parent = position;
            parent.updateToZoom(maxZoom);
            waits = true;
            auto url = version && layerId ? tileURL(*provider, *layerId, parent, *version) : std::nullopt;
            if (version && url) clipping[sublayer->cacheName()] = {version, url, parent};
        } else {
            auto url = version && layerId ? tileURL(*provider, *layerId, position, *version) : std::nullopt;
            if (version && url) direct[sublayer->cacheName()] = {version, url, position};
        }
    }

    // Exactly one outcome per request: a missing provider answers it now and what was
    // gathered still loads silently; a request that queues nothing fails now; two
    // downloads are joined.
    const auto drawer = drawerDelegate();
    const int parts = (direct.empty() ? 0 : 1) + (clipping.empty() ? 0 : 1);
    std::shared_ptr<KZJTilesLoadingProtocol> directDelegate = drawer;
    Reporter childReporter;  // the drawer current when the parent arrives
    if (providerMissing || parts == 0) {
        directDelegate = nullptr;
        childReporter = std::shared_ptr<KZJTilesLoadingProtocol>();
    } else if (parts == 2) {
        directDelegate = std::make_shared<RequestJoin>(drawer, 2);
        childReporter = directDelegate;
    }
    auto state = std::make_shared<RequestState>();
    state->request = request;
    state->reporter = childReporter;
    if (waits) {
        // The newest request for a tile is the one its parent's cut answers.
        std::lock_guard lock(mutex_);
        if (clipping.empty()) {
            childTilesWaitingForUpdate_.removeTileWithPosition(position);
            parentTilesAreLoadedNow_.removeTileWithPosition(position);
            childStates_.erase(KZJTileHash::keyForRequest(request));
        } else {
            childTilesWaitingForUpdate_.addObject(request, position);
            parentTilesAreLoadedNow_.addTileWithPosition(position);
            childStates_[KZJTileHash::keyForRequest(request)] = state;
        }
    }

    if (!direct.empty()) {
        requests_->pushOperation(
            std::make_shared<KZJLoadTileOperation>(std::move(direct), directDelegate, request, environment_.download));
    }
    if (!clipping.empty()) {
        TileRequest overZoom = request;
        overZoom.clipping = clipping;
        auto delegate = std::make_shared<OverZoomRequest>(shared_from_this(), state);
        requests_->pushOperation(std::make_shared<KZJLoadTileOperation>(std::move(clipping), std::move(delegate),
                                                                        std::move(overZoom), environment_.download));
    }
    if ((providerMissing || parts == 0) && drawer) drawer->loadingDidFail(request);
}

std::vector<KZJTilePosition> KZJTilesDataSource::getTileChildPositionsFor(const KZJTilePosition& parent) const {
    std::lock_guard lock(mutex_);
    return childPositionsLocked(parent);
}

std::vector<KZJTilePosition> KZJTilesDataSource::childPositionsLocked(const KZJTilePosition& parent) const {
    std::vector<KZJTilePosition> children;
    for (auto key : childTilesWaitingForUpdate_.allKeys()) {
        auto stored = childTilesWaitingForUpdate_.objectForKey(key);
        if (!stored) continue;
        KZJTilePosition up = stored->position;
        up.updateToZoom(parent.Z);
        up.loopIndex = parent.loopIndex;
        if (up == parent) children.push_back(stored->position);
    }
    return children;
}

void KZJTilesDataSource::performClippingTile(const KZJTilePosition& parent, const KZJLayer& sublayer,
                                             const std::string& version) {
    KZJTileImageClipping clipping(shared_from_this());
    for (const auto& child : getTileChildPositionsFor(parent)) {
        // A child left unclipped loads its own tile, so the log is the only one to tell.
        if (const auto clipped = clipping.clipImageForLayer(sublayer, version, parent, child); !clipped)
            platform::log(clipped.error().description);
    }
}

void KZJTilesDataSource::removeParentTileFromHash(const TileRequest& request) {
    std::lock_guard lock(mutex_);
    parentTilesAreLoadedNow_.removeTileWithPosition(request.position);
}

void KZJTilesDataSource::report(const Reporter& reporter, const TileRequest& request, int outcome) {
    auto target = reporter ? *reporter : drawerDelegate();
    if (!target) return;
    if (outcome == kSucceed) target->loadingDidSucceed(request);
    if (outcome == kFail) target->loadingDidFail(request);
    if (outcome == kCancel) target->loadingDidCancel(request);
}

void KZJTilesDataSource::answer(const std::shared_ptr<RequestState>& state, int outcome, const TileRequest& told) {
    if (!state || state->answered.exchange(true)) return;
    report(state->reporter, told, outcome);
}

void KZJTilesDataSource::loadingDidSucceed(const TileRequest& request) {
    if (request.clipping.empty()) {
        loadingDidFail(request);
        return;
    }
    std::vector<KZJTilePosition> parents;
    for (const auto& sublayer : currentLayer_->layers()) {
        if (!sublayer) continue;
        auto entry = request.clipping.find(sublayer->cacheName());
        if (entry == request.clipping.end() || !entry->second.version) continue;
        const KZJTilePosition parent = entry->second.position;
        performClippingTile(parent, *sublayer, *entry->second.version);
        if (std::find(parents.begin(), parents.end(), parent) == parents.end()) parents.push_back(parent);
    }
    // Every sublayer is cut before any child is told, so one download serves them all.
    std::vector<std::shared_ptr<RequestState>> told;
    {
        std::lock_guard lock(mutex_);
        for (const auto& parent : parents) {
            for (const auto& waitingChild : childPositionsLocked(parent)) {
                auto state = childStates_.find(KZJTileHash::keyForTileWithPosition(waitingChild));
                if (state != childStates_.end()) {
                    told.push_back(state->second);
                    childStates_.erase(state);
                }
                childTilesWaitingForUpdate_.removeTileWithPosition(waitingChild);
            }
        }
    }
    for (const auto& state : told) answer(state, kSucceed, state->request);
    removeParentTileFromHash(request);
}

void KZJTilesDataSource::loadingDidFail(const TileRequest& request) {
    overZoomEnded(request, false);
}

void KZJTilesDataSource::loadingDidCancel(const TileRequest& request) {
    overZoomEnded(request, true);
}

void KZJTilesDataSource::overZoomEnded(const TileRequest& request, bool cancelled) {
    // The waiting tile of this request is answered now, so a later cut of the same parent
    // does not answer it a second time; a newer request for the same tile keeps waiting.
    std::shared_ptr<RequestState> state;
    {
        std::lock_guard lock(mutex_);
        parentTilesAreLoadedNow_.removeTileWithPosition(request.position);
        auto stored = childTilesWaitingForUpdate_.getObjectWithPosition(request.position);
        if (stored && *stored == request.withoutClipping()) {
            if (auto it = childStates_.find(KZJTileHash::keyForRequest(request)); it != childStates_.end()) {
                state = it->second;
                childStates_.erase(it);
            }
            childTilesWaitingForUpdate_.removeTileWithPosition(request.position);
        }
    }
    answer(state, cancelled ? kCancel : kFail, request);
}

}  // namespace engine
