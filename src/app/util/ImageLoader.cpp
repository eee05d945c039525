/*
 * Fetches images by URL, keeps a bounded cache of them and puts them into image views. A fetched
 * image is decoded and cached on the decode queue, then handed over through dispatchMain. The
 * cache is shared between threads under a mutex, while the record of what each view waits for has
 * no lock, so setImage belongs on the main thread.
 */
#include "app/util/ImageLoader.hpp"

#include "platform/foundation/RunLoop.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/ImageView.hpp"

namespace app {

ImageLoader& ImageLoader::shared() {
    static ImageLoader loader;
    return loader;
}

ImageLoader::ImageLoader() = default;

std::shared_ptr<platform::ui::Image> ImageLoader::cached(const std::string& url) {
    std::lock_guard lock(mutex_);
    auto it = cache_.find(url);
    return it == cache_.end() ? nullptr : it->second;
}

void ImageLoader::remember(const std::string& url, const std::shared_ptr<platform::ui::Image>& image) {
    std::lock_guard lock(mutex_);
    // Makes room by dropping the entry the map lists first, which need not be the oldest.
    if (cache_.size() >= kMaxCachedImages) cache_.erase(cache_.begin());
    cache_[url] = image;
}

void ImageLoader::clearCache() {
    std::lock_guard lock(mutex_);
    cache_.clear();
}

void ImageLoader::loadImage(const std::string& url, Completion completion) {
    if (auto image = cached(url)) {
        platform::dispatchMain([completion = std::move(completion), image] { completion(image); });
        return;
    }
    platform::net::Request request;
    request.url = url;
    request.timeoutSeconds = 30;
    request.maxBodyBytes = kMaxImageBytes;
    // The completion runs on the decode queue, so the main thread never decodes.
    platform::net::HttpClient::shared().send(
        std::move(request),
        [this, url, completion = std::move(completion)](platform::net::Reply reply) mutable {
            std::shared_ptr<platform::ui::Image> image;
            if (reply && reply->isSuccess()) image = platform::ui::Image::fromData(reply->body);
            if (image) remember(url, image);
            platform::dispatchMain([completion = std::move(completion), image] { completion(image); });
        },
        &decodeQueue_);
}

void ImageLoader::setImage(const std::shared_ptr<platform::ui::ImageView>& view, const std::optional<std::string>& url,
                           std::shared_ptr<platform::ui::Image> placeholder) {
    if (!view) return;
    view->setImage(std::move(placeholder));
    // Each call takes a new ticket, even one without a URL, so an earlier load for this view can
    // no longer match.
    auto ticket = ++nextTicket_;
    if (!url || url->empty()) {
        wanted_.erase(view.get());
        return;
    }
    wanted_[view.get()] = ticket;
    std::weak_ptr<platform::ui::ImageView> weakView = view;
    // The address serves only as a map key and is not dereferenced; the weak pointer tells whether
    // the view still exists.
    const platform::ui::ImageView* key = view.get();
    loadImage(*url, [this, weakView, key, ticket](std::shared_ptr<platform::ui::Image> image) {
        auto it = wanted_.find(key);
        // If a view asked for A with ticket 1 and then B with ticket 2, A's late reply finds 2
        // here and is dropped.
        if (it == wanted_.end() || it->second != ticket) return;
        wanted_.erase(it);
        auto target = weakView.lock();
        // A failed load leaves the placeholder in place.
        if (target && image) target->setImage(image);
    });
}

}  // namespace app
