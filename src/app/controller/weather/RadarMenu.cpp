/*
 * Builds a button from a bar, a picture and a title, and keeps the bar and the picture fitted to
 * its frame. autoSize and setWidth change the button's width and both finish in fitParts, as does
 * each layout pass. The theme's colours are read only in updateUI, which the constructor calls
 * once.
 */
#include "app/controller/weather/RadarMenu.hpp"

#include <cmath>

#include "app/controller/weather/WeatherText.hpp"
#include "app/model/UIMode.hpp"
#include "app/store/SettingsManager.hpp"
#include "app/store/UserPreferences.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/Font.hpp"
#include "platform/ui/Geometry.hpp"

namespace app {

using platform::ui::Rect;

RadarMenu::RadarMenu(std::shared_ptr<SettingsManager> store, Rect frame) : Control(frame), store_(std::move(store)) {
    setBackgroundColor(platform::ui::Color::clear());
    const double width = frame.width();
    backView_ = std::make_shared<View>(Rect(0, 0, width, 4));
    backView_->setHidden(true);
    backView_->setClipsToBounds(true);
    image_ = std::make_shared<platform::ui::ImageView>(Rect(0, 0, width, frame.height()));
    titleLabel_ = std::make_shared<platform::ui::Label>(Rect(0, 20, width, 21));
    titleLabel_->setFont(platform::ui::Font("Oswald-Regular", 12));
    titleLabel_->setTextAlignment(platform::ui::TextAlignment::Center);
    // The parts take no touches, so a tap on one of them goes to the button itself. The title is
    // added last so that it lies over the picture.
    for (const auto& part : std::initializer_list<std::shared_ptr<View>>{backView_, image_, titleLabel_}) {
        part->setUserInteractionEnabled(false);
        addSubview(part);
    }
    updateUI();
}

void RadarMenu::fitParts() {
    const auto size = frame().size;
    backView_->setFrame(Rect(0, 0, size.width, 4));
    image_->setFrame(Rect(0, 0, size.width, size.height));
}

void RadarMenu::layoutSubviews() {
    Control::layoutSubviews();
    fitParts();
}

void RadarMenu::autoSize() {
    weather::fitToText(*titleLabel_);
    auto title = titleLabel_->frame();
    title.size.width += kTitlePadding;
    titleLabel_->setFrame(title);
    auto button = frame();
    button.size.width = title.width();
    setFrame(button);
    fitParts();
}

// A title 72 wide in a button of 101 starts at 14: the exact 14.5 is rounded down to keep the text
// on a whole point.
void RadarMenu::setWidth(double width) {
    auto button = frame();
    button.size.width = width;
    setFrame(button);
    auto title = titleLabel_->frame();
    title.origin.x = std::floor((width - title.width()) / 2);
    titleLabel_->setFrame(title);
    fitParts();
}

void RadarMenu::updateUI() {
    const auto mode = store_->preferences().uiMode();
    backView_->setBackgroundColor(mode->weatherArrowColor());
    titleLabel_->setTextColor(mode->weatherTextColor());
}

// The title's frame is not fitted again for the other weight, so choosing a button leaves its
// width as it was.
void RadarMenu::setChosen(bool chosen) {
    backView_->setHidden(!chosen);
    titleLabel_->setFont(platform::ui::Font(chosen ? "Oswald-Bold" : "Oswald-Regular", 12));
}

}  // namespace app
