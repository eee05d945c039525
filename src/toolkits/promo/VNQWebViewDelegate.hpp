#pragma once

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/foundation/Error.hpp"

namespace promo {

class VNQWebView;

/// What a stacked web view reports. Every call names the stacked view itself, never one of
/// its windows; all are optional.
class VNQWebViewDelegate {
public:
    virtual ~VNQWebViewDelegate() = default;
    /// Some window began loading.
    virtual void webViewDidStartLoad(VNQWebView&) {}
    /// Some window finished loading (its bridge script is in place).
    virtual void webViewDidFinishLoad(VNQWebView&) {}
    /// Some window failed to load.
    virtual void webViewDidFailLoadWithError(VNQWebView&, const platform::Error&) {}
    /// The active window drew a fresh picture of its page (also while it still loads).
    virtual void webViewDidUpdateSnapshot(VNQWebView&) {}
    /// The page reported an event: its name (none when its escapes could not be read) and
    /// its data (null when there was none or it was not a JSON object or array).
    virtual void webViewDidFireEventWithData(VNQWebView&, const std::optional<std::string>& /*name*/,
                                             const nlohmann::json* /*data*/) {}
};

}  // namespace promo
