#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace demo {

class DemoService;

/// The feedback service of the settings toolkit, on the routes of a `DemoService`:
///   PUT /feedback/create     a JSON object (Content-Type application/json); answered 201
///                            with {"status": "created", "id": N}, or 400 with the reason
///   GET /feedback/received   the documents received so far, as a JSON list
/// Each accepted document is also logged as one line, so a demo run shows it arriving.
class DemoFeedbackService {
public:
    static void install(DemoService& service);
    /// The address the app puts "/feedback/create" after.
    static std::string baseURL(const DemoService& service);
    /// What the service of `service` has accepted, oldest first.
    static std::vector<nlohmann::json> received(const DemoService& service);
};

}  // namespace demo
