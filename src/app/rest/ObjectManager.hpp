#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json_fwd.hpp>

#include "platform/foundation/Error.hpp"
#include "platform/foundation/Result.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/net/ResourceLoader.hpp"

namespace app {

/// Error domain and codes of the news web-service client.
inline constexpr const char* kAPIErrorDomain = "com.morlun.morlunnews";
enum APIErrorCode : long {
    kAPIErrorHTTPStatus = 40001,  // status outside 200-299; no response at all is status 0
    kAPIErrorNotJSON = 40002,     // a 2xx body that does not parse
    kAPIErrorEmptyReply = 40003,  // a 2xx reply with a connection error or no body
};

/// Why a request of the client failed, in the words a screen tells the user: the three
/// codes alone do not say it (no connection, a time-out and a reply refused for its size all
/// read as status 0).
enum class FailureReason {
    NoConnection,
    TimedOut,
    /// A reply past what the client reads: its bytes, or its list's entries.
    TooLarge,
    /// A reply the service sent that cannot be read: a 2xx reply that is empty or no JSON
    /// (invalid UTF-8, truncated, anything else), a list none of whose entries reads, a
    /// broken HTTP reply (its chunks' framing, a body cut short) or a redirect loop.
    Unreadable,
    /// An HTTP status outside 200-299.
    ErrorStatus,
};

/// The reason of an error of the client (`userInfo["reason"]`); `NoConnection` for an error
/// that carries none.
FailureReason failureReasonOf(const platform::Error& error);

/// The base of the web-service client: JSON GET requests and the reply check that turns a
/// reply into a JSON value or one of the three errors. Replies are kept in its client's URL
/// cache.
class ObjectManager {
public:
    /// The JSON value of a reply, or the error of the reply check.
    using JsonCompletion = std::function<void(platform::Result<nlohmann::json>)>;

    explicit ObjectManager(std::shared_ptr<platform::net::HttpClient> client);
    virtual ~ObjectManager() = default;

    /// The content type requests are declared in.
    static constexpr const char* kRequestSerializationMIMEType = "application/json";

    /// What a request takes for an answer: any JSON value (fragments included), or a list.
    enum class ReplyShape { Any, List };
    /// Whether one entry of a list reply can be read as the record it stands for.
    using EntryCheck = bool (*)(const nlohmann::json& entry);

    /// The reply check: a JSON value of the shape asked for, or the matching error. A value of
    /// another shape (a number or an object where a list belongs) is as unreadable as a body
    /// that is no JSON, and so is a list with entries of which `readable` (when given) reads
    /// none; an empty list is a reply with nothing in it.
    static platform::Result<nlohmann::json> checkReply(const platform::net::Reply& reply,
                                                       ReplyShape shape = ReplyShape::Any,
                                                       EntryCheck readable = nullptr);

protected:
    /// Sends a GET with JSON headers to `url`; the completion runs on the main thread.
    void sendJSONRequest(const std::string& url, JsonCompletion completion, ReplyShape shape = ReplyShape::Any,
                         EntryCheck readable = nullptr);

private:
    std::shared_ptr<platform::net::HttpClient> client_;
    platform::net::ResourceLoader resources_;
};

}  // namespace app
