/*
 * Reads marine zones from feature elements and fetches, parses and keeps the forecast text of
 * each. A callout asks needsForecast, and requestDetailedText then builds the address, sends a
 * blocking request and passes the body to applyForecastReply. Text and expiry live together in one
 * locked value, reached only through its read, set and change calls. Failures and error replies
 * replace the text alone, so they never extend a forecast's life.
 */
#include "engine/geodata/families/GeoMarineForecastObject.hpp"

#include "engine/connectivity/KZJConnectionManager.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/geodata/families/GeoMarineInfoCells.hpp"
#include "engine/geodata/gml/GeoObjectParsingContext.hpp"
#include "engine/geodata/gml/GmlCoordinates.hpp"
#include "engine/geodata/gml/GmlElement.hpp"
#include "engine/geodata/objects/GeoCalloutSettings.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/xml/XmlDocument.hpp"

namespace engine {

namespace {

constexpr const char* kForecastSeparator = "\n\n--\n\n";

// The ring sits four first children below the property (polygon, outer boundary, linear
// ring, coordinates); a shallower or otherwise shaped property gives no ring.
const GmlElement* ringCoordinates(const GmlElement& property) {
    const GmlElement* e = &property;
    // Stops as soon as a level has no child, leaving null for the test below.
    for (int level = 0; level < 4 && e; ++level) e = e->firstChild();
    return e && e->name() == "gml:coordinates" ? e : nullptr;
}

}  // namespace

const GeoFieldTable<GeoMarineForecastBaseObject>& GeoMarineForecastBaseObject::fieldRules() {
    using Rules = GeoFieldTable<GeoMarineForecastBaseObject>;
    static const Rules rules{
        Rules::text<&GeoMarineForecastBaseObject::ugCode_>("UG_CODE"),
        Rules::text<&GeoMarineForecastBaseObject::name_>("NAME"),
        // The ring is not closed here: the zone's outline is built from it after the load.
        Rules::special("gml:polygonProperty",
                       [](GeoMarineForecastBaseObject& zone, const GmlElement& child, GeoObjectParsingContext&) {
                           const GmlElement* coordinates = ringCoordinates(child);
                           if (!coordinates) return;
                           // Points are appended in document order as latitude, then longitude.
                           readGmlCoordinates(*coordinates, [&zone](double latitude, double longitude) {
                               zone.addAreaPoint({latitude, longitude});
                           });
                       }),
    };
    return rules;
}

std::size_t GeoMarineForecastBaseObject::size() const {
    // Measures the text inside the lock without copying it. Capacity is used rather than length
    // because it reflects the memory actually reserved.
    const std::size_t forecastBytes =
        forecast_.read([](const HeldForecast& held) { return held.text ? held.text->capacity() : 0; });
    return KZJAreaObject::size() + fieldRules().heapBytes(*this) + sizeof(platform::Date) + forecastBytes;
}

void GeoMarineForecastBaseObject::parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) {
    fieldRules().readChildren(*this, element, context);
}

std::optional<platform::Date> GeoMarineForecastBaseObject::forecastExpireDateTime() const {
    // Hands back a copy, so the caller holds nothing that a later write on another thread could
    // change.
    return forecast_.read([](const HeldForecast& held) { return held.expiry; });
}

std::optional<std::string> GeoMarineForecastBaseObject::forecastText() const {
    return forecast_.read([](const HeldForecast& held) { return held.text; });
}

void GeoMarineForecastBaseObject::setForecast(std::optional<std::string> text, std::optional<platform::Date> expiry) {
    // Replaces text and expiry in one locked step; a reader can never see the new text with the
    // old expiry.
    forecast_.set({std::move(text), expiry});
}

void GeoMarineForecastBaseObject::setForecastText(std::string text) {
    // Leaves the expiry as it was. If none is held, or it has passed, the zone still counts as
    // needing a forecast after this call.
    forecast_.change([&](HeldForecast& held) { held.text = std::move(text); });
}

bool GeoMarineForecastBaseObject::needsForecast(platform::Date now) const {
    // A forecast without an expiry counts as needing a fetch, even when text is held. An expiry
    // equal to now has already run out.
    return forecast_.read([&](const HeldForecast& held) { return !held.expiry || *held.expiry <= now; });
}

std::optional<std::string> GeoMarineForecastBaseObject::forecastURL(const std::string& marineServiceURL) const {
    if (ugCode_.empty()) return std::nullopt;
    // The code comes from the feature document: escaped, it stays one segment of the path
    // whatever it holds ("/", "..", "?").
    return marineServiceURL + platform::net::escapeUnreserved(ugCode_);
}

std::optional<platform::Date> GeoMarineForecastBaseObject::parseDate(const std::string& text) {
    // The fixed locale and UTC make the result independent of the device's language and time zone.
    const platform::DateFormatter formatter("yyyyMMddHHmmss", "en_US_POSIX", platform::TimeZone::utc());
    return formatter.parse(text);
}

void GeoMarineForecastBaseObject::requestDetailedText(const std::string& marineServiceURL,
                                                      platform::net::HttpClient& http) {
    auto url = forecastURL(marineServiceURL);
    if (!url) return;
    platform::net::Request request;
    request.url = *url;
    request.maxBodyBytes = kMaxReplyBytes;
    // The calling thread waits here for the reply. The zone's lock is not held meanwhile, so the
    // callout can go on reading the old text.
    auto body = KZJConnectionManager::bodyOfSuccess(http.sendSync(request));
    if (!body) {
        // The failure message takes the forecast's place as text, but a zone that was due for a
        // fetch stays due and can be tried again.
        setForecastText(kReceiveErrorText);
        return;
    }
    applyForecastReply(*body);
}

void GeoMarineForecastBaseObject::applyForecastReply(std::string_view body) {
    auto document = platform::xml::XmlDocument::parse(body);
    // A body that cannot be parsed leaves the held text and expiry untouched.
    if (!document.ok() || !document.value().root()) return;
    const platform::xml::XmlElement& root = *document.value().root();
    if (root.name() == "Marine") {
        Forecast forecast;
        for (const platform::xml::XmlElement* child = root.firstChild(); child; child = child->nextSibling()) {
            const platform::xml::XmlElement* first = child->firstChild();
            // An entry without a child element is skipped whole, including its expiry.
            if (!first) continue;
            // Tests the text gathered so far, so the separator goes only between texts and never
            // in front of the first.
            if (!forecast.text.empty()) forecast.text += kForecastSeparator;
            forecast.text += first->text();
            auto expiry = parseDate(std::string(child->attribute("ExpireUtc").value_or("")));
            // Keeps the latest time whatever the order: expiries of 10:00, 14:00 and 12:00 end at
            // 14:00. One that cannot be read does not disturb the result.
            if (expiry && (!forecast.expiry || *forecast.expiry <= *expiry)) forecast.expiry = expiry;
        }
        // Stored once after the loop, so readers never see a half-joined text. This also replaces
        // the old forecast when the reply held no entries.
        setForecast(std::move(forecast.text), forecast.expiry);
    } else if (root.name() == "Error") {
        if (const platform::xml::XmlElement* message = root.firstChild()) setForecastText(message->text());
    }
}

std::shared_ptr<GeoObjectInfoCell> GeoMarineForecastBaseObject::createCalloutViewCell(
    const GeoCalloutSettings& settings) {
    // The cell receives the service address and the HTTP client along with the zone, the two
    // arguments requestDetailedText takes. The zone must already be owned by a shared_ptr.
    return GeoObjectInfoCell::create<GeoMarineForecastInfoCell>(
        shared_from_this(), KZJConstants::marineServiceURL(settings.addresses), settings.http);
}

}  // namespace engine
