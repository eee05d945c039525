/*
 * Shifts the calendar dates found in a text by a whole number of days. A table of date forms, each
 * pairing a regular expression with a reader and a writer, drives two steps: the first scans the
 * untouched text for its earliest date or latest moment, the second rewrites the text one form at
 * a time with the shift worked out from that. Both steps use the same table and the same reader,
 * so what counts as a date when measuring is also what gets moved. Digits that have the shape of a
 * date but fail the reader's check stay as they are.
 */
#include "cli/demo/DemoDates.hpp"

#include <array>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace demo {

namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::sys_days;
using std::chrono::year;
using std::chrono::year_month_day;

constexpr std::array<std::string_view, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string twoDigits(unsigned value) {
    return std::string(value < 10 ? "0" : "") + std::to_string(value);
}

// Callers pass groups of at most four digits, so std::stoi cannot overflow here. A group that took
// no part in the match would give an empty string and make it throw, so optional groups are tested
// before the call.
int number(const std::ssub_match& match) {
    return std::stoi(match.str());
}

/// One way of writing a date: how to read it from a match and how to write it again.
struct DateForm {
    // Group 1 takes the character before the date, or nothing at the start of the text, because
    // ECMAScript expressions have no lookbehind. The lookahead at the end consumes nothing, so
    // that character can still serve as group 1 of the next match.
    std::regex pattern;
    // Gives nothing when the digits fit the shape but name no real day.
    std::function<std::optional<year_month_day>(const std::smatch&)> read;
    // Has to put back every matched character that is not part of the date, since the whole match
    // is replaced: group 1 in each form, and the time digits of group 5 in the compact one.
    std::function<std::string(const std::smatch&, year_month_day)> write;
};

std::optional<year_month_day> valid(int y, int m, int d) {
    // Years outside this span are ids and counters that happen to have the shape.
    if (y < 1970 || y > 2100) return std::nullopt;
    const year_month_day date{year(y), month(static_cast<unsigned>(m)), day(static_cast<unsigned>(d))};
    // Rejects month 13 or 30 February, so "2023-02-30" is neither measured nor moved.
    if (!date.ok()) return std::nullopt;
    return date;
}

std::string yearText(year_month_day date) {
    return std::to_string(static_cast<int>(date.year()));
}

const std::vector<DateForm>& dateForms() {
    // Built on the first call, once even if threads arrive together. The regex iterators keep a
    // pointer to the pattern they run, so the forms must stay in place while a scan goes on.
    static const std::vector<DateForm> forms = [] {
        std::vector<DateForm> list;
        list.push_back({std::regex(R"((^|[^0-9])([0-9]{4})-([0-9]{2})-([0-9]{2})(?![0-9]))"),
                        [](const std::smatch& m) { return valid(number(m[2]), number(m[3]), number(m[4])); },
                        [](const std::smatch& m, year_month_day d) {
                            return m[1].str() + yearText(d) + "-" + twoDigits(unsigned(d.month())) + "-" +
                                   twoDigits(unsigned(d.day()));
                        }});
        // The month comes first: "03/05/2024" reads as 5 March.
        list.push_back({std::regex(R"((^|[^0-9])([0-9]{2})/([0-9]{2})/([0-9]{4})(?![0-9]))"),
                        [](const std::smatch& m) { return valid(number(m[4]), number(m[2]), number(m[3])); },
                        [](const std::smatch& m, year_month_day d) {
                            return m[1].str() + twoDigits(unsigned(d.month())) + "/" + twoDigits(unsigned(d.day())) +
                                   "/" + yearText(d);
                        }});
        // Needs exactly 14 digits, with no letter or digit before them, so a bare "20240305" is
        // not taken as a date. The last six, the time, form group 5 and are written back
        // unchanged.
        list.push_back({std::regex(R"((^|[^0-9A-Za-z])([0-9]{4})([0-9]{2})([0-9]{2})([0-9]{6})(?![0-9]))"),
                        [](const std::smatch& m) { return valid(number(m[2]), number(m[3]), number(m[4])); },
                        [](const std::smatch& m, year_month_day d) {
                            return m[1].str() + yearText(d) + twoDigits(unsigned(d.month())) +
                                   twoDigits(unsigned(d.day())) + m[5].str();
                        }});
        list.push_back(
            {std::regex(
                 R"((^|[^A-Za-z])(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) ([0-9]{1,2}), ([0-9]{4})(?![0-9]))"),
             [](const std::smatch& m) {
                 // The search needs no bound, because the pattern lets through only the twelve
                 // names of the table.
                 int index = 0;
                 while (kMonthNames[static_cast<std::size_t>(index)] != m[2].str()) ++index;
                 return valid(number(m[4]), index + 1, number(m[3]));
             },
             [](const std::smatch& m, year_month_day d) {
                 // The table counts from 0 and months from 1. The day is written without a leading
                 // zero, unlike in the other forms.
                 return m[1].str() + std::string(kMonthNames[unsigned(d.month()) - 1]) + " " +
                        std::to_string(unsigned(d.day())) + ", " + yearText(d);
             }});
        return list;
    }();
    return forms;
}

std::optional<sys_days> earliestDate(const std::string& document) {
    std::optional<sys_days> earliest;
    for (const auto& form : dateForms()) {
        for (std::sregex_iterator it(document.begin(), document.end(), form.pattern), end; it != end; ++it) {
            if (const auto date = form.read(*it)) {
                const sys_days days{*date};
                if (!earliest || days < *earliest) earliest = days;
            }
        }
    }
    return earliest;
}

/// The time of day written right after a date (" 18:41:00", "T18:52", " 10:16:00 PM"), or the
/// digits after "yyyyMMdd" in its compact form; the date's last second when none is.
std::chrono::seconds timeOfDay(const std::smatch& match, const std::string& document) {
    // Groups are the hour, the minutes, the optional seconds and the optional AM or PM.
    static const std::regex clock(R"(^[ T]([0-9]{1,2}):([0-9]{2})(?::([0-9]{2}))?(?: ?([AP]M))?)");
    static const std::regex compact(R"(^([0-9]{2})([0-9]{2})([0-9]{2})$)");
    std::smatch time;
    // Only the compact form has a fifth group, which makes its match six entries long; the other
    // forms have five and leave the tail empty.
    const std::string tail = match.size() > 5 ? match[5].str() : std::string();
    bool found = !tail.empty() && std::regex_match(tail, time, compact);
    // The search starts where the date ends, and match_continuous ties it to that spot. Without
    // this, a time further along in the text could be taken for this date's own.
    if (!found)
        found =
            std::regex_search(match[0].second, document.cend(), time, clock, std::regex_constants::match_continuous);
    // 23:59:59, so that a date without a time is treated as late as it can be.
    if (!found) return std::chrono::hours(24) - std::chrono::seconds(1);
    int hour = number(time[1]);
    // The compact expression has three groups, so only the clock form gets to the AM or PM test.
    // "12 AM" gives 12 % 12 = 0, "12 PM" gives 0 + 12 = 12 and "10 PM" gives 22.
    if (time.size() > 4 && time[4].matched) hour = hour % 12 + (time[4].str() == "PM" ? 12 : 0);
    const int seconds = time[3].matched ? number(time[3]) : 0;
    return std::chrono::hours(hour) + std::chrono::minutes(number(time[2])) + std::chrono::seconds(seconds);
}

std::optional<std::chrono::sys_seconds> latestMoment(const std::string& document) {
    std::optional<std::chrono::sys_seconds> latest;
    for (const auto& form : dateForms()) {
        for (std::sregex_iterator it(document.begin(), document.end(), form.pattern), end; it != end; ++it) {
            if (const auto date = form.read(*it)) {
                const auto moment = std::chrono::sys_seconds{sys_days{*date}} + timeOfDay(*it, document);
                if (!latest || moment > *latest) latest = moment;
            }
        }
    }
    return latest;
}

// Copies the text between matches and puts the shifted date in place of each valid one. `last`
// marks the end of what has been copied so far.
std::string moveForm(const std::string& document, const DateForm& form, std::chrono::days shift) {
    std::string out;
    out.reserve(document.size());
    auto last = document.cbegin();
    for (std::sregex_iterator it(document.begin(), document.end(), form.pattern), end; it != end; ++it) {
        const auto& match = *it;
        const auto date = form.read(match);
        // `last` stays where it is, so the skipped text is copied along with the next stretch.
        if (!date) continue;
        out.append(last, match[0].first);
        // The sum is made on a count of days, so months and years carry over: 2024-02-28 plus 2
        // days is 2024-03-01.
        out += form.write(match, year_month_day{sys_days{*date} + shift});
        last = match[0].second;
    }
    out.append(last, document.cend());
    return out;
}

std::string moveBy(const std::string& document, std::chrono::days shift) {
    std::string moved = document;
    // Each form works on the result of the one before. A moved date keeps its own shape, so the
    // later patterns, which look for other shapes, do not normally pick it up again.
    for (const auto& form : dateForms()) moved = moveForm(moved, form, shift);
    return moved;
}

}  // namespace

std::string moveDatesToDay(const std::string& document, sys_days today) {
    const auto earliest = earliestDate(document);
    if (!earliest) return document;
    // With dates 2023-06-10 and 2023-06-12 and a `today` of 2024-06-01, the first becomes
    // 2024-06-01 and the second 2024-06-03.
    return moveBy(document, today - *earliest);
}

std::string moveDatesBefore(const std::string& document, std::chrono::sys_seconds now) {
    const auto latest = latestMoment(document);
    if (!latest) return document;
    // Dropping the times of day gives the shift that puts the latest moment on the current day,
    // though perhaps at a later hour than `now`.
    auto shift = std::chrono::floor<std::chrono::days>(now) - std::chrono::floor<std::chrono::days>(*latest);
    // A latest moment of 2023-06-10 18:41 and a `now` of 2024-06-01 12:00 first give 2024-06-01
    // 18:41, which is still ahead, so one day less puts it on 2024-05-31 18:41.
    if (*latest + shift > now) shift -= std::chrono::days(1);
    return moveBy(document, shift);
}

}  // namespace demo
