/*
 * Builds the labels, icon and bottom strip of a forecast cell once, in the constructor, then fills
 * them from `weatherInfo_` whenever `updateView` runs. Colours are handled apart from content:
 * `updateUI` reads the current mode from the store and touches no text. The constructor does not
 * call `updateView`, so a new cell shows "XX" until that first call.
 */
#include "app/controller/weather/TemperatureView.hpp"

#include "app/controller/weather/WeatherText.hpp"
#include "app/images/ImageLoader.hpp"
#include "app/model/UIMode.hpp"
#include "app/store/SettingsManager.hpp"
#include "app/store/UserPreferences.hpp"
#include "platform/ui/Font.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/View.hpp"

namespace app {

using platform::ui::Font;
using platform::ui::Rect;

TemperatureView::TemperatureView(std::shared_ptr<SettingsManager> store, std::shared_ptr<ImageLoader> images,
                                 Rect frame)
    : Control(frame), store_(std::move(store)), images_(std::move(images)) {
    createAllTheThings();
}

void TemperatureView::createAllTheThings() {
    // The strip, time label and icon are laid out from the size read here, while
    // `adjustTempFrames` reads the current width on each call.
    const double width = frame().width();
    const double height = frame().height();
    const auto mode = store_->preferences().uiMode();
    backgroundView_ = std::make_shared<View>(Rect(0, height - 4, width, 4));
    backgroundView_->setBackgroundColor(mode->weatherArrowColor());
    backgroundView_->setHidden(true);
    backgroundView_->setUserInteractionEnabled(false);

    timeLabel_ = std::make_shared<platform::ui::Label>(Rect(0, 2, width, 21));
    timeLabel_->setFont(Font("OpenSans", 9));
    timeLabel_->setTextAlignment(platform::ui::TextAlignment::Center);

    tempLabel_ = std::make_shared<platform::ui::Label>(Rect(0, 47, 32, 21));
    tempLabel_->setFont(Font("OpenSans", 16));
    tempLabel_->setText("XX");

    tempLabelF_ = std::make_shared<platform::ui::Label>(Rect(32, 47, 22, 21));
    tempLabelF_->setFont(Font("OpenSans", 9));
    tempLabelF_->setText("°F");

    weatherIcon_ = std::make_shared<platform::ui::ImageView>(Rect((width - 30) / 2, 18, 30, 30));
    weatherIcon_->setContentMode(platform::ui::ContentMode::ScaleAspectFit);

    for (const auto& view : std::initializer_list<std::shared_ptr<View>>{backgroundView_, timeLabel_, tempLabel_,
                                                                         tempLabelF_, weatherIcon_}) {
        // The subviews take no touches, so a tap lands on the control itself.
        view->setUserInteractionEnabled(false);
        addSubview(view);
    }
    updateUI();
}

void TemperatureView::updateUI() {
    const auto mode = store_->preferences().uiMode();
    backgroundView_->setBackgroundColor(mode->weatherArrowColor());
    for (const auto& label : {timeLabel_, tempLabel_, tempLabelF_}) label->setTextColor(mode->weatherTextColor());
}

void TemperatureView::updateView() {
    timeLabel_->setText(weather::firstCharacters(weatherInfo_.dayName, 3));
    // An empty URL is passed as no URL, with the bundled picture as the fallback.
    const auto& url = weatherInfo_.iconURL;
    images_->setImage(weatherIcon_, url.empty() ? std::nullopt : std::optional<std::string>(url),
                      platform::ui::Image::named("unknown_weather.png"));
    // Without a maximum the number is blank, but the unit label keeps its "°F".
    tempLabel_->setText(weatherInfo_.maxTemp.value_or(""));
    adjustTempFrames();
}

void TemperatureView::adjustTempFrames() {
    // Both labels are fitted before their frames are read, because the centring adds up their
    // widths.
    weather::fitToText(*tempLabel_);
    weather::fitToText(*tempLabelF_);
    auto temp = tempLabel_->frame();
    auto unit = tempLabelF_->frame();
    // Number and unit are centred as one block: in a 60 wide cell, widths 20 and 10 give 15, so
    // the unit starts at 35 and ends at 45. A block wider than the cell gives a negative start and
    // overhangs both sides equally.
    const double x0 = (frame().width() - (temp.width() + unit.width())) / 2;
    temp.origin.x = x0;
    unit.origin.x = x0 + temp.width();
    tempLabel_->setFrame(temp);
    tempLabelF_->setFrame(unit);
}

// Read straight from `weatherInfo_`, so it can be ahead of the labels until `updateView` runs.
std::optional<platform::Date> TemperatureView::date() const {
    return weatherInfo_.dayStart;
}

}  // namespace app
