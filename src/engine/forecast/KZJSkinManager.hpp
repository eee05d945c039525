#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/forecast/KZJSkinRecords.hpp"
#include "platform/xml/XmlParser.hpp"

namespace engine {

class KZJSettings;

/// The attribute readers of skin documents.
class KZJBaseSkinManager {
public:
    virtual ~KZJBaseSkinManager() = default;
    /// "red", "green", "blue" in 0..255 (a missing or unreadable one counts as 0), alpha 1.
    static platform::ui::Color color(const platform::xml::XmlAttributes& attributes);
    /// "fontName" with "-<fontTypeface>" unless the typeface is "Regular", size "fontSize";
    /// nothing without a name.
    static SkinFont font(const platform::xml::XmlAttributes& attributes);
    /// 1 "left", 2 "right" (any case), 0 anything else, 1 when missing.
    static int horizontalAlignFromString(std::optional<std::string_view> text);
    /// 1 "top", 2 "bottom" (any case), 0 anything else, 1 when missing.
    static int verticalAlignFromString(std::optional<std::string_view> text);
};

/// The station's skin document (the resource "skin.xml", found like the station's other
/// documents in the folders of an engine's settings): the look of the forecast panels, the
/// map type, the background image and the station's default locations. A missing,
/// unreadable or malformed document leaves the defaults (or what was read before the
/// fault). The saved-locations store reads `defaultLocation`.
class KZJSkinManager : public KZJBaseSkinManager, private platform::xml::XmlParserDelegate {
public:
    /// The skin document of the station whose folders `station` names, read on the
    /// caller's thread.
    static std::unique_ptr<KZJSkinManager> stationSkin(const KZJSettings& station);

    /// An empty manager with the defaults; the logo of the documents it reads is the one in
    /// the folders `station` names (which must outlive it).
    explicit KZJSkinManager(const KZJSettings& station);
    /// Reads a skin document's bytes over the present records.
    void parse(std::string_view bytes);

    const KZJSkinBannerExtents& banner() const { return banner_; }
    const KZJSkinImage& logo() const { return logo_; }
    const KZJSkinCurrentCondition& currentCondition() const { return currentCondition_; }
    const KZJSkinWeatherPanel& weatherPanel() const { return weatherPanel_; }
    const KZJSkinTempLimit& minTemp() const { return minTemp_; }
    const KZJSkinTempLimit& maxTemp() const { return maxTemp_; }
    const KZJSkinTempLimit& min10Temp() const { return min10Temp_; }
    const KZJSkinTempLimit& max10Temp() const { return max10Temp_; }
    const KZJTenDaysPanel& tenDaysPanel() const { return tenDaysPanel_; }
    const KZJSkinDayOfTheWeekText& precipitationText() const { return precipitationText_; }
    const KZJSkinDayOfTheWeekText& dayOfWeek() const { return dayOfWeek_; }
    const KZJSkinDayOfTheWeekText& dayOfWeek10Days() const { return dayOfWeek10Days_; }
    const KZJSkinDayOfTheWeekText& dayOfWeek10DaysDetailView() const { return dayOfWeek10DaysDetailView_; }
    const KZJSkinDayOfTheWeekText& currentConditionTitle() const { return currentConditionTitle_; }
    const KZJSkinDefaultLocation& defaultLocation() const { return defaultLocation_; }
    const KZJSkinHourlyForecastContentCell& hourlyForecastContent() const { return hourlyForecastContent_; }
    const KZJSkinHourlyHeader& hourlyForecastHeader() const { return hourlyForecastHeader_; }
    const KZJSkinTempLimit& hourlyForecastTemp() const { return hourlyForecastTemp_; }
    const KZJSkinTenDayDetailView& tenDayDetailView() const { return tenDayDetailView_; }
    const std::map<std::string, KZJSkinImage>& weatherIcons() const { return weatherIcons_; }
    unsigned mapType() const { return mapType_; }
    void setMapType(unsigned v) { mapType_ = v; }
    const std::optional<std::string>& backgroundImage() const { return backgroundImage_; }
    float backgroundImageAlpha() const { return backgroundImageAlpha_; }
    void setBackgroundImageAlpha(float v) { backgroundImageAlpha_ = v; }
    bool showCopyright() const { return showCopyright_; }
    void setShowCopyright(bool v) { showCopyright_ = v; }

    /// The icon of the first name (in the map's order) that contains the text; nothing when
    /// none does.
    std::optional<KZJSkinImage> skinImgAtID(std::string_view text) const;

private:
    /// The values an element itself carries, used by the sections that take them.
    struct ElementValues {
        platform::ui::Size size;
        platform::ui::Color color;
        float stroke = 0;
        SkinFont font;
        std::optional<std::string> zipCode;
    };

    void didStartElement(platform::xml::XmlParser& parser, std::string_view name,
                         const platform::xml::XmlAttributes& attributes) override;
    void rememberNodeName(std::string_view name, const platform::xml::XmlAttributes& attributes);
    ElementValues readElementValues(std::string_view name, const platform::xml::XmlAttributes& attributes);
    /// The section step: the current section's record takes what the element sets.
    void applyToSection(std::string_view name, const platform::xml::XmlAttributes& attributes,
                        const ElementValues& values);
    void parseBannerExtents(std::string_view name, const platform::xml::XmlAttributes& attributes);
    void parseCurrentCondition(std::string_view name, const platform::xml::XmlAttributes& attributes);
    void parseWeatherPanel(std::string_view name, const platform::xml::XmlAttributes& attributes);
    static void updateTempLimit(KZJSkinTempLimit& limit, std::string_view name, const ElementValues& values);
    void parseHourlyHeader(std::string_view name, const platform::xml::XmlAttributes& attributes);
    void parseTenDaysPanel(std::string_view name, const platform::xml::XmlAttributes& attributes);
    void parseNodeIcons(std::string_view name, const platform::xml::XmlAttributes& attributes);
    static void parseDayOfTheWeekText(KZJSkinDayOfTheWeekText& record, std::string_view name,
                                      const platform::xml::XmlAttributes& attributes);
    void parseHourText(std::string_view name, const platform::xml::XmlAttributes& attributes);
    void parseHourlyContentPanel(std::string_view name, const platform::xml::XmlAttributes& attributes);
    void parseTenDayDetailView(std::string_view name, const platform::xml::XmlAttributes& attributes);

    const KZJSettings& station_;
    KZJSkinBannerExtents banner_;
    KZJSkinImage logo_;
    KZJSkinCurrentCondition currentCondition_;
    KZJSkinWeatherPanel weatherPanel_;
    KZJSkinTempLimit minTemp_, maxTemp_, min10Temp_, max10Temp_;
    KZJTenDaysPanel tenDaysPanel_;
    KZJSkinDayOfTheWeekText precipitationText_, dayOfWeek_, dayOfWeek10Days_, dayOfWeek10DaysDetailView_,
        currentConditionTitle_;
    KZJSkinDefaultLocation defaultLocation_;
    KZJSkinHourlyForecastContentCell hourlyForecastContent_;
    KZJSkinHourlyHeader hourlyForecastHeader_;
    KZJSkinTempLimit hourlyForecastTemp_;
    KZJSkinTenDayDetailView tenDayDetailView_;
    std::map<std::string, KZJSkinImage> weatherIcons_;
    unsigned mapType_ = 2;
    std::optional<std::string> backgroundImage_;
    float backgroundImageAlpha_ = 1.0f;
    bool showCopyright_ = true;
    std::string currentSection_;
};

}  // namespace engine
