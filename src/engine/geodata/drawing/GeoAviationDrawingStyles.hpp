#pragma once

#include "engine/geodata/drawing/GeoDrawingStyle.hpp"

namespace engine {

/// En-route hazards: the "enroute_hazard_styles" document, keyed by hazard type.
class EnrouteHazardDrawingStyle : public AreaDrawingStyle {
public:
    EnrouteHazardDrawingStyle() : AreaDrawingStyle("enroute_hazard_styles") {}
    std::optional<std::string> styleKeyForObject(const GeoObject& object) const override;
};

/// SIGMETs: the same document as the en-route hazards, with a table of their own keys.
class SIGMETsDrawingStyle : public EnrouteHazardDrawingStyle {};

/// AIRMETs: the "airmet_styles" document, keyed by report type and sub-type.
class AirmetsDrawingStyle : public AreaDrawingStyle {
public:
    AirmetsDrawingStyle() : AreaDrawingStyle("airmet_styles") {}
    std::optional<std::string> styleKeyForObject(const GeoObject& object) const override;
};

/// Aviation SIGMETs: the "corvane_sigmet_styles" document, keyed by phenomenon.
class CorvaneSIGMETsDrawingStyle : public AreaDrawingStyle {
public:
    CorvaneSIGMETsDrawingStyle() : AreaDrawingStyle("corvane_sigmet_styles") {}
    std::optional<std::string> styleKeyForObject(const GeoObject& object) const override;
};

/// Turbulence advisory areas: the "taps_areas_styles" document, all of one key.
class TAPSAreasDrawingStyle : public AreaDrawingStyle {
public:
    TAPSAreasDrawingStyle() : AreaDrawingStyle("taps_areas_styles") {}
    std::optional<std::string> styleKeyForObject(const GeoObject& object) const override;
};

/// Ocean tracks: stroked 2 points wide in the colour of the track's system and direction.
class OceanTrackDrawingStyle : public GeoDrawingStyle {
public:
    OceanTrackDrawingStyle() { outlineThickness = 2; }
    int applyStyleForObject(const GeoObject* object, GeoDrawingContext& context) override;
    /// White for eastbound tracks, a pale red for westbound ones, red for any other.
    platform::ui::Color colorForObject(const GeoObject* object) override;
};

}  // namespace engine
