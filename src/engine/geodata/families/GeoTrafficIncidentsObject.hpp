#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/geodata/callouts/GeoObjectInfoCell.hpp"
#include "engine/geodata/objects/KZJGeoObject.hpp"

namespace engine {

/// A traffic incident (geo type 17) of the traffic service's incidents reply, drawn as its
/// type's icon by the plain drawer.
class GeoTrafficIncidentsObject : public GeoValue<GeoTrafficIncidentsObject, KZJGeoObject> {
public:
    /// Incident type codes; other values are unknown types.
    enum : std::int32_t { kConstruction = 1, kEvent = 2, kFlow = 3, kIncident = 4 };

    /// What one "Incident" element holds: its attributes, its "FullDesc" text and the text of
    /// the first "Direction" of its "ParameterizedDescription".
    struct Record {
        std::map<std::string, std::string> attributes;
        std::optional<std::string> fullDescription;
        std::optional<std::string> directionCode;
    };

    const char* className() const override { return "GeoTrafficIncidentsObject"; }
    std::size_t size() const override;
    std::string description() const override { return "Traffic Incidents"; }
    std::string uniqueObjectID() const override { return "Traffic Incidents"; }
    std::string rootXMLTag() const override { return "Incident"; }
    /// Reads an "Incident" element of a feature document (the reply's reader uses `readRecord`).
    void parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) override;
    std::shared_ptr<platform::ui::Image> formatedImage() const override;
    std::int32_t type() const override { return 17; }
    std::shared_ptr<GeoObjectInfoCell> createCalloutViewCell() override;
    bool isCalloutSupported() const override { return true; }
    int compareToObject(const GeoObject&) const override { return 0; }

    /// Takes the type (2 when absent), the position and the times of the record's
    /// attributes, its description and its localized direction.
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
    void setViewContent() override;
    std::optional<std::string> headerForItemsCount(long count) const override;
    std::shared_ptr<platform::ui::View> legendForSection(long) override { return nullptr; }
    /// A service time ("yyyy-MM-dd'T'HH:mm:ss'Z", GMT) in the device's zone as the callout
    /// shows it; none when the text is not such a time.
    static std::optional<std::string> localTimeText(const std::string& serviceTime);

private:
    platform::ui::Rect addDateTimeToView(const std::optional<std::string>& time, platform::ui::Rect frame,
                                         bool isStart);
};

}  // namespace engine
