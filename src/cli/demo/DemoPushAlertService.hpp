#pragma once

#include <map>
#include <optional>
#include <string>

namespace demo {

class DemoService;

/// The demo station's push-alert service, on the routes of a `DemoService`:
///   POST /pushalerts/register/<site code>    multipart form: typeId, locationId, latitude,
///        longitude, [frequency], [maxRange], protocolId, address
///   POST /pushalerts/unregister/<site code>  multipart form: typeId, protocolId, [address]
///   GET  /pushalerts/registrations           the registrations held, as JSON
/// The engine's forms begin with a line end and end without a closing delimiter, so the
/// service reads them itself rather than through the HTTP library's form reader. Accepted
/// forms are answered "OK"; malformed ones with 400 and the reason. `install` takes the
/// server's pre-routing handler, which sets the form type aside before the body is read.
class DemoPushAlertService {
public:
    static void install(DemoService& service);
    /// The register and unregister addresses of a started service.
    static std::string registerURL(const DemoService& service);
    static std::string unregisterURL(const DemoService& service);

    /// The fields of a form body with the given boundary; nothing when it is malformed.
    static std::optional<std::map<std::string, std::string>> readForm(const std::string& body,
                                                                      const std::string& boundary);
};

}  // namespace demo
