// The browsing half of the conditions panel: the strip of day tiles with its arrows, the
// choice of a day and the choice of an hour.
#include <algorithm>
#include <cmath>

#include "app/controller/weather/ConditionView.hpp"
#include "app/controller/weather/PlaceDay.hpp"
#include "app/controller/weather/WeatherText.hpp"
#include "app/images/ImageLoader.hpp"
#include "app/store/WeatherCache.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/foundation/TimeLocale.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/View.hpp"

namespace app {

using platform::ui::Image;
using platform::ui::Rect;
using weather::describe;
using weather::localizedText;

namespace {

// An hourly entry may be stamped a little before its hour, so this much is added before the time
// is put into words: 13:58 plus 120 seconds is 14:00 and reads as 2 pm, not 1 pm.
constexpr double kHourMarginSeconds = 120;
constexpr double kFadeSeconds = 0.4;

std::string percent(const WeatherReading& reading) {
    return describe(reading) + "%";
}

std::optional<std::string> iconURL(const std::string& url) {
    return url.empty() ? std::nullopt : std::optional<std::string>(url);
}

platform::Date dateOrEpoch(const std::optional<platform::Date>& date) {
    return date.value_or(platform::dateFromSecondsSince1970(0));
}

platform::Date shifted(platform::Date date, double seconds) {
    return date + std::chrono::duration_cast<platform::Date::duration>(std::chrono::duration<double>(seconds));
}

/// The end of a fade hides the view only when it is still faded out: a day tapped while the
/// fade of the one before still ran has faded it back in, and must find it shown.
void hideWhenFadedOut(platform::ui::View& view) {
    if (view.alpha() <= 0) view.setHidden(true);
}

}  // namespace

// Rebuilds the strip from the stored forecast. Without a forecast it returns before touching
// anything, so the tiles already there stay. forecastViews_ and tileDays_ are cleared and refilled
// together because selectForecastForDate pairs them by index.
void ConditionView::setupForecast() {
    const auto& forecast = weather_->weatherForecast();
    if (!forecast) return;
    const auto& days = *forecast;
    for (const auto& tile : forecastViews_) tile->removeFromSuperview();
    previousButton_->setEnabled(false);
    nextButton_->setEnabled(false);
    forecastViews_.clear();
    tileDays_.clear();

    const double stripWidth = std::floor(forecastScrollView_->frame().width());
    // shared_from_this needs a panel already owned by a shared_ptr, so this cannot run from its
    // constructor. The handlers hold weak pointers because the panel owns the tiles and the tiles
    // hold the handlers: strong ones would keep both alive for good.
    std::weak_ptr<ConditionView> weak = std::static_pointer_cast<ConditionView>(shared_from_this());
    // Days that take less than the strip (ten days on a tablet's width) share all of it,
    // rather than leaving its right part empty.
    const double tileWidth = std::max(TemperatureView::kWidth,
                                      days.empty() ? 0.0 : std::floor(stripWidth / static_cast<double>(days.size())));
    double x = 0;
    double lastX = 0;
    for (const auto& day : days) {
        auto tile = std::make_shared<TemperatureView>(context_->storePointer(), context_->imagesHandle(),
                                                      Rect(0, 0, tileWidth, TemperatureView::kHeight));
        tile->backgroundView()->setHidden(true);
        tile->setWeatherInfo(day);
        tile->updateView();
        tile->setFrame(Rect(x, 0, tile->frame().width(), tile->frame().height()));
        forecastScrollView_->addSubview(tile);
        std::weak_ptr<TemperatureView> weakTile = tile;
        tile->addTarget(
            [weak, weakTile](platform::ui::Control&) {
                auto panel = weak.lock();
                auto tapped = weakTile.lock();
                if (panel && tapped) panel->forecastClicked(*tapped);
            },
            platform::ui::ControlEventTouchUpInside);
        forecastViews_.push_back(tile);
        tileDays_.push_back(weather::PlaceDay::of(day));
        lastX = x;
        x += std::floor(tile->frame().width());
    }
    // The page, counted from 1, on which the last tile begins: with ten tiles of 80 on a strip of
    // 320, lastX is 720, and 720 / 320 + 1 = 3.25 gives page 3. An empty strip or one without
    // width counts as one page, which also avoids a division by zero.
    forecastPage_ =
        forecastViews_.empty() || stripWidth <= 0 ? 1 : static_cast<int>(std::floor(lastX / stripWidth + 1));
    forecastScrollView_->setContentSize({x, forecastScrollView_->frame().height()});
    updateForecastButton();
    hourView_->setCurrentCondition();
    forecastScrollView_->setContentOffset({0, 0});
    stripTarget_.reset();
}

// Both arrows start enabled and are then switched off by position, with a point of tolerance for
// fractional offsets. With content 800 wide on a strip of 320, the next arrow goes off from offset
// 479, as 479 + 320 reaches 799.
void ConditionView::updateForecastButton() {
    previousButton_->setEnabled(true);
    nextButton_->setEnabled(true);
    const double offset = forecastScrollView_->contentOffset().x;
    if (offset >= 0 && offset < 1) previousButton_->setEnabled(false);
    // The last page: the end of the content is in view (the strip stops there, so a page
    // count times the width is not always reached).
    if (offset + forecastScrollView_->frame().width() >= forecastScrollView_->contentSize().width - 1)
        nextButton_->setEnabled(false);
}

void ConditionView::previousClicked() {
    const double width = std::floor(forecastScrollView_->frame().width());
    if (width <= 0) return;
    const double page = std::floor(forecastScrollView_->contentOffset().x / width);
    glideStripTo(width * (page - 1));
}

// At offset 320 on a strip of 320 the page is 1, counted from 0, and the target 640; where the
// content ends sooner, glideStripTo holds the target at the limit.
void ConditionView::nextClicked() {
    const double width = std::floor(forecastScrollView_->frame().width());
    if (width <= 0) return;
    const double page = std::floor(forecastScrollView_->contentOffset().x / width);
    glideStripTo(width * (page + 1));
}

// x is clamped before it is compared with the offset: a value beyond the limits would differ from
// it even with the strip at rest, and stripTarget_ would name a place the strip cannot reach.
void ConditionView::glideStripTo(double x) {
    const auto limits = forecastScrollView_->offsetLimits();
    x = std::clamp(x, limits.minX(), limits.maxX());
    forecastScrollView_->setContentOffset({x, forecastScrollView_->contentOffset().y}, true);
    // Without animations the strip is there at once; otherwise it is on its way.
    stripTarget_.reset();
    if (forecastScrollView_->contentOffset().x != x) stripTarget_ = x;
}

// Puts the strip at x, within the limits of the present layout, and then takes up a glide that was
// under way. target is taken by value, so a caller can pass stripTarget_ itself although
// glideStripTo resets it.
void ConditionView::keepStripAt(double x, std::optional<double> target) {
    const auto limits = forecastScrollView_->offsetLimits();
    forecastScrollView_->setContentOffset(
        {std::clamp(x, limits.minX(), limits.maxX()), forecastScrollView_->contentOffset().y});
    if (target) glideStripTo(*target);
}

void ConditionView::scrollViewWillBeginDragging(platform::ui::ScrollView& scrollView) {
    if (&scrollView == forecastScrollView_.get()) stripTarget_.reset();
}

void ConditionView::scrollViewDidEndScrollingAnimation(platform::ui::ScrollView& scrollView) {
    if (&scrollView == forecastScrollView_.get()) stripTarget_.reset();
}

void ConditionView::scrollViewDidScroll(platform::ui::ScrollView& scrollView) {
    if (&scrollView == forecastScrollView_.get()) updateForecastButton();
}

void ConditionView::setupHourlyForecast() {
    const auto& hourly = weather_->weatherHourlyForecast();
    if (!hourly) {
        setHourSelectorEnabled(false);
        return;
    }
    hourlyForecast_ = *hourly;
    setHourSelectorEnabled(true);
    if (currentCondition_) updateCurrentHourlyForecast(platform::now());
}

// The tiles come first because their days carry the place's zone; the device's own day is used
// only when no tile holds the date, as before the strip is built.
weather::PlaceDay ConditionView::placeDayHolding(platform::Date date) const {
    for (const auto& day : tileDays_)
        if (day && day->holds(date)) return *day;
    return weather::PlaceDay::deviceDayHolding(date);
}

// The day comes from focusedDate_, so callers set that first. The window begins at the first entry
// no more than kEarlyStamp before the day's start: for a start at midnight, 23:58 qualifies and
// 23:00 does not. It then takes at most kHourlyWindow entries in list order, which relies on the
// list being sorted by time. If no entry is late enough, it begins at the first one.
void ConditionView::updateCurrentHourlyForecast(platform::Date) {
    if (hourlyForecast_.empty()) return;
    currentHourlyForecast_.clear();
    const auto day = placeDayHolding(focusedDate_);
    std::size_t start = 0;
    for (std::size_t i = 0; i < hourlyForecast_.size(); ++i) {
        const auto& time = hourlyForecast_[i].time;
        if (time && *time + weather::kEarlyStamp >= day.start()) {
            start = i;
            break;
        }
    }
    for (std::size_t i = start; i < hourlyForecast_.size() && currentHourlyForecast_.size() < kHourlyWindow; ++i)
        currentHourlyForecast_.push_back(hourlyForecast_[i]);
    hourView_->updateTime(day);
}

// A new day drops the chosen hour and hides the marker, since both belonged to the earlier choice;
// HourlySelector::chooseAt shows the marker again.
void ConditionView::forecastClicked(TemperatureView& tile) {
    chosenDay_ = tile.date();
    chosenHour_.reset();
    currentCondition_ = false;
    hourView_->barView()->setHidden(true);
    deselectAllForecasts();
    tile.backgroundView()->setHidden(false);

    // The tile names a day of the place, so its hours are the place's hours of that day, and
    // they are offered exactly when the hourly list has them.
    const auto day = weather::PlaceDay::of(tile.weatherInfo());
    const auto now = platform::now();
    const bool today = day && day->holds(now);
    if (day) hourView_->updateTime(*day);
    if (today) {
        setupCondition();
        hourView_->setCurrentCondition();
    } else {
        updateConditionViewFromForecast(tile.weatherInfo());
    }
    hourView_->setIsCurrentDay(today);

    // The blocks capture copies of the two pointers, so the views last as long as the fade even if
    // the panel goes away meanwhile, and the fade does not keep the panel alive.
    auto selector = hourView_;
    auto status = hourStatusLabel_;
    if (day && weather::hoursCover(hourlyForecast_, *day, now)) {
        feelsLikeLabel_->setHidden(false);
        hourView_->setHidden(false);
        platform::ui::View::animate(
            kFadeSeconds,
            [selector, status] {
                selector->setAlpha(1);
                status->setAlpha(0);
            },
            [status](bool) { hideWhenFadedOut(*status); });
        // Set before the call below, which cuts its window from focusedDate_.
        focusedDate_ = day->start();
        updateCurrentHourlyForecast(day->start());
    } else {
        feelsLikeLabel_->setHidden(true);
        hourStatusLabel_->setHidden(false);
        platform::ui::View::animate(
            kFadeSeconds,
            [selector, status] {
                selector->setAlpha(0);
                status->setAlpha(1);
            },
            [selector](bool) { hideWhenFadedOut(*selector); });
    }
    hourView_->updateUI();
}

void ConditionView::deselectAllForecasts() {
    for (const auto& tile : forecastViews_) tile->backgroundView()->setHidden(true);
}

void ConditionView::selectForecastForDate(platform::Date date) {
    for (std::size_t i = 0; i < forecastViews_.size(); ++i)
        forecastViews_[i]->backgroundView()->setHidden(!(tileDays_[i] && tileDays_[i]->holds(date)));
}

void ConditionView::updateConditionViewFromForecast(const WeatherDay& day) {
    context_->images().setImage(weatherIcon_, iconURL(day.iconURL), Image::named("unknown_weather.png"));
    focusedDate_ = dateOrEpoch(day.dayStart);
    setTimeText(weather::dayText(day, "EEEE, MMMM d"));
    descriptionLabel_->setText(day.iconDescription);
    fitDescriptionLabel();
    currentTemp_->setText(describe(day.minTemp) + " - " + describe(day.maxTemp));
    weather::fitToText(*currentTemp_);
    placeTemperatureUnit();
    setBlockLines(percent(day.precipChance), describe(day.maxWindSpeed) + " mph", percent(day.maxRelativeHumidity),
                  describe(day.maxFeelsLike));
}

// chosenHour_ keeps the index as it was posted; only the local copy is reduced to the window: with
// 24 entries, index 24 becomes 23. An empty window makes it -1, the search finds nothing and the
// panel stays as it was.
void ConditionView::hourlyForecastSelected(int index) {
    chosenHour_ = index;
    const int count = static_cast<int>(currentHourlyForecast_.size());
    if (count < index + 1) index = count - 1;
    // The marker's hour counts from the focused day's start, so the last tick is the next
    // day's midnight, not an hour of the focused day.
    const auto target = placeDayHolding(focusedDate_).hourStart(index);
    // Matched by time rather than by position, since the window can begin after the day's first
    // hour or lack one. For 14:00, stamps from 13:31 up to but not including 15:00 match, and the
    // first in the list wins.
    const auto chosen = std::find_if(
        currentHourlyForecast_.begin(), currentHourlyForecast_.end(),
        [&](const WeatherHour& entry) { return entry.time && weather::standsForHour(*entry.time, target); });
    if (chosen == currentHourlyForecast_.end()) return;
    const auto now = platform::now();
    const auto present = placeDayHolding(now);
    // The present hour shows the current conditions instead of its forecast: at 14:20 hourOf gives
    // 14 on a day without a clock change, so an entry stamped 13:58 or 14:00 counts as present.
    if (weather::standsForHour(*chosen->time, present.hourStart(present.hourOf(now))))
        setupCondition();
    else
        updateConditionViewFromHourlyForecast(*chosen);
}

void ConditionView::updateConditionViewFromHourlyForecast(const WeatherHour& hour) {
    context_->images().setImage(weatherIcon_, iconURL(hour.iconURL), Image::named("unknown_weather.png"));
    const auto time = shifted(dateOrEpoch(hour.time), kHourMarginSeconds);
    // On the clock of the day the hour belongs to, whose tile is marked.
    const platform::DateFormatter formatter("EEEE h a", platform::timeLocale(), placeDayHolding(time).zone());
    setTimeText(weather::lowerCaseMeridiem(formatter.format(time)));
    descriptionLabel_->setText("");
    currentTemp_->setText(hour.temp.empty() ? "?" : hour.temp);
    weather::fitToText(*currentTemp_);
    placeTemperatureUnit();
    setBlockLines(percent(hour.precipChance), describe(hour.windSpeed) + " mph", percent(hour.relativeHumidity),
                  describe(hour.feelsLike));
    // Uses the shifted time, so an entry stamped 23:58 marks the tile of the day that begins two
    // minutes later, the same day its text names.
    selectForecastForDate(time);
}

}  // namespace app
