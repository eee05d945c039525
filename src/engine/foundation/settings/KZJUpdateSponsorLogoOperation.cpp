#include "engine/foundation/settings/KZJUpdateSponsorLogoOperation.hpp"

#include <exception>
#include <fstream>

#include "engine/foundation/util/KZJConstants.hpp"
#include "platform/foundation/AtomicFile.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/UnderlyingError.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/net/ResourceLoader.hpp"
#include "platform/ui/Image.hpp"

namespace engine {

namespace {

bool isWebAddress(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

// Writes the bytes next to the file and renames them over it, so a reader sees the old
// logo or the new one, never a part.
bool replaceFile(const std::filesystem::path& path, const std::string& bytes) {
    platform::AtomicWriteOptions options;
    options.createFolder = true;
    return platform::writeFileAtomically(path, bytes, options).ok();
}

platform::Error sponsorLogoError(long code, const std::string& why, const std::string& url) {
    return {kSponsorLogoErrorDomain, code, "Sponsor logo not updated: " + why + ".", {{"url", url}}};
}

}  // namespace

KZJUpdateSponsorLogoOperation::KZJUpdateSponsorLogoOperation(const KZJSponsorLogo& owner)
    : syncTime_(owner.syncTime()), http_(owner.http()) {
    addLogoEntryForURLString(owner.sponsorLogoURLPortrait(), owner.sponsorLogoPathForPortrait(), entries_);
    addLogoEntryForURLString(owner.sponsorLogoURLLandscape(), owner.sponsorLogoPathForLandscape(), entries_);
}

void KZJUpdateSponsorLogoOperation::addLogoEntryForURLString(const std::optional<std::string>& url,
                                                             const std::filesystem::path& path,
                                                             std::vector<Entry>& array) {
    if (url) array.push_back({*url, path});
}

void KZJUpdateSponsorLogoOperation::main() {
    try {
        for (const auto& entry : entries_) {
            if (isCancelled()) return;
            if (auto done = download(entry); !done) failures_.push_back(done.error());
        }
    } catch (const std::exception&) {
        platform::log("Checking new sponsor logo image failed!");
    }
}

platform::Result<void> KZJUpdateSponsorLogoOperation::download(const Entry& entry) {
    if (!isWebAddress(entry.url)) {
        platform::log("KZJUpdateSponsorLogoOperation: not a web address; not fetched");
        return sponsorLogoError(kSponsorLogoNotWebAddress, "not a web address", entry.url);
    }
    if (!http_) return sponsorLogoError(kSponsorLogoNotFetched, "its engine has no network", entry.url);
    platform::net::Request request;
    request.url = entry.url;
    request.timeoutSeconds = gTimeoutURLConnection;
    // No larger than the logo's reader takes back from its file.
    request.maxBodyBytes = platform::ui::Image::kMaxFileBytes;
    // The logo is kept in its file, not in a cache.
    platform::net::ResourceLoader loader(*http_, nullptr);
    // Only a complete image counts: the loader keeps and hands on nothing this check refuses,
    // so a page or a cut-off reply never replaces a good logo.
    auto image = loader.loadSync<std::string>(
        request, [&entry](const platform::net::Response& response) -> platform::Result<std::string> {
            const auto contentType = response.header("Content-Type");
            if (!contentType || contentType->rfind("image/", 0) != 0) {
                platform::log("KZJUpdateSponsorLogoOperation::download: wrong Content-Type value: " +
                              contentType.value_or("(none)"));
                return sponsorLogoError(kSponsorLogoNotAnImage, "the reply is not an image", entry.url);
            }
            if (!response.isSuccess())
                return sponsorLogoError(response.status, "HTTP status " + std::to_string(response.status), entry.url);
            if (!platform::ui::Image::fromData(response.body)) {
                platform::log("KZJUpdateSponsorLogoOperation: the reply is not a complete image (url=" + entry.url +
                              ")");
                return sponsorLogoError(kSponsorLogoDoesNotDecode, "the image does not decode", entry.url);
            }
            return response.body;
        });
    if (!image) {
        // The checks above have logged their refusals; a transport failure arrives here as it is.
        if (image.error().domain != platform::net::kErrorDomain) return image.error();
        platform::log("KZJUpdateSponsorLogoOperation error code='" + image.error().description +
                      "' Failure reason: (url=" + entry.url + ")");
        auto failure = sponsorLogoError(kSponsorLogoNotFetched,
                                        "the request failed (" + image.error().description + ")", entry.url);
        failure.userInfo[platform::kUnderlyingErrorKey] = platform::errorToJson(image.error());
        return failure;
    }
    syncTime_->set(platform::now());
    if (!replaceFile(entry.path, *image)) {
        platform::log("KZJUpdateSponsorLogoOperation error writing data to file (path=" + entry.path.string() + ")");
        return sponsorLogoError(kSponsorLogoNotWritten, "the logo file could not be written", entry.url);
    }
    return {};
}

}  // namespace engine
