#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/geodata/objects/GeoFieldRules.hpp"
#include "engine/geodata/objects/GeoObject.hpp"
#include "engine/geodata/objects/KZJAreaObject.hpp"
#include "platform/foundation/CopyableValues.hpp"
#include "platform/foundation/Date.hpp"

namespace platform::net {
class HttpClient;
}

namespace engine {

/// A marine forecast zone (geo type 19): a sea area with its zone code and name, and the
/// forecast text fetched for it on demand, kept until the forecast expires.
///
/// The forecast is written by the request on a background thread and read by the callout on
/// the main thread, so it sits behind the zone's own lock.
class GeoMarineForecastBaseObject : public GeoValue<GeoMarineForecastBaseObject, KZJAreaObject> {
public:
    /// What the cell shows for a failed request (no reply, or an HTTP error status).
    static constexpr const char* kReceiveErrorText = "Error during receive data";
    /// The largest forecast reply read; a bigger one is a failed request.
    static constexpr std::size_t kMaxReplyBytes = 1u << 20;

    const char* className() const override { return "GeoMarineForecastBaseObject"; }
    std::size_t size() const override;
    /// The family's fields, by the element that sets each.
    static const GeoFieldTable<GeoMarineForecastBaseObject>& fieldRules();
    std::string rootXMLTag() const override { return "MARINEZONE"; }
    /// Reads "UG_CODE", "NAME" and the ring under "gml:polygonProperty" (not closed here).
    void parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) override;
    std::string uniqueObjectID() const override { return "Marine forecast object"; }
    std::uint32_t minPixelDistanceBetweenObjects() const override { return 5; }
    std::shared_ptr<GeoObjectInfoCell> createCalloutViewCell(const GeoCalloutSettings& settings) override;

    const std::string& name() const { return name_; }
    void setName(std::string v) { name_ = std::move(v); }
    const std::string& ugCode() const { return ugCode_; }
    void setUgCode(std::string v) { ugCode_ = std::move(v); }

    std::optional<platform::Date> forecastExpireDateTime() const;
    std::optional<std::string> forecastText() const;
    void setForecast(std::optional<std::string> text, std::optional<platform::Date> expiry);
    void setForecastText(std::string text);

    /// Whether a callout must fetch the forecast: none held, or its expiry is not later than
    /// `now`.
    bool needsForecast(platform::Date now) const;
    /// The forecast address of the zone: the marine service address followed by the zone code
    /// escaped as one path segment; none without a code.
    std::optional<std::string> forecastURL(const std::string& marineServiceURL) const;
    /// Fetches the zone's forecast from the engine's marine service with one synchronous
    /// request on the engine's client and keeps the outcome on the zone (background thread).
    /// Nothing happens without a code.
    void requestDetailedText(const std::string& marineServiceURL, platform::net::HttpClient& http);
    /// Keeps what a forecast reply says: a "Marine" root gives its forecasts' texts joined by
    /// a separator and the latest of their expiries; an "Error" root its message; anything
    /// else (or a document that is not XML) changes nothing.
    void applyForecastReply(std::string_view body);

    /// The texts of one "Marine" reply joined, and its latest expiry.
    struct Forecast {
        std::string text;
        std::optional<platform::Date> expiry;
    };
    /// Reads an "ExpireUtc" time ("yyyyMMddHHmmss", UTC).
    static std::optional<platform::Date> parseDate(const std::string& text);

private:
    std::string name_;
    std::string ugCode_;
    struct HeldForecast {
        std::optional<std::string> text;
        std::optional<platform::Date> expiry;
    };
    platform::Locked<HeldForecast> forecast_;
};

/// A coastal zone: drawn as its own group.
class GeoMarineForecastCoastalObject : public GeoValue<GeoMarineForecastCoastalObject, GeoMarineForecastBaseObject> {
public:
    const char* className() const override { return "GeoMarineForecastCoastalObject"; }
};

/// An offshore zone: drawn as its own group.
class GeoMarineForecastOffshoreObject : public GeoValue<GeoMarineForecastOffshoreObject, GeoMarineForecastBaseObject> {
public:
    const char* className() const override { return "GeoMarineForecastOffshoreObject"; }
};

}  // namespace engine
