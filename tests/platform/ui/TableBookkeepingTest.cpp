/*
 * Checks the arithmetic behind a table without building a view. One test lays out sections from
 * header, footer and row heights and then looks rows up by position. The others hand a batch of
 * edits, plus the row counts before and after it, to a resolver that either maps old rows to new
 * ones or refuses with a reason.
 */
#include <gtest/gtest.h>

#include "platform/ui/TableGeometry.hpp"
#include "platform/ui/TableUpdate.hpp"

using platform::ui::IndexPath;
using platform::ui::SectionMetrics;
using platform::ui::TableGeometry;
using platform::ui::TableUpdate;

namespace {

IndexPath at(int section, int row) {
    return IndexPath{section, row};
}

}  // namespace

TEST(TableGeometry, PlacesHeadersRowsAndFootersAndFindsRowsByPosition) {
    TableGeometry geometry;
    // Table header 10; section 0: header 20, rows 40 40, footer 5; section 1: no header, rows 30 0 30.
    geometry.reset({SectionMetrics{20, 5, {40, 40}}, SectionMetrics{0, 0, {30, 0, 30}}}, 10, 7);
    // Section 0 fills 10 to 115 and section 1 fills 115 to 175; the closing 7 brings the total to
    // 182.
    EXPECT_DOUBLE_EQ(geometry.contentHeight(), 10 + 20 + 80 + 5 + 60 + 7);
    EXPECT_DOUBLE_EQ(geometry.rowY(at(0, 1)), 70);
    EXPECT_DOUBLE_EQ(geometry.footerY(0), 110);
    // The rows above add 30 and 0 to the section's start at 115, so rows 1 and 2 both begin at
    // 145.
    EXPECT_DOUBLE_EQ(geometry.rowY(at(1, 2)), 145);

    // A shared edge belongs to the row below it: 69.9 is still row 0, 70 is row 1. At 145 the
    // lookup skips the zero-height row and gives row 2. Headers and footers yield no row.
    struct Case {
        double y;
        std::optional<IndexPath> row;
    } cases[] = {{0, std::nullopt},   {15, std::nullopt}, {30, at(0, 0)},  {69.9, at(0, 0)}, {70, at(0, 1)},
                 {112, std::nullopt}, {115, at(1, 0)},    {145, at(1, 2)}, {174, at(1, 2)},  {176, std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(geometry.indexPathAtY(c.y), c.row) << "y " << c.y;

    // The zero-height row is never reported as on screen.
    EXPECT_EQ(geometry.indexPathsBetween(60, 150), (std::vector<IndexPath>{at(0, 0), at(0, 1), at(1, 0), at(1, 2)}));
    EXPECT_EQ(geometry.sectionsBetween(100, 120), std::vector<int>{0});
}

TEST(TableUpdate, ResolvesInsertDeleteAndMoveIntoWhereEveryRowWent) {
    TableUpdate update;
    // Deletes and move sources use the numbering before the batch, inserts and move targets the
    // one after it. So (0, 3) is d for the move but Y for the insert.
    update.deleteRows({at(0, 1)});
    update.insertRows({at(0, 0), at(0, 3)});
    update.moveRow(at(0, 3), at(1, 0));
    // Before: section 0 has rows a b c d, section 1 has e.  After: X a c Y in 0; d e in 1.
    auto result = update.resolve({4, 1}, {4, 2});
    ASSERT_TRUE(result.ok) << result.reason;
    EXPECT_EQ(result.oldToNew[0][0], at(0, 1));
    EXPECT_EQ(result.oldToNew[0][1], std::nullopt);
    EXPECT_EQ(result.oldToNew[0][2], at(0, 2));
    EXPECT_EQ(result.oldToNew[0][3], at(1, 0));
    EXPECT_EQ(result.oldToNew[1][0], at(1, 1));
    EXPECT_EQ(result.newFromOld[0][0], std::nullopt);
    EXPECT_EQ(result.newFromOld[0][3], std::nullopt);
}

TEST(TableUpdate, RejectsBatchesThatDoNotAddUp) {
    struct Case {
        const char* name;
        std::function<void(TableUpdate&)> build;
        std::vector<int> before, after;
    } cases[] = {
        {"insert without a new row", [](TableUpdate& u) { u.insertRows({at(0, 3)}); }, {3}, {3}},
        {"new rows without insert", [](TableUpdate&) {}, {3}, {5}},
        {"delete out of range", [](TableUpdate& u) { u.deleteRows({at(0, 3)}); }, {3}, {2}},
        {"delete twice",
         [](TableUpdate& u) {
             // Three rows less two deletes is one, so the counts agree and the duplicate itself
             // has to cause the refusal.
             u.deleteRows({at(0, 1), at(0, 1)});
         },
         {3},
         {1}},
        {"section count changed", [](TableUpdate&) {}, {3}, {3, 1}},
        {"two rows into one slot",
         [](TableUpdate& u) {
             // Here too the counts agree, 1 + 2 = 3, leaving the shared slot as the reason to
             // refuse.
             u.insertRows({at(0, 0), at(0, 0)});
         },
         {1},
         {3}},
        {"reload of a missing section", [](TableUpdate& u) { u.reloadSections({2}); }, {1}, {1}},
    };
    for (auto& c : cases) {
        TableUpdate update;
        c.build(update);
        auto result = update.resolve(c.before, c.after);
        EXPECT_FALSE(result.ok) << c.name;
        EXPECT_FALSE(result.reason.empty()) << c.name;
    }
    // A reloaded section is exempt from the count check, so 3 rows may become 9 without any
    // insert.
    TableUpdate reload;
    reload.reloadSections({0});
    EXPECT_TRUE(reload.resolve({3}, {9}).ok);
}
