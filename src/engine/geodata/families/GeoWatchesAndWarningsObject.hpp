#pragma once

#include <optional>
#include <string>

#include "engine/geodata/objects/GeoFieldRules.hpp"
#include "engine/geodata/objects/GeoObject.hpp"
#include "engine/geodata/objects/KZJAreaObject.hpp"
#include "platform/foundation/Date.hpp"

namespace engine {

/// A weather watch or warning area (geo type 10): its kind ("TYPE", "SUB_TYPE"), action,
/// text and start. Its style key is the kind and sub-kind joined by "_"; reading an object
/// asks the overlay view for that style.
class GeoWatchesAndWarningsObject : public GeoValue<GeoWatchesAndWarningsObject, KZJAreaObject> {
public:
    const char* className() const override { return "GeoWatchesAndWarningsObject"; }
    std::size_t size() const override;
    /// The family's fields, by the element that sets each.
    static const GeoFieldTable<GeoWatchesAndWarningsObject>& fieldRules();
    void parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) override;
    std::string uniqueObjectID() const override { return "Watches And Warnings object"; }
    std::uint32_t minPixelDistanceBetweenObjects() const override { return kAreaMinPixelDistance; }
    /// The warning's cell; the area drawers ask for it directly (the object itself offers no
    /// callout of its own, so `isCalloutSupported` stays false).
    std::shared_ptr<GeoObjectInfoCell> createCalloutViewCell(const GeoCalloutSettings& settings) override;

    const std::optional<std::string>& warningType() const { return warningType_; }
    void setWarningType(std::optional<std::string> v) { warningType_ = std::move(v); }
    const std::optional<std::string>& warningSubType() const { return warningSubType_; }
    void setWarningSubType(std::optional<std::string> v) { warningSubType_ = std::move(v); }
    const std::optional<std::string>& action() const { return action_; }
    /// The warning's text ("DESC"). The debug text of the object is `description()`.
    const std::optional<std::string>& warningDescription() const { return description_; }
    const std::optional<platform::Date>& activeAt() const { return activeAt_; }

    /// "<TYPE>_<SUB_TYPE>", a missing part written "(null)".
    std::string styleKey() const;
    static std::string styleKey(const std::optional<std::string>& type, const std::optional<std::string>& subType);

private:
    std::optional<std::string> warningType_;
    std::optional<std::string> warningSubType_;
    std::optional<std::string> action_;
    std::optional<std::string> description_;
    std::optional<platform::Date> activeAt_;
};

/// The kinds an overlay without categories reads, chosen by its "dataType" parameter; each
/// has its own drawing slot.
#define ENGINE_WNW_KIND(Kind)                                                                     \
    class GeoWatchesAndWarnings##Kind##Object                                                     \
        : public GeoValue<GeoWatchesAndWarnings##Kind##Object, GeoWatchesAndWarningsObject> {     \
    public:                                                                                       \
        const char* className() const override { return "GeoWatchesAndWarnings" #Kind "Object"; } \
    };
ENGINE_WNW_KIND(Tropical)
ENGINE_WNW_KIND(Severe)
ENGINE_WNW_KIND(Flood)
ENGINE_WNW_KIND(Winter)
ENGINE_WNW_KIND(Marine)
ENGINE_WNW_KIND(Other)
#undef ENGINE_WNW_KIND

}  // namespace engine
