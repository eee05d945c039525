/*
 * Looks an image up in the app first, then in the toolkit's bundle, which is built on first use
 * and kept for the process.
 */
#include "toolkits/settingskit/MyLibrary.hpp"

#include "platform/ui/Screen.hpp"

namespace settingskit {

const platform::Bundle& myLibraryResourcesBundle() {
    static const platform::Bundle bundle(platform::Bundle::main().resourcePath() / "QJSettings.bundle");
    return bundle;
}

std::shared_ptr<platform::ui::Image> myLibraryImageNamed(const std::string& name) {
    if (auto image = platform::ui::Image::named(name)) return image;
    auto base = name, type = std::string("png");
    // A leading dot does not count as an extension. "logo.png" splits into "logo" and "png", and
    // plain "logo" keeps the default "png".
    if (const auto dot = name.rfind('.'); dot != std::string::npos && dot > 0) {
        base = name.substr(0, dot);
        type = name.substr(dot + 1);
    }
    const auto& bundle = myLibraryResourcesBundle();
    for (const auto& variant : {base + "@2x", base}) {
        if (variant != base && platform::ui::Screen::main().scale() < 2) continue;
        if (auto path = bundle.pathForResource(variant, type)) {
            // A file that fails to load falls through to the next variant.
            if (auto image = platform::ui::Image::fromFile(*path).valueOr(nullptr)) return image;
        }
    }
    return nullptr;
}

}  // namespace settingskit
