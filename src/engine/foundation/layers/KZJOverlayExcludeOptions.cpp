/*
 * Decides whether a storm cell is left out, and turns a yearless day into a date.
 */
#include "engine/foundation/layers/KZJOverlayExcludeOptions.hpp"

namespace engine {

bool KZJOverlayExcludeOptions::excludesCell(int severity, float cellHeight, platform::Date moment) const {
    if (severity != 0 || !beginDate_ || !endDate_) return false;
    return moment >= *beginDate_ && moment <= *endDate_ && cellHeight <= height_;
}

std::optional<platform::Date> KZJOverlayExcludeOptions::dayInYearOf(const std::string& monthAndDay,
                                                                    platform::Date moment) {
    const platform::DateFormatter year("yyyy");
    const platform::DateFormatter day("yyyy/MM/dd");
    // With a moment in 2024, "3/16" is parsed as "2024/3/16"; a failed parse is passed on.
    return day.parse(year.format(moment) + "/" + monthAndDay);
}

}  // namespace engine
