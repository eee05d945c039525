#pragma once

#include <memory>
#include <optional>
#include <utility>

#include "app/model/WeatherRecords.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"

namespace app {

class ImageLoader;
class SettingsManager;

/// One tile of the daily forecast strip: the day's short name, its icon, its high
/// temperature with the unit, and a selection bar along the bottom. Main thread only.
class TemperatureView : public platform::ui::Control {
public:
    /// The narrowest tile: days that together take less than the strip share its width.
    static constexpr double kWidth = 54;
    static constexpr double kHeight = 77;

    /// A day in the theme of `store`, the store of the screen that makes it; its icon loads
    /// through `images`.
    TemperatureView(std::shared_ptr<SettingsManager> store, std::shared_ptr<ImageLoader> images,
                    platform::ui::Rect frame);

    const WeatherDay& weatherInfo() const { return weatherInfo_; }
    void setWeatherInfo(WeatherDay day) { weatherInfo_ = std::move(day); }
    /// Fills the tile from the day: the first three characters of its name, its icon
    /// (placeholder "unknown_weather.png") and its high temperature.
    void updateView();
    /// Centres the temperature and its unit as a pair.
    void adjustTempFrames();

    /// The day's start; nothing when the day has none that reads.
    std::optional<platform::Date> date() const;
    void setDate(std::optional<platform::Date> date) { storedDate_ = date; }

    const std::shared_ptr<platform::ui::View>& backgroundView() const { return backgroundView_; }
    const std::shared_ptr<platform::ui::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<platform::ui::ImageView>& weatherIcon() const { return weatherIcon_; }
    const std::shared_ptr<platform::ui::Label>& tempLabel() const { return tempLabel_; }
    const std::shared_ptr<platform::ui::Label>& tempLabelF() const { return tempLabelF_; }

    void updateUI();

private:
    std::shared_ptr<SettingsManager> store_;
    std::shared_ptr<ImageLoader> images_;
    void createAllTheThings();

    WeatherDay weatherInfo_;
    std::optional<platform::Date> storedDate_;
    std::shared_ptr<platform::ui::View> backgroundView_;
    std::shared_ptr<platform::ui::Label> timeLabel_;
    std::shared_ptr<platform::ui::ImageView> weatherIcon_;
    std::shared_ptr<platform::ui::Label> tempLabel_;
    std::shared_ptr<platform::ui::Label> tempLabelF_;
};

}  // namespace app
