#pragma once

#include <optional>
#include <string>

#include "engine/forecast/push/httpRequestOperation.hpp"

namespace engine {

/// A plain GET that adds no header and reports nothing.
class formGET : public httpRequestOperation {
public:
    explicit formGET(std::string url) : httpRequestOperation(std::move(url), "GET", std::nullopt) {}
};

}  // namespace engine
