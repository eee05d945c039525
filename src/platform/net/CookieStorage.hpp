#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::net {

struct Cookie {
    std::string name;
    std::string value;
    /// The host it was set for; with `includeSubdomains` also that host's subdomains.
    std::string domain;
    bool includeSubdomains = false;
    std::string path = "/";
    bool secure = false;
    bool httpOnly = false;
    /// Seconds since 1970; 0 for a cookie that lasts as long as the process.
    std::int64_t expires = 0;
};

/// The cookies the process's HTTP clients keep: libcurl's cookie engine, shared by every
/// transfer of the clients made over this store. Servers set cookies with Set-Cookie and
/// get them back on later requests by curl's rules (domain, path, secure, expiry). Kept in
/// memory only, for the life of the process. Safe from any thread.
class CookieStorage {
public:
    /// The store of `HttpClient::shared()`.
    static const std::shared_ptr<CookieStorage>& shared();

    CookieStorage();
    ~CookieStorage();
    CookieStorage(const CookieStorage&) = delete;
    CookieStorage& operator=(const CookieStorage&) = delete;

    /// Every cookie held now (expired ones are dropped), in curl's order.
    std::vector<Cookie> cookies() const;
    /// The first cookie named `name`, if any.
    std::optional<Cookie> cookieNamed(const std::string& name) const;
    /// Adds or replaces a cookie; false when curl refuses it (a name or value holding a
    /// tab or a line break).
    bool setCookie(const Cookie& cookie);
    void deleteAllCookies();

    /// The curl share handle (`CURLSH*`) transfers attach to.
    void* shareHandle() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::net
