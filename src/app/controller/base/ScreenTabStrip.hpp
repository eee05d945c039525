#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/model/UIMode.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/View.hpp"

namespace app {

/// The row of tabs under the navigation bar of the weather and traffic screens: a strip in
/// the theme's tab colours with a one-point rule along its top, the bar under the active tab
/// (placed by the screen), and one view per tab, tagged with its index, holding its title
/// ("Oswald-Regular" 18, centred, lines of 21 points, any number of lines) and calling
/// `onTap` with the index when tapped.
class ScreenTabStrip {
public:
    struct Layout {
        platform::ui::Rect frame;  // the row, in the screen's view
        double tabWidth = 0;
        double tabHeight = 0;
        platform::ui::Rect activeBarFrame;
        std::function<platform::ui::Rect(int tab)> frameForTab;
    };

    ScreenTabStrip() = default;
    /// Builds the row with one tab per title, in `mode`'s colours, and adds it to `parent`.
    ScreenTabStrip(platform::ui::View& parent, const Layout& layout, const std::vector<std::string>& titles,
                   const UIMode& mode, std::function<void(int tab)> onTap);

    /// Colours the row, its rule, the active bar and the titles in `mode`'s tab colours.
    void applyTheme(const UIMode& mode) const;

    const std::shared_ptr<platform::ui::View>& row() const { return row_; }
    const std::shared_ptr<platform::ui::View>& activeBar() const { return activeBar_; }
    const std::vector<std::shared_ptr<platform::ui::View>>& tabs() const { return tabs_; }

private:
    std::shared_ptr<platform::ui::View> row_, topRule_, activeBar_;
    std::vector<std::shared_ptr<platform::ui::View>> tabs_;
};

}  // namespace app
