#include "cli/demo/DemoService.hpp"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "platform/foundation/Text.hpp"
#include "platform/net/HttpClient.hpp"

namespace demo {
namespace {
bool isTextType(const std::string& type) {
    return type.starts_with("application/json") || type.starts_with("text/") || type.starts_with("application/xml");
}

/// Article pages of the news web service ("/ws/v2/news/navigation_articles/{id}/{page}",
/// "/ws/v2/news/sub_category/{id}/{page}"): the service answers a page past the last one
/// with an empty list, so the demo does too instead of a missing-file error.
constexpr std::string_view kSearchPrefix = "/ws/v2/news/search/";

std::string lowerCased(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The station's search: every article of the category feeds whose title or text contains
// the query (the last path segment, already unescaped), each article once. An empty query
// finds nothing.
std::string searchArticles(const std::filesystem::path& root, std::string_view path) {
    auto rest = path.substr(kSearchPrefix.size());
    auto slash = rest.find('/');
    const std::string query =
        lowerCased(slash == std::string_view::npos ? std::string() : std::string(rest.substr(slash + 1)));
    nlohmann::json found = nlohmann::json::array();
    if (query.empty()) return found.dump();
    std::set<std::string> seen;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (auto it = std::filesystem::recursive_directory_iterator(root / "ws/v2/news/sub_category", ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == ".json") files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        auto page = nlohmann::json::parse(in, nullptr, false);
        if (!page.is_array()) continue;
        for (const auto& article : page) {
            if (!article.is_object()) continue;
            auto text = [&](const char* key) {
                auto it = article.find(key);
                return it != article.end() && it->is_string() ? lowerCased(it->get<std::string>()) : std::string();
            };
            const std::string id = text("article_id");
            if (id.empty() || seen.count(id)) continue;
            if (text("article_title").find(query) == std::string::npos &&
                text("article_text").find(query) == std::string::npos)
                continue;
            seen.insert(id);
            found.push_back(article);
        }
    }
    return found.dump();
}

bool isArticlePage(std::string_view path) {
    for (std::string_view prefix : {"/ws/v2/news/navigation_articles/", "/ws/v2/news/sub_category/"}) {
        if (!path.starts_with(prefix)) continue;
        auto rest = path.substr(prefix.size());
        auto slash = rest.find('/');
        if (slash == std::string_view::npos || slash == 0) return false;
        auto page = rest.substr(slash + 1);
        return !page.empty() && page.find_first_not_of("0123456789") == std::string_view::npos;
    }
    return false;
}
// A root that cannot be resolved (one the user may not enter) is kept as given: its files are
// then not found, which every route already answers.
std::filesystem::path canonicalOrAsGiven(std::filesystem::path root) {
    std::error_code error;
    auto canonical = std::filesystem::weakly_canonical(root, error);
    return error ? root : canonical;
}

}  // namespace

void takeConnectionsWithTheirFirstRequest(int sock) {
    const int seconds = kFirstRequestTimeoutSeconds;
    setsockopt(sock, IPPROTO_TCP, TCP_DEFER_ACCEPT, &seconds, sizeof seconds);
}

std::string contentTypeFor(const std::filesystem::path& file) {
    auto ext = file.extension().string();
    if (ext == ".json") return "application/json";
    if (ext == ".xml" || ext == ".gml") return "application/xml";
    if (ext == ".png") return "image/png";
    if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
    if (ext == ".html" || ext == ".htm") return "text/html; charset=utf-8";
    if (ext == ".txt" || ext == ".md") return "text/plain; charset=utf-8";
    if (ext == ".css") return "text/css";
    if (ext == ".js") return "application/javascript";
    if (ext == ".webm") return "video/webm";
    if (ext == ".ts") return "video/mp2t";
    if (ext == ".m3u8") return "application/vnd.apple.mpegurl";
    return "application/octet-stream";
}

DemoService::DemoService(std::filesystem::path root)
    : root_(canonicalOrAsGiven(std::move(root))), server_(std::make_unique<httplib::Server>()) {
    // A stop waits for every kept-alive connection's idle wait to run out; at the library's
    // 5 s, an app quitting a second after its last request sat 4 s in that wait.
    server_->set_keep_alive_timeout(1);
    server_->set_socket_options([this](int sock) {
        httplib::default_socket_options(sock);
        takeConnectionsWithTheirFirstRequest(sock);
        listenSocket_ = sock;
    });
}

DemoService::~DemoService() {
    stop();
}

std::optional<std::filesystem::path> DemoService::resolve(const std::string& requestPath) const {
    std::filesystem::path relative = std::filesystem::path(requestPath).relative_path();
    for (const auto& part : relative)
        if (part == ".." || part == ".") return std::nullopt;
    std::error_code ec;
    for (auto candidate : {root_ / relative, (root_ / relative).concat(".json")}) {
        auto canonical = std::filesystem::weakly_canonical(candidate, ec);
        if (ec) continue;
        auto rel = canonical.lexically_relative(root_);
        if (rel.empty() || *rel.begin() == "..") continue;  // a link that leads out of the folder
        if (std::filesystem::is_regular_file(canonical, ec)) return canonical;
    }
    return std::nullopt;
}

bool DemoService::start(int port) {
    // The app-store look-up: one record per known app id ("/appstore/apps/<id>.json"), an
    // empty result list for any other id, as the store answers.
    server_->Get("/appstore/lookup", [this](const httplib::Request& request, httplib::Response& response) {
        const std::string id = request.get_param_value("id");
        std::optional<std::filesystem::path> file;
        if (!id.empty() && id.find_first_not_of("0123456789") == std::string::npos)
            file = resolve("/appstore/apps/" + id + ".json");
        std::string body = R"({"resultCount":0,"results":[]})";
        if (file) {
            std::ifstream in(*file, std::ios::binary);
            std::stringstream buffer;
            buffer << in.rdbuf();
            body = buffer.str();
            platform::replaceAll(body, kBaseUrlToken, baseUrl());
        }
        response.set_content(body, "application/json");
    });
    server_->Get(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
        if (hostility_.news && isArticlePage(request.path)) return serveHostile(response, *hostility_.news);
        auto file = resolve(request.path);
        if (!file && request.path.starts_with(kSearchPrefix)) {
            std::string body = searchArticles(root_, request.path);
            platform::replaceAll(body, kBaseUrlToken, baseUrl());
            response.set_content(body, "application/json");
            return;
        }
        if (!file && isArticlePage(request.path)) {
            response.set_content("[]", "application/json");
            return;
        }
        if (!file) {
            response.status = 404;
            response.set_content("not found", "text/plain");
            return;
        }
        std::ifstream in(*file, std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        std::string body = buffer.str();
        auto type = contentTypeFor(*file);
        if (isTextType(type)) platform::replaceAll(body, kBaseUrlToken, baseUrl());
        response.set_content(body, type);
    });
    if (port == 0) {
        port_ = server_->bind_to_any_port("127.0.0.1");
        if (port_ <= 0) return false;
    } else {
        if (!server_->bind_to_port("127.0.0.1", port)) return false;
        port_ = port;
    }
    // The library listens with a backlog of 5: a burst of connections (a map asking for its
    // tiles) overflows it, and every dropped connection attempt waits a whole second for the
    // kernel's retry. Listening again on the bound socket only enlarges the queue.
    if (listenSocket_ >= 0) ::listen(listenSocket_, SOMAXCONN);
    loopEnded_ = false;
    stopping_ = false;
    thread_ = std::thread([this] {
        server_->listen_after_bind();
        loopEnded_ = true;
    });
    return true;
}

void DemoService::stop() {
    if (thread_.joinable()) {
        // A stop before the listening loop has begun would be lost and the join would
        // never return, so wait for the loop first.
        while (!server_->is_running() && !loopEnded_) std::this_thread::yield();
        stopping_ = true;
        server_->stop();
        thread_.join();
    }
}

void DemoService::setClock(std::shared_ptr<const platform::Clock> clock) {
    std::lock_guard lock(clockMutex_);
    clock_ = std::move(clock);
}

platform::Date DemoService::now() const {
    std::shared_ptr<const platform::Clock> clock;
    {
        std::lock_guard lock(clockMutex_);
        clock = clock_;
    }
    return clock ? clock->wallNow() : platform::RealClock().wallNow();
}

std::string DemoService::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

bool DemoService::setRequestLog(const std::filesystem::path& path) {
    auto file = std::make_shared<std::ofstream>(path, std::ios::app);
    if (!*file) return false;
    auto mutex = std::make_shared<std::mutex>();
    // Written as each request is answered, so a run cut short leaves the lines of its requests.
    server_->set_logger([file, mutex](const httplib::Request& request, const httplib::Response& response) {
        std::lock_guard lock(*mutex);
        *file << request.method << ' ' << request.target << ' ' << response.status << '\n' << std::flush;
    });
    return true;
}

void DemoService::serveHostile(httplib::Response& response, HostileReply reply) const {
    serveHostileReply(response, reply, [this] { return isStopping(); });
}

}  // namespace demo
