#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/Result.hpp"

namespace engine {

/// One download of a feature document, shared by the loads of every overlay that asks for
/// the same address while one of them is still queued or running: a configuration may list
/// the same overlay hundreds of times, and the service is asked once. The first load to run
/// fetches; the others wait for its reply and read the same bytes. Once every load that
/// shared it has ended, it is closed and its bytes go: a later load fetches afresh.
class GeoSharedDownload {
public:
    using Fetch = std::function<platform::Result<std::string>()>;

    /// A load queued to share the download; false once it is closed.
    bool join();
    /// A load that joined has ended, run or cancelled.
    void leave();
    bool isClosed() const;
    /// The document: fetched with `fetch` by the first caller, the same reply for the others.
    platform::Result<std::string> fetch(const Fetch& fetch);

private:
    mutable std::mutex mutex_;
    std::condition_variable replied_;
    int loads_ = 0;
    bool closed_ = false;
    bool fetching_ = false;
    std::optional<platform::Result<std::string>> reply_;
};

}  // namespace engine
