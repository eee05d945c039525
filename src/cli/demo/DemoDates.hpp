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

}  // namespace demo
