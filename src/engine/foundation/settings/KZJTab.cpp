/*
 * Turns a tab's type number into its icon, looks up tabs through the settings, and lists the ad
 * types. The number indexes a fixed table of file names, and iconForType hands the name on to
 * KZJImage. A type outside the table yields null before any image is looked for.
 */
#include "engine/foundation/settings/KZJTab.hpp"

#include "engine/foundation/images/KZJImage.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"

namespace engine {

std::optional<std::string> KZJTab::iconNameForType(std::int32_t type) {
    static const char* const icons[] = {"ic_menu_none.png",    "ic_menu_maps.png",     "ic_menu_10day.png",
                                        "ic_menu_hourly.png",  "ic_menu_alerts.png",   "ic_menu_video.png",
                                        "ic_menu_help.png",    "ic_menu_settings.png", "ic_menu_forecast.png",
                                        "ic_menu_webpage.png", "ic_menu_blog.png",     "ic_menu_submit.png",
                                        "ic_menu_none.png",    "ic_menu_none.png",     "ic_menu_none.png",
                                        "ic_menu_none.png",    "ic_menu_yoursay.png",  "ic_menu_none.png"};
    // The table has 18 entries, so 17 passes and 18 is refused. A negative type is tested too, as
    // it would read before the array.
    if (type < 0 || type >= static_cast<std::int32_t>(std::size(icons))) return std::nullopt;
    return icons[type];
}

std::shared_ptr<platform::ui::Image> KZJTab::iconForType(std::int32_t type, const KZJStationResources& resources) {
    const auto name = iconNameForType(type);
    return name ? KZJImage::imageNamed(*name, resources) : nullptr;
}

std::shared_ptr<KZJTab> KZJTab::getTabForTabID(const KZJSettings& settings, std::int32_t tabID) {
    return settings.tabOfType(tabID);
}

// Keep the positions: a tab stores its ad type as an index into this list.
const std::vector<std::string>& KZJTab::adTypes() {
    static const std::vector<std::string> types = {
        "None",       "AdNetwork1", "AdNetwork2",  "AdNetwork3", "AdNetwork4", "AdNetwork5", "Sponsor",
        "AdNetwork6", "AdNetwork7", "GenericHTML", "AdNetwork8", "AdNetwork9", "AdNetwork10"};
    return types;
}

}  // namespace engine
