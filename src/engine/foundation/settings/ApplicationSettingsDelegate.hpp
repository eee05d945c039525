#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Date.hpp"
#include "platform/xml/XmlParser.hpp"

namespace platform::map {
class MapView;
}
namespace platform::ui {
class Image;
class View;
}  // namespace platform::ui

namespace engine {

class KZJSettings;

/// The host's supplier of built-in configuration documents and of a few display answers.
/// It also sees every configuration parser event after the settings (neutral defaults).
class ApplicationSettingsDelegate : public platform::xml::XmlParserDelegate {
public:
    /// Configuration document types of `configForType`.
    enum : int { kLegendsDocument = 0, kMapLayersDocument = 1, kMasterDocument = 2, kStationDocument = 3 };

    virtual std::string getHurricaneTitle() = 0;
    /// The date read from `text`; the delegate may set the formatter's pattern.
    virtual std::optional<platform::Date> getHurricaneDate(const std::string& text,
                                                           std::optional<platform::DateFormatter>& formatter) = 0;
    virtual std::string getHurricaneDirection(const std::string& text) = 0;

    /// The image of the user's location dot on the map of the engine whose settings are
    /// `settings`; none by default.
    virtual std::shared_ptr<platform::ui::Image> getLocationDot(const KZJSettings&) { return nullptr; }
    /// The callout for the info cells under a tap (one list per drawer hit, in drawing
    /// order), owned by the caller. None (the default) lets the geo overlay view make the
    /// engine's own callout: the engine's services sit below the geo features, so the
    /// default is made there rather than here.
    virtual std::shared_ptr<platform::ui::View> newCalloutViewForMapView(
        const platform::map::MapView& mapView,
        const std::vector<std::vector<std::shared_ptr<platform::ui::View>>>& cells) {
        (void)mapView;
        (void)cells;
        return nullptr;
    }
};

/// A settings delegate that also implements this interface supplies the built-in documents:
/// a missing bundle file is then looked up here instead of being reported missing.
class BuiltInConfigSource {
public:
    virtual ~BuiltInConfigSource() = default;
    /// The bytes of a built-in document of that type, or nothing.
    virtual std::optional<std::string> configForType(int type) = 0;
};

/// A settings delegate that also implements this interface draws the station marker with
/// its own image instead of the location dot.
class StationLocationDotSource {
public:
    virtual ~StationLocationDotSource() = default;
    virtual std::shared_ptr<platform::ui::Image> getStationLocationDot() = 0;
};

}  // namespace engine
