#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/forecast/push/httpRequestOperation.hpp"

namespace engine {

/// A plain GET that adds no header and reports nothing.
class formGET : public httpRequestOperation {
public:
    formGET(std::string url, std::shared_ptr<platform::net::HttpClient> http)
        : httpRequestOperation(std::move(url), "GET", std::nullopt, std::move(http)) {}
};

}  // namespace engine
