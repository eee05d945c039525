#pragma once

#include <memory>
#include <string>

#include "engine/forecast/push/httpRequestOperation.hpp"

namespace engine {

/// A multipart form POST that reports its reply: it posts
/// `gPostRequestFinishedWithResultNotification` with the reply text (on the queue's
/// thread), whatever the status.
class formPOST : public httpRequestOperation {
public:
    formPOST(std::string url, std::string postBody, std::shared_ptr<platform::net::HttpClient> http);

    void prepareRequest(platform::net::Request& request) override;
    void requestFinishedWithCode(long code, const std::string& data) override;
};

}  // namespace engine
