/*
 * Draws a time track, lets an hour be picked on it by drag, tap or call, and posts the picked hour
 * as a notification. updateTime gives it the day to show, and that day together with the
 * current-day flag decides the earliest hour that can be picked. Drags, taps and chooseHour all
 * end in chooseAt, which holds the marker at or after that hour and posts its index. Changing the
 * day or the flag does not redraw the dimming, so updateUI has to follow.
 */
#include "app/controller/weather/HourlySelector.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "app/model/UIMode.hpp"
#include "app/store/SettingsManager.hpp"
#include "app/store/UserPreferences.hpp"
#include "app/util/AppNotifications.hpp"
#include "app/util/ColorUtils.hpp"
#include "platform/foundation/TimeLocale.hpp"
#include "platform/ui/Font.hpp"

namespace app {

using platform::ui::Rect;

namespace {

constexpr double kTrackStart = 20;
constexpr double kTrackEnd = 260;
constexpr double kPointsPerHour = 10;
constexpr double kSecondsPerLabel = 4 * 3600;

std::string hourLowerCased(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

HourlySelector::HourlySelector(std::shared_ptr<SettingsManager> store, Rect frame)
    : View(frame), store_(std::move(store)) {
    createAllTheThings();
}

int HourlySelector::currentHour() const {
    return day_.hourOf(platform::now());
}

void HourlySelector::createAllTheThings() {
    const double width = frame().width();
    const auto tickColour = color::colorFromRGBValue(0x999999);
    for (int k = 0; k < kTickCount; ++k) {
        // Ticks 20 points apart are two hours apart; the even ones, every four hours, are taller
        // and have the labels. Label i, 32 wide from 5 + 40i, is centred on 21 + 40i, as is its
        // tick.
        auto tick = std::make_shared<View>(Rect(kTrackStart + 20.0 * k, 26, 2, k % 2 == 0 ? 12 : 6));
        tick->setBackgroundColor(tickColour);
        addSubview(tick);
        timeTicks_.push_back(tick);
    }
    const auto textColour = store_->preferences().uiMode()->weatherTextColor();
    for (int i = 0; i < kLabelCount; ++i) {
        auto label = std::make_shared<platform::ui::Label>(Rect(5 + 40.0 * i, 42, 32, 17));
        label->setFont(platform::ui::Font("OpenSans", 9));
        label->setTextColor(textColour);
        label->setTextAlignment(platform::ui::TextAlignment::Center);
        addSubview(label);
        timeLabels_.push_back(label);
    }
    scrubBarView_ = std::make_shared<View>(Rect(19, 14, width - 37, 3));
    scrubBarView_->setBackgroundColor(color::colorFromRGBValue(0xdddddd));
    addSubview(scrubBarView_);
    barView_ = std::make_shared<View>(Rect(0, 5, 2, 21));
    barView_->setBackgroundColor(tickColour);
    addSubview(barView_);

    for (const auto& tick : timeTicks_) {
        if (tick->frame().x() <= (minX_ + 2) * kPointsPerHour) tick->setAlpha(0.5);
    }
    addGestureRecognizer(std::make_shared<platform::ui::PanGestureRecognizer>(
        [this](platform::ui::GestureRecognizer& recognizer) { handlePan(&recognizer); }));
    // A tap on the track chooses the hour under the finger, as a drag that ends there does: a
    // pan never begins without movement, so a tap alone left the marker where it was.
    addGestureRecognizer(std::make_shared<platform::ui::TapGestureRecognizer>(
        [this](platform::ui::GestureRecognizer& recognizer) { handlePan(&recognizer); }));
}

void HourlySelector::refreshMinX() {
    minX_ = isCurrentDay_ ? currentHour() : 0;
}

void HourlySelector::updateTime(const weather::PlaceDay& day) {
    // Set before refreshMinX, because currentHour counts from this day's start.
    day_ = day;
    refreshMinX();
    const platform::DateFormatter formatter("h a", platform::timeLocale(), day.zone());
    for (int i = 0; i < kLabelCount; ++i) {
        // The labels count elapsed hours: on a day whose clocks go forward at 2 am, the second
        // label, four hours after midnight, reads 5 am.
        const auto instant = day.start() + std::chrono::seconds(static_cast<long long>(i * kSecondsPerLabel));
        timeLabels_[static_cast<std::size_t>(i)]->setText(hourLowerCased(formatter.format(instant)));
    }
}

void HourlySelector::setCurrentCondition() {
    if (!isCurrentDay_) return;
    minX_ = currentHour();
    auto frame = barView_->frame();
    frame.origin.x = (minX_ + 2) * kPointsPerHour;
    barView_->setFrame(frame);
}

void HourlySelector::updateUI() {
    const auto mode = store_->preferences().uiMode();
    const double dimmed = pastHourAlpha(mode->weatherBGColor());
    for (const auto& label : timeLabels_) {
        label->setTextColor(mode->weatherTextColor());
        // With hour 14 current, the ticks left of 160 fade and the one at 160, hour 14 itself,
        // does not. A label starts 15 points left of its tick, hence the smaller limit of 140
        // here: 12 pm at 125 fades, 4 pm at 165 does not.
        label->setAlpha(isCurrentDay_ && label->frame().x() < minX_ * kPointsPerHour ? dimmed : 1);
    }
    for (const auto& tick : timeTicks_)
        tick->setAlpha(isCurrentDay_ && tick->frame().x() < (minX_ + 2) * kPointsPerHour ? dimmed : 1);
}

double HourlySelector::pastHourAlpha(const platform::ui::Color& background) {
    // A quarter of the grey text on the night theme's dark grey is hardly a shade off the
    // background; half of it reads as faded, as a quarter of the dark text on white does.
    const double luminance = 0.299 * background.r + 0.587 * background.g + 0.114 * background.b;
    return luminance < 0.5 ? 0.5 : 0.25;
}

void HourlySelector::handlePan(const platform::ui::GestureRecognizer* recognizer) {
    chooseAt(recognizer ? std::clamp(recognizer->locationInView(this).x, kTrackStart, kTrackEnd) : kTrackStart);
}

void HourlySelector::chooseHour(int hour) {
    chooseAt(std::clamp(kTrackStart + hour * kPointsPerHour, kTrackStart, kTrackEnd));
}

// The earliest hour is worked out afresh, as time may have passed since the day was drawn. The
// marker stays at x without snapping to an hour, but the index is rounded down: x 165 gives 14.
// The posted index runs from 0 to 24.
void HourlySelector::chooseAt(double x) {
    refreshMinX();
    x = std::max(x, (minX_ + 2) * kPointsPerHour);
    barView_->setHidden(false);
    auto frame = barView_->frame();
    frame.origin.x = x;
    barView_->setFrame(frame);
    const int index = static_cast<int>(std::floor((x - kTrackStart) / kPointsPerHour));
    notifications::postHourlyForecastSelected(index);
}

}  // namespace app
