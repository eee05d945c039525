/*
 * Collects the row changes of one batch and checks them against the row counts before and after
 * it. The editing calls append to four lists and validate nothing; resolve does the checking, is
 * const, and leaves the batch as it was when it fails. It first marks the old rows that leave and
 * the new slots that are claimed, then pairs the remaining old rows with the remaining slots in
 * order, so rows nobody named still get their shifted positions.
 */
#include "platform/ui/TableUpdate.hpp"

#include <algorithm>
#include <set>

namespace platform::ui {

void TableUpdate::insertRows(const std::vector<IndexPath>& paths) {
    inserted_.insert(inserted_.end(), paths.begin(), paths.end());
}

void TableUpdate::deleteRows(const std::vector<IndexPath>& paths) {
    deleted_.insert(deleted_.end(), paths.begin(), paths.end());
}

void TableUpdate::moveRow(const IndexPath& from, const IndexPath& to) {
    moved_.emplace_back(from, to);
}

void TableUpdate::reloadSections(const std::vector<int>& sections) {
    reloaded_.insert(reloaded_.end(), sections.begin(), sections.end());
}

bool TableUpdate::empty() const {
    return inserted_.empty() && deleted_.empty() && moved_.empty() && reloaded_.empty();
}

// Assigning a fresh object empties all four lists and also makes this one usable again after it
// has been moved from.
void TableUpdate::clear() {
    *this = TableUpdate{};
}

namespace {

// The section is tested before it is used as an index; cast to size_t, a negative one would become
// a huge index.
bool inRange(const IndexPath& path, const std::vector<int>& counts) {
    return path.section >= 0 && path.section < static_cast<int>(counts.size()) && path.row >= 0 &&
           path.row < counts[static_cast<std::size_t>(path.section)];
}

TableUpdate::Resolution failure(std::string reason) {
    TableUpdate::Resolution result;
    result.reason = std::move(reason);
    return result;
}

}  // namespace

TableUpdate::Resolution TableUpdate::resolve(const std::vector<int>& oldCounts,
                                             const std::vector<int>& newCounts) const {
    // Sections cannot be added or removed through this class, and the loops below index both count
    // lists with the same section number.
    if (oldCounts.size() != newCounts.size()) {
        return failure("The number of sections changed without section updates");
    }
    // The set drops repeats, so naming a section twice equals naming it once.
    const std::set<int> reloaded(reloaded_.begin(), reloaded_.end());
    for (int section : reloaded) {
        if (section < 0 || section >= static_cast<int>(oldCounts.size())) {
            return failure("Reload of section " + std::to_string(section) + ", which does not exist");
        }
    }

    // Entries start out empty, and those of deleted, inserted and reloaded rows stay that way.
    Resolution result;
    result.oldToNew.resize(oldCounts.size());
    result.newFromOld.resize(newCounts.size());
    for (std::size_t s = 0; s < oldCounts.size(); ++s) {
        result.oldToNew[s].resize(static_cast<std::size_t>(oldCounts[s]));
        result.newFromOld[s].resize(static_cast<std::size_t>(newCounts[s]));
    }

    // Old rows that leave their place: deleted or moved away.
    std::set<IndexPath> leaving;
    for (const auto& path : deleted_) {
        if (!inRange(path, oldCounts))
            return failure("Deletion of row " + path.description() + ", which does not exist");
        if (!leaving.insert(path).second) return failure("Row " + path.description() + " deleted twice");
    }
    // Deletions and move sources share one set, so a row that is both deleted and moved is caught
    // here.
    for (const auto& [from, to] : moved_) {
        if (!inRange(from, oldCounts)) return failure("Move of row " + from.description() + ", which does not exist");
        if (!leaving.insert(from).second)
            return failure("Row " + from.description() + " moved and deleted or moved twice");
    }

    // New slots taken by inserted rows and move targets.
    std::vector<std::vector<bool>> taken(newCounts.size());
    for (std::size_t s = 0; s < newCounts.size(); ++s) taken[s].assign(static_cast<std::size_t>(newCounts[s]), false);
    // Claims a new slot; a path out of range and a slot already claimed both give false.
    auto take = [&](const IndexPath& path) -> bool {
        if (!inRange(path, newCounts)) return false;
        auto slot = taken[static_cast<std::size_t>(path.section)].begin() + path.row;
        if (*slot) return false;
        *slot = true;
        return true;
    };
    for (const auto& path : inserted_) {
        if (!take(path)) return failure("Insertion at " + path.description() + " is out of range or taken twice");
    }
    for (const auto& [from, to] : moved_) {
        if (!take(to)) return failure("Move target " + to.description() + " is out of range or taken twice");
        if (reloaded.count(from.section) || reloaded.count(to.section)) {
            return failure("Move of row " + from.description() + " within a reloaded section");
        }
        result.oldToNew[static_cast<std::size_t>(from.section)][static_cast<std::size_t>(from.row)] = to;
        result.newFromOld[static_cast<std::size_t>(to.section)][static_cast<std::size_t>(to.row)] = from;
    }

    // The rows that stay keep their order and fill the free slots of their section.
    for (std::size_t s = 0; s < oldCounts.size(); ++s) {
        // A reloaded section skips the count check below, and its empty mappings mark its rows as
        // replaced.
        if (reloaded.count(static_cast<int>(s))) continue;
        std::vector<int> staying;
        for (int row = 0; row < oldCounts[s]; ++row) {
            if (!leaving.count(IndexPath{static_cast<int>(s), row})) staying.push_back(row);
        }
        std::vector<int> free;
        for (int row = 0; row < newCounts[s]; ++row) {
            if (!taken[s][static_cast<std::size_t>(row)]) free.push_back(row);
        }
        // With 4 old rows, row 1 deleted, one inserted at 0 and 4 new rows, the rows 0, 2, 3 stay
        // and the slots 1, 2, 3 are free, giving 0 to 1, 2 to 2 and 3 to 3.
        if (staying.size() != free.size()) {
            return failure("The number of rows in section " + std::to_string(s) + " after the update (" +
                           std::to_string(newCounts[s]) + ") does not match the rows before it (" +
                           std::to_string(oldCounts[s]) + ") plus insertions and minus deletions");
        }
        for (std::size_t i = 0; i < staying.size(); ++i) {
            const IndexPath from{static_cast<int>(s), staying[i]};
            const IndexPath to{static_cast<int>(s), free[i]};
            result.oldToNew[s][static_cast<std::size_t>(from.row)] = to;
            result.newFromOld[s][static_cast<std::size_t>(to.row)] = from;
        }
    }
    result.ok = true;
    return result;
}

}  // namespace platform::ui
