/*
 * Turns a set of waypoints into a list of driving routes, or one failure, for a delegate held
 * weakly. A request builds its address on a worker, sends it, and feeds the XML body to a parser
 * that calls back into the same object while it reads. The element callbacks share a small state
 * machine and a route list that is filled as elements open, and closing the root element delivers
 * that list. A per-reply flag records that the delegate has been told, so the end of parsing knows
 * whether a failure is still owed.
 */
#include "engine/datasources/KZJInrixRouteDataSource.hpp"

#include <charconv>

#include <nlohmann/json.hpp>

#include "engine/connectivity/KZJConnectionManager.hpp"
#include "engine/foundation/util/KZJXMLParser.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/OperationQueue.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/UnderlyingError.hpp"
#include "platform/net/HttpClient.hpp"

namespace engine {
namespace {

/// The leading integer of a status text, as the service's clients read it: blanks first,
/// then an optional sign and digits; anything else reads as 0.
long integerValue(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    // std::from_chars takes a minus sign but no plus sign, so a leading plus is dropped here.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    long value = 0;
    // When there are no digits or the number overflows, from_chars leaves value at 0. " 12abc"
    // reads as 12 and "abc" as 0.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

std::shared_ptr<KZJInrixRouteDataSource> KZJInrixRouteDataSource::initWithDelegate(
    std::weak_ptr<KZJInrixRouteDataDelegate> delegate, std::shared_ptr<KZJDataProviderProtocol> provider,
    std::shared_ptr<platform::net::HttpClient> http, std::shared_ptr<const void> owner) {
    // The constructor is private, so std::make_shared cannot reach it. Shared ownership is
    // required, because requests take weak_from_this().
    std::shared_ptr<KZJInrixRouteDataSource> source(new KZJInrixRouteDataSource());
    source->dataProvider_ = std::move(provider);
    source->http_ = std::move(http);
    source->owner_ = std::move(owner);
    source->delegate_ = std::move(delegate);
    return source;
}

KZJInrixRouteDataSource::~KZJInrixRouteDataSource() = default;

void KZJInrixRouteDataSource::requestRouteWithWayPoints(const std::vector<KZJDataProviderProtocol::Waypoint>& waypoints,
                                                        int maxRoutes, double departureTimeSecondsFromNow,
                                                        double arrivalTimeSecondsFromNow, bool metricUnits) {
    if (waypoints.size() < 2 || !dataProvider_ || !http_) return;
    // The worker and the reply handler hold the source weakly: once its last owner lets go, a
    // pending request ends without a callback.
    const std::weak_ptr<KZJInrixRouteDataSource> weak = weak_from_this();
    auto provider = dataProvider_;
    auto http = http_;
    // The provider reads its engine's settings and client by reference: the engine stays
    // while the address is made, however soon the facade goes.
    auto owner = owner_;
    // The lambda copies what it uses and does not capture this. It is mutable so that its copies
    // of provider and owner can be given up before the operation ends.
    platform::OperationQueue::global().addOperation([=]() mutable {
        auto url = provider->urlForRouteWithWaypoints(waypoints, maxRoutes, departureTimeSecondsFromNow,
                                                      arrivalTimeSecondsFromNow, metricUnits);
        // The provider goes before the owner, since it refers to things the owner keeps alive.
        provider.reset();
        platform::releaseOnMain(std::move(owner));
        if (!url) {
            platform::log(url.error().description);
            // Failures to build the address are found on the worker, so they hop to the main loop
            // before the delegate hears them. The original error travels along as the underlying
            // cause.
            platform::dispatchMain([weak, cause = platform::errorToJson(url.error())] {
                if (auto self = weak.lock())
                    self->connectionDidFail({"INRIX",
                                             kMalformedReplyCode,
                                             "The route service is not available",
                                             {{platform::kUnderlyingErrorKey, cause}}});
            });
            return;
        }
        platform::net::Request request;
        request.url = *url;
        http->send(request, [weak](platform::net::Reply reply) {
            auto self = weak.lock();
            if (!self) return;
            auto body = KZJConnectionManager::bodyOfSuccess(std::move(reply));
            if (body)
                self->connectionDidFinishLoading(*body);
            else
                self->connectionDidFail(body.error());
        });
    });
}

void KZJInrixRouteDataSource::connectionDidFail(const platform::Error& error) {
    // The error's address carries the token: it is neither logged nor passed on.
    platform::log("KZJInrixRouteDataSource: route request failed. Error - " + error.description);
    auto failure = error;
    // Erasing by key throws on JSON that is neither object nor null, hence the check. The copy is
    // needed because the caller's error is const.
    if (failure.userInfo.json().is_object()) failure.userInfo.json().erase("url");
    reportFailure(failure);
}

void KZJInrixRouteDataSource::connectionDidFinishLoading(std::string_view body) {
    // State left by the previous reply is cleared first: a kFailed state would otherwise make the
    // element callbacks ignore this document.
    currentRoutes_.reset();
    parserState_ = kReading;
    reported_ = false;
    KZJXMLParser parser(this);
    // Parsing is synchronous, so the delegate may already have been called from inside parse()
    // when it returns. A refusal by status also ends the parse early, and reported_ keeps that
    // from being announced again as a malformed reply.
    auto result = parser.parse(body);
    // A cut-off or foreign document never closes "Inrix": its caller still hears an end.
    if (!reported_) {
        const std::string reason = result ? "The route reply is not a route document"
                                          : "The route reply is not well-formed: " + result.error().description;
        platform::log("KZJInrixRouteDataSource: " + reason);
        reportFailure({kInrixErrorDomain, kMalformedReplyCode, reason, {}});
    }
}

void KZJInrixRouteDataSource::didStartElement(platform::xml::XmlParser& parser, std::string_view name,
                                              const platform::xml::XmlAttributes& attributes) {
    if (parserState_ == kFailed) return;
    if (name == "Inrix") {
        // A missing or non-numeric statusId reads as 0, which counts as success.
        const long statusId = integerValue(attributes.value("statusId").value_or(""));
        if (statusId != 0) {
            parserState_ = kFailed;
            failedToGetRoutesWithStatusId(statusId, std::string(attributes.value("statusText").value_or("")));
            parser.abort();
        }
    } else if (name == "Route") {
        // The list comes into being with the first "Route", so a reply without one delivers
        // nullopt rather than an empty list.
        if (!currentRoutes_) currentRoutes_.emplace();
        KZJInrixRoute route;
        for (const auto& [key, value] : attributes) route[std::string(key)] = std::string(value);
        currentRoutes_->push_back(std::move(route));
    } else if (name == "Text") {
        parserState_ = kInsideText;
        // A later "Text" of the same route replaces the earlier one.
        if (currentRoutes_ && !currentRoutes_->empty()) currentRoutes_->back().erase(kRouteDescriptionKey);
    }
}

void KZJInrixRouteDataSource::foundCharacters(platform::xml::XmlParser&, std::string_view text) {
    // Text that comes before the first route has nowhere to go and is dropped.
    if (parserState_ != kInsideText || !currentRoutes_ || currentRoutes_->empty()) return;
    // The reader may hand one text over in pieces: the pieces of one element belong together.
    auto& description = currentRoutes_->back()[kRouteDescriptionKey];
    description.append(text);
}

void KZJInrixRouteDataSource::didEndElement(platform::xml::XmlParser&, std::string_view name) {
    if (name == "Inrix" && parserState_ != kFailed) gotRoutes();
    // Any closing element ends the text state, so white space between later elements is not added
    // to the description. kFailed stays until the next reply is read.
    if (parserState_ != kFailed) parserState_ = kReading;
}

void KZJInrixRouteDataSource::gotRoutes() {
    if (reported_) return;
    // The flag is set before the delegate runs, so a second closing "Inrix" in the same reply does
    // not deliver the routes again.
    reported_ = true;
    auto delegate = delegate_.lock();
    if (delegate) delegate->onInrixRouteDataReceived(currentRoutes_);
}

void KZJInrixRouteDataSource::failedToGetRoutesWithStatusId(long statusId, const std::string& statusText) {
    platform::log("KZJInrixRouteDataSource: route request failed with statusId: " + std::to_string(statusId) + " (" +
                  statusText + ")");
    // The service's status becomes the error itself: statusId="42" gives code 42 in
    // kInrixErrorDomain, with statusText as the description.
    reportFailure({kInrixErrorDomain, statusId, statusText, {}});
}

// Transport, status and parse failures all pass through here. It does not test reported_ itself,
// so callers must make sure nothing was reported yet.
void KZJInrixRouteDataSource::reportFailure(const platform::Error& error) {
    reported_ = true;
    auto delegate = delegate_.lock();
    if (delegate) delegate->onInrixRouteFailure(error);
}

}  // namespace engine
