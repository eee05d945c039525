/*
 * Tests the steps that turn gathered articles into feed rows. assemble drops, orders and
 * deduplicates articles and picks the lead, injectInlineAds puts ad slots between the stories,
 * appendPage joins a later page to the rows already shown, and keepFetched narrows a list to given
 * ids. Inputs are written as short Spec lists that make() turns into articles, and render() turns
 * the resulting rows into a line of text, so each case compares strings. The alert subcategories
 * are passed in the rules, not read from the names registered in SetUp.
 */
#include <gtest/gtest.h>

#include "app/AppTest.hpp"
#include "app/controller/newsfeed/FeedAssembly.hpp"
#include "app/model/SubcategoryItem.hpp"
#include "app/store/RecordCatalogue.hpp"

using app::ArticlePtr;
namespace feed = app::feed;

namespace {

// A larger minutesAgo means an older article, and 0 means updated just now.
struct Spec {
    std::string id;
    std::string subcategory;
    int minutesAgo;
};

class FeedAssemblyTest : public app_test::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Id 15 contains the digit of alert id 5, which the "ids compared whole" case needs: a
        // substring match would drop the Metro story.
        const std::pair<const char*, const char*> subcategories[] = {{"10", "Local"},         {"20", "Sports"},
                                                                     {"15", "Metro"},         {"5", "breaking_news"},
                                                                     {"6", "weather_alerts"}, {"7", "school_closings"}};
        for (auto [id, name] : subcategories)
            store().catalogue().addSubcategoryItem(
                app::SubcategoryItem::subcategoryItemWithData({{"sub_category_id", id}, {"name", name}}, catalogue()));
    }
    std::vector<ArticlePtr> make(const std::vector<Spec>& specs) const {
        std::vector<ArticlePtr> articles;
        for (const auto& s : specs) {
            // Builds a new object for each Spec, so two entries with the same id are separate
            // articles and the duplicate cases have something to merge.
            auto a = std::make_shared<app::Article>();
            a->setCatalogue(catalogue());
            a->setArticleID(s.id);
            a->setSubcategoryID(s.subcategory);
            // Equal minutesAgo give equal dates only while platform::now() stands still between
            // two articles; the case about keeping the gathered order depends on this.
            a->setUpdatedDate(platform::now() - std::chrono::minutes(s.minutesAgo));
            articles.push_back(a);
        }
        return articles;
    }
    // Rows as text: "*id" for the lead, "B"/"N" for banner and native slots.
    static std::string render(const std::vector<ArticlePtr>& rows, const ArticlePtr& lead = nullptr) {
        std::string text;
        for (const auto& a : rows) {
            if (!text.empty()) text += ' ';
            // Slots are articles in the same list, so they are recognised before the id is read.
            // The lead is matched by pointer, not by id, so another copy of the same story would
            // not get the star.
            if (feed::isBannerSlot(*a))
                text += 'B';
            else if (feed::isNativeSlot(*a))
                text += 'N';
            else
                text += (a == lead ? "*" : "") + a->articleID().value_or("?");
        }
        return text;
    }
};

TEST_F(FeedAssemblyTest, AssemblyRules) {
    struct Case {
        const char* name;
        std::vector<Spec> gathered;
        feed::AssemblyRules rules;
        std::string rows;
        std::string pager;
    };
    // The flag at the front decides whether dismissed ids count: with the same dismissed "x",
    // these rules drop the alert and the category rules keep it. The third set holds switched-off
    // subcategories and the last one the alert subcategories.
    feed::AssemblyRules frontPage{true, {"x", "gone"}, {}, {"5", "6", "7"}};
    feed::AssemblyRules category{false, {"x"}, {}, {"5", "6", "7"}};
    feed::AssemblyRules breakingOff{false, {}, {"5"}, {"5", "6", "7"}};
    feed::AssemblyRules plain{false, {}, {}, {"5", "6", "7"}};
    // In the first case x is the oldest at 9 minutes but leads the rows as an alert; b at 1 minute
    // is the newest ordinary story and becomes the lead, before a. In the case where an alert has
    // an ordinary copy, that copy is the newest ordinary story, yet it is dropped as a duplicate
    // of the alert. The lead goes with it and does not pass to b, so the rows are "x b" without a
    // star.
    const Case cases[] = {
        {"alerts first, then newest", {{"a", "10", 5}, {"b", "10", 1}, {"x", "5", 9}}, plain, "x *b a", "b a"},
        {"equal dates keep gathered order", {{"a", "10", 1}, {"c", "20", 1}}, plain, "*a c", "a c"},
        {"dismissed alert gone on the front page", {{"a", "10", 5}, {"x", "5", 1}}, frontPage, "*a", "a"},
        {"category feed keeps dismissed alerts", {{"a", "10", 5}, {"x", "5", 1}}, category, "x *a", "a"},
        {"switched-off kind dropped, others kept",
         {{"a", "10", 5}, {"x", "5", 1}, {"y", "6", 2}},
         breakingOff,
         "y *a",
         "a"},
        {"ids compared whole", {{"m", "15", 1}, {"x", "5", 2}}, breakingOff, "*m", "m"},
        {"duplicate keeps the newest copy", {{"a", "20", 9}, {"a", "10", 1}, {"b", "10", 5}}, plain, "*a b", "a b"},
        {"ordinary copy of an alert takes the lead away",
         {{"x", "5", 9}, {"x", "10", 0}, {"b", "10", 3}},
         plain,
         "x b",
         "b"},
        {"pager list never holds alerts", {{"y", "6", 1}, {"a", "10", 2}}, plain, "y *a", "a"},
    };
    for (const auto& c : cases) {
        // The slot rules here add no ads, so the rows show filtering and order alone.
        auto result = feed::assemble(make(c.gathered), c.rules, {0, 0, ""});
        EXPECT_EQ(render(result.articles, result.lead), c.rows) << c.name;
        EXPECT_EQ(render(result.pureArticles), c.pager) << c.name;
    }
}

TEST_F(FeedAssemblyTest, DismissedIdsNoLongerGatheredAreForgotten) {
    feed::AssemblyRules rules{true, {"x", "gone"}, {}, {"5"}};
    auto result = feed::assemble(make({{"a", "10", 5}, {"x", "5", 1}}), rules, {});
    ASSERT_TRUE(result.dismissedIDsToStore);
    // "x" is still among the gathered articles and stays remembered, although its row is dropped.
    // "gone" is not gathered any more and leaves the set.
    EXPECT_EQ(*result.dismissedIDsToStore, (std::set<std::string>{"x"}));
    EXPECT_TRUE(result.lead->isLeadArticle());
}

TEST_F(FeedAssemblyTest, InjectInlineAds) {
    // Lists the alerts, then the lead L, then stories 1 to count, already in feed order, because
    // injectInlineAds is given this list without a sort before it.
    auto ordinary = [](int count, int alerts) {
        std::vector<Spec> specs;
        for (int i = 0; i < alerts; ++i) specs.push_back({"x" + std::to_string(i), "5", 0});
        specs.push_back({"L", "10", 0});
        for (int i = 1; i <= count; ++i) specs.push_back({std::to_string(i), "10", i});
        return specs;
    };
    struct Case {
        const char* name;
        std::vector<Spec> articles;
        feed::SlotRules slots;
        std::string rows;
    };
    // The first number is the banner interval and the second the native one, counted in stories
    // after the lead. With 4 and 5 the native slot follows story 5 and the banner comes four
    // later, after 9; the pattern repeats after 14 and 18. With 8 and 2, five stories are fewer
    // than the banner interval, so even the native slot due after 2 is left out.
    const Case cases[] = {
        {"alternating native and banner",
         ordinary(20, 0),
         {4, 5, "key"},
         "L 1 2 3 4 5 N 6 7 8 9 B 10 11 12 13 14 N 15 16 17 18 B 19 20"},
        {"both intervals 0 with a key", ordinary(10, 0), {0, 0, "key"}, "L N 1 2 3 4 5 6 7 8 B 9 10"},
        {"banner interval 0", ordinary(6, 0), {0, 3, ""}, "L 1 2 3 N 4 5 6"},
        {"fewer entries than the banner interval", ordinary(5, 0), {8, 2, "key"}, "L 1 2 3 4 5"},
        {"alerts and lead are not counted", ordinary(6, 3), {4, 5, "key"}, "x0 x1 x2 L 1 2 3 4 5 N 6"},
        {"banners only, odd interval", ordinary(10, 0), {3, 0, ""}, "L 1 2 3 B 4 5 6 B 7 8 9 B 10"},
    };
    for (const auto& c : cases) {
        auto articles = make(c.articles);
        ArticlePtr lead;
        // make() marks no lead, so it is found by its id and passed as the same pointer that
        // stands in the list.
        for (const auto& a : articles)
            if (a->articleID() == "L") lead = a;
        EXPECT_EQ(render(feed::injectInlineAds(articles, lead, c.slots)), c.rows) << c.name;
    }
}

/// A page load keeps the shown rows where they are (a table inserts only the new rows, so a
/// re-sorted list would show stories twice); newer stories of the next page follow them.
TEST_F(FeedAssemblyTest, APageLoadKeepsTheShownRowsAndAppendsTheNewOnes) {
    feed::AssemblyRules rules{true, {}, {}, {"5"}};
    const feed::SlotRules banners{3, 0, ""};
    auto firstPage = make({{"x", "5", 0}, {"a", "10", 10}, {"b", "10", 20}, {"c", "10", 30}, {"d", "10", 40}});
    auto shown = feed::assemble(firstPage, rules, banners);
    // Three stories follow the lead, which fills one banner interval, yet no banner stands at the
    // end of the rows.
    ASSERT_EQ(render(shown.articles, shown.lead), "x *a b c d");

    struct Case {
        const char* name;
        std::vector<Spec> nextPage;
        std::set<std::string> dismissed;
        std::string rows;
        std::optional<std::size_t> kept;
        std::string pager;
    };
    // In the first case g, e, f and h are sorted among themselves but stay behind d, although g is
    // newer than everything but the alert. The banner follows the three new stories g, e and f;
    // none is pushed in between d and g, as that would shift what is shown. The kept count of 5
    // covers x, a, b, c and d, so the alert's row counts too. An empty count means that no rows
    // can be kept and the table reloads.
    const Case cases[] = {
        {"newer stories of the next page come after the shown ones",
         {{"e", "10", 5}, {"f", "10", 35}, {"g", "10", 1}, {"h", "10", 50}},
         {},
         "x *a b c d g e f B h",
         5,
         "a b c d g e f h"},
        {"a story of the next page already shown stays once, in its place",
         {{"b", "10", 20}, {"e", "10", 25}},
         {},
         "x *a b c d e",
         5,
         "a b c d e"},
        {"a dismissed alert goes and the rows are reloaded", {{"e", "10", 25}}, {"x"}, "*a b c d e", {}, "a b c d e"},
        {"an empty next page adds nothing", {}, {}, "x *a b c d", 5, "a b c d"},
    };
    for (const auto& c : cases) {
        // The first page is built again as new objects, so stories already shown must be
        // recognised by id and not by pointer. The shown list is shared by the cases, so
        // appendPage must leave it unchanged.
        auto gathered = make({{"x", "5", 0}, {"a", "10", 10}, {"b", "10", 20}, {"c", "10", 30}, {"d", "10", 40}});
        for (auto& article : make(c.nextPage)) gathered.push_back(article);
        feed::AssemblyRules pageRules = rules;
        pageRules.dismissedIDs = c.dismissed;
        auto result = feed::appendPage(shown.articles, shown.lead, feed::assemble(gathered, pageRules, banners),
                                       rules.alertSubcategoryIDs, banners);
        EXPECT_EQ(render(result.articles, result.lead), c.rows) << c.name;
        EXPECT_EQ(result.keptRows, c.kept) << c.name;
        EXPECT_EQ(render(result.pureArticles), c.pager) << c.name;
        std::size_t leads = 0;
        for (const auto& article : result.articles) leads += article->isLeadArticle() ? 1 : 0;
        // The shown rows and the newly assembled ones each bring a marked lead, so joining them
        // must leave exactly one.
        EXPECT_EQ(leads, 1u) << c.name;
    }
}

TEST_F(FeedAssemblyTest, ARefreshKeepsOnlyWhatItsRequestsReturned) {
    auto gathered = make({{"a", "10", 10}, {"old", "10", 5}, {"b", "20", 20}});
    // Changes the list in place. "old" goes although it is the newest of the three, since only the
    // id decides, and the remaining articles keep their order.
    feed::keepFetched(gathered, {"a", "b"});
    EXPECT_EQ(render(gathered), "a b");
}

}  // namespace
