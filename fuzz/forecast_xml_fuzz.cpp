// Forecast documents of the weather-data service through all four readers, and every
// display text of the records they make.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "QuietLog.hpp"
#include "engine/forecast/KZJAlertDataSource.hpp"
#include "engine/forecast/KZJBaseForecast.hpp"
#include "engine/forecast/KZJBuoyDataSource.hpp"
#include "engine/forecast/KZJDailyDataSource.hpp"
#include "engine/forecast/KZJHourlyDataSource.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"

namespace {

// Keeps the texts from being optimized away.
volatile std::size_t sink = 0;

// Summing the lengths uses every text, so none of the formatting calls can be left out. The caller
// passes the same settings for all records, which decide the units.
std::size_t describe(const engine::KZJBaseForecast& record, const engine::KZJSettings& settings) {
    return record.formattedTemperatureWithSymbol(true, settings).size() +
           record.formattedFeelsLikeWithSymbol(true, settings).size() + record.formatedDate().size() +
           record.formatedHour().size() + record.dayOfWeek(true).size() + record.daysSinceNow() +
           record.weatherBannerName().size() + static_cast<std::size_t>(record.partnerIconID());
}

}  // namespace

// The same bytes go through all four readers in turn, whichever kind of document they resemble.
// Parse outcomes are ignored on purpose of coverage: the records a reader holds afterwards are
// formatted either way.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::size_t total = 0;
    // Made once: the units are all a record reads of them.
    static const engine::KZJSettings settings;

    engine::KZJDailyDataSource daily{settings};
    (void)daily.parseData(bytes);
    // Daily records add three texts of their own on top of the shared ones in describe.
    for (const auto& day : daily.forecastsArray())
        total += describe(*day, settings) + day->formatedSunrise().size() + day->formatedSnowAmt(settings).size() +
                 day->formatedDateWithMonth().size();
    total += describe(*daily.currentForecast(), settings);

    engine::KZJHourlyDataSource hourly;
    (void)hourly.parseData(bytes);
    // The isToday flag adds 0 or 1 to the sum.
    for (const auto& hour : hourly.forecastsArray()) total += describe(*hour, settings) + hour->isToday();

    engine::KZJBuoyDataSource buoys;
    (void)buoys.parseData(bytes);
    // Wind, latitude and longitude are optional texts; an absent one counts as an empty string and
    // adds nothing.
    for (const auto& buoy : buoys.forecastsArray())
        total += buoy->formatedName().size() + buoy->formatedDate().size() +
                 buoy->formatedWind(settings).value_or("").size() + buoy->formatedLatitude().value_or("").size() +
                 buoy->formatedLongitude().value_or("").size();

    engine::KZJAlertDataSource alerts;
    (void)alerts.parseData(bytes);
    for (const auto& alert : alerts.forecastsArray())
        total += alert->formatedStartTime().size() + static_cast<std::size_t>(alert->messageType());
    // One volatile store at the end keeps all four readers' sums alive.
    sink = total;
    return 0;
}
