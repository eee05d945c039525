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

int number(const std::ssub_match& match) {
    return std::stoi(match.str());
}

/// One way of writing a date: how to read it from a match and how to write it again.
struct DateForm {
    std::regex pattern;
    std::function<std::optional<year_month_day>(const std::smatch&)> read;
    std::function<std::string(const std::smatch&, year_month_day)> write;
};

std::optional<year_month_day> valid(int y, int m, int d) {
    // Years outside this span are ids and counters that happen to have the shape.
    if (y < 1970 || y > 2100) return std::nullopt;
    const year_month_day date{year(y), month(static_cast<unsigned>(m)), day(static_cast<unsigned>(d))};
    if (!date.ok()) return std::nullopt;
    return date;
}

std::string yearText(year_month_day date) {
    return std::to_string(static_cast<int>(date.year()));
}

const std::vector<DateForm>& dateForms() {
    static const std::vector<DateForm> forms = [] {
        std::vector<DateForm> list;
        list.push_back({std::regex(R"((^|[^0-9])([0-9]{4})-([0-9]{2})-([0-9]{2})(?![0-9]))"),
                        [](const std::smatch& m) { return valid(number(m[2]), number(m[3]), number(m[4])); },
                        [](const std::smatch& m, year_month_day d) {
                            return m[1].str() + yearText(d) + "-" + twoDigits(unsigned(d.month())) + "-" +
                                   twoDigits(unsigned(d.day()));
                        }});
        list.push_back({std::regex(R"((^|[^0-9])([0-9]{2})/([0-9]{2})/([0-9]{4})(?![0-9]))"),
                        [](const std::smatch& m) { return valid(number(m[4]), number(m[2]), number(m[3])); },
                        [](const std::smatch& m, year_month_day d) {
                            return m[1].str() + twoDigits(unsigned(d.month())) + "/" + twoDigits(unsigned(d.day())) +
                                   "/" + yearText(d);
                        }});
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
                 int index = 0;
                 while (kMonthNames[static_cast<std::size_t>(index)] != m[2].str()) ++index;
                 return valid(number(m[4]), index + 1, number(m[3]));
             },
             [](const std::smatch& m, year_month_day d) {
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

std::string moveForm(const std::string& document, const DateForm& form, std::chrono::days shift) {
    std::string out;
    out.reserve(document.size());
    auto last = document.cbegin();
    for (std::sregex_iterator it(document.begin(), document.end(), form.pattern), end; it != end; ++it) {
        const auto& match = *it;
        const auto date = form.read(match);
        if (!date) continue;
        out.append(last, match[0].first);
        out += form.write(match, year_month_day{sys_days{*date} + shift});
        last = match[0].second;
    }
    out.append(last, document.cend());
    return out;
}

}  // namespace

std::string moveDatesToDay(const std::string& document, sys_days today) {
    const auto earliest = earliestDate(document);
    if (!earliest) return document;
    const auto shift = today - *earliest;
    std::string moved = document;
    for (const auto& form : dateForms()) moved = moveForm(moved, form, shift);
    return moved;
}

}  // namespace demo
