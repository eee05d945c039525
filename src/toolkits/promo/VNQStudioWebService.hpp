#pragma once

#include <functional>

#include <nlohmann/json_fwd.hpp>

#include "platform/foundation/Result.hpp"
#include "toolkits/promo/VNQString.hpp"

namespace promo {

class VNQDataStore;

/// The push back end's one form endpoint: every operation is a form-encoded POST to
/// "/internal/webservice/push.php" on the push back-end address (information key
/// "VNQPushBackEndURL"), named by its first field, "method".
///
/// Each call reports to its own completion, on the main thread: the reply object with its
/// "method" entry set to the request's method, or an error (its user info's "method" names
/// the request's method) — "Invalid response status: N" for no reply (N = 0) or a status
/// outside 200-299, "Error parsing data." for a body that is not a JSON object.
class VNQStudioWebService {
public:
    static constexpr const char* kPath = "/internal/webservice/push.php";
    static constexpr const char* kAddressKey = "VNQPushBackEndURL";

    using Completion = std::function<void(platform::Result<nlohmann::json>)>;

    /// The service the host's assembly installed (`VNQInstalled`).
    static VNQStudioWebService& sharedService();

    /// A service sending through `store`, which must outlive it.
    explicit VNQStudioWebService(VNQDataStore& store) : store_(store) {}

    /// Sends the form; `fields` start with "method".
    void postWithData(const FormFields& fields, Completion completion);

    /// Reads a reply body for `method` (what the completion gets).
    static platform::Result<nlohmann::json> parseReturnData(const std::string& body, const std::string& method);

private:
    VNQDataStore& store_;
};

}  // namespace promo
