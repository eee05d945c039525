/*
 * Builds the address a banner is requested from and turns the JSON reply into a BannerCreative.
 * creativeRequestURL joins server, ad unit, size and targeting into one escaped address;
 * parseCreative needs the address of the reply as well, because the image may be given relative to
 * it. Both check addresses with isWebURL and report bad input through their return value.
 */
#include "platform/ads/BannerCreative.hpp"

#include <array>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/foundation/Json.hpp"
#include "platform/net/HttpClient.hpp"

namespace platform::ads {
namespace {

// Query names the client sets itself; extras cannot replace them.
constexpr std::array<std::string_view, 6> kReservedParameters{"w", "h", "test", "lat", "lon", "acc"};

bool isReserved(std::string_view name) {
    for (auto reserved : kReservedParameters) {
        if (name == reserved) return true;
    }
    return false;
}

std::string formatNumber(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// The separator is changed for the caller: the first parameter gives ?w=320, the next &h=50.
void appendParameter(std::string& url, char& separator, std::string_view name, std::string_view value) {
    url += separator;
    url += platform::net::escapeUnreserved(name);
    url += '=';
    url += platform::net::escapeUnreserved(value);
    separator = '&';
}

std::string_view withoutQuery(std::string_view url) {
    auto end = url.find_first_of("?#");
    return end == std::string_view::npos ? url : url.substr(0, end);
}

}  // namespace

platform::Error makeError(ErrorCode code, std::string description) {
    return platform::Error{kErrorDomain, code, std::move(description)};
}

bool isWebURL(std::string_view url) {
    std::string_view rest;
    if (url.starts_with("http://")) {
        rest = url.substr(7);
    } else if (url.starts_with("https://")) {
        rest = url.substr(8);
    } else {
        return false;
    }
    auto hostEnd = rest.find_first_of("/?#");
    auto host = rest.substr(0, hostEnd);
    if (host.empty()) return false;
    // The cast keeps bytes above 0x7f from turning negative, where they would pass for control
    // characters and be refused.
    for (char c : url) {
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    }
    return true;
}

std::string resolveURL(std::string_view base, std::string_view reference) {
    if (reference.find("://") != std::string_view::npos) return std::string(reference);
    // The query goes first, because a slash inside it would be mistaken for the end of the folder
    // below.
    auto path = withoutQuery(base);
    if (reference.starts_with("/")) {
        auto schemeEnd = path.find("://");
        auto hostEnd = schemeEnd == std::string_view::npos ? std::string_view::npos : path.find('/', schemeEnd + 3);
        return std::string(path.substr(0, hostEnd)) + std::string(reference);
    }
    // With the path /ads/banner/7.json and the reference a.png the result is /ads/banner/a.png. If
    // there is no slash, npos + 1 wraps to 0 and the reference stands alone.
    auto folderEnd = path.rfind('/');
    return std::string(path.substr(0, folderEnd + 1)) + std::string(reference);
}

std::optional<std::string> creativeRequestURL(std::string_view serverURL, std::string_view adUnitID, AdSize size,
                                              const AdRequest& request) {
    // Trailing slashes are removed after this check, so the path added below does not start with a
    // double slash.
    if (!isWebURL(serverURL)) return std::nullopt;
    while (serverURL.ends_with('/')) serverURL.remove_suffix(1);
    std::string url(serverURL);
    url += "/banner/";
    url += platform::net::escapeUnreserved(adUnitID);
    url += ".json";
    char separator = '?';
    appendParameter(url, separator, "w", formatNumber("%g", size.width));
    appendParameter(url, separator, "h", formatNumber("%g", size.height));
    if (request.isTestDevice()) appendParameter(url, separator, "test", "1");
    if (const auto& location = request.location()) {
        appendParameter(url, separator, "lat", formatNumber("%.6f", location->latitude));
        appendParameter(url, separator, "lon", formatNumber("%.6f", location->longitude));
        appendParameter(url, separator, "acc", formatNumber("%g", location->accuracy));
    }
    // The map is sorted by name, so equal requests give equal addresses. An extra named test is
    // dropped even when the device is not a test device and the client sends no such parameter.
    for (const auto& [name, value] : request.extras()) {
        if (!name.empty() && !isReserved(name)) appendParameter(url, separator, name, value);
    }
    return url;
}

platform::Result<BannerCreative> parseCreative(std::string_view body, std::string_view documentURL) {
    auto fail = [](std::string description) -> platform::Result<BannerCreative> {
        return makeError(kErrorBadResponse, std::move(description));
    };
    auto document = platform::json::parse(body);
    if (!document || !document->is_object()) return fail("The creative document is not a JSON object.");
    const auto& image = platform::json::at(*document, "image");
    if (!image.is_string() || image.get<std::string>().empty()) return fail("The creative has no image.");
    BannerCreative creative;
    creative.imageURL = resolveURL(documentURL, image.get<std::string>());
    if (!isWebURL(creative.imageURL)) return fail("The creative's image is not an http(s) address.");
    // A missing or unusable click address is no error, unlike a bad image: the creative is
    // returned with clickURL left unset.
    const auto& click = platform::json::at(*document, "click");
    if (click.is_string() && isWebURL(click.get<std::string>())) creative.clickURL = click.get<std::string>();
    return creative;
}

}  // namespace platform::ads
