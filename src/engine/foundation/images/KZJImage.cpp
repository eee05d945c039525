/*
 * Finds an image by plain file name, first through the toolkit's named lookup and then in the
 * station's resource folders. load does the work and returns an error on failure; imageNamed wraps
 * it for callers that want a null pointer and a log line instead.
 */
#include "engine/foundation/images/KZJImage.hpp"

#include "engine/foundation/images/KZJImageTracker.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Error.hpp"
#include "platform/foundation/Log.hpp"

namespace engine {

namespace {

std::shared_ptr<platform::ui::Image> loadFromStationFolders(const std::string& fileName,
                                                            const KZJStationResources& resources) {
    const auto dot = fileName.rfind('.');
    // The last dot splits name and type, unless it comes first: "a.b.png" gives "a.b" and "png",
    // while ".png" and "cloud" have no type.
    const bool hasType = dot != std::string::npos && dot > 0;
    const auto name = hasType ? fileName.substr(0, dot) : fileName;
    const auto type = hasType ? fileName.substr(dot + 1) : std::string();
    const auto path = resources.pathForResource(name, type);
    // A file that fails to load gives null just as a missing path does, so load reports both as
    // not found.
    return path ? platform::ui::Image::fromFile(*path).valueOr(nullptr) : nullptr;
}

platform::Error notFound(const std::string& description) {
    return {KZJImage::kImageErrorDomain, KZJImage::kImageNotFound, description};
}

}  // namespace

platform::Result<std::shared_ptr<platform::ui::Image>> KZJImage::load(const std::string& fileName,
                                                                      const KZJStationResources& resources) {
    if (fileName.empty()) return notFound("WARNING! Cannot load image by nil name!");
    // Plain names only: a separator or ".." anywhere is refused before any folder is asked.
    if (!platform::isPlainFileName(fileName) || fileName.find("..") != std::string::npos)
        return notFound("WARNING! Cannot load image " + fileName);
    auto image = platform::ui::Image::named(fileName);
    // Station folders are asked only when the named lookup finds nothing, so a station file cannot
    // replace an image of the same name found there.
    if (!image) image = loadFromStationFolders(fileName, resources);
    if (!image) return notFound("WARNING! Cannot load image " + fileName);
    // Only images that were found reach the tracker, under the name the caller asked for.
    KZJImageTracker::track(image, fileName);
    return image;
}

std::shared_ptr<platform::ui::Image> KZJImage::imageNamed(const std::string& fileName,
                                                          const KZJStationResources& resources) {
    auto image = load(fileName, resources);
    if (!image) platform::log(image.error().description);
    return image.valueOr(nullptr);
}

}  // namespace engine
