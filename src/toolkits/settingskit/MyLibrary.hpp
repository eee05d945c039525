#pragma once

#include <memory>
#include <string>

#include "platform/foundation/Bundle.hpp"
#include "platform/ui/Image.hpp"

namespace settingskit {

/// The toolkit's own resources: the folder "QJSettings.bundle" inside the app's resource
/// folder, found once per process.
const platform::Bundle& myLibraryResourcesBundle();

/// The app's own image of that name when it has one, else the toolkit's; none when neither
/// exists. So an app can restyle the toolkit by shipping images of the same names.
std::shared_ptr<platform::ui::Image> myLibraryImageNamed(const std::string& name);

}  // namespace settingskit
