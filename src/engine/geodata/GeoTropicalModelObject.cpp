/*
 * Extends a hurricane track with the forecast model that produced it. Parsing lets the base class
 * read the element first and then picks out the model's own children. The report type text is
 * turned into a number, which in turn selects a colour, so the model list and the colour table
 * must keep the same order.
 */
#include "engine/geodata/GeoTropicalModelObject.hpp"

#include "engine/geodata/GmlElement.hpp"

namespace engine {

void GeoTropicalModelObject::copyToObject(GeoObject& target) const {
    GeoHurricaneTrackObject::copyToObject(target);
    auto* model = dynamic_cast<GeoTropicalModelObject*>(&target);
    if (!model) return;
    // Text and number are copied together, so the target needs no new lookup by name.
    model->stormNumber_ = stormNumber_;
    model->reportType_ = reportType_;
    model->reportTypeID_ = reportTypeID_;
    model->firstValid_ = firstValid_;
    model->lastValid_ = lastValid_;
}

std::size_t GeoTropicalModelObject::size() const {
    return GeoHurricaneTrackObject::size() + stormNumber_.capacity() + reportType_.capacity() + firstValid_.capacity() +
           lastValid_.capacity() + sizeof(reportTypeID_);
}

void GeoTropicalModelObject::parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) {
    GeoHurricaneTrackObject::parseXMLElement(element, context);
    for (const GmlElement& child : children(element)) {
        const std::string& name = child.name();
        if (name == "storm_numb") {
            stormNumber_ = child.text();
        } else if (name == "storm_name") {
            setStormName(child.text());
        } else if (name == "report_typ") {
            reportType_ = child.text();
            // Derived from the text just read; the two must change together.
            reportTypeID_ = typeFromString(reportType_);
        } else if (name == "first_vali") {
            firstValid_ = child.text();
        } else if (name == "last_valid") {
            lastValid_ = child.text();
        }
    }
}

std::string GeoTropicalModelObject::description() const {
    return uniqueObjectID() + ", " + std::to_string(trackArray().size()) + " points";
}

// The number is the list position plus one: "GFDL" gives 1 and "NHC_LBAR" gives 8. The match is
// exact, and other text gives kOtherModel. The loop bound is written out, so a new model needs it
// raised too.
std::int32_t GeoTropicalModelObject::typeFromString(const std::string& text) {
    static constexpr const char* kModels[] = {"GFDL", "GFDN", "HWRF", "ECMWF", "GFS", "TVCN", "TCON", "NHC_LBAR"};
    for (std::int32_t i = 0; i < 8; ++i)
        if (text == kModels[i]) return i + 1;
    return kOtherModel;
}

platform::ui::Color GeoTropicalModelObject::colorForReportType(std::int32_t reportType) {
    static constexpr double kColors[9][4] = {
        {1.0, 0.0, 0.0, 0.9},  // any other model
        {1.0, 0.6, 0.0, 0.8}, {0.2, 1.0, 0.0, 0.8}, {0.6, 0.0, 1.0, 0.8}, {1.0, 0.0, 0.0, 0.8},
        {1.0, 1.0, 0.0, 0.8}, {0.0, 0.0, 1.0, 0.8}, {0.0, 1.0, 1.0, 0.8}, {1.0, 0.6, 0.6, 0.8},
    };
    // Row 0 also catches numbers outside the table, such as -1 or 9. "HWRF" is model 3 and so
    // takes the row {0.6, 0.0, 1.0, 0.8}.
    const auto& c = kColors[reportType >= 0 && reportType <= 8 ? reportType : 0];
    return platform::ui::Color::rgba(c[0], c[1], c[2], c[3]);
}

}  // namespace engine
