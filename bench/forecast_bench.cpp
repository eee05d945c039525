// A year of hourly forecast records (8760 "Hour" elements, ~3.6 MB) read by the hourly
// reader into records, against a bare expat pass over the same bytes that only visits the
// attributes. Goal: at most 1.5 times the bare pass.
#include <cstdio>
#include <string>

#include <benchmark/benchmark.h>
#include <expat.h>

#include "engine/forecast/KZJHourlyDataSource.hpp"

namespace {

// Every value is computed from the hour index, with no clock or random source, so each run reads
// the same bytes.
std::string makeYear() {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<HourlyForecast>\n";
    char line[768];
    for (int h = 0; h < 365 * 24; ++h) {
        const int day = h / 24, hour = h % 24;
        // Dates stay between 1 and 28, so each one exists in its month, but they repeat instead of
        // following the calendar: day 28 gives 01/1/2023 again, as day 0 does.
        const int month = day / 31 % 12 + 1, date = day % 28 + 1;
        // Runs from 30 to 79. The Celsius values derived from it use integer division, which
        // truncates towards zero: 30 gives -10 / 9 = -1.
        const int t = 30 + (h * 7) % 50;
        // Hours are written on a 12-hour clock: hour 0 becomes 12:00:00 AM and hour 13 becomes
        // 1:00:00 PM.
        std::snprintf(line, sizeof line,
                      "  <Hour IconCode=\"%d\" ValidDateLocal=\"%02d/%d/2023 %d:00:00 %s\" TempC=\"%d\" TempF=\"%d\" "
                      "DewPtC=\"%d\" DewPtF=\"%d\" HeatIdxC=\"%d\" HeatIdxF=\"%d\" WndChillC=\"%d\" WndChillF=\"%d\" "
                      "RelHumidity=\"%d\" PrecipChance=\"%d\" WndDirCardinal=\"SSW\" WndSpdMph=\"%d\" WndSpdKm=\"%d\" "
                      "VisibilityKm=\"16\" VisibilityMi=\"10\" UvIdx=\"%d\" UvDescr=\"Low\" SkyShort=\"Rain/Snow\"/>\n",
                      65 + h % 26, month, date, hour % 12 == 0 ? 12 : hour % 12, hour < 12 ? "AM" : "PM",
                      (t - 32) * 5 / 9, t, (t - 42) * 5 / 9, t - 10, (t - 32) * 5 / 9, t, (t - 36) * 5 / 9, t - 4,
                      40 + h % 50, (h * 13) % 100, 3 + h % 15, 5 + h % 24, h % 9);
        xml += line;
    }
    return xml + "</HourlyForecast>\n";
}

const std::string& year() {
    static const std::string bytes = makeYear();
    return bytes;
}

void BM_ForecastHourlyYear(benchmark::State& state) {
    // Fetched ahead of the loop, because the first call builds the text and that must not be
    // timed.
    const std::string& bytes = year();
    for (auto _ : state) {
        // A new reader for each run, so the count below can only come from this parse.
        engine::KZJHourlyDataSource reader;
        if (!reader.parseData(bytes)) state.SkipWithError("parse failed");
        if (reader.count() != 365u * 24u) state.SkipWithError("records missing");
        benchmark::DoNotOptimize(reader.forecastsArray().data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    state.counters["records"] = 365 * 24;
}
BENCHMARK(BM_ForecastHourlyYear)->Unit(benchmark::kMillisecond);

void XMLCALL startElement(void* data, const XML_Char*, const XML_Char** attributes) {
    std::size_t& bytes = *static_cast<std::size_t*>(data);
    // Expat hands over names and values in turn and ends the array with a null, hence the step of
    // two and the read of at[1]. Taking the length walks each value to its terminator.
    for (const XML_Char** at = attributes; *at; at += 2) bytes += std::string_view(at[1]).size();
}

void BM_ForecastYearBareExpat(benchmark::State& state) {
    const std::string& bytes = year();
    std::size_t attributeBytes = 0;
    XML_Parser parser = XML_ParserCreate(nullptr);
    for (auto _ : state) {
        // A reset keeps the parser but clears its user data and handlers, so both are set again on
        // each run.
        XML_ParserReset(parser, nullptr);
        XML_SetUserData(parser, &attributeBytes);
        XML_SetStartElementHandler(parser, startElement);
        if (XML_Parse(parser, bytes.data(), static_cast<int>(bytes.size()), XML_TRUE) != XML_STATUS_OK)
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(attributeBytes);
    }
    XML_ParserFree(parser);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ForecastYearBareExpat)->Unit(benchmark::kMillisecond);

}  // namespace
