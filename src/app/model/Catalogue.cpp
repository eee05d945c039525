#include "app/model/Catalogue.hpp"

#include <atomic>

namespace app {

namespace {

// Set once by the settings store; read by records on the main thread and by workers that
// build records from replies.
std::atomic<Catalogue*> currentCatalogue{nullptr};

}  // namespace

Catalogue* Catalogue::current() {
    return currentCatalogue;
}

void Catalogue::setCurrent(Catalogue* catalogue) {
    currentCatalogue = catalogue;
}

}  // namespace app
