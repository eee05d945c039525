/*
 * Keeps cookies in memory in a curl share object. Each read or change borrows a short-lived easy
 * handle attached to that share, so it works on the same cookies as the transfers that use it.
 * Cookies cross over as text: reading parses curl's tab-separated lines into values, and writing
 * formats one such line for curl to take in. curl calls the lock functions around its own access
 * to the share, so the methods take no lock themselves.
 */
#include "platform/net/CookieStorage.hpp"

#include <array>
#include <ctime>
#include <mutex>
#include <sstream>

#include <curl/curl.h>

namespace platform::net {

struct CookieStorage::Impl {
    CURLSH* share = nullptr;
    /// curl asks for one lock per kind of shared data.
    std::array<std::mutex, CURL_LOCK_DATA_LAST> locks;

    // The kind of data picks the mutex, so cookie access waits only for other cookie access. The
    // access mode is ignored: two readers exclude each other too.
    static void lock(CURL*, curl_lock_data data, curl_lock_access, void* user) {
        static_cast<Impl*>(user)->locks[static_cast<std::size_t>(data)].lock();
    }
    static void unlock(CURL*, curl_lock_data data, void* user) {
        static_cast<Impl*>(user)->locks[static_cast<std::size_t>(data)].unlock();
    }

    /// An easy handle attached to the store, for reading and changing it.
    struct Handle {
        // Null when curl could not create a handle; callers test it before use.
        CURL* easy;
        explicit Handle(CURLSH* share) : easy(curl_easy_init()) {
            if (!easy) return;
            curl_easy_setopt(easy, CURLOPT_SHARE, share);
            curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");  // switches the cookie engine on
        }
        ~Handle() {
            if (easy) curl_easy_cleanup(easy);
        }
        Handle(const Handle&) = delete;
        Handle& operator=(const Handle&) = delete;
    };
};

namespace {

// A tab inside a field would shift the columns after it, and a line break would cut the line
// short.
bool holdsSeparator(const std::string& text) {
    return text.find_first_of("\t\r\n") != std::string::npos;
}

/// One line of curl's cookie list (the Netscape cookie-file format).
std::optional<Cookie> parseLine(std::string_view line) {
    static constexpr std::string_view kHttpOnlyPrefix = "#HttpOnly_";
    Cookie cookie;
    // The prefix is glued to the domain, so "#HttpOnly_host" gives httpOnly and the domain "host".
    if (line.starts_with(kHttpOnlyPrefix)) {
        cookie.httpOnly = true;
        line.remove_prefix(kHttpOnlyPrefix.size());
    }
    std::array<std::string, 7> fields;
    std::size_t index = 0;
    for (std::size_t start = 0; index < fields.size(); ++index) {
        auto tab = line.find('\t', start);
        // The seventh field takes the rest of the line, so it needs no closing tab. A line with
        // fewer than six tabs is rejected below.
        if (index + 1 == fields.size()) {
            fields[index] = std::string(line.substr(start));
            break;
        }
        if (tab == std::string_view::npos) return std::nullopt;
        fields[index] = std::string(line.substr(start, tab - start));
        start = tab + 1;
    }
    if (index + 1 != fields.size()) return std::nullopt;
    cookie.domain = fields[0];
    cookie.includeSubdomains = fields[1] == "TRUE";
    cookie.path = fields[2];
    cookie.secure = fields[3] == "TRUE";
    cookie.expires = std::strtoll(fields[4].c_str(), nullptr, 10);
    cookie.name = fields[5];
    cookie.value = fields[6];
    return cookie;
}

}  // namespace

const std::shared_ptr<CookieStorage>& CookieStorage::shared() {
    // Never destroyed, for the shared client's sake (see HttpClient::shared).
    static const auto* storage = new std::shared_ptr<CookieStorage>(std::make_shared<CookieStorage>());
    return *storage;
}

CookieStorage::CookieStorage() : impl_(std::make_unique<Impl>()) {
    // The static runs curl's global setup once per process, before the first share is made.
    static const bool initialized = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialized;
    impl_->share = curl_share_init();
    curl_share_setopt(impl_->share, CURLSHOPT_LOCKFUNC, &Impl::lock);
    curl_share_setopt(impl_->share, CURLSHOPT_UNLOCKFUNC, &Impl::unlock);
    curl_share_setopt(impl_->share, CURLSHOPT_USERDATA, impl_.get());
    curl_share_setopt(impl_->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
}

CookieStorage::~CookieStorage() {
    // Must run while impl_ is alive, because curl calls the lock functions during cleanup. Members
    // are destroyed only after this body.
    curl_share_cleanup(impl_->share);
}

void* CookieStorage::shareHandle() const {
    return impl_->share;
}

std::vector<Cookie> CookieStorage::cookies() const {
    std::vector<Cookie> cookies;
    Impl::Handle handle(impl_->share);
    if (!handle.easy) return cookies;
    curl_slist* list = nullptr;
    if (curl_easy_getinfo(handle.easy, CURLINFO_COOKIELIST, &list) != CURLE_OK) return cookies;
    const auto now = static_cast<std::int64_t>(std::time(nullptr));
    for (auto* item = list; item; item = item->next) {
        auto cookie = parseLine(item->data);
        // An expiry of 0 never counts as past. With now at 1000, a cookie expiring at 1000 is
        // dropped and one at 1001 stays.
        if (cookie && (cookie->expires == 0 || cookie->expires > now)) cookies.push_back(std::move(*cookie));
    }
    // curl hands the list over to the caller, who must free it; the parsed cookies hold their own
    // strings.
    curl_slist_free_all(list);
    return cookies;
}

std::optional<Cookie> CookieStorage::cookieNamed(const std::string& name) const {
    for (auto& cookie : cookies()) {
        if (cookie.name == name) return std::move(cookie);
    }
    return std::nullopt;
}

bool CookieStorage::setCookie(const Cookie& cookie) {
    for (const auto* field : {&cookie.name, &cookie.value, &cookie.domain, &cookie.path}) {
        if (holdsSeparator(*field)) return false;
    }
    if (cookie.name.empty()) return false;
    std::ostringstream line;
    // Seven columns in the order parseLine reads them: a secure cookie id=7 for "host" with no
    // path becomes host, FALSE, /, TRUE, 0, id, 7.
    line << (cookie.httpOnly ? "#HttpOnly_" : "") << cookie.domain << '\t'
         << (cookie.includeSubdomains ? "TRUE" : "FALSE") << '\t' << (cookie.path.empty() ? "/" : cookie.path) << '\t'
         << (cookie.secure ? "TRUE" : "FALSE") << '\t' << cookie.expires << '\t' << cookie.name << '\t' << cookie.value;
    Impl::Handle handle(impl_->share);
    return handle.easy && curl_easy_setopt(handle.easy, CURLOPT_COOKIELIST, line.str().c_str()) == CURLE_OK;
}

void CookieStorage::deleteAllCookies() {
    Impl::Handle handle(impl_->share);
    // "ALL" is curl's command to erase every cookie, here those in the share.
    if (handle.easy) curl_easy_setopt(handle.easy, CURLOPT_COOKIELIST, "ALL");
}

}  // namespace platform::net
