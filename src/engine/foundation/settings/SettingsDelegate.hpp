#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/foundation/settings/ApplicationSettingsDelegate.hpp"
#include "engine/foundation/settings/KZJLocalRadarInfo.hpp"

namespace engine {

/// The engine's own settings delegate, installed by the facade: it supplies the built-in
/// legends, map-layers and master documents (with the host's local radars added to the
/// last two) and answers the hurricane texts.
class SettingsDelegate : public ApplicationSettingsDelegate, public BuiltInConfigSource {
public:
    /// Registers a local radar: a layer "LocalRadar<n>" (n counting from 1 in the order of
    /// registration) with a sweeping arm, served by the tile service's layer `layerTilvexID`.
    void addLocalRadarLayer(std::string layerTilvexID, std::string layerID, double locationLatitude,
                            double locationLongitude, float sweepRadiusMiles, float sweepSpeedSeconds,
                            float sweepOpacity);
    const std::vector<KZJLocalRadarInfo>& localRadarList() const { return localRadarList_; }

    /// 0 the legends document, 1 the map-layers document, 2 the master document; nothing
    /// for any other type (a station without its own document loads none).
    std::optional<std::string> configForType(int type) override;
    std::string getMapLayersConfigString() const;
    std::string getMasterConfigString() const;

    std::string getHurricaneTitle() override { return "Hurricane"; }
    /// Reads the advisory time with the pattern "MMM d, yyyy h:mm a v", which it leaves set
    /// on the formatter.
    std::optional<platform::Date> getHurricaneDate(const std::string& text,
                                                   std::optional<platform::DateFormatter>& formatter) override;
    std::string getHurricaneDirection(const std::string& text) override { return text; }
    /// "pinhead.png" while the selected saved location is the device's position, else
    /// "CurrentlySelectedLocation.png".
    std::shared_ptr<platform::ui::Image> getLocationDot(const KZJSettings& settings) override;

private:
    std::vector<KZJLocalRadarInfo> localRadarList_;
};

}  // namespace engine
