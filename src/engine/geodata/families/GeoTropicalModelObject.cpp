/*
 * Adds the storm's name and number, the model and the valid times to a hurricane track, and gives
 * the track the colour of its model. Parsing lets the base class read the element first and then
 * runs this class's own rules over the same element. The model text is turned into a code once,
 * while parsing, and that code later picks the colour.
 */
#include "engine/geodata/families/GeoTropicalModelObject.hpp"

#include "engine/geodata/gml/GeoObjectParsingContext.hpp"
#include "engine/geodata/gml/GmlElement.hpp"

namespace engine {

const GeoFieldTable<GeoTropicalModelObject>& GeoTropicalModelObject::fieldRules() {
    using Rules = GeoFieldTable<GeoTropicalModelObject>;
    using Context = GeoObjectParsingContext;
    static const Rules rules{
        Rules::text<&GeoTropicalModelObject::stormNumber_>("storm_numb"),
        Rules::special("storm_name", [](GeoTropicalModelObject& model, const GmlElement& child,
                                        Context&) { model.setStormName(std::string(child.text())); }),
        Rules::special<&GeoTropicalModelObject::reportType_>(
            "report_typ",
            [](GeoTropicalModelObject& model, const GmlElement& child, Context&) {
                // Text and code are set together so that they cannot disagree; the colour is
                // chosen by the code alone.
                model.reportType_ = child.text();
                model.reportTypeID_ = typeFromString(model.reportType_);
            }),
        Rules::text<&GeoTropicalModelObject::firstValid_>("first_vali"),
        Rules::text<&GeoTropicalModelObject::lastValid_>("last_valid"),
    };
    return rules;
}

std::size_t GeoTropicalModelObject::size() const {
    // The code is added by hand, because no row of the table has it as its field.
    return GeoHurricaneTrackObject::size() + fieldRules().heapBytes(*this) + sizeof(reportTypeID_);
}

void GeoTropicalModelObject::parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) {
    GeoHurricaneTrackObject::parseXMLElement(element, context);
    fieldRules().readChildren(*this, element, context);
}

std::string GeoTropicalModelObject::description() const {
    return uniqueObjectID() + ", " + std::to_string(trackArray().size()) + " points";
}

std::int32_t GeoTropicalModelObject::typeFromString(const std::string& text) {
    static constexpr const char* kModels[] = {"GFDL", "GFDN", "HWRF", "ECMWF", "GFS", "TVCN", "TCON", "NHC_LBAR"};
    // The position in the list plus one is the code, as 0 is kept for other models: "GFS" at index
    // 4 gives 5. The list must therefore stay in the order of `ReportType`.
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
    // The code is the row number, and a code outside 0 to 8, such as -1 or 9, takes the colour of
    // row 0.
    const auto& c = kColors[reportType >= 0 && reportType <= 8 ? reportType : 0];
    return platform::ui::Color::rgba(c[0], c[1], c[2], c[3]);
}

}  // namespace engine
