#pragma once

#include <optional>
#include <string>

#include "engine/geodata/callouts/GeoObjectInfoCell.hpp"
#include "platform/foundation/Result.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/Geometry.hpp"

namespace engine {

class GeoEnrouteHazardObject;
class GeoObject;

/// The callout cells of the aviation families, 323 points wide, built from caption and value
/// rows (captions are fixed English texts) and sizing their own height. A multi-line row
/// (discussion) is as high as its text in the 12-point system font within the row's width,
/// less 3 points.
class GeoAviationInfoCell : public GeoObjectInfoCell {
public:
    static constexpr double kCellWidth = 323;
    static constexpr double kDiscussionWidth = 313;

    double heightForHeaderInSection(long section) const override;
    /// The height of a multi-line text in the 12-point system font within `width`.
    static double textHeight(const std::string& text, double width = kDiscussionWidth);

protected:
    /// Lays out and fills a one-line row.
    void addRow(platform::ui::Rect frame, long tag, const std::string& caption, const std::string& value);
    /// Lays out and fills a discussion row at `y`, `width` wide; answers the row's height.
    double addDiscussionRow(double x, double y, double width, long tag, const std::string& caption,
                            const std::string& value);
};

/// En-route hazards and SIGMETs: the rows their hazard type calls for.
class GeoEnrouteHazardInfoCell : public GeoAviationInfoCell {
public:
    void setViewContent() override;
    /// "KZJ SIGMET" or "KZJ ZHTP", with " - <hazard type name>" for exactly one item.
    std::optional<std::string> headerForItemsCount(long count) const override;

    static std::string hazardTypeNameForObject(const GeoEnrouteHazardObject& hazard);
    /// "", "LGT", "LGT-OCNL MDT", "MDT", "MDT-OCNL SVR", "SVR" for 0/1 to 6; none above.
    static std::optional<std::string> severityTextByNumber(std::uint32_t value);
    /// SIGMETs always have a discussion row; other hazards only of the types OZNE and SPEC.
    static std::optional<std::string> discussionOfHazard(const GeoEnrouteHazardObject& hazard);

protected:
    friend class GeoObjectInfoCell;
    GeoEnrouteHazardInfoCell() = default;
};

class GeoAirmetInfoCell : public GeoAviationInfoCell {
public:
    void setViewContent() override;
    std::optional<std::string> headerForItemsCount(long) const override { return "NWS AIRMETs"; }

protected:
    friend class GeoObjectInfoCell;
    GeoAirmetInfoCell() = default;
};

/// Airport observations, on the colour of their flight category.
class GeoMETARsInfoCell : public GeoAviationInfoCell {
public:
    void setViewContent() override;
    std::optional<std::string> headerForItemsCount(long) const override { return "METARs"; }
    static std::optional<platform::ui::Color> metarColor(std::int32_t flightRule);
    /// "calm", or "<kts> kts @ <dir> degrees" ("variable" for direction 0), then the gusts.
    static std::string windText(std::int32_t knots, std::int32_t directionDeg, std::int32_t gustsKnots);

protected:
    friend class GeoObjectInfoCell;
    GeoMETARsInfoCell() = default;
};

class GeoTFRsInfoCell : public GeoAviationInfoCell {
public:
    void setViewContent() override;
    std::optional<std::string> headerForItemsCount(long) const override { return "TFRs"; }

protected:
    friend class GeoObjectInfoCell;
    GeoTFRsInfoCell() = default;
};

/// Error domain of an aviation callout's lookup.
inline constexpr const char* kAviationInfoErrorDomain = "AviationInfo";
inline constexpr long kAviationInfoUndefinedType = 1;

class GeoCorvaneSIGMETInfoCell : public GeoAviationInfoCell {
public:
    void setViewContent() override;
    std::optional<std::string> headerForItemsCount(long) const override { return "Government SIGMETs"; }
    /// The phenomenon's title; an error (its text the warning to log) for a type outside 0 to 7.
    static platform::Result<std::string> titleForType(std::int32_t sigmetType);
    double yOffset() const { return yOffset_; }

protected:
    friend class GeoObjectInfoCell;
    GeoCorvaneSIGMETInfoCell() = default;

private:
    void addSIGMETRow(long tag, const std::string& caption, const std::string& value);
    double yOffset_ = 5;
};

/// Turbulence reports, on the colour of their ride value.
class GeoTAPSInfoCell : public GeoAviationInfoCell {
public:
    void setViewContent() override;
    /// "TAPS <ride> Report" whatever the count.
    std::optional<std::string> headerForItemsCount(long count) const override;
    static std::optional<platform::ui::Color> TAPSInfoCellColorForTAPSObject(const GeoObject& report);

protected:
    friend class GeoObjectInfoCell;
    GeoTAPSInfoCell() = default;
};

/// Ocean tracks; the track drawer gives the cell its background.
class GeoOceanTrackInfoCell : public GeoAviationInfoCell {
public:
    void setViewContent() override;
    std::optional<std::string> headerForItemsCount(long) const override { return "Ocean Tracks"; }
    static std::string labelText(const GeoObject& track);

protected:
    friend class GeoObjectInfoCell;
    GeoOceanTrackInfoCell() = default;
};

/// Turbulence advisory areas; the areas drawer replaces the green background with the
/// style's colour.
class GeoTAPSAreaInfoCell : public GeoAviationInfoCell {
public:
    void setViewContent() override;
    std::optional<std::string> headerForItemsCount(long) const override {
        return "KZJ Hazard \u2013 Turbulence Advisory";
    }
    double heightForHeaderInSection(long section) const override {
        return GeoObjectInfoCell::heightForHeaderInSection(section);
    }

protected:
    friend class GeoObjectInfoCell;
    GeoTAPSAreaInfoCell() = default;
};

}  // namespace engine
