#pragma once

#include <string>

namespace demo {

class DemoService;

/// The storm-cell service's details documents ("<services>/201303/en-us/<service id>/<cell
/// id>/stormcells.xml") for the demo's storm cells (ids "QZ" and digits): values made up
/// from the id, the same every time. Other ids get the service's HTML error page (404).
class DemoStormCellDetails {
public:
    static void install(DemoService& service);
    /// The document of a demo cell id; empty for an id the demo does not know.
    static std::string document(const std::string& cellId);
};

}  // namespace demo
