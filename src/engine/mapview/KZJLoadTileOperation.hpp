#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/mapview/KZJTilesLoadingProtocol.hpp"
#include "engine/services/KZJTilePosition.hpp"
#include "platform/foundation/OperationQueue.hpp"

namespace platform::net {
class HttpClient;
}

namespace engine {

class ConnectionManagerRequestConstructor;
class KZJCache;
class KZJEngineContext;

/// One sublayer's tile of a request: the version, the tile URL and the position to store under.
struct KZJTileDownload {
    std::optional<std::string> version;
    std::optional<std::string> url;
    KZJTilePosition position;
};
/// Sublayer cache folder name -> its tile.
using KZJTileDownloadList = std::map<std::string, KZJTileDownload>;

/// Downloads the tiles of one request into the tile cache (blocking, on a worker of the
/// request stack) and then tells its delegate, once, whether all of them are there. Each
/// tile is tried up to the request hooks' attempt count, 20 s each. A body the cache
/// refuses (not a complete image) fails that tile without further attempts.
class KZJLoadTileOperation : public platform::Operation {
public:
    /// Where tiles go and how they are fetched: an engine context's tile cache, request
    /// hooks and HTTP client (`forContext`, which also keeps the context alive while an
    /// operation holds the environment); `defaults()` is the shared context's.
    struct Environment {
        KZJCache* cache = nullptr;
        std::shared_ptr<ConnectionManagerRequestConstructor> hooks;
        platform::net::HttpClient* http = nullptr;
        std::shared_ptr<const KZJEngineContext> context;
        static Environment forContext(const std::shared_ptr<KZJEngineContext>& context);
        static Environment defaults();
    };

    KZJLoadTileOperation(KZJTileDownloadList requestData, std::shared_ptr<KZJTilesLoadingProtocol> delegate,
                         nlohmann::json object, Environment environment = Environment::defaults());

    /// Marks the operation cancelled; one that has not started reports `loadingDidCancel`
    /// now (on a background thread) and will not run.
    void cancel() override;

    const nlohmann::json& object() const { return object_; }
    /// Whether one of the operation's tiles is at that position (all four fields).
    bool isContainTilePosition(const KZJTilePosition& position) const;

    /// Blocks until every outcome told so far has been delivered (teardown and tests).
    static void waitUntilOutcomesDelivered();

protected:
    void main() override;

private:
    enum class Outcome { Success, Failure, Cancel };
    bool loadEntry(const std::string& folder, const KZJTileDownload& entry);
    /// Reports on a background thread; only the first outcome of the operation is told.
    void notify(Outcome outcome);

    KZJTileDownloadList requestData_;
    std::shared_ptr<KZJTilesLoadingProtocol> delegate_;
    nlohmann::json object_;
    Environment environment_;
    std::atomic<bool> reported_{false};
};

}  // namespace engine
