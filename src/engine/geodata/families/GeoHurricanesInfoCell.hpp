#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/geodata/families/GeoInfoCells.hpp"

namespace platform::ui {
class View;
}

namespace engine {

/// The callout cell of a cyclone position: name, strength (hurricanes only), motion, winds,
/// gusts and the advisory's date and time; or the tropical-tracks overlay's delegate's view
/// (the settings' callout creator). The settings' delegate reads the advisory time.
class GeoHurricanesInfoCell : public GeoInfoLinesCell {
public:
    static constexpr double kIconSide = 23;
    static constexpr double kHeaderHeight = 62;

    void setViewContent() override;
    /// The delegate's title, else the storm type with its words localized.
    std::optional<std::string> headerForItemsCount(long count) const override;
    double heightForHeaderInSection(long) const override { return kHeaderHeight; }
    std::shared_ptr<platform::ui::View> legendForSection(long section) override;

    /// "Tropical Storm" and the other storm-type words replaced by their localized texts.
    static std::string localizedStormType(const std::string& stormType);
    /// Each word's first letter in capitals, the rest in small letters.
    static std::string capitalized(const std::string& text);

protected:
    friend class GeoObjectInfoCell;
    explicit GeoHurricanesInfoCell(GeoCalloutSettings settings) : GeoInfoLinesCell(std::move(settings)) {}

private:
    std::shared_ptr<platform::ui::View> legendView_;
};

}  // namespace engine
