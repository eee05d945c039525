#pragma once

#include <chrono>
#include <string>

namespace demo {

/// Moves every calendar date written in a demo document by one number of whole days, so
/// the document's earliest date becomes `today` and its times of day, zones and the days
/// between its dates stay as written. The demo's feature documents were recorded on days
/// long past; served moved, the map's callouts look live. Dates are read as
/// "yyyy-MM-dd", "MM/dd/yyyy", "yyyyMMddHHmmss" and "MMM d, yyyy"; other digits are left
/// alone, and a document without a date comes back as it was.
std::string moveDatesToDay(const std::string& document, std::chrono::sys_days today);

/// Moves the dates as `moveDatesToDay` does, by the most whole days that leave every moment
/// of the document at or before `now`: for documents of observations (storm cells, quakes,
/// station reports), which a live service never dates ahead of its clock. A moment is a
/// date with the time of day written right after it ("yyyy-MM-dd HH:mm:ss", "MM/dd/yyyy
/// h:mm:ss a", "yyyyMMddHHmmss", "MMM d, yyyy h:mm"), read as written whatever zone follows;
/// a date without one counts as its last second, since its time may be anything.
std::string moveDatesBefore(const std::string& document, std::chrono::sys_seconds now);

}  // namespace demo
