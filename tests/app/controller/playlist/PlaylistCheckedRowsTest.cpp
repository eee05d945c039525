/*
 * Checks how the check marks of the playlist's edit mode are weighed against the list's entries.
 * Marks are set by a key made of sub-category and article, and the question whether the whole list
 * is checked compares those keys with the entries.
 */
#include "app/controller/playlist/PlaylistCheckedRows.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace {
using app::PlaylistCheckedRows;

// The sub-category comes first in each pair, as it does in the key: {"10", "a"} is marked as
// "10-a".
nlohmann::json entries(const std::vector<std::pair<std::string, std::string>>& ids) {
    auto list = nlohmann::json::array();
    for (const auto& [subcategory, article] : ids)
        list.push_back({{"article_id", article}, {"subcategory_id", subcategory}, {"is_checked", "0"}});
    return list;
}

// "Select all" turns into "deselect all" only when the marks are exactly the list's, all checked.
TEST(PlaylistCheckedRowsTest, AllCheckedOnlyWhenTheMarksAreExactlyTheListsAllChecked) {
    const auto list = entries({{"10", "a"}, {"10", "b"}, {"20", "a"}});
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, bool>> marks;
        bool allChecked;
    };
    const std::vector<Case> cases = {
        {"nothing marked", {}, false},
        {"every row checked", {{"10-a", true}, {"10-b", true}, {"20-a", true}}, true},
        {"one row unchecked", {{"10-a", true}, {"10-b", false}, {"20-a", true}}, false},
        {"fewer marks than rows", {{"10-a", true}, {"10-b", true}}, false},
        {"a stale mark of a row that is gone", {{"10-a", true}, {"10-b", true}, {"20-a", true}, {"30-x", true}}, false},
        {"the same id under another sub-category", {{"10-a", true}, {"10-b", true}, {"30-a", true}}, false},
    };
    for (const auto& c : cases) {
        // A fresh object for each case, so that no mark is carried over.
        PlaylistCheckedRows rows;
        for (const auto& [key, checked] : c.marks) rows.setChecked(key, checked);
        EXPECT_EQ(rows.allChecked(list), c.allChecked) << c.what;
    }
    // No marks match no entries, so this is true, while no marks against three rows is false.
    EXPECT_TRUE(PlaylistCheckedRows().allChecked(nlohmann::json::array())) << "an empty list with no marks";
}

TEST(PlaylistCheckedRowsTest, SelectAllMarksEveryEntryAndAForgottenRowCountsAsUnchecked) {
    const auto list = entries({{"10", "a"}, {"10", "b"}});
    PlaylistCheckedRows rows;
    rows.setChecked("10-a", false);
    // The new value replaces the unchecked mark set for "10-a" above.
    rows.setAll(list, true);
    EXPECT_TRUE(rows.allChecked(list));
    EXPECT_TRUE(rows.isChecked("10-b"));
    rows.forget("10-b");
    EXPECT_FALSE(rows.isChecked("10-b"));
    EXPECT_FALSE(rows.allChecked(list));
    rows.setAll(list, false);
    EXPECT_FALSE(rows.isChecked("10-a"));
    // Unchecked marks are kept as entries: setAll(false) also brought back the forgotten "10-b",
    // so there are two.
    EXPECT_EQ(rows.checkedArticles().size(), 2u);
    EXPECT_EQ(PlaylistCheckedRows::keyForEntry(list[1]), "10-b");
}

}  // namespace
