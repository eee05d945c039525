/*
 * Loads images by address, decodes them for the size they are shown at and keeps the decoded ones
 * in a memory cache bounded by bytes, dropping the least recently used first. A request tries that
 * cache, then the resource loader, and both ways end in a completion sent through dispatchMain.
 * The mutex guards the cache, while the tickets that tie a view to its latest request have no lock
 * and belong to the main thread.
 */
#include "app/images/ImageLoader.hpp"

#include "platform/foundation/RunLoop.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/net/ResourceLoader.hpp"
#include "platform/net/UrlCache.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Screen.hpp"

namespace app {

namespace {

platform::ui::Size screenPixels() {
    const auto& screen = platform::ui::Screen::main();
    return {screen.bounds().width() * screen.scale(), screen.bounds().height() * screen.scale()};
}

}  // namespace

std::shared_ptr<ImageLoader> ImageLoader::create(std::shared_ptr<platform::net::HttpClient> client) {
    return std::shared_ptr<ImageLoader>(new ImageLoader(std::move(client)));
}

ImageLoader::ImageLoader(std::shared_ptr<platform::net::HttpClient> client)
    : client_(std::move(client)), resources_(*client_, client_->urlCache()) {}

platform::Result<std::shared_ptr<platform::ui::Image>> ImageLoader::decode(const platform::net::Response& response,
                                                                           platform::ui::Size shownPixels) {
    // An unsuccessful response ends here as an error, so its body is never decoded as an image.
    auto reply = platform::net::ResourceLoader::requireSuccess(response);
    if (!reply) return reply.error();
    return platform::ui::Image::fromDataForDisplay(response.body, shownPixels);
}

std::shared_ptr<platform::ui::Image> ImageLoader::cached(const std::string& url, platform::ui::Size shownPixels) {
    std::lock_guard lock(mutex_);
    auto it = cache_.find(url);
    if (it == cache_.end()) return nullptr;
    // The entry counts as used even if it proves too small below. Splicing keeps the stored
    // iterator valid.
    uses_.splice(uses_.begin(), uses_, it->second.use);
    const auto& image = it->second.image;
    // Decoded at full size (scale 1), or reduced (scale below 1) no further than this view needs.
    const bool fullSize = image->scale() >= 1;
    // An image reduced to 400x300 serves a 300x300 view, but for 800x600 the answer is null and
    // the caller loads it again.
    const bool largeEnough = image->pixelWidth() >= shownPixels.width && image->pixelHeight() >= shownPixels.height;
    return fullSize || largeEnough ? image : nullptr;
}

void ImageLoader::remember(const std::string& url, const std::shared_ptr<platform::ui::Image>& image) {
    // Four bytes a pixel: 1000x500 counts as 2,000,000. The cast comes first so the product is
    // computed as size_t.
    const std::size_t bytes = static_cast<std::size_t>(image->pixelWidth()) * image->pixelHeight() * 4;
    std::lock_guard lock(mutex_);
    // The old entry goes first, so an address is never counted twice or listed twice in uses_.
    if (auto it = cache_.find(url); it != cache_.end()) {
        cachedBytes_ -= it->second.bytes;
        uses_.erase(it->second.use);
        cache_.erase(it);
    }
    // Without this check an image above the whole budget would empty the cache and still not fit.
    if (bytes > kMaxCachedBytes) return;
    while (cachedBytes_ + bytes > kMaxCachedBytes && !uses_.empty()) {
        auto oldest = cache_.find(uses_.back());
        cachedBytes_ -= oldest->second.bytes;
        cache_.erase(oldest);
        uses_.pop_back();
    }
    // Pushed before the entry is made, because the entry stores the iterator to its place in the
    // list.
    uses_.push_front(url);
    cache_[url] = Cached{image, bytes, uses_.begin()};
    cachedBytes_ += bytes;
}

// A load still under way can put its image back afterwards.
void ImageLoader::clearCache() {
    std::lock_guard lock(mutex_);
    cache_.clear();
    uses_.clear();
    cachedBytes_ = 0;
}

std::size_t ImageLoader::cachedBytes() {
    std::lock_guard lock(mutex_);
    return cachedBytes_;
}

void ImageLoader::loadImage(const std::string& url, Completion completion, platform::ui::Size shownPixels) {
    // A view without a size yet, such as 0x50, gets an image decoded for the whole screen.
    if (shownPixels.width <= 0 || shownPixels.height <= 0) shownPixels = screenPixels();
    if (auto image = cached(url, shownPixels)) {
        platform::dispatchMain([completion = std::move(completion), image] { completion(image); });
        return;
    }
    platform::net::Request request;
    request.url = url;
    request.timeoutSeconds = 30;
    request.maxBodyBytes = kMaxImageBytes;
    // Look-up and decoding run on the decode queue, so the main thread never decodes; a
    // body that does not decode is never kept in the URL cache.
    // The client's thread hands the finished download to the decode queue, so the load holds
    // the loader, and with it the queue, until it is done.
    resources_.load<std::shared_ptr<platform::ui::Image>>(
        std::move(request),
        [shownPixels](const platform::net::Response& response) { return decode(response, shownPixels); },
        [self = shared_from_this(), url,
         completion = std::move(completion)](platform::Result<std::shared_ptr<platform::ui::Image>> result) mutable {
            // A failure becomes a null image: it is not remembered, so a later request tries
            // again, but the completion still runs.
            std::shared_ptr<platform::ui::Image> image = result ? std::move(result).value() : nullptr;
            if (image) self->remember(url, image);
            platform::dispatchMain([completion = std::move(completion), image] { completion(image); });
        },
        &decodeQueue_);
}

void ImageLoader::setImage(const std::shared_ptr<platform::ui::ImageView>& view, const std::optional<std::string>& url,
                           std::shared_ptr<platform::ui::Image> placeholder) {
    if (!view) return;
    view->setImage(std::move(placeholder));
    // The latest call for a view wins: if a second call takes ticket 2, the image of ticket 1
    // finds 2 in wanted_ and is dropped.
    auto ticket = ++nextTicket_;
    if (!url || url->empty()) {
        // With no entry left, an earlier load that finishes later cannot replace the placeholder.
        wanted_.erase(view.get());
        return;
    }
    wanted_[view.get()] = ticket;
    std::weak_ptr<platform::ui::ImageView> weakView = view;
    // Only a map key, never dereferenced, since the view may be gone when the load ends.
    const platform::ui::ImageView* key = view.get();
    const double scale = platform::ui::Screen::main().scale();
    const platform::ui::Size shown{view->bounds().width() * scale, view->bounds().height() * scale};
    loadImage(
        *url,
        [self = shared_from_this(), weakView, key, ticket](std::shared_ptr<platform::ui::Image> image) {
            auto it = self->wanted_.find(key);
            if (it == self->wanted_.end() || it->second != ticket) return;
            // Removed even if the view is gone or the load failed, so finished requests leave no
            // entries; on failure the placeholder stays.
            self->wanted_.erase(it);
            auto target = weakView.lock();
            if (target && image) target->setImage(image);
        },
        shown);
}

}  // namespace app
