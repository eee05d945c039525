#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/geodata/objects/GeoFieldRules.hpp"
#include "engine/geodata/objects/GeoValueFields.hpp"
#include "engine/geodata/objects/KZJGeoObject.hpp"

namespace platform::ui {
class ImageView;
class View;
}  // namespace platform::ui

namespace engine {

class KZJOverlay;

/// A weather radar site (geo type 26), shown as an icon view over the map. A tap on an
/// operational site shows its sweep instead of opening a callout (see `RadarObjectsDrawer`).
///
/// The views are made, changed and removed on the main thread only.
class GeoRadarObject : public GeoValue<GeoRadarObject, KZJGeoObject> {
public:
    enum RadarType : std::int32_t { kNexrad = 0, kTDWR = 1, kCanadian = 2, kOtherType = 3 };
    enum RadarState : std::int32_t { kOperational = 0, kOutOfService = 1, kUnknownState = 2 };
    /// The animation frames of a site whose sweep is loading ("sweepingradar_00000" ...).
    static constexpr int kAnimationFrameCount = 60;

    explicit GeoRadarObject(std::shared_ptr<KZJOverlay> overlay = nullptr) : overlay_(std::move(overlay)) {}
    GeoRadarObject(const GeoRadarObject&) = default;
    ~GeoRadarObject() override;

    const char* className() const override { return "GeoRadarObject"; }
    std::shared_ptr<GeoObject> newInstance() const override { return std::make_shared<GeoRadarObject>(overlay_); }
    int compareToObject(const GeoObject& other) const override;
    /// The family's fields, by the element that sets each.
    static const GeoFieldTable<GeoRadarObject>& fieldRules();
    std::string uniqueObjectID() const override { return "Live Radar Object"; }
    std::uint32_t minPixelDistanceBetweenObjects() const override { return 33; }
    std::shared_ptr<platform::ui::Image> formatedImage(const KZJStationResources& resources) const override;
    bool isCalloutSupported() const override { return true; }
    std::string rootXMLTag() const override { return "Radar"; }
    void parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) override;

    /// The icon's file name by type and state; empty when the site shows none.
    static std::string iconName(std::int32_t radarType, std::int32_t radarState);
    static std::int32_t radarTypeFromStr(std::string_view text);
    static std::int32_t radarStateFromStr(std::string_view text);

    const std::shared_ptr<KZJOverlay>& overlay() const { return overlay_; }
    const std::string& radarID() const { return radarID_; }
    const std::string& radarSite() const { return radarSite_; }
    std::int32_t radarType() const { return radarType_; }
    std::int32_t radarState() const { return radarState_; }
    void setRadarTypeFromStr(std::string_view text) { radarType_ = radarTypeFromStr(text); }
    void setRadarStateFromStr(std::string_view text) { radarState_ = radarStateFromStr(text); }

    /// The icon's container view, made on first use (main thread) with the icon found in
    /// `resources`, those of the engine whose map shows it.
    std::shared_ptr<platform::ui::View> getView(const KZJStationResources& resources);
    const std::shared_ptr<platform::ui::View>& radarView() const { return radarView_.value(); }
    const std::shared_ptr<platform::ui::ImageView>& radarImageView() const { return radarImageView_.value(); }
    /// Takes the icon off the map and drops its views (main thread).
    void deleteView();
    bool isAnimating() const;
    /// Plays (or stops) the loading animation in the icon (main thread).
    void setIconAnimation(bool animate, const KZJStationResources& resources);

private:
    std::shared_ptr<KZJOverlay> overlay_;
    std::string radarID_;
    std::string radarSite_;
    std::int32_t radarType_ = kNexrad;
    std::int32_t radarState_ = kOperational;
    // The views belong to the object shown on the map; a copy makes its own.
    Uncopied<std::shared_ptr<platform::ui::View>> radarView_;
    Uncopied<std::shared_ptr<platform::ui::ImageView>> radarImageView_;
};

}  // namespace engine
