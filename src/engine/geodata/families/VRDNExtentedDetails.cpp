/*
 * Fetches a storm cell's details document over HTTP, reads the attributes of the first element
 * under its root into numeric fields and reports the outcome to a delegate. `loadDetails` blocks
 * its thread for the request and the parsing, then queues a single success or failure call to the
 * main thread. `parseData` does the reading alone and needs neither client nor delegate. The
 * fields are written without a lock, so other threads should read them only after the report.
 */
#include "engine/geodata/families/VRDNExtentedDetails.hpp"

#include <optional>
#include <vector>

#include "engine/connectivity/KZJConnectionManager.hpp"
#include "engine/geodata/gml/GmlElement.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/xml/XmlParser.hpp"

namespace engine {

/// The 29 attributes and the fields they set.
struct VRDNDetailsFields {
    // Pairs an attribute name with a pointer to a private member, which this struct may name
    // because the class declares it a friend.
    struct IntField {
        const char* name;
        std::int32_t VRDNExtentedDetails::*field;
    };
    struct FloatField {
        const char* name;
        float VRDNExtentedDetails::*field;
    };
    // Names are compared exactly, case included, and none occurs in both tables, so an attribute
    // sets at most one field.
    static constexpr IntField kIndices[] = {
        {"hs", &VRDNExtentedDetails::hs_}, {"tp", &VRDNExtentedDetails::tp_}, {"hp", &VRDNExtentedDetails::hp_},
        {"wp", &VRDNExtentedDetails::wp_}, {"lp", &VRDNExtentedDetails::lp_}, {"fp", &VRDNExtentedDetails::fp_},
    };
    static constexpr FloatField kValues[] = {
        {"mc", &VRDNExtentedDetails::mc_},       {"mn", &VRDNExtentedDetails::mn_},
        {"mi", &VRDNExtentedDetails::mi_},       {"s1", &VRDNExtentedDetails::s1_},
        {"s6", &VRDNExtentedDetails::s6_},       {"h3", &VRDNExtentedDetails::h3_},
        {"fh", &VRDNExtentedDetails::fh_},       {"eh", &VRDNExtentedDetails::eh_},
        {"vil", &VRDNExtentedDetails::vil_},     {"hz", &VRDNExtentedDetails::hz_},
        {"h5", &VRDNExtentedDetails::h5_},       {"r2", &VRDNExtentedDetails::r2_},
        {"mz", &VRDNExtentedDetails::mz_},       {"mh", &VRDNExtentedDetails::mh_},
        {"posh", &VRDNExtentedDetails::posh_},   {"poh", &VRDNExtentedDetails::poh_},
        {"prate", &VRDNExtentedDetails::prate_}, {"etop", &VRDNExtentedDetails::etop_},
        {"sv", &VRDNExtentedDetails::sv_},       {"mv", &VRDNExtentedDetails::mv_},
        {"mg", &VRDNExtentedDetails::mg_},       {"t1", &VRDNExtentedDetails::t1_},
        {"ct", &VRDNExtentedDetails::ct_},
    };
};

namespace {

/// Keeps the root's name and the attributes of its first child element.
struct DetailsReader : platform::xml::XmlParserDelegate {
    // Stays unset until a first start tag arrives, which lets `parseData` tell a document without
    // a root.
    std::optional<std::string> rootName;
    std::vector<std::pair<std::string, std::string>> attributes;
    int depth = 0;
    // Keeps later children out: if the first has hs 3 and the second hs 5, only the 3 is
    // collected.
    bool sawChild = false;

    void didStartElement(platform::xml::XmlParser&, std::string_view name,
                         const platform::xml::XmlAttributes& attrs) override {
        // Counted before the tests, so the root is at depth 1 and its children at depth 2; deeper
        // elements only move the counter.
        ++depth;
        if (depth == 1) {
            rootName = std::string(name);
        } else if (depth == 2 && !sawChild) {
            sawChild = true;
            for (const auto& [key, value] : attrs) attributes.emplace_back(key, value);
        }
    }
    void didEndElement(platform::xml::XmlParser&, std::string_view) override { --depth; }
};

/// One path segment: everything but the unreserved characters is escaped, and a segment of
/// dots alone ("." or "..", which would walk the path) has its dots escaped too.
std::string pathSegment(const std::string& text) {
    // A slash becomes "%2F", so an id such as "A/7" stays one segment. Dots are unreserved and
    // come through unchanged.
    std::string escaped = platform::net::escapeUnreserved(text);
    // "A.7" has another character and is returned here; ".." has none and becomes "%2E%2E" below.
    if (escaped.find_first_not_of('.') != std::string::npos) return escaped;
    std::string dots;
    for (std::size_t i = 0; i < escaped.size(); ++i) dots += "%2E";
    return dots;
}

}  // namespace

VRDNExtentedDetails::VRDNExtentedDetails(std::string vrdnId, std::shared_ptr<VRDNExtentedDetailsDelegate> delegate,
                                         std::string serviceURL, std::shared_ptr<platform::net::HttpClient> http)
    : vrdnId_(std::move(vrdnId)),
      serviceURL_(std::move(serviceURL)),
      http_(std::move(http)),
      delegate_(std::move(delegate)) {}

std::string VRDNExtentedDetails::detailsURL(const std::string& serviceURL, const std::string& vrdnId) {
    // `loadDetails` takes the empty address as the sign that there is no id.
    if (vrdnId.empty()) return {};
    return serviceURL + "/" + pathSegment(vrdnId) + "/" + kDocumentName;
}

void VRDNExtentedDetails::setAttribute(std::string_view name, std::string_view value) {
    // An unknown name matches no row and is ignored; a field whose attribute is absent keeps its
    // value, 0 in a new object.
    for (const auto& f : VRDNDetailsFields::kIndices)
        if (name == f.name) this->*f.field = GmlElement::leadingInt(value);
    for (const auto& f : VRDNDetailsFields::kValues)
        if (name == f.name) this->*f.field = GmlElement::leadingFloat(value);
}

platform::Result<void> VRDNExtentedDetails::parseData(std::string_view data) {
    if (data.empty()) return platform::Error{kErrorDomain, kErrorNoData, "The storm cell details document is empty."};
    // Attributes gather in the reader first, so a document that turns out malformed or has the
    // wrong root changes no field.
    DetailsReader reader;
    platform::xml::XmlParser parser(&reader);
    const auto result = parser.parse(data);
    if (!result.ok() || !reader.rootName) {
        platform::log(std::string("Root is nil for tag=") + kRootName);
        return platform::Error{kErrorDomain, kErrorMalformed,
                               result.ok()
                                   ? "The storm cell details document has no root element."
                                   : "The storm cell details document is malformed: " + result.error().description};
    }
    if (*reader.rootName != kRootName) {
        const std::string text =
            "Root element <" + *reader.rootName + "> has not matched (expected <" + kRootName + ">)";
        platform::log(text);
        return platform::Error{kErrorDomain, kErrorWrongRoot, text};
    }
    // A root without children gives no attributes and still counts as success.
    for (const auto& [name, value] : reader.attributes) setAttribute(name, value);
    return {};
}

void VRDNExtentedDetails::loadDetails() {
    const std::string url = detailsURL(serviceURL_, vrdnId_);
    // Set only when the request succeeded. An empty body is still a body, so it reaches
    // `parseData` and is reported as `kErrorNoData`.
    std::optional<std::string> body;
    platform::Result<void> loaded;
    if (url.empty()) {
        platform::log("Failed retrieving strom cell details: the cell has no id");
        loaded = platform::Error{kErrorDomain, kErrorNoCell, "The storm cell has no id."};
    } else if (!http_) {
        platform::log("Failed retrieving strom cell details: the engine has no client");
        loaded = platform::Error{kErrorDomain, kErrorNoClient, "The storm cell details have no client to come from."};
    } else {
        platform::net::Request request;
        request.url = url;
        // Waits for the reply on the calling thread, which is why this must not run on the main
        // thread.
        auto reply = KZJConnectionManager::bodyOfSuccess(http_->sendSync(request));
        if (!reply.ok()) {
            platform::log("Failed retrieving " + url + " strom cell details: " + reply.error().description);
            loaded = reply.error();
        } else {
            body = std::move(reply).value();
            platform::log("-[VRDNExtentedDetails loadDetails]: about to parse " + std::to_string(body->size()) +
                          " bytes of XML data");
        }
    }
    if (body) loaded = parseData(*body);
    // Moving the delegate out ends this object's hold on it, so the queued report is the one that
    // keeps it alive. A second `loadDetails` would fetch and parse again but report to nobody.
    auto delegate = std::move(delegate_);
    if (!delegate) return;
    // The values are complete before the report is queued; the cell reads them on the main thread.
    platform::dispatchMain([delegate, loaded = std::move(loaded), keep = weak_from_this().lock()] {
        // `keep` is not used here; it holds the details object until the report has run. It is
        // null when no `shared_ptr` owns the object, a case in which `shared_from_this` would
        // throw.
        if (loaded)
            delegate->successfullyLoadedDetails();
        else
            delegate->failedToLoadDetails(loaded.error());
    });
}

}  // namespace engine
