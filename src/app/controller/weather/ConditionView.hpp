#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/context/AppContext.hpp"
#include "app/controller/weather/HourlySelector.hpp"
#include "app/controller/weather/PlaceDay.hpp"
#include "app/controller/weather/TemperatureView.hpp"
#include "app/model/WeatherRecords.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/ui/AlertView.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/ScrollView.hpp"

namespace app {

class WeatherCache;

/// What the weather screen hears of the panel: a drag on its hourly selector, and the places
/// whose weather the user asks for (the screen fetches it; the panel only shows it).
class ConditionViewDelegate {
public:
    virtual ~ConditionViewDelegate() = default;
    virtual void beganInteraction() = 0;
    virtual void endedInteraction() = 0;
    /// The user typed a place into the change-location alert.
    virtual void changeLocation(const std::string& place) = 0;
    /// The weather of the place shown, asked for again.
    virtual void reloadWeather() = 0;
};

/// The weather screen's first tab: a strip of daily forecast tiles between two arrows, the
/// current-conditions block (location with a change-location button, time, description,
/// temperature, icon, precipitation, humidity, wind, feels-like) and the hourly selector.
/// The data lives in the store's weather part; the panel redraws when the weather-downloaded
/// notification arrives. A tapped day or a chosen hour fills the block with that day's
/// summary or that hour's forecast (ConditionViewForecast.cpp). Main thread only.
class ConditionView : public platform::ui::View,
                      public platform::ui::ScrollViewDelegate,
                      public platform::ui::AlertViewDelegate,
                      public HourlySelectorDelegate {
public:
    static constexpr double kForecastScrollViewHeight = 77;
    static constexpr double kMainViewSidePadding = 18;
    static constexpr std::size_t kHourlyWindow = 25;
    /// The smallest the time or date beside the icon is drawn, of its 14 pt, rather than cut.
    static constexpr double kTimeLabelMinimumScale = 0.7;
    /// A panel at least this wide (a tablet's) lays the block under the strip out at a wide
    /// phone's width and draws it as wide as the panel (at most twice as large): at a phone's
    /// size it took the page's top left corner and left most of the page empty.
    static constexpr double kWidePanelWidth = 600;
    static constexpr double kPhoneBlockWidth = 430;
    static double blockScale(double panelWidth);

    /// Builds the panel over the weather data of `context`'s store, which it asks the
    /// context's news client to refresh, shows what it holds and starts listening.
    static std::shared_ptr<ConditionView> create(platform::ui::Rect frame, AppContextPtr context,
                                                 std::weak_ptr<ConditionViewDelegate> delegate = {});
    explicit ConditionView(platform::ui::Rect frame);
    ~ConditionView() override;

    /// Theme and layout refresh (the weather screen's `updateUI`).
    void updateView();
    /// The data set-up: the strip, the hourly list, the present conditions. New data for the
    /// place already shown keeps the day and the hour the user chose.
    void setupWeatherData();
    /// Shows the present conditions the settings store holds.
    void setupCondition();
    /// The hourly area at the present hour of today, as new data arrives.
    void showPresentHours();
    void fitDescriptionLabel();
    void showLoading();
    /// No readings until the weather arrives.
    void clearReadings();
    void hideLoading();

    // The change-location flow: the panel asks its delegate for the place's weather, and is
    // told when the download started and when the wait for it ran out.
    void locationButtonClicked();
    void alertViewClickedButtonAtIndex(platform::ui::AlertView& alert, int index) override;
    void changeLocation(const std::string& place);
    void locationChangeStarted();
    void timeoutTriggered();
    void locationErrorAlert(const std::optional<std::string>& message);
    void reloadButtonClicked();

    // HourlySelectorDelegate: forwarded to the weather screen.
    void beganInteraction() override;
    void endedInteraction() override;

    // The strip and the hourly selection.
    void setupForecast();
    void setupHourlyForecast();
    void updateForecastButton();
    void previousClicked();
    void nextClicked();
    void scrollViewDidScroll(platform::ui::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(platform::ui::ScrollView& scrollView) override;
    void scrollViewDidEndScrollingAnimation(platform::ui::ScrollView& scrollView) override;
    void forecastClicked(TemperatureView& tile);
    void deselectAllForecasts();
    void selectForecastForDate(platform::Date date);
    void updateConditionViewFromForecast(const WeatherDay& day);
    void updateCurrentHourlyForecast(platform::Date date);
    void hourlyForecastSelected(int index);
    void updateConditionViewFromHourlyForecast(const WeatherHour& hour);

    std::weak_ptr<ConditionViewDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<ConditionViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // State, for the screen and tests.
    const std::vector<std::shared_ptr<TemperatureView>>& forecastViews() const { return forecastViews_; }
    const std::vector<WeatherHour>& hourlyForecast() const { return hourlyForecast_; }
    const std::vector<WeatherHour>& currentHourlyForecast() const { return currentHourlyForecast_; }
    int forecastPage() const { return forecastPage_; }
    bool currentCondition() const { return currentCondition_; }
    bool isDownloading() const { return isDownloading_; }
    platform::Date focusedDate() const { return focusedDate_; }

    const std::shared_ptr<platform::ui::Label>& loadingLabel() const { return loadingLabel_; }
    const std::shared_ptr<platform::ui::Label>& locationLabel() const { return locationLabel_; }
    const std::shared_ptr<platform::ui::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<platform::ui::Label>& descriptionLabel() const { return descriptionLabel_; }
    const std::shared_ptr<platform::ui::Label>& currentTemp() const { return currentTemp_; }
    const std::shared_ptr<platform::ui::Label>& currentTempF() const { return currentTempF_; }
    const std::shared_ptr<platform::ui::Label>& precipitationLabel() const { return precipitationLabel_; }
    const std::shared_ptr<platform::ui::Label>& windLabel() const { return windLabel_; }
    const std::shared_ptr<platform::ui::Label>& humidityLabel() const { return humidityLabel_; }
    const std::shared_ptr<platform::ui::Label>& feelsLikeLabel() const { return feelsLikeLabel_; }
    const std::shared_ptr<platform::ui::ImageView>& weatherIcon() const { return weatherIcon_; }
    const std::shared_ptr<platform::ui::Button>& locationButton() const { return locationButton_; }
    const std::shared_ptr<platform::ui::Button>& previousButton() const { return previousButton_; }
    const std::shared_ptr<platform::ui::Button>& nextButton() const { return nextButton_; }
    const std::shared_ptr<platform::ui::ScrollView>& forecastScrollView() const { return forecastScrollView_; }
    const std::shared_ptr<platform::ui::View>& hourViewContainer() const { return hourViewContainer_; }
    const std::shared_ptr<HourlySelector>& hourView() const { return hourView_; }
    const std::shared_ptr<platform::ui::Label>& hourStatusLabel() const { return hourStatusLabel_; }

private:
    void initSetup();
    void layoutBlockAfterLocation();
    /// Fits the block to the panel's size at its scale, centred.
    void placeBlock();
    void placeTemperatureUnit();
    /// Shows the time or date the block refers to, the label as wide as its text.
    void setTimeText(const std::string& text);
    void setBlockLines(const std::string& precipitation, const std::string& wind, const std::string& humidity,
                       const std::string& feelsLike);
    void setHourSelectorEnabled(bool enabled);
    /// The strip's day holding `date`, or the device's day when no tile's does.
    weather::PlaceDay placeDayHolding(platform::Date date) const;
    /// Shows the day and the hour chosen before new data for the same place arrived.
    void restoreChoice(std::optional<platform::Date> day, std::optional<int> hour);
    /// Glides the strip to the offset `x`, kept within its content.
    void glideStripTo(double x);
    /// Puts the rebuilt strip back at `x` and, when an arrow's glide was under way, resumes it
    /// to `target`.
    void keepStripAt(double x, std::optional<double> target);

    std::weak_ptr<ConditionViewDelegate> delegate_;
    AppContextPtr context_;
    const WeatherCache* weather_ = nullptr;
    std::vector<std::shared_ptr<TemperatureView>> forecastViews_;
    // The place's day of each tile, in strip order.
    std::vector<std::optional<weather::PlaceDay>> tileDays_;
    std::vector<WeatherHour> hourlyForecast_;
    std::vector<WeatherHour> currentHourlyForecast_;
    int forecastPage_ = 1;
    bool currentCondition_ = true;
    bool isDownloading_ = false;
    platform::Date focusedDate_;
    // The place of the data shown, and what the user chose in it: the tapped day tile's date
    // and the hour chosen on the selector.
    bool dataShown_ = false;
    std::optional<std::string> shownPlace_;
    std::optional<platform::Date> chosenDay_;
    std::optional<int> chosenHour_;
    // Where an arrow's glide of the strip is heading, until it gets there or a drag takes over.
    std::optional<double> stripTarget_;

    std::shared_ptr<platform::ui::Button> previousButton_, nextButton_, locationButton_;
    std::shared_ptr<platform::ui::ScrollView> forecastScrollView_;
    std::shared_ptr<platform::ui::View> forecastDividerView_, blockView_, hourViewContainer_;
    std::shared_ptr<platform::ui::Label> loadingLabel_, locationLabel_, timeLabel_, descriptionLabel_, currentTemp_,
        currentTempF_, precipitationLabel_, windLabel_, humidityLabel_, feelsLikeLabel_, hourStatusLabel_;
    std::shared_ptr<platform::ui::ImageView> weatherIcon_;
    std::shared_ptr<HourlySelector> hourView_;

    std::shared_ptr<platform::ui::AlertView> changeLocationAlert_;
    platform::ObserverToken weatherObserver_, hourObserver_;
};

}  // namespace app
