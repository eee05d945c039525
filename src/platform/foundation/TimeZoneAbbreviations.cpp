/*
 * Keeps one process-wide table from time-zone abbreviations to zone names, which starts as a copy
 * of a constant built-in table and can be swapped whole. Reading and replacing take the same
 * mutex, and a reader gets its own copy, so a later replacement does not disturb it.
 */
#include "platform/foundation/TimeZoneAbbreviations.hpp"

#include <mutex>

namespace platform {
namespace {

const std::map<std::string, std::string>& builtInTable() {
    // Built on first use and constant afterwards, so reading it needs no lock. Several
    // abbreviations may share a zone, as "CST" and "CDT" do, but a repeated abbreviation would
    // keep only one of its entries.
    static const std::map<std::string, std::string> table{
        {"ADT", "America/Halifax"},
        {"AKDT", "America/Juneau"},
        {"AKST", "America/Juneau"},
        {"ART", "America/Argentina/Buenos_Aires"},
        {"AST", "America/Halifax"},
        {"BDT", "Asia/Dhaka"},
        {"BRST", "America/Sao_Paulo"},
        {"BRT", "America/Sao_Paulo"},
        {"BST", "Europe/London"},
        {"CAT", "Africa/Harare"},
        {"CDT", "America/Chicago"},
        {"CEST", "Europe/Paris"},
        {"CET", "Europe/Paris"},
        {"CLST", "America/Santiago"},
        {"CLT", "America/Santiago"},
        {"COT", "America/Bogota"},
        {"CST", "America/Chicago"},
        {"EAT", "Africa/Addis_Ababa"},
        {"EDT", "America/New_York"},
        {"EEST", "Europe/Istanbul"},
        {"EET", "Europe/Istanbul"},
        {"EST", "America/New_York"},
        {"GMT", "GMT"},
        {"GST", "Asia/Dubai"},
        {"HKT", "Asia/Hong_Kong"},
        {"HST", "Pacific/Honolulu"},
        {"ICT", "Asia/Bangkok"},
        {"IRST", "Asia/Tehran"},
        {"IST", "Asia/Calcutta"},
        {"JST", "Asia/Tokyo"},
        {"KST", "Asia/Seoul"},
        {"MDT", "America/Denver"},
        {"MSD", "Europe/Moscow"},
        {"MSK", "Europe/Moscow"},
        {"MST", "America/Denver"},
        {"NZDT", "Pacific/Auckland"},
        {"NZST", "Pacific/Auckland"},
        {"PDT", "America/Los_Angeles"},
        {"PET", "America/Lima"},
        {"PHT", "Asia/Manila"},
        {"PKT", "Asia/Karachi"},
        {"PST", "America/Los_Angeles"},
        {"SGT", "Asia/Singapore"},
        {"UTC", "UTC"},
        {"WAT", "Africa/Lagos"},
        {"WEST", "Europe/Lisbon"},
        {"WET", "Europe/Lisbon"},
        {"WIT", "Asia/Jakarta"},
    };
    return table;
}

// Held for every use of the reference `currentTable` returns.
std::mutex tableMutex;
std::map<std::string, std::string>& currentTable() {
    static std::map<std::string, std::string> table = builtInTable();
    return table;
}

}  // namespace

std::map<std::string, std::string> timeZoneAbbreviationDictionary() {
    std::lock_guard lock(tableMutex);
    // The copy is complete before the lock is released.
    return currentTable();
}

void setTimeZoneAbbreviationDictionary(std::map<std::string, std::string> table) {
    std::lock_guard lock(tableMutex);
    // Replaces rather than merges: abbreviations absent from the new table are no longer found.
    currentTable() = std::move(table);
}

void resetTimeZoneAbbreviationDictionary() {
    // Passes a copy, so the built-in table stays intact. The setter takes the lock; taking it here
    // as well would deadlock.
    setTimeZoneAbbreviationDictionary(builtInTable());
}

}  // namespace platform
