#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/IndexPath.hpp"

namespace platform::ui {

/// The row changes of one batch of table updates. Deletions and move sources name rows
/// as they were before the batch; insertions and move targets name rows as they are after
/// it. Resolving the batch against the row counts before and after checks that they add
/// up and tells where every old row went.
class TableUpdate {
public:
    struct Resolution {
        bool ok = false;
        /// Why the batch does not fit the counts (empty when ok).
        std::string reason;
        /// For every old row: its new position, or none when it was deleted or reloaded.
        std::vector<std::vector<std::optional<IndexPath>>> oldToNew;
        /// For every new row: the old row it came from, or none when it is new.
        std::vector<std::vector<std::optional<IndexPath>>> newFromOld;
    };

    void insertRows(const std::vector<IndexPath>& paths);
    void deleteRows(const std::vector<IndexPath>& paths);
    void moveRow(const IndexPath& from, const IndexPath& to);
    /// Every row of a reloaded section is replaced, whatever the counts.
    void reloadSections(const std::vector<int>& sections);

    bool empty() const;
    void clear();

    Resolution resolve(const std::vector<int>& oldCounts, const std::vector<int>& newCounts) const;

private:
    std::vector<IndexPath> inserted_;
    std::vector<IndexPath> deleted_;
    std::vector<std::pair<IndexPath, IndexPath>> moved_;
    std::vector<int> reloaded_;
};

}  // namespace platform::ui
