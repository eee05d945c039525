/*
 * Checks the side menu and the screens it leads to, from object identity down to drawn pixels.
 * SideMenuViewController is asked for its screens and stacks, its search field is inspected and
 * compared with golden pictures, and a search result row is drawn at night to measure its
 * contrast. MenuViewController is shown around a navigation stack to measure where the menu icon
 * ends and the logo begins. Views are loaded and laid out before their frames or pixels are read.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/AppTest.hpp"
#include "app/controller/appdiscovery/AppDiscoveryViewController.hpp"
#include "app/controller/base/BaseNavigationController.hpp"
#include "app/controller/base/BaseViewController.hpp"
#include "app/controller/menu/MenuViewController.hpp"
#include "app/controller/menu/SideMenuViewController.hpp"
#include "app/controller/newsfeed/StandardArticleTableViewCell.hpp"
#include "app/controller/newsteam/NewsTeamViewController.hpp"
#include "app/controller/settings/SettingsViewController.hpp"
#include "app/enginehost/EngineHost.hpp"
#include "app/model/Article.hpp"
#include "app/model/UIMode.hpp"
#include "app/store/UserPreferences.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/NavigationBar.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Render.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/TextField.hpp"
#include "platform/ui/Window.hpp"
#include "support/Golden.hpp"

using app::MenuType;

namespace {

class SideMenuScreensTest : public app_test::AppTest {};

TEST_F(SideMenuScreensTest, SettingsRecommendedAppsAndTheNewsTeamAreRealScreensInTheirStacks) {
    auto menu = std::make_shared<app::SideMenuViewController>(context());
    EXPECT_TRUE(std::dynamic_pointer_cast<app::SettingsViewController>(menu->screen(MenuType::Settings)));
    EXPECT_TRUE(std::dynamic_pointer_cast<app::AppDiscoveryViewController>(menu->screen(MenuType::AppDiscovery)));
    EXPECT_TRUE(std::dynamic_pointer_cast<app::NewsTeamViewController>(menu->screen(MenuType::NewsTeam)));
    for (const auto type : {MenuType::Settings, MenuType::AppDiscovery, MenuType::NewsTeam}) {
        auto stack =
            std::dynamic_pointer_cast<platform::ui::NavigationController>(menu->centerControllerForMenuType(type));
        ASSERT_TRUE(stack);
        // Compares pointers: the stack must hold the very screen that the menu returns for this
        // type, not a second one of the same class.
        EXPECT_EQ(stack->viewControllers().front(), menu->screen(type));
    }
}

// The engines wait for the map that needs them: the weather screen opens on its conditions.
TEST_F(SideMenuScreensTest, ChoosingWeatherMakesNoEngine) {
    auto menu = std::make_shared<app::SideMenuViewController>(context());
    menu->setViewController(MenuType::Weather);
    // These accessors report an engine without making one; otherwise asking would itself break the
    // expectation.
    EXPECT_FALSE(store().engines().kzjSDKweather());
    EXPECT_FALSE(store().engines().kzjSDKtraffic());
}

TEST_F(SideMenuScreensTest, TheSearchFieldHasItsMagnifierClearButtonAndSearchKey) {
    auto menu = std::make_shared<app::SideMenuViewController>(context());
    // Loading the view is what creates the search field, so this call has to come before the field
    // is used.
    menu->view();
    const auto& field = menu->searchTextField();
    ASSERT_TRUE(field) << "made when the menu's view loads";
    EXPECT_EQ(field->clearButtonMode(), platform::ui::TextFieldViewMode::WhileEditing);
    EXPECT_EQ(field->returnKeyType(), platform::ui::ReturnKeyType::Search);
    EXPECT_EQ(field->leftViewMode(), platform::ui::TextFieldViewMode::Always);
    ASSERT_TRUE(field->leftView());
    EXPECT_EQ(field->leftView()->frame().size, (platform::ui::Size{14, 12}));
    ASSERT_EQ(field->leftView()->subviews().size(), 1u);
    auto icon = std::dynamic_pointer_cast<platform::ui::ImageView>(field->leftView()->subviews()[0]);
    ASSERT_TRUE(icon);
    EXPECT_TRUE(icon->image()) << "the shipped magnifier picture";
    // The icon ends at 5 + 12 = 17, which is 3 points past its 14 point wide holder, so it shows
    // whole only while the holder does not clip.
    EXPECT_EQ(icon->frame(), (platform::ui::Rect{5, 0, 12, 12}));
}

// The field as the menu shows it: the magnifier left of the placeholder; while editing, the
// query, the clear button at the field's right end and the cancel button beside it.
TEST_F(SideMenuScreensTest, GoldenSearchFieldIdleAndEditing) {
    auto menu = std::make_shared<app::SideMenuViewController>(context());
    auto window = std::make_shared<platform::ui::Window>(platform::ui::Screen::main().bounds());
    window->setRootViewController(menu);
    window->makeKeyAndVisible();
    advance(1);
    // The top of the menu, where the field sits on the menu's grey, at twice the size.
    const auto top = [&] {
        const auto field = menu->searchFieldView()->frame();
        auto image = platform::ui::renderViewToImage(*window, 2);
        // The crop is given in points, not in the doubled pixels, and ends 8 points below the
        // field. A failed rendering is passed on as null, so the ASSERT at the caller stops before
        // the comparison.
        return image ? image->cropped({0, 0, window->bounds().width(), field.maxY() + 8}) : nullptr;
    };
    auto idle = top();
    ASSERT_TRUE(idle);
    EXPECT_TRUE(testing_support::matchesGolden(*idle, "app/menu_search_idle", 8, 0.002));

    const auto& field = menu->searchTextField();
    // The field has to be in editing before text is inserted, as the clear and cancel buttons
    // belong to that state. The idle picture was therefore taken first.
    ASSERT_TRUE(field->becomeFirstResponder());
    field->insertText("storm");
    advance(1);
    EXPECT_FALSE(menu->searchCancelButton()->isHidden());
    auto editing = top();
    ASSERT_TRUE(editing);
    EXPECT_TRUE(testing_support::matchesGolden(*editing, "app/menu_search_editing", 8, 0.002));
}

// The menu icon's insets nudge it right, towards the station logo beside it, but never under
// it: the icon ends where the logo begins.
TEST_F(SideMenuScreensTest, TheMenuIconSitsRightBesideTheLogo) {
    struct Case {
        double scale, left;
    } cases[] = {{1, -8}, {2, -16}, {3, -20}};
    for (const auto& c : cases) {
        const auto insets = app::MenuViewController::menuIconImageInsets(c.scale);
        EXPECT_EQ(insets.left, c.left) << c.scale;
        // The right inset follows from the left one: at scale 1 it is -8 - 30 = -38, at scale 2 it
        // is -46 and at scale 3 it is -50. Moving one without the other would change the
        // difference.
        EXPECT_EQ(insets.left - insets.right, 30) << c.scale;
    }

    auto container = std::make_shared<app::MenuViewController>();
    auto stack = std::make_shared<app::BaseNavigationController>(
        app::BaseViewController::baseViewController<app::BaseViewController>(context()));
    container->setCenterPanel(stack);
    auto window = std::make_shared<platform::ui::Window>(platform::ui::Screen::main().bounds());
    window->setRootViewController(container);
    window->makeKeyAndVisible();
    advance(1);
    auto& bar = stack->navigationBar();
    // Places the bar's buttons now, so the frames read in the loop are final.
    bar.layoutIfNeeded();
    // Where each button's image is drawn: centred in its image view, at its own size.
    std::vector<platform::ui::Rect> images;
    for (const auto& view : bar.subviews()) {
        auto button = std::dynamic_pointer_cast<platform::ui::Button>(view);
        // Passes over subviews that draw no picture: those that are not buttons, hidden buttons,
        // and buttons with a title alone.
        if (!button || button->isHidden() || !button->imageView().image()) continue;
        const auto frame = button->imageView().convertRectTo(button->imageView().bounds(), &bar);
        const auto size = button->imageView().image()->size();
        // The image view may be larger than its picture, so the drawn edges come from the centre:
        // a midpoint of 30 and a picture 20 wide give 20 to 40.
        images.push_back({frame.midX() - size.width / 2, frame.midY() - size.height / 2, size.width, size.height});
    }
    ASSERT_GE(images.size(), 2u) << "the menu icon, then the logo";
    // Relies on the bar listing the menu icon before the logo. The count is asserted first,
    // because indexing a shorter list would be undefined.
    const auto icon = images[0], logo = images[1];
    EXPECT_NEAR(icon.maxX(), logo.minX(), 0.01);
    EXPECT_GT(icon.minX(), 8 + 5) << "further right than without insets";
}

// At night a search result row keeps the feed's dark page behind its grey title, instead of
// showing it grey on the menu's grey.
TEST_F(SideMenuScreensTest, SearchResultsReadAtNight) {
    // Night is chosen before the menu is made, so the menu and its cell are built in that mode.
    store().preferences().setUiModeType(app::UIMode::kModeTypeNight);
    auto menu = std::make_shared<app::SideMenuViewController>(context());
    menu->view();
    auto& table = *menu->searchResultsTableView();
    auto cell = std::dynamic_pointer_cast<app::StandardArticleTableViewCell>(
        menu->tableViewCellForRowAtIndexPath(table, {0, 0}));
    ASSERT_TRUE(cell);
    // The cell is asked for directly and not placed by the table, so it needs a size of its own
    // before layoutIfNeeded can position the title.
    cell->setFrame({0, 0, table.bounds().width(), 70});
    cell->setArticle(app::Article::articleWithData(
        {{"article_id", "1"}, {"sub_category_id", "11"}, {"article_title", "Snow closes schools"}}, catalogue()));
    cell->layoutIfNeeded();
    // Drawn over the menu's grey, as the results table is clear.
    auto image = platform::ui::Image::draw(cell->bounds().size, 2, [&](cairo_t* cr) {
        cairo_set_source_rgb(cr, 0x55 / 255.0, 0x55 / 255.0, 0x55 / 255.0);
        cairo_paint(cr);
        platform::ui::Renderer::drawContent(cr, *cell, 2);
    });
    ASSERT_TRUE(image);
    // Cairo requires a flush before the pixels are read directly, or drawing still pending could
    // be missed.
    cairo_surface_flush(image->surface());
    const unsigned char* data = cairo_image_surface_get_data(image->surface());
    const int stride = cairo_image_surface_get_stride(image->surface());
    const auto title = cell->titleLabel()->convertRectTo(cell->titleLabel()->bounds(), cell.get());
    // Rows are stride bytes apart, which can exceed four times the width. One colour channel of
    // the four bytes is enough, since the title and what lies behind it are greys.
    const auto pixel = [&](int x, int y) { return static_cast<int>(data[y * stride + 4 * x + 1]); };
    // Samples the background two pixels left of the title at mid height. Points are doubled
    // because the image was drawn at scale 2.
    const int behind = pixel(static_cast<int>(title.minX() * 2) - 2, static_cast<int>(title.midY() * 2));
    int strongest = 0;
    for (int y = static_cast<int>(title.minY() * 2); y < static_cast<int>(title.maxY() * 2); ++y)
        for (int x = static_cast<int>(title.minX() * 2); x < static_cast<int>(title.maxX() * 2); ++x)
            strongest = std::max(strongest, std::abs(pixel(x, y) - behind));
    // The strongest difference stands for the core of the letters, since smoothed edges are
    // fainter. A title at 170 on the menu's grey of 85 would differ by just 85 and fail, while on
    // a page at 20 it would reach 150.
    EXPECT_GE(strongest, 90) << "the title is hardly lighter than what lies behind it";
}

}  // namespace
