/*
 * Builds a strip of tappable tabs once and recolours it on demand. The constructor creates the
 * row, its rule, the active bar and the tabs, colours them through `applyTheme` and only then adds
 * the row to the parent. Taps are just reported through the callback: the strip keeps no selected
 * index, and moving the active bar is left to the owner, through `activeBar()`.
 */
#include "app/controller/base/ScreenTabStrip.hpp"

#include "platform/ui/Font.hpp"
#include "platform/ui/GestureRecognizer.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/TextLayout.hpp"

namespace app {

using platform::ui::Rect;

ScreenTabStrip::ScreenTabStrip(platform::ui::View& parent, const Layout& layout, const std::vector<std::string>& titles,
                               const UIMode& mode, std::function<void(int tab)> onTap) {
    row_ = std::make_shared<platform::ui::View>(layout.frame);
    topRule_ = std::make_shared<platform::ui::View>(Rect(0, 0, layout.frame.width(), 1));
    activeBar_ = std::make_shared<platform::ui::View>(layout.activeBarFrame);
    // The rule and the bar are added before the tabs, so the tabs lie above them.
    row_->addSubview(topRule_);
    row_->addSubview(activeBar_);

    platform::ui::ParagraphStyle style;
    style.minimumLineHeight = 21;
    style.maximumLineHeight = 21;
    style.alignment = platform::ui::TextAlignment::Center;
    platform::ui::TextAttributes attributes;
    // The attributes set just the paragraph style; the font is set on the label, and the colour
    // comes from `applyTheme`, so a theme change need not rebuild the text.
    attributes.paragraphStyle = style;
    for (int index = 0; index < static_cast<int>(titles.size()); ++index) {
        // `frameForTab` is called once per title and must be set whenever there are titles; an
        // empty function would throw here.
        auto tab = std::make_shared<platform::ui::View>(layout.frameForTab(index));
        tab->setTag(index);
        // The callback and index are captured by value, because the constructor's parameters are
        // gone by the time a tap arrives.
        tab->addGestureRecognizer(std::make_shared<platform::ui::TapGestureRecognizer>(
            [onTap, index](platform::ui::GestureRecognizer&) { onTap(index); }));
        auto label = std::make_shared<platform::ui::Label>(Rect(0, 2, layout.tabWidth, layout.tabHeight));
        label->setNumberOfLines(0);
        label->setFont(platform::ui::Font("Oswald-Regular", 18));
        label->setTextAlignment(platform::ui::TextAlignment::Center);
        label->setAttributedText(platform::ui::AttributedString(titles[static_cast<std::size_t>(index)], attributes));
        tab->addSubview(label);
        row_->addSubview(tab);
        tabs_.push_back(tab);
    }
    applyTheme(mode);
    parent.addSubview(row_);
}

void ScreenTabStrip::applyTheme(const UIMode& mode) const {
    // A default-constructed strip has no views, so theming it does nothing.
    if (!row_) return;
    row_->setBackgroundColor(mode.trafficWeatherTabBgColor());
    topRule_->setBackgroundColor(mode.trafficWeatherTabBarTopRuleColor());
    activeBar_->setBackgroundColor(mode.trafficWeatherTabActiveBarColor());
    for (const auto& tab : tabs_) {
        // Titles are not stored separately; they are found as direct children of their tab, so a
        // label nested deeper would keep its old colour.
        for (const auto& subview : tab->subviews()) {
            if (auto* label = dynamic_cast<platform::ui::Label*>(subview.get()))
                label->setTextColor(mode.trafficWeatherTabLabelColor());
        }
    }
}

}  // namespace app
