#pragma once

#include <memory>
#include <string>

#include "platform/ui/Image.hpp"

namespace engine {

/// The engine's image loader. An image is the app's named image when the app has one
/// (bundle root or its "images" folder, "@2x" preferred on such screens); otherwise the
/// file of that name in the station's resource folders: the station folder, its
/// "Resources", then the bundle. Names are plain file names: one with a path separator or
/// ".." finds nothing. Main thread only.
class KZJImage {
public:
    /// The image of `fileName` ("close_icon.png"), or none after logging
    /// "WARNING! Cannot load image <name>".
    static std::shared_ptr<platform::ui::Image> imageNamed(const std::string& fileName);
};

}  // namespace engine
