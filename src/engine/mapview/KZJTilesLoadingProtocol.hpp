#pragma once

#include <nlohmann/json_fwd.hpp>

namespace engine {

/// Outcome of a tile request, told with the request dictionary its drawer made. Callbacks
/// arrive on background threads; the optional ones do nothing by default.
class KZJTilesLoadingProtocol {
public:
    virtual ~KZJTilesLoadingProtocol() = default;
    virtual void loadingDidSucceed(const nlohmann::json& request) = 0;
    virtual void loadingDidFail(const nlohmann::json&) {}
    virtual void loadingDidCancel(const nlohmann::json&) {}
};

/// The key under which an over-zoom download carries its clipping list in the request.
inline constexpr char kClippingArrayKey[] = "kClippingArrayKey";

}  // namespace engine
