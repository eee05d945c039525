#pragma once

#include <memory>
#include <vector>

#include "app/controller/weather/PlaceDay.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/GestureRecognizer.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/View.hpp"

namespace app {

class SettingsManager;

/// What the hourly selector's owner hears of a drag. The selector itself never calls it;
/// the conditions panel forwards the calls to the weather screen.
class HourlySelectorDelegate {
public:
    virtual ~HourlySelectorDelegate() = default;
    virtual void beganInteraction() = 0;
    virtual void endedInteraction() = 0;
};

/// The time scrubber under the current conditions: a track with a tick every two hours and
/// a time label every four, and a marker the user drags or taps to. Every drag event and every
/// tap posts the chosen hour of the day ("NotifHourlyForecastSelected" with its index). Hour h
/// sits at x = 20 + 10h, h hours after the start of the day the track shows. In current-day mode
/// the hours before the current one are dimmed and cannot be chosen. Main thread only.
class HourlySelector : public platform::ui::View {
public:
    static constexpr int kTickCount = 13;
    static constexpr int kLabelCount = 7;

    /// A selector in the theme of `store`, the store of the screen that makes it.
    HourlySelector(std::shared_ptr<SettingsManager> store, platform::ui::Rect frame);

    bool isCurrentDay() const { return isCurrentDay_; }
    void setIsCurrentDay(bool currentDay) { isCurrentDay_ = currentDay; }
    /// The earliest selectable hour: the current hour in current-day mode, else 0.
    double minX() const { return minX_; }

    /// Shows `day` on the track, its labels the times of every fourth hour from its start on
    /// its clock (12 am, 4 am … 12 am).
    void updateTime(const weather::PlaceDay& day);
    /// In current-day mode, puts the marker on the current hour.
    void setCurrentCondition();
    /// Re-applies the theme and the dimming of the hours that cannot be chosen.
    void updateUI();
    /// The opacity of the hours that cannot be chosen, over the theme's `background`: faded,
    /// yet visible on the night theme's dark grey as on the day theme's white.
    static double pastHourAlpha(const platform::ui::Color& background);
    /// Moves the marker to the touch of a drag or a tap (x 20 when there is no recognizer) and
    /// posts the hour.
    void handlePan(const platform::ui::GestureRecognizer* recognizer);
    /// Moves the marker to `hour` of the day (0 … 24) and posts it, as a tap there does.
    void chooseHour(int hour);

    const std::shared_ptr<platform::ui::View>& barView() const { return barView_; }
    const std::shared_ptr<platform::ui::View>& scrubBarView() const { return scrubBarView_; }
    const std::vector<std::shared_ptr<platform::ui::Label>>& timeLabels() const { return timeLabels_; }
    const std::vector<std::shared_ptr<platform::ui::View>>& timeTicks() const { return timeTicks_; }

    std::weak_ptr<HourlySelectorDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<HourlySelectorDelegate> delegate) { delegate_ = std::move(delegate); }

    /// The hour of the day shown that holds now: whole hours from the day's start.
    int currentHour() const;

private:
    std::shared_ptr<SettingsManager> store_;
    void createAllTheThings();
    void refreshMinX();
    void chooseAt(double x);

    weather::PlaceDay day_ = weather::PlaceDay::deviceDayHolding(platform::now());
    bool isCurrentDay_ = false;
    double minX_ = 0;
    std::weak_ptr<HourlySelectorDelegate> delegate_;
    std::shared_ptr<platform::ui::View> barView_;
    std::shared_ptr<platform::ui::View> scrubBarView_;
    std::vector<std::shared_ptr<platform::ui::Label>> timeLabels_;
    std::vector<std::shared_ptr<platform::ui::View>> timeTicks_;
};

}  // namespace app
