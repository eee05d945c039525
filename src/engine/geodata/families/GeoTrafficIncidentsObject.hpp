#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/foundation/images/KZJStationResources.hpp"
#include "engine/geodata/callouts/GeoObjectInfoCell.hpp"
#include "engine/geodata/objects/GeoFieldRules.hpp"
#include "engine/geodata/objects/KZJGeoObject.hpp"
#include "platform/ui/Geometry.hpp"

namespace engine {

/// A traffic incident (geo type 17) of the traffic service's incidents reply, drawn as its
/// type's icon by the plain drawer.
class GeoTrafficIncidentsObject : public GeoValue<GeoTrafficIncidentsObject, KZJGeoObject> {
public:
    /// Incident type codes; other values are unknown types.
    enum : std::int32_t { kConstruction = 1, kEvent = 2, kFlow = 3, kIncident = 4 };

    /// What the reply's reader collects of one "Incident" element: its attributes, and the
    /// texts of its children by name ("FullDesc"; for "ParameterizedDescription" the text of
    /// its first "Direction").
    struct Record {
        std::map<std::string, std::string, std::less<>> attributes;
        std::map<std::string, std::string, std::less<>> texts;
    };

    const char* className() const override { return "GeoTrafficIncidentsObject"; }
    /// The incident's fields: the attributes and children that set them.
    static const GeoFieldTable<GeoTrafficIncidentsObject>& fieldRules();
    std::string description() const override { return "Traffic Incidents"; }
    std::string uniqueObjectID() const override { return "Traffic Incidents"; }
    std::string rootXMLTag() const override { return "Incident"; }
    /// Reads an "Incident" element of a feature document (the reply's reader uses `readRecord`).
    void parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) override;
    std::shared_ptr<platform::ui::Image> formatedImage(const KZJStationResources& resources) const override;
    std::shared_ptr<GeoObjectInfoCell> createCalloutViewCell(const GeoCalloutSettings& settings) override;
    bool isCalloutSupported() const override { return true; }
    int compareToObject(const GeoObject&) const override { return 0; }

    /// Reads the record through the rows: the type (2 when absent), the position and the
    /// times of its attributes, its description and its localized direction.
    void readRecord(const Record& record);
    /// The localized direction of travel of a code ("NB", "SB", "EB", "WB", "INNER LOOP",
    /// "OUTER LOOP", "BOTH"); any other code is the unknown-direction text with the code in
    /// brackets.
    static std::string directionFromString(const std::string& code);
    /// The icon of the type; empty for unknown types (no icon).
    std::string imageName() const;
    std::string tiTypeString() const;

    std::int32_t tiType() const { return tiType_; }
    void setTiType(std::int32_t v) { tiType_ = v; }
    const std::optional<std::string>& tiDescription() const { return tiDescription_; }
    const std::optional<std::string>& tiDirection() const { return tiDirection_; }
    const std::optional<std::string>& tiReportedTime() const { return tiReportedTime_; }
    const std::optional<std::string>& tiStartTime() const { return tiStartTime_; }
    const std::optional<std::string>& tiEndTime() const { return tiEndTime_; }

private:
    std::int32_t tiType_ = kEvent;
    std::optional<std::string> tiDescription_;
    std::optional<std::string> tiDirection_;
    std::optional<std::string> tiReportedTime_;
    std::optional<std::string> tiStartTime_;
    std::optional<std::string> tiEndTime_;
};

/// The callout cell of one incident: its description, type, direction and start and end
/// times in the device's zone.
class GeoTrafficIncidentsInfoCell : public GeoObjectInfoCell {
public:
    /// The incident's icon is found in `resources`, those of the engine whose map it is on.
    explicit GeoTrafficIncidentsInfoCell(KZJStationResources resources) : resources_(std::move(resources)) {}
    void setViewContent() override;
    std::optional<std::string> headerForItemsCount(long count) const override;
    std::shared_ptr<platform::ui::View> legendForSection(long) override { return nullptr; }
    /// A service time ("yyyy-MM-dd'T'HH:mm:ss'Z", GMT) in the device's zone as the callout
    /// shows it; none when the text is not such a time.
    static std::optional<std::string> localTimeText(const std::string& serviceTime);

private:
    platform::ui::Rect addDateTimeToView(const std::optional<std::string>& time, platform::ui::Rect frame,
                                         bool isStart);

    KZJStationResources resources_;
};

}  // namespace engine
