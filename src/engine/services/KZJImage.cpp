/*
 * Looks an image up by plain file name, first among the app's named images and then through the
 * resource path search of the shared settings. An image that is found is handed to the image
 * tracker with its name before it is returned. A refused name or a failed load ends in a log line
 * and a null result.
 */
#include "engine/services/KZJImage.hpp"

#include "engine/services/KZJImageTracker.hpp"
#include "engine/services/settings/KZJSettings.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Log.hpp"

namespace engine {

namespace {

// Splits at the last dot, so "a.b.png" becomes name "a.b" and type "png", while ".png" stays whole
// with an empty type.
std::shared_ptr<platform::ui::Image> loadFromStationFolders(const std::string& fileName) {
    const auto dot = fileName.rfind('.');
    const bool hasType = dot != std::string::npos && dot > 0;
    const auto name = hasType ? fileName.substr(0, dot) : fileName;
    const auto type = hasType ? fileName.substr(dot + 1) : std::string();
    const auto path = KZJSettings::sharedSettings().doFindResourcePathForFileName(name, type);
    return path ? platform::ui::Image::fromFile(*path).valueOr(nullptr) : nullptr;
}

}  // namespace

std::shared_ptr<platform::ui::Image> KZJImage::imageNamed(const std::string& fileName) {
    if (fileName.empty()) {
        platform::log("WARNING! Cannot load image by nil name!");
        return nullptr;
    }
    // Plain names only: a separator or ".." anywhere is refused before any folder is asked.
    if (!platform::isPlainFileName(fileName) || fileName.find("..") != std::string::npos) {
        platform::log("WARNING! Cannot load image " + fileName);
        return nullptr;
    }
    auto image = platform::ui::Image::named(fileName);
    if (!image) image = loadFromStationFolders(fileName);
    if (!image) {
        platform::log("WARNING! Cannot load image " + fileName);
        return nullptr;
    }
    KZJImageTracker::track(image, fileName);
    return image;
}

}  // namespace engine
