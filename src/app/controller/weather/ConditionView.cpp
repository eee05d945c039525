/*
 * Builds the current-conditions panel, fills it from the weather cache and runs the
 * change-location exchange with the weather screen. Construction goes through `create`, which
 * makes the views, loads what the cache holds and then listens for new data and chosen hours. Each
 * weather notification runs `setupWeatherData`, which rebuilds the strip, the hours and the block
 * in a fixed order and then puts the user's choice back. Layout uses two coordinate spaces: the
 * strip sits in the panel's own points, the block in unscaled points that `placeBlock` enlarges. A
 * download is bracketed by `locationChangeStarted` and either new data or `timeoutTriggered`, with
 * `isDownloading_` telling which came first.
 */
#include "app/controller/weather/ConditionView.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/controller/base/BaseViewController.hpp"
#include "app/controller/weather/WeatherText.hpp"
#include "app/images/ImageLoader.hpp"
#include "app/store/SettingsManager.hpp"
#include "app/store/UserPreferences.hpp"
#include "app/store/WeatherCache.hpp"
#include "app/util/AppNotifications.hpp"
#include "app/util/ColorUtils.hpp"
#include "platform/foundation/TimeLocale.hpp"
#include "platform/net/Reachability.hpp"
#include "platform/ui/Font.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/TextField.hpp"
#include "platform/ui/View.hpp"

namespace app {

using platform::ui::Button;
using platform::ui::Color;
using platform::ui::Font;
using platform::ui::Image;
using platform::ui::Label;
using platform::ui::Rect;
using weather::localizedText;

namespace {

// Shown until an icon has been set, and handed to the image loader as the fallback picture.
constexpr const char* kPlaceholderIcon = "unknown_weather.png";

std::shared_ptr<Label> makeLabel(Rect frame, double size, const std::string& text = {}) {
    auto label = std::make_shared<Label>(frame);
    label->setFont(Font("OpenSans", size));
    label->setText(text);
    return label;
}

// The picture is a template, so its colour comes from the button's tint, which `updateView` sets
// from the theme. The arrow starts disabled, since there is no strip to page through yet.
std::shared_ptr<Button> makeArrow(Rect frame, const char* image) {
    auto button = Button::create(Button::Type::Custom, frame);
    button->setBackgroundColor(Color::clear());
    if (auto picture = Image::named(image))
        button->setImage(picture->withRenderingMode(platform::ui::ImageRenderingMode::AlwaysTemplate));
    button->setEnabled(false);
    return button;
}

// Joins label, value and unit with no space before the unit, so a caller that wants one passes it:
// with a label reading "Wind", the value "7" and " mph" give "Wind: 7 mph", while "%" sits right
// against its number.
std::string line(const char* key, const std::string& value, const char* unit = "") {
    return localizedText(key) + ": " + value + unit;
}

/// "0 inches" without an amount; otherwise the amount with two decimals.
std::string precipitationAmount(const WeatherConditions& conditions) {
    if (!conditions.precipToday) return "0 inches";
    char buffer[64];
    // An amount of 0.256 gives "0.26 inches", and a known amount of zero gives "0.00 inches",
    // distinct from the "0 inches" of a missing one.
    std::snprintf(buffer, sizeof buffer, "%.2f inches", *conditions.precipToday);
    return buffer;
}

/// Holds the block under the strip at its scale. It covers the whole panel, strip included,
/// so it takes no touch itself: a tap on a day tile, an arrow or the hourly track reaches that
/// control, not the holder lying over it.
class BlockHolder : public platform::ui::View {
public:
    using View::View;
    View* hitTest(platform::ui::Point point) override {
        // The base search returns the deepest view under the point. If that is the holder itself,
        // null lets the search go on to the views below it, while the block's own controls are
        // still returned as usual.
        View* hit = View::hitTest(point);
        return hit == this ? nullptr : hit;
    }
};

bool internetReachable() {
    return platform::net::Reachability::reachabilityForInternetConnection()->currentReachabilityStatus() !=
           platform::net::NotReachable;
}

}  // namespace

// Set-up is split from the constructor because `initSetup` calls `shared_from_this`, which needs a
// `shared_ptr` to own the view already. The cache is reached through `view->context_`, as
// `context` has been moved from by then, and `weather_` is a bare pointer into the store of the
// context the view holds.
std::shared_ptr<ConditionView> ConditionView::create(Rect frame, AppContextPtr context,
                                                     std::weak_ptr<ConditionViewDelegate> delegate) {
    auto view = std::make_shared<ConditionView>(frame);
    view->context_ = std::move(context);
    view->weather_ = &view->context_->store().weather();
    view->delegate_ = std::move(delegate);
    view->initSetup();
    view->currentCondition_ = true;
    view->setupWeatherData();
    // Observers are added after the first fill, so a callback finds the views built. The callbacks
    // hold a bare pointer and are usable only while the view lives, which is why their tokens are
    // kept in the view.
    view->weatherObserver_ =
        notifications::observe(notifications::kWeatherDataDownloaded,
                               [raw = view.get()](const platform::Notification&) { raw->setupWeatherData(); });
    view->hourObserver_ = notifications::observe(notifications::kHourlyForecastSelected,
                                                 [raw = view.get()](int index) { raw->hourlyForecastSelected(index); });
    return view;
}

// Leaves every subview null; the other methods need `initSetup` to have run.
ConditionView::ConditionView(Rect frame) : View(frame), focusedDate_(platform::now()) {}

// The scroll view and the alert can be held by others beyond the panel's life, so they are told to
// stop calling it. Both may be null here: the strip if `initSetup` never ran, the alert if the
// location button was never pressed.
ConditionView::~ConditionView() {
    if (forecastScrollView_) forecastScrollView_->setDelegate({});
    if (changeLocationAlert_) changeLocationAlert_->setDelegate({});
}

// Creates the views in dependency order, since several frames are computed from views made
// earlier, then attaches them and applies the theme. Button actions capture a weak pointer: the
// panel owns the buttons, so a strong one would form a cycle and the panel would never be freed.
void ConditionView::initSetup() {
    const double width = frame().width();
    const double height = frame().height();
    const auto self = std::static_pointer_cast<ConditionView>(shared_from_this());
    std::weak_ptr<ConditionView> weak = self;

    previousButton_ = makeArrow(Rect(0, 0, 18, kForecastScrollViewHeight), "arrow_left.png");
    previousButton_->addTarget(
        [weak](platform::ui::Control&) {
            if (auto panel = weak.lock()) panel->previousClicked();
        },
        platform::ui::ControlEventTouchUpInside);
    forecastScrollView_ =
        std::make_shared<platform::ui::ScrollView>(Rect(18, 0, width - 36, kForecastScrollViewHeight));
    forecastScrollView_->setBackgroundColor(Color::clear());
    forecastScrollView_->setShowsHorizontalScrollIndicator(false);
    forecastScrollView_->setDelegate(std::static_pointer_cast<platform::ui::ScrollViewDelegate>(self));
    nextButton_ = makeArrow(Rect(width - 18, 0, 18, kForecastScrollViewHeight), "arrow_right.png");
    nextButton_->addTarget(
        [weak](platform::ui::Control&) {
            if (auto panel = weak.lock()) panel->nextClicked();
        },
        platform::ui::ControlEventTouchUpInside);
    forecastDividerView_ = std::make_shared<View>(Rect(0, kForecastScrollViewHeight, width, 1));
    forecastDividerView_->setBackgroundColor(color::colorFromRGBValue(0xaaaaaa));

    // The block under the strip is laid out at a phone's size and drawn larger on a wide
    // panel (`placeBlock`).
    const double scale = blockScale(width);
    // Dividing by the scale gives the width to lay out in, before enlargement. A 768-point panel
    // has the scale 768 / 430 and lays out at 430; a 1024-point one is capped at 2 and lays out at
    // 512; a 375-point one stays at 375.
    const double blockWidth = width / scale;
    blockView_ = std::make_shared<BlockHolder>(Rect(0, 0, blockWidth, height / scale));
    blockView_->setBackgroundColor(Color::clear());

    // Takes the strip's frame because it stands in for the strip: `showLoading` and `hideLoading`
    // show one and hide the other.
    loadingLabel_ = makeLabel(forecastScrollView_->frame(), 18, localizedText("label_loading_ellipsis"));
    loadingLabel_->setTextAlignment(platform::ui::TextAlignment::Center);
    locationLabel_ = makeLabel(Rect(18, 96, 100, 24), 18, localizedText("label_loading_ellipsis"));
    timeLabel_ = makeLabel(Rect(18, 120, 160, 19), 14);
    timeLabel_->setAdjustsFontSizeToFitWidth(true);
    timeLabel_->setMinimumScaleFactor(kTimeLabelMinimumScale);
    descriptionLabel_ = makeLabel(Rect(18, 139, 160, 19), 14);
    descriptionLabel_->setNumberOfLines(1);
    // The "?" only gives the label a first size to fit; `clearReadings` below blanks it before the
    // panel is shown.
    currentTemp_ = makeLabel(Rect(18, 168, 120, 48), 48, "?");
    weather::fitToText(*currentTemp_);
    currentTempF_ = makeLabel(Rect(), 24, localizedText("label_weather_deg_f"));
    currentTempF_->setMinimumScaleFactor(0.5);
    currentTempF_->setAdjustsFontSizeToFitWidth(true);
    placeTemperatureUnit();

    // Anchored to the block's right edge. In a block 320 wide it spans 212 to 314, and its left
    // edge limits the texts on the left and starts the right-hand column of readings.
    weatherIcon_ = std::make_shared<platform::ui::ImageView>(Rect(blockWidth - 108, 120, 102, 102));
    weatherIcon_->setContentMode(platform::ui::ContentMode::ScaleAspectFit);
    weatherIcon_->setImage(Image::named(kPlaceholderIcon));
    const double iconX = weatherIcon_->frame().x();
    const double iconWidth = weatherIcon_->frame().width();
    // Read after the temperature has been fitted, so the two rows of readings start 8 points under
    // the label's actual frame.
    const double precipitationY = currentTemp_->frame().y() + currentTemp_->frame().height() + 8;
    precipitationLabel_ = makeLabel(Rect(18, precipitationY, iconX - 18, 19), 13);
    windLabel_ = makeLabel(Rect(iconX, precipitationY, iconWidth, 19), 13);
    humidityLabel_ = makeLabel(Rect(18, precipitationY + 19, iconX - 18, 19), 13);
    feelsLikeLabel_ = makeLabel(Rect(iconX, precipitationY + 19, iconWidth, 19), 13);
    // Touches every reading label and the degree unit, so it has to follow their creation.
    clearReadings();

    locationButton_ = Button::create(Button::Type::Custom, Rect());
    if (auto picture = Image::named("weather_search_icon.png"))
        locationButton_->setImage(picture->withRenderingMode(platform::ui::ImageRenderingMode::AlwaysTemplate));
    locationButton_->addTarget(
        [weak](platform::ui::Control&) {
            if (auto panel = weak.lock()) panel->locationButtonClicked();
        },
        platform::ui::ControlEventTouchUpInside);
    layoutBlockAfterLocation();

    const double blockHeight = blockView_->frame().height();
    // Centred by taking half its 280 width from the block's middle: in a block 320 wide it starts
    // at 20.
    hourViewContainer_ = std::make_shared<View>(Rect(blockWidth / 2 - 140, blockHeight - 68, 280, 80));
    hourView_ = std::make_shared<HourlySelector>(context_->storePointer(), Rect(0, 0, 280, 80));
    hourView_->setIsCurrentDay(true);
    hourView_->updateTime(placeDayHolding(platform::now()));
    // The bar stays hidden until `setupCondition` finds present conditions to show.
    hourView_->barView()->setHidden(true);
    hourView_->setDelegate(std::static_pointer_cast<HourlySelectorDelegate>(self));
    // Lies over the selector's area and is 10 points wider on each side, with no line limit so
    // that a long translation can wrap. `showPresentHours` hides it again when data arrives.
    hourStatusLabel_ = makeLabel(Rect(-10, 0, 300, 80), 14, localizedText("label_hour_unavailable"));
    hourStatusLabel_->setTextAlignment(platform::ui::TextAlignment::Center);
    hourStatusLabel_->setNumberOfLines(0);
    hourStatusLabel_->setHidden(true);
    hourViewContainer_->addSubview(hourView_);
    hourViewContainer_->addSubview(hourStatusLabel_);

    // Later views lie on top, so the block covers the strip and the arrows; `BlockHolder` passes
    // their touches through.
    for (const auto& view : std::initializer_list<std::shared_ptr<View>>{
             previousButton_, forecastScrollView_, nextButton_, forecastDividerView_, loadingLabel_, blockView_})
        addSubview(view);
    // Children of the block rather than of the panel, so a single transform enlarges them all
    // together.
    for (const auto& view : std::initializer_list<std::shared_ptr<View>>{
             locationLabel_, timeLabel_, descriptionLabel_, currentTemp_, currentTempF_, precipitationLabel_,
             windLabel_, humidityLabel_, feelsLikeLabel_, weatherIcon_, locationButton_, hourViewContainer_})
        blockView_->addSubview(view);
    updateView();
    // Has to follow `updateView`, which sets this same frame with a height of 60; in the other
    // order the 80 would be lost.
    hourViewContainer_->setFrame(Rect(blockWidth / 2 - 140, blockHeight - 68, 280, 80));
}

// Gives 1 below 600 points, about 1.4 at 600 (600 / 430), and 2 from 860 upwards, where the cap
// takes over.
double ConditionView::blockScale(double panelWidth) {
    return panelWidth >= kWidePanelWidth ? std::min(2.0, panelWidth / kPhoneBlockWidth) : 1;
}

void ConditionView::placeBlock() {
    const double width = frame().width();
    const double height = frame().height();
    const double scale = blockScale(width);
    // The transform is reset first because a frame set under a scale is read as the scaled size.
    // The view is then centred and scaled about its middle: for a 1024 by 768 panel it is 512 by
    // 384, centred at (512, 384), and doubling it covers the panel exactly.
    blockView_->setTransform(platform::ui::AffineTransform::identity());
    blockView_->setFrame(Rect(0, 0, width / scale, height / scale));
    blockView_->setCenter({width / 2, height / 2});
    blockView_->setTransform(platform::ui::AffineTransform::scale(scale, scale));
}

// Reapplies size and theme without touching the weather data, so it can run whenever either
// changes. It expects all views from `initSetup` to exist.
void ConditionView::updateView() {
    placeBlock();
    // Bounds are in the block's unscaled points, the space its children are placed in; the frame
    // would include the scale and, on a wide panel, push the hours out of place.
    const double width = blockView_->bounds().width();
    const double height = blockView_->bounds().height();
    hourViewContainer_->setFrame(Rect(width / 2 - 140, height - 68, 280, 60));
    const auto mode = context_->store().preferences().uiMode();
    setBackgroundColor(mode->weatherBGColor());
    previousButton_->setTintColor(mode->weatherArrowColor());
    nextButton_->setTintColor(mode->weatherArrowColor());
    for (const auto& label : {loadingLabel_, locationLabel_, timeLabel_, descriptionLabel_, currentTemp_, currentTempF_,
                              precipitationLabel_, windLabel_, humidityLabel_, feelsLikeLabel_, hourStatusLabel_})
        label->setTextColor(mode->weatherTextColor());
    locationButton_->setTintColor(mode->weatherTextColor());
    for (const auto& tile : forecastViews_) tile->updateUI();
    hourView_->updateUI();
}

// The order matters: what the user had is saved, the parts are rebuilt for the present, and the
// choice is replayed last, because `showPresentHours` would otherwise overwrite it.
void ConditionView::setupWeatherData() {
    // Each appearance asks for the weather again, and the first one asks twice (the stored
    // position and the station's place), so the same place's data often lands a moment after
    // the user tapped a day or an arrow: that refresh keeps the choice and the strip's page
    // (or the page an arrow is gliding to). Another place starts at the present.
    const auto place = weather_->currentLocation();
    // `dataShown_` is needed because the place is optional: before the first fill, an absent place
    // would equal the still empty `shownPlace_` and pass for the same one.
    const bool samePlace = dataShown_ && place == shownPlace_;
    if (!samePlace) {
        chosenDay_.reset();
        chosenHour_.reset();
    }
    // Read before `setupForecast` rebuilds the strip, as the old offset and the glide's target
    // describe the strip as the user left it.
    const double stripAt = forecastScrollView_->contentOffset().x;
    const auto stripTarget = stripTarget_;
    dataShown_ = true;
    shownPlace_ = place;
    // Copies, so that `restoreChoice` gets the user's choice whatever the steps in between do to
    // the members.
    const auto day = chosenDay_;
    const auto hour = chosenHour_;
    isDownloading_ = false;
    setupForecast();
    if (samePlace) keepStripAt(stripAt, stripTarget);
    setupHourlyForecast();
    setupCondition();
    showPresentHours();
    hideLoading();
    restoreChoice(day, hour);
}

// Replays the choice through the same paths as a tap. The day is looked up by date, not by
// position, since the new strip may start on another day; a date no longer in it is passed over
// and the block keeps showing the present.
void ConditionView::restoreChoice(std::optional<platform::Date> day, std::optional<int> hour) {
    if (day) {
        const auto tile = std::find_if(forecastViews_.begin(), forecastViews_.end(),
                                       [&](const auto& view) { return view->date() == day; });
        if (tile != forecastViews_.end()) forecastClicked(**tile);
    }
    // Comes after the day, because choosing a day can change what the hourly area shows; an hour
    // cannot be chosen on a hidden selector.
    if (hour && !hourView_->isHidden()) hourView_->chooseHour(*hour);
}

void ConditionView::showPresentHours() {
    // New data (often a new place) shows the present: a later day chosen before, or the
    // marker moved along the hours, belonged to the old data.
    feelsLikeLabel_->setHidden(false);
    // Visibility and opacity are both set, for the message and the selector alike, so the result
    // is the same whichever of them an earlier state had changed.
    hourStatusLabel_->setHidden(true);
    hourStatusLabel_->setAlpha(0);
    hourView_->setHidden(false);
    hourView_->setAlpha(1);
    hourView_->setIsCurrentDay(true);
    hourView_->updateTime(placeDayHolding(platform::now()));
    hourView_->setCurrentCondition();
    hourView_->updateUI();
    if (forecastViews_.empty()) return;
    deselectAllForecasts();
}

// Without a known place the label keeps its text, at first the loading one. The button follows the
// fitted text: a label at x 18 and y 96 that comes out 100 wide puts it at x 122, y 92. Call it
// again whenever the location text changes.
void ConditionView::layoutBlockAfterLocation() {
    const auto location = weather_->currentLocation();
    if (location) locationLabel_->setText(*location);
    weather::fitToText(*locationLabel_);
    const auto label = locationLabel_->frame();
    locationButton_->setFrame(Rect(label.x() + label.width() + 4, label.y() - 4, 32, 32));
}

// Depends on the temperature's current frame and text, so it must run after each change of either.
// A label at x 18, 50 wide and 48 high, puts the unit at x 68 with a height of 36. An empty
// temperature hides the unit, so no lone degree sign remains.
void ConditionView::placeTemperatureUnit() {
    const auto temp = currentTemp_->frame();
    currentTempF_->setFrame(Rect(temp.x() + temp.width(), temp.y(), 24, temp.height() - 12));
    currentTempF_->setHidden(currentTemp_->text().empty());
}

void ConditionView::setTimeText(const std::string& text) {
    // A chosen day's date ("Wednesday, December 31") is longer than the present's time: the
    // label takes its text's width, up to the icon beside it, where a longer text (another
    // language's) is drawn smaller rather than cut.
    timeLabel_->setText(text);
    const auto frame = timeLabel_->frame();
    // In a block 320 wide the icon starts at 212 and the label at 18, leaving 194. A text
    // measuring 230 gets those 194 and is drawn at about 0.84 of its size, still above the 0.7
    // minimum.
    const double room = weatherIcon_->frame().x() - frame.x();
    const double width = std::min(timeLabel_->sizeThatFits({0, 0}).width, room);
    timeLabel_->setFrame(Rect(frame.x(), frame.y(), width, frame.height()));
}

// Leaves the place and the time alone, since only the readings would mislead.
void ConditionView::clearReadings() {
    // Placeholder values ("0 inches", "0 mph") would read as real readings.
    for (const auto& label :
         {descriptionLabel_, currentTemp_, precipitationLabel_, windLabel_, humidityLabel_, feelsLikeLabel_})
        label->setText("");
    placeTemperatureUnit();
}

// Precipitation, wind and humidity must arrive with their units in the string; the feels-like
// value must not, as its unit is added here.
void ConditionView::setBlockLines(const std::string& precipitation, const std::string& wind,
                                  const std::string& humidity, const std::string& feelsLike) {
    precipitationLabel_->setText(line("label_weather_precipitation", precipitation));
    windLabel_->setText(line("label_weather_wind", wind));
    humidityLabel_->setText(line("label_weather_humidity", humidity));
    feelsLikeLabel_->setText(line("label_weather_feels_like", feelsLike, "°F"));
}

// Fills the block from the cached present conditions. When there are none, only the place is
// refreshed and the other labels stay as they are.
void ConditionView::setupCondition() {
    const auto& present = weather_->weatherCondition();
    if (!present) {
        layoutBlockAfterLocation();
        return;
    }
    const auto& conditions = *present;
    hourView_->barView()->setHidden(false);
    hourView_->setIsCurrentDay(true);
    currentCondition_ = true;

    // An empty address is turned into no address, so the loader is not asked to fetch an empty
    // string.
    const auto& icon = conditions.iconURL;
    context_->images().setImage(weatherIcon_, icon.empty() ? std::nullopt : std::optional<std::string>(icon),
                                Image::named(kPlaceholderIcon));
    const auto observed = conditions.observedTime.value_or(platform::dateFromSecondsSince1970(0));
    // On the clock of the strip's day that holds it, as the hours and the days read.
    const platform::DateFormatter formatter("EEEE h:mm a", platform::timeLocale(), placeDayHolding(observed).zone());
    // Gives a text such as "Wednesday 3:05 pm".
    setTimeText(weather::lowerCaseMeridiem(formatter.format(observed)));
    descriptionLabel_->setText(conditions.skyConditions);
    fitDescriptionLabel();
    currentTemp_->setText(conditions.temperature);
    // The fit comes before the unit is placed, because the unit starts where the temperature's
    // frame ends.
    weather::fitToText(*currentTemp_);
    placeTemperatureUnit();
    precipitationLabel_->setText(line("label_weather_precipitation", precipitationAmount(conditions)));
    windLabel_->setText(line("label_weather_wind", weather::describe(conditions.windSpeed), " mph"));
    humidityLabel_->setText(line("label_weather_humidity", weather::describe(conditions.relativeHumidity), "%"));
    feelsLikeLabel_->setText(line("label_weather_feels_like", weather::describe(conditions.feelsLike), "°F"));
    layoutBlockAfterLocation();

    // The focus is the device's present moment, while the hours are matched to the time of the
    // observation, which can be somewhat earlier.
    focusedDate_ = platform::now();
    updateCurrentHourlyForecast(observed);
}

// Starts again from the full 160 by 44 on each call: after a short text the label is narrow, and
// measuring a longer one from that width would cut it.
void ConditionView::fitDescriptionLabel() {
    const auto origin = descriptionLabel_->frame().origin;
    descriptionLabel_->setFrame(Rect(origin.x, origin.y, 160, 44));
    descriptionLabel_->sizeToFit();
}

// Switches touches only; the selector's visibility is handled separately.
void ConditionView::setHourSelectorEnabled(bool enabled) {
    hourView_->setUserInteractionEnabled(enabled);
}

// Readings already in the cache stay visible during a refresh; they are blanked only when there
// are none to show. The text depends on the connection at this moment and is not updated if that
// changes later.
void ConditionView::showLoading() {
    if (!weather_->weatherCondition()) clearReadings();
    loadingLabel_->setHidden(false);
    forecastScrollView_->setHidden(true);
    loadingLabel_->setText(
        localizedText(internetReachable() ? "label_loading_ellipsis" : "label_weather_forecasts_unavailable"));
    setHourSelectorEnabled(false);
}

void ConditionView::hideLoading() {
    loadingLabel_->setHidden(true);
    forecastScrollView_->setHidden(false);
    setHourSelectorEnabled(true);
}

// The alert is kept as a member so the delegate callback can recognise it, and so the destructor
// can detach it.
void ConditionView::locationButtonClicked() {
    changeLocationAlert_ = platform::ui::AlertView::create(
        localizedText("label_weather_change_location"), localizedText("label_weather_enter_city_zip"),
        std::static_pointer_cast<platform::ui::AlertViewDelegate>(
            std::static_pointer_cast<ConditionView>(shared_from_this())),
        localizedText("label_cancel"), {localizedText("label_change")});
    changeLocationAlert_->setAlertViewStyle(platform::ui::AlertView::Style::PlainTextInput);
    changeLocationAlert_->show();
    // The place is typed at once, as the platform's text alert takes the keyboard.
    if (auto* field = changeLocationAlert_->textFieldAtIndex(0)) field->becomeFirstResponder();
}

void ConditionView::alertViewClickedButtonAtIndex(platform::ui::AlertView& alert, int index) {
    // Error alerts share this delegate, so their buttons arrive here too and must not be taken for
    // a typed place.
    if (&alert != changeLocationAlert_.get()) return;
    // The "Change" button is the alert's first other button, whatever its localized title.
    if (index != alert.firstOtherButtonIndex()) return;
    const auto* field = alert.textFieldAtIndex(0);
    // The text is passed on as typed, including an empty one; a missing field also counts as
    // empty.
    changeLocation(field ? field->text() : std::string());
}

// The panel fetches nothing itself. If the delegate is gone, the request is dropped silently.
void ConditionView::changeLocation(const std::string& place) {
    if (auto delegate = delegate_.lock()) delegate->changeLocation(place);
}

// Sets the flag that `timeoutTriggered` checks; `setupWeatherData` clears it when data lands.
void ConditionView::locationChangeStarted() {
    isDownloading_ = true;
    showLoading();
}

// A timeout that fires after the data arrived finds the flag cleared and does nothing visible.
// Otherwise the strip stays hidden behind the error text until the next `setupWeatherData` brings
// it back through `hideLoading`.
void ConditionView::timeoutTriggered() {
    if (isDownloading_) {
        locationErrorAlert(std::nullopt);
        loadingLabel_->setText(localizedText("error_weather_unable_to_get_data"));
        setHourSelectorEnabled(false);
    }
    isDownloading_ = false;
}

// The alert is not stored in `changeLocationAlert_`, so dismissing it is ignored by the button
// handler. Without a message the general text is used.
void ConditionView::locationErrorAlert(const std::optional<std::string>& message) {
    platform::ui::AlertView::create("Error", message.value_or("Failed changing the location"),
                                    std::static_pointer_cast<platform::ui::AlertViewDelegate>(
                                        std::static_pointer_cast<ConditionView>(shared_from_this())),
                                    "Dismiss")
        ->show();
}

// Does not set `isDownloading_`; that happens when `locationChangeStarted` is called.
void ConditionView::reloadButtonClicked() {
    if (auto delegate = delegate_.lock()) delegate->reloadWeather();
}

// Passes the selector's drag on to the screen; with the delegate gone the drag still works and
// nobody is told.
void ConditionView::beganInteraction() {
    if (auto delegate = delegate_.lock()) delegate->beganInteraction();
}

void ConditionView::endedInteraction() {
    if (auto delegate = delegate_.lock()) delegate->endedInteraction();
}

}  // namespace app
