#pragma once

#include <optional>

#include <gtest/gtest.h>

#include "platform/foundation/Error.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/net/HttpClient.hpp"

namespace net_testing {

/// Sends `request` asynchronously and runs the main loop until its completion has run
/// there; checks that it ran on the main thread.
inline platform::net::Reply fetch(platform::net::HttpClient& client, platform::net::Request request) {
    std::optional<platform::net::Reply> reply;
    bool onMain = false;
    client.send(std::move(request), [&](platform::net::Reply result) {
        onMain = platform::isMainThread();
        reply = std::move(result);
    });
    EXPECT_TRUE(platform::RunLoop::main().runUntil([&] { return reply.has_value(); }, platform::seconds(60)));
    EXPECT_TRUE(onMain);
    if (!reply) return platform::Error{"test", 0, "no completion", {}};
    return std::move(*reply);
}

}  // namespace net_testing
