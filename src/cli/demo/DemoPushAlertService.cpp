/*
 * Keeps push-alert registrations in memory, adding and removing them from multipart forms that it
 * parses itself. A request first meets the pre-routing handler, which moves its form type to a
 * private header; the route then takes the boundary from that header, has `readForm` split the raw
 * body, checks the fields and changes the shared `Registry` under its mutex. The listing route
 * reads the same registry.
 */
#include "cli/demo/DemoPushAlertService.hpp"

#include <memory>
#include <mutex>
#include <set>
#include <tuple>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "cli/demo/DemoService.hpp"
#include "platform/net/HttpClient.hpp"

namespace demo {

namespace {

constexpr const char* kFormType = "multipart/form-data";
// Carries the original Content-Type from the pre-routing handler to `boundaryOf`; both must use
// this name.
constexpr const char* kFormHeader = "X-Demo-Form-Content-Type";

struct Registration {
    std::string address, typeId, locationId, latitude, longitude;
    // Address, type and location identify a registration. Latitude and longitude are left out, so
    // two that differ only there count as one in the set.
    bool operator<(const Registration& o) const {
        return std::tie(address, typeId, locationId) < std::tie(o.address, o.typeId, o.locationId);
    }
};

struct Registry {
    std::mutex mutex;
    std::set<Registration> registrations;
};

// Takes everything after "boundary=": "multipart/form-data; boundary=abc" gives "abc". Another
// type, or no boundary, gives nothing.
std::optional<std::string> boundaryOf(const httplib::Request& request) {
    const std::string type = request.get_header_value(kFormHeader);
    const std::string marker = "boundary=";
    const auto at = type.find(marker);
    if (type.rfind(kFormType, 0) != 0 || at == std::string::npos) return std::nullopt;
    return type.substr(at + marker.size());
}

// Accepts whole bytes in lower-case hex: "0a1f" passes, while "0a1", "0A" and an empty string
// don't.
bool isHex(const std::string& text) {
    return !text.empty() && text.size() % 2 == 0 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

void refusePush(httplib::Response& response, const std::string& reason) {
    response.status = 400;
    response.set_content(reason, "text/plain");
}

}  // namespace

std::optional<std::map<std::string, std::string>> DemoPushAlertService::readForm(const std::string& body,
                                                                                 const std::string& boundary) {
    // The line ends are part of the delimiter, so the one before the dashes never ends up in a
    // field's value.
    const std::string delimiter = "\r\n--" + boundary + "\r\n";
    if (boundary.empty() || body.rfind(delimiter, 0) != 0) return std::nullopt;
    const std::string prefix = "Content-Disposition: form-data; name=\"";
    std::map<std::string, std::string> fields;
    std::size_t at = delimiter.size();
    while (at < body.size()) {
        // One delimiter both closes a part and opens the next, so the last part needs one after it
        // too. Text left over after the final delimiter makes the whole form malformed, and a body
        // of one delimiter alone gives an empty map.
        const auto end = body.find(delimiter, at);
        if (end == std::string::npos) return std::nullopt;
        const std::string part = body.substr(at, end - at);
        const auto nameEnd = part.find("\"\r\n\r\n");
        if (part.rfind(prefix, 0) != 0 || nameEnd == std::string::npos) return std::nullopt;
        // The 5 skips the closing quote and the two line ends (1 + 4 characters). With the
        // 38-character prefix, a field "a" of value "1" has `nameEnd` 39: the name is the one
        // character at 38 and the value starts at 44. A repeated name keeps its last value.
        fields[part.substr(prefix.size(), nameEnd - prefix.size())] = part.substr(nameEnd + 5);
        at = end + delimiter.size();
    }
    return fields;
}

void DemoPushAlertService::install(DemoService& service) {
    auto registry = std::make_shared<Registry>();
    auto& server = service.server();
    // The form type is set aside before the body is read, so the body arrives as sent.
    server.set_pre_routing_handler([](const httplib::Request& request, httplib::Response&) {
        // Requests outside /pushalerts/ keep their Content-Type, so the library still parses their
        // forms as usual.
        if (request.path.rfind("/pushalerts/", 0) == 0 && request.has_header("Content-Type")) {
            auto& editable = const_cast<httplib::Request&>(request);
            const std::string type = request.get_header_value("Content-Type");
            // The old entry has to go first: the headers are a multimap, so adding the new type
            // alone would leave both. `type` is a copy and survives the erase.
            editable.headers.erase("Content-Type");
            editable.headers.emplace(kFormHeader, type);
            editable.headers.emplace("Content-Type", "application/octet-stream");
        }
        // Lets the request carry on to the routes.
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // One handler serves both actions. The last path segment, the site code, must be present but
    // isn't stored.
    server.Post(R"(/pushalerts/(register|unregister)/([^/]+))",
                [registry](const httplib::Request& request, httplib::Response& response) {
                    const bool registering = request.matches[1] == "register";
                    const auto boundary = boundaryOf(request);
                    if (!boundary) return refusePush(response, "not a multipart form");
                    const auto form = readForm(request.body, *boundary);
                    if (!form) return refusePush(response, "malformed form");
                    auto field = [&](const char* name) {
                        const auto it = form->find(name);
                        return it == form->end() ? std::string() : it->second;
                    };
                    const std::string typeId = field("typeId");
                    if (typeId != "2" && typeId != "3" && typeId != "5") return refusePush(response, "unknown typeId");
                    if (field("protocolId") != "2") return refusePush(response, "unknown protocolId");
                    const std::string address = field("address");
                    // Taken only after the form is parsed, so a slow or malformed form doesn't
                    // hold up other requests.
                    std::lock_guard lock(registry->mutex);
                    if (registering) {
                        if (!isHex(address) || field("locationId").empty())
                            return refusePush(response, "address and locationId are required");
                        registry->registrations.insert(
                            {address, typeId, field("locationId"), field("latitude"), field("longitude")});
                    } else {
                        // Without an address, this removes all registrations of the type; with
                        // one, only those of that address. The location plays no part, and
                        // removing nothing still answers "OK".
                        std::erase_if(registry->registrations, [&](const Registration& r) {
                            return r.typeId == typeId && (address.empty() || r.address == address);
                        });
                    }
                    response.set_content("OK", "text/plain");
                });
    // Lists in the set's order, by address, type and location, not in order of arrival.
    server.Get("/pushalerts/registrations", [registry](const httplib::Request&, httplib::Response& response) {
        nlohmann::json list = nlohmann::json::array();
        std::lock_guard lock(registry->mutex);
        for (const auto& r : registry->registrations)
            list.push_back({{"address", r.address},
                            {"typeId", r.typeId},
                            {"locationId", r.locationId},
                            {"latitude", r.latitude},
                            {"longitude", r.longitude}});
        response.set_content(list.dump(), "application/json");
    });
}

// The caller adds "/" and a site code, without which the route doesn't match.
std::string DemoPushAlertService::registerURL(const DemoService& service) {
    return service.baseUrl() + "/pushalerts/register";
}

std::string DemoPushAlertService::unregisterURL(const DemoService& service) {
    return service.baseUrl() + "/pushalerts/unregister";
}

}  // namespace demo
