#pragma once

#include <memory>
#include <string>

#include "engine/foundation/images/KZJStationResources.hpp"
#include "platform/foundation/Result.hpp"
#include "platform/ui/Image.hpp"

namespace engine {

/// The engine's image loader. An image is the app's named image when the app has one
/// (bundle root or its "images" folder, "@2x" preferred on such screens); otherwise the
/// file of that name in the resource folders of the caller's engine (`KZJStationResources`).
/// Names are plain file names: one with a path separator or ".." finds nothing. Main thread
/// only.
class KZJImage {
public:
    /// Domain of `load`'s error, and its code.
    static constexpr const char* kImageErrorDomain = "engine.image";
    enum ImageError : long { kImageNotFound = 1 };

    /// The image of `fileName` ("close_icon.png"); `kImageNotFound`, described as
    /// "WARNING! Cannot load image <name>", when no folder has one that can be read.
    static platform::Result<std::shared_ptr<platform::ui::Image>> load(const std::string& fileName,
                                                                       const KZJStationResources& resources);
    /// For callers that draw without a missing image: `load`'s image, or none after logging
    /// its warning.
    static std::shared_ptr<platform::ui::Image> imageNamed(const std::string& fileName,
                                                           const KZJStationResources& resources);
};

}  // namespace engine
