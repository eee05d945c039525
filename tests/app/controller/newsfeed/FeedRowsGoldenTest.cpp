/*
 * Builds a fixed column of feed rows from literal data, draws it to an image and compares that
 * image with a stored golden, once for the regular theme and once for the night theme. The test
 * sets the theme in the preferences before each drawing, and the row builder reads it back from
 * the store, so the order of those two steps decides which colours appear. The cells are filled
 * directly, without a table or a fetched feed page.
 */
#include <gtest/gtest.h>

#include "app/AppTest.hpp"
#include "app/controller/newsfeed/AlertTableViewCell.hpp"
#include "app/controller/newsfeed/GeminiAdTableViewCell.hpp"
#include "app/controller/newsfeed/LeadArticleTableViewCell.hpp"
#include "app/controller/newsfeed/NewsFeedViewController.hpp"
#include "app/controller/newsfeed/StandardArticleTableViewCell.hpp"
#include "app/model/SubcategoryItem.hpp"
#include "app/store/RecordCatalogue.hpp"
#include "app/store/UserPreferences.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Render.hpp"
#include "platform/ui/View.hpp"
#include "support/Golden.hpp"

// Named one by one: a using-directive would follow this file into its unity batch.
using platform::ui::Image;
using platform::ui::Rect;
using platform::ui::renderViewToImage;
using platform::ui::TableViewCell;
using platform::ui::View;

namespace {

// Text and picture edges may differ by a rounding step; the rows' layout must not.
constexpr int kChannelTolerance = 8;
constexpr double kMaxDifferingFraction = 0.002;

class FeedRowsGoldenTest : public app_test::AppTest {
protected:
    // The four article rows and a native-ad row, stacked as the feed shows them.
    std::shared_ptr<Image> renderRows() {
        // Subcategories go in before any colour is asked for: the feed finds an alert's colour
        // through its subcategory ID, and an ID it cannot find gets the default colour instead of
        // the blue of 602.
        store().catalogue().addSubcategoryItem(app::SubcategoryItem::subcategoryItemWithData(
            {{"sub_category_id", "601"}, {"name", "breaking_news"}, {"color", "red"}}, catalogue()));
        store().catalogue().addSubcategoryItem(app::SubcategoryItem::subcategoryItemWithData(
            {{"sub_category_id", "602"}, {"name", "weather_alerts"}, {"color", "blue"}}, catalogue()));
        // The video key is left out altogether when `video` is false, rather than sent as null or
        // empty.
        auto article = [this](const char* id, const char* subcategory, const char* title, bool video) {
            nlohmann::json data = {{"article_id", id}, {"sub_category_id", subcategory}, {"article_title", title}};
            if (video) data["video_url"] = "http://127.0.0.1/v.mp4";
            return app::Article::articleWithData(data, context()->storePointer());
        };
        auto mode = store().preferences().uiMode();
        // The height is the sum of the rows placed below: 243 for the lead and 81 each for the
        // alert, standard and ad rows, 486 in all. A row added or resized needs this sum changed
        // too.
        auto column = std::make_shared<View>(Rect{0, 0, 320, 243 + 3 * 81});
        column->setBackgroundColor(mode->windowBackgroundColor());
        double y = 0;
        // Captures `y` by reference, so call order is stacking order: the rows start at 0, 81, 324
        // and 405. The frame is set before layout, which needs the final size.
        auto place = [&](const std::shared_ptr<TableViewCell>& row, double height) {
            row->setFrame({0, y, 320, height});
            column->addSubview(row);
            row->layoutIfNeeded();
            y += height;
        };
        auto alert = std::make_shared<app::AlertTableViewCell>(320);
        auto storm = article("x1", "602", "Winter storm warning until 6 PM", false);
        alert->setArticle(storm);
        // This controller is never shown; it only supplies the two alert colours.
        auto feed = std::make_shared<app::NewsFeedViewController>(context());
        alert->bgView()->setBackgroundColor(feed->getBackgroundColorForArticle(*storm));
        alert->dividerView()->setBackgroundColor(feed->getDividerColorForArticle(*storm));
        alert->alertTextLabel()->setText(*storm->articleTitle());
        alert->setBgViewTopConstraint(6);
        place(alert, 81);

        auto lead = std::make_shared<app::LeadArticleTableViewCell>(context()->imagesHandle(), 320);
        lead->setArticle(article("a1", "101", "City council approves the new riverside park &amp; trail", true));
        place(lead, 243);

        auto standard = std::make_shared<app::StandardArticleTableViewCell>(context()->imagesHandle(), mode, 320);
        standard->setArticle(
            article("a2", "101", "High school robotics team heads to the state finals after a record season", false));
        standard->containerView()->setBackgroundColor(mode->articleTableViewCellBgColor());
        standard->titleLabel()->setTextColor(mode->articleTableViewCellLabelColor());
        place(standard, 81);

        auto native =
            std::make_shared<app::GeminiAdTableViewCell>(context()->storePointer(), context()->imagesHandle(), 320);
        auto ad = platform::ads::NativeAd::create("qzx iOS Default Page");
        // EXPECT rather than ASSERT, because a fatal assertion needs a function returning void and
        // this one returns the image.
        EXPECT_TRUE(
            ad->loadReply(R"({"ads":[{"id":"n1","assets":[{"name":"headline","value":"Fresh bread every morning"},
            {"name":"summary","value":"Corner Bakery, open from 6 am"}]}]})",
                          "http://127.0.0.1/ads/native/k.json", 0)
                .ok());
        native->renderAd(ad);
        place(native, 81);
        return renderViewToImage(*column, 1);
    }
};

TEST_F(FeedRowsGoldenTest, RowsInBothThemes) {
    for (const char* mode : {app::kUIModeRegular, app::kUIModeNight}) {
        store().preferences().setUiModeType(mode);
        auto shot = renderRows();
        // A null image ends the whole test here, before it is dereferenced, so a failure in the
        // first theme skips the second.
        ASSERT_TRUE(shot);
        // Compares pointers, not text, which works because `mode` was taken from these same
        // constants in the loop.
        const std::string name = std::string("app/feed_rows_") + (mode == app::kUIModeRegular ? "day" : "night");
        EXPECT_TRUE(testing_support::matchesGolden(*shot, name, kChannelTolerance, kMaxDifferingFraction));
    }
}

}  // namespace
