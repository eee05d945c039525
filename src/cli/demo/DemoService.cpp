#include "cli/demo/DemoService.hpp"

#include <sys/socket.h>

#include <fstream>
#include <sstream>

#include <httplib.h>

namespace demo {
namespace {
bool isTextType(const std::string& type) {
    return type.starts_with("application/json") || type.starts_with("text/") || type.starts_with("application/xml");
}

/// Article pages of the news web service ("/ws/v2/news/navigation_articles/{id}/{page}",
/// "/ws/v2/news/sub_category/{id}/{page}"): the service answers a page past the last one
/// with an empty list, so the demo does too instead of a missing-file error.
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

void replaceAll(std::string& text, std::string_view token, const std::string& replacement) {
    for (auto at = text.find(token); at != std::string::npos; at = text.find(token, at + replacement.size()))
        text.replace(at, token.size(), replacement);
}
}  // namespace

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
    return "application/octet-stream";
}

DemoService::DemoService(std::filesystem::path root)
    : root_(std::filesystem::weakly_canonical(std::move(root))), server_(std::make_unique<httplib::Server>()) {
    server_->set_socket_options([this](int sock) {
        httplib::default_socket_options(sock);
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
    server_->Get(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
        auto file = resolve(request.path);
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
        if (isTextType(type)) replaceAll(body, kBaseUrlToken, baseUrl());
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
        server_->stop();
        thread_.join();
    }
}

std::string DemoService::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

}  // namespace demo
