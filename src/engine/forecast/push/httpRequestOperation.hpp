#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "engine/forecast/push/httpRequestDelegate.hpp"
#include "platform/foundation/OperationQueue.hpp"

namespace engine {

/// One synchronous HTTP request run on an operation queue's thread, with a 20 s time-out, on
/// the client of the engine that made it. After it ran, `statusCode` and `succeeded` tell how
/// it went.
class httpRequestOperation : public platform::Operation, public httpRequestDelegate {
public:
    httpRequestOperation(std::string url, std::string requestType, std::optional<std::string> body,
                         std::shared_ptr<platform::net::HttpClient> http);

    const std::string& url() const { return url_; }
    const std::string& requestType() const { return requestType_; }
    const std::optional<std::string>& body() const { return body_; }
    /// The delegate, held strongly; none: the operation's own steps (none unless a subclass
    /// overrides them).
    const std::shared_ptr<httpRequestDelegate>& delegate() const { return delegate_; }
    void setDelegate(std::shared_ptr<httpRequestDelegate> delegate) { delegate_ = std::move(delegate); }

    long statusCode() const { return statusCode_.load(); }
    /// Whether the request got a response with a 2xx status.
    bool succeeded() const { return succeeded_.load(); }

protected:
    void main() override;

private:
    httpRequestDelegate& activeDelegate();

    std::string url_;
    std::string requestType_;
    std::optional<std::string> body_;
    std::shared_ptr<platform::net::HttpClient> http_;
    std::shared_ptr<httpRequestDelegate> delegate_;
    std::atomic<long> statusCode_{0};
    std::atomic<bool> succeeded_{false};
};

}  // namespace engine
