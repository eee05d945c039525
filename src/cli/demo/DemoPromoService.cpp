/*
 * Answers a push back end's form calls, serves two JSON configuration files and records usage
 * events. `install` creates one `State`, which the form, event-recording and event-listing routes
 * share under its mutex. A form call passes the key check and the token check, then takes the lock
 * before its method is chosen. The two file routes use none of that state: they check the key and
 * read their file afresh for each request.
 */
#include "cli/demo/DemoPromoService.hpp"

#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "cli/demo/DemoService.hpp"
#include "platform/foundation/Text.hpp"
#include "platform/net/HttpClient.hpp"

namespace demo {

namespace {

// The route handlers hold this through a `shared_ptr`, so it lasts as long as they do. The server
// runs handlers on several threads, so the mutex must be held around any access.
struct State {
    std::mutex mutex;
    std::map<std::string, std::map<std::string, std::string>> preferences;  // token -> id -> "1"/"0"
    std::set<std::string> subscribers;
    nlohmann::json events = nlohmann::json::array();
};

// A file that can't be opened gives an empty string.
std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void answerPromo(httplib::Response& response, const nlohmann::json& body) {
    response.set_content(body.dump(), "application/json");
}

// The form's fields: a value given twice keeps the first.
std::map<std::string, std::string> fieldsOf(const httplib::Request& request) {
    std::map<std::string, std::string> fields;
    for (const auto& [key, value] : request.params) fields.emplace(key, value);
    return fields;
}

void pushForm(State& state, const httplib::Request& request, httplib::Response& response) {
    auto fields = fieldsOf(request);
    // A field that wasn't sent reads as empty, so the checks below treat missing and empty alike.
    auto field = [&](const char* name) {
        auto it = fields.find(name);
        return it == fields.end() ? std::string() : it->second;
    };
    const std::string method = field("method");
    const std::string token = field("deviceToken");
    // A refusal here is a `result` of 0 in a JSON reply, whereas the /v2 routes answer a wrong key
    // with status 401.
    if (field("clientKey") != DemoPromoService::kPushKey)
        return answerPromo(response, {{"result", 0}, {"message", "Unknown push key"}});
    // Only lower-case hex digits pass: "0a1f" is accepted, "0A1F" is refused.
    if (token.empty() || token.find_first_not_of("0123456789abcdef") != std::string::npos)
        return answerPromo(response, {{"result", 0}, {"message", "Invalid device token"}});
    std::lock_guard lock(state.mutex);
    if (method == "subscribe") {
        state.subscribers.insert(token);
        return answerPromo(response, {{"result", 1}});
    }
    if (method == "unsubscribe") {
        state.subscribers.erase(token);
        // The saved values go too, so a token that subscribes again starts with none.
        state.preferences.erase(token);
        return answerPromo(response, {{"result", 1}});
    }
    // This must come after the two methods above: a new token has to be able to subscribe, and
    // unsubscribing an unknown one still succeeds.
    if (!state.subscribers.count(token)) return answerPromo(response, {{"result", 0}, {"message", "Not subscribed"}});
    if (method == "subscriberPreferences") {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& [id, value] : state.preferences[token]) list.push_back({{"id", id}, {"value", value}});
        return answerPromo(response, {{"result", 1}, {"response", list}});
    }
    if (method == "updatePreferences") {
        // With exceptions turned off, text that won't parse becomes a discarded value, which fails
        // the array test just as an object would.
        auto preferences = nlohmann::json::parse(field("preferences"), nullptr, false);
        if (!preferences.is_array()) return answerPromo(response, {{"result", 0}, {"message", "Invalid preferences"}});
        nlohmann::json results = nlohmann::json::array();
        for (const auto& p : preferences) {
            // Each entry gets its own result at its own position, so a bad one doesn't stop the
            // rest: a valid entry followed by one without an "id" gives results 1 and 0.
            if (!p.is_object() || !p.value("id", nlohmann::json()).is_string()) {
                results.push_back({{"result", 0}, {"message", "Invalid preference"}});
                continue;
            }
            // Only the string "1" is kept as "1"; the number 1, `true` or a missing value becomes
            // "0".
            state.preferences[token][p["id"].get<std::string>()] =
                p.value("value", nlohmann::json()) == "1" ? "1" : "0";
            results.push_back({{"result", 1}});
        }
        return answerPromo(response, {{"result", 1}, {"response", results}});
    }
    if (method == "getNotification")
        return answerPromo(
            response,
            {{"result", 1},
             {"response", {{"remotePayloadId", field("remotePayloadId")}, {"title", "Spring festival this weekend"}}}});
    // The action is echoed back and not stored.
    if (method == "recordAction")
        return answerPromo(
            response, {{"result", 1}, {"response", {{"recorded", field("action")}, {"value", field("actionValue")}}}});
    answerPromo(response, {{"result", 0}, {"message", "Unknown method"}});
}

}  // namespace

void DemoPromoService::install(DemoService& service) {
    auto state = std::make_shared<State>();
    auto& server = service.server();
    server.Post("/internal/webservice/push.php", [state](const httplib::Request& request, httplib::Response& response) {
        pushForm(*state, request, response);
    });
    // Makes the handler for one file and one key, which must appear in both the path and the
    // X-Public-Key header. `service` is captured by reference, so it must outlive the routes.
    auto document = [&service](const char* file, const char* key) {
        return [&service, file, key](const httplib::Request& request, httplib::Response& response) {
            if (request.matches[1] != key || request.get_header_value("X-Public-Key") != key) {
                response.status = 401;
                return;
            }
            std::string body = readText(service.root() / "promo" / file);
            platform::replaceAll(body, "{{DEMO_BASE_URL}}", service.baseUrl());
            response.set_content(body, "application/json");
        };
    };
    // The outer parentheses are literal and the group takes what is between them:
    // /v2/(demo-push)/configuration/pushPreferences yields "demo-push".
    server.Get(R"(/v2/\(([^)]*)\)/configuration/pushPreferences)", document("pushPreferences.json", kPushKey));
    server.Get(R"(/v2/\(([^)]*)\)/apikey/activeConfigs/configuration)", document("configurations.json", kClientKey));
    server.Post(R"(/v2/\(([^)]*)\)/event/mobileSdkAnalytics)",
                [state](const httplib::Request& request, httplib::Response& response) {
                    if (request.matches[1] != kClientKey) {
                        response.status = 401;
                        return;
                    }
                    nlohmann::json event = nlohmann::json::object();
                    for (const auto& [key, value] : fieldsOf(request)) event[key] = value;
                    std::lock_guard lock(state->mutex);
                    state->events.push_back(event);
                    answerPromo(response, {{"result", 1}});
                });
    server.Get("/promo/events", [state](const httplib::Request&, httplib::Response& response) {
        // Held while the array is serialised, so no event can be added midway.
        std::lock_guard lock(state->mutex);
        answerPromo(response, state->events);
    });
}

}  // namespace demo
