#pragma once

#include <memory>
#include <string>

#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/geodata/drawing/GeoObjectsDrawer.hpp"
#include "platform/net/CookieStorage.hpp"
#include "platform/net/HttpClient.hpp"

namespace testing_support {

/// Points `settings` at the XML service `service` under `baseUrl` and hands `drawer` those
/// settings and a client of its own that carries the cookie "engine=<service>", so a loopback
/// server can tell which engine's client asked. False when either could not be set.
inline bool bindDrawerToService(engine::KZJSettings& settings, engine::GeoObjectsDrawer& drawer,
                                const std::string& baseUrl, const std::string& service) {
    if (!settings.parseConfig("<Configuration><ServicesURL>" + baseUrl + "</ServicesURL><XMLService><ServiceID>" +
                                  service + "</ServiceID></XMLService></Configuration>",
                              false))
        return false;
    auto cookies = std::make_shared<platform::net::CookieStorage>();
    if (!cookies->setCookie({"engine", service, "127.0.0.1"})) return false;
    drawer.setSettings(&settings);
    drawer.setHttpClient(std::make_shared<platform::net::HttpClient>(nullptr, cookies));
    return true;
}

}  // namespace testing_support
