#pragma once

#include <optional>
#include <string>

#include "platform/foundation/Date.hpp"

namespace engine {

/// The rules by which storm cells are left out: a validity period of whole days and a
/// height limit (feet).
class KZJOverlayExcludeOptions {
public:
    const std::optional<platform::Date>& beginDate() const { return beginDate_; }
    void setBeginDate(std::optional<platform::Date> v) { beginDate_ = v; }
    const std::optional<platform::Date>& endDate() const { return endDate_; }
    void setEndDate(std::optional<platform::Date> v) { endDate_ = v; }
    float height() const { return height_; }
    void setHeight(float v) { height_ = v; }

    /// Whether a cell of this severity and height is left out at `moment`: severity 0,
    /// the moment within [beginDate, endDate] and the height at most the limit. Without
    /// both dates nothing is left out.
    bool excludesCell(int severity, float cellHeight, platform::Date moment) const;

    /// 0:00 local time of the day "M/d" (as in "3/16") in the year of `moment`; nothing
    /// when the text is not a month and a day joined by a slash.
    static std::optional<platform::Date> dayInYearOf(const std::string& monthAndDay, platform::Date moment);

private:
    std::optional<platform::Date> beginDate_;
    std::optional<platform::Date> endDate_;
    float height_ = 0;
};

}  // namespace engine
