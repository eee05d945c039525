#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/OperationQueue.hpp"
#include "platform/foundation/Result.hpp"
#include "platform/net/ResourceLoader.hpp"
#include "platform/ui/Geometry.hpp"

namespace platform::ui {
class Image;
class ImageView;
}  // namespace platform::ui

namespace app {

/// Loads pictures from the web without blocking the main thread, through the loader chain
/// (`platform::net::ResourceLoader`): the download runs on the HTTP client's transfer
/// thread, the URL cache's look-up and the decoding on a worker queue, and the image (or
/// nothing, when the download or the decoding failed) comes back on the main run loop.
/// Pictures are decoded no larger than they are shown (see `Image::fromDataForDisplay`) and
/// kept in front of the chain, in a small memory cache by address. The app context makes one
/// over its HTTP client; a load under way keeps the loader (and its decode queue) alive until
/// its completion ran, so the context and its screens may go at any time.
class ImageLoader : public std::enable_shared_from_this<ImageLoader> {
public:
    using Completion = std::function<void(std::shared_ptr<platform::ui::Image>)>;

    /// Loads through `client` and keeps replies in its URL cache.
    static std::shared_ptr<ImageLoader> create(std::shared_ptr<platform::net::HttpClient> client);

    /// `completion` runs on the main run loop, never inside this call. `shownPixels` is the
    /// largest size (device pixels) the picture is shown at; empty: the screen.
    void loadImage(const std::string& url, Completion completion, platform::ui::Size shownPixels = {});
    /// Shows `placeholder` at once, then the picture at `url` once it arrives, unless the
    /// view was given another address (a reused row) or went away meanwhile. Main thread.
    void setImage(const std::shared_ptr<platform::ui::ImageView>& view, const std::optional<std::string>& url,
                  std::shared_ptr<platform::ui::Image> placeholder);
    /// Empties the memory cache (tests).
    void clearCache();
    /// The chain's check: a 2xx reply whose body decodes, no larger than needed to cover
    /// `shownPixels` (empty: the screen).
    static platform::Result<std::shared_ptr<platform::ui::Image>> decode(const platform::net::Response& response,
                                                                         platform::ui::Size shownPixels = {});

    /// The memory cache holds decoded pictures up to this many bytes, the least recently
    /// used going first: a count would let a larger screen's pictures take more.
    static constexpr std::size_t kMaxCachedBytes = 48u << 20;
    static constexpr std::size_t kMaxImageBytes = 16u << 20;
    /// Bytes of decoded pictures the memory cache holds now.
    std::size_t cachedBytes();

private:
    /// The cached picture at `url` when it was decoded large enough for `shownPixels`.
    std::shared_ptr<platform::ui::Image> cached(const std::string& url, platform::ui::Size shownPixels);
    void remember(const std::string& url, const std::shared_ptr<platform::ui::Image>& image);
    explicit ImageLoader(std::shared_ptr<platform::net::HttpClient> client);

    struct Cached {
        std::shared_ptr<platform::ui::Image> image;
        std::size_t bytes = 0;
        std::list<std::string>::iterator use;
    };

    std::mutex mutex_;
    std::map<std::string, Cached> cache_;
    // Addresses in the cache, the most recently used first.
    std::list<std::string> uses_;
    std::size_t cachedBytes_ = 0;
    // Main thread only: the address each view waits for.
    std::map<const platform::ui::ImageView*, std::uint64_t> wanted_;
    std::uint64_t nextTicket_ = 0;
    std::shared_ptr<platform::net::HttpClient> client_;
    platform::net::ResourceLoader resources_;
    // Last, so it is destroyed first: its destructor waits for the decodes under way, which
    // still write into the cache above.
    platform::OperationQueue decodeQueue_{"app.image-loader", 2};
};

}  // namespace app
