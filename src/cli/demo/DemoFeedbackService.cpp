/*
 * Takes feedback documents over HTTP, checks their type and shape, and keeps them in memory for a
 * second route and for callers in the process to read back. The lists sit in one process-wide map
 * keyed by the service's address, and one mutex guards them because the server may run handlers on
 * several threads. Installing empties the list for that address, so a service does not start with
 * documents left by an earlier one at the same place.
 */
#include "cli/demo/DemoFeedbackService.hpp"

#include <map>
#include <mutex>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "cli/demo/DemoService.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/net/HttpClient.hpp"

namespace demo {

namespace {

/// The documents each installed service accepted, by service.
struct Inbox {
    std::mutex mutex;
    std::map<const DemoService*, std::vector<nlohmann::json>> documents;
};

Inbox& inbox() {
    static Inbox instance;
    return instance;
}

void refuse(httplib::Response& response, const std::string& reason) {
    response.status = 400;
    response.set_content(reason, "text/plain");
}

}  // namespace

void DemoFeedbackService::install(DemoService& service) {
    // The handlers use the address only as a map key and never reach through it.
    const DemoService* key = &service;
    {
        std::lock_guard lock(inbox().mutex);
        inbox().documents[key].clear();
    }
    service.server().Put("/feedback/create", [key](const httplib::Request& request, httplib::Response& response) {
        // Only the start is compared, so "application/json; charset=utf-8" passes too.
        if (request.get_header_value("Content-Type").rfind("application/json", 0) != 0)
            return refuse(response, "expected a JSON document");
        // With exceptions turned off, broken JSON gives a discarded value, which is no object and
        // so gets the 400 below.
        auto document = nlohmann::json::parse(request.body, nullptr, false);
        if (!document.is_object() || !document.contains("feedback") || !document["feedback"].is_string())
            return refuse(response, "expected a JSON object with the feedback text");
        std::size_t id = 0;
        {
            std::lock_guard lock(inbox().mutex);
            auto& documents = inbox().documents[key];
            documents.push_back(document);
            // The size after the append is the id, so the first document gets 1. It is read under
            // the same lock as the append, or two requests at once could be given the same number.
            id = documents.size();
        }
        platform::log("Demo feedback service: feedback received");
        response.status = 201;
        response.set_content(nlohmann::json{{"status", "created"}, {"id", id}}.dump(), "application/json");
    });
    service.server().Get("/feedback/received", [key](const httplib::Request&, httplib::Response& response) {
        std::lock_guard lock(inbox().mutex);
        response.set_content(nlohmann::json(inbox().documents[key]).dump(), "application/json");
    });
}

std::string DemoFeedbackService::baseURL(const DemoService& service) {
    return service.baseUrl();
}

std::vector<nlohmann::json> DemoFeedbackService::received(const DemoService& service) {
    std::lock_guard lock(inbox().mutex);
    // Uses find rather than the index operator, so asking about an unknown service adds no entry.
    // The returned list is a copy made while the lock is held.
    auto found = inbox().documents.find(&service);
    return found == inbox().documents.end() ? std::vector<nlohmann::json>{} : found->second;
}

}  // namespace demo
