#pragma once

#include <webkit2/webkit2.h>

namespace platform::web::engine {

/// The web context every page is made in, its storage in the app's data and caches folders;
/// null until `start` has succeeded. For the web layer's own use: the rest of the program
/// knows no web-engine types.
WebKitWebContext* context();

}  // namespace platform::web::engine
