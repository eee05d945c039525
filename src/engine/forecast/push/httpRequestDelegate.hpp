#pragma once

#include <string>

#include "platform/net/HttpClient.hpp"

namespace engine {

/// What a request operation tells the object that follows it; both steps are optional:
/// the defaults do nothing.
class httpRequestDelegate {
public:
    virtual ~httpRequestDelegate() = default;
    /// Called before the request is sent.
    virtual void prepareRequest(platform::net::Request&) {}
    /// Called after the request completed: the HTTP status (0 without a response) and the
    /// reply as text.
    virtual void requestFinishedWithCode(long, const std::string&) {}
};

}  // namespace engine
