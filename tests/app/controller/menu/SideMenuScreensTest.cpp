#include <gtest/gtest.h>

#include "app/AppTest.hpp"
#include "app/controller/appdiscovery/AppDiscoveryViewController.hpp"
#include "app/controller/menu/SideMenuViewController.hpp"
#include "app/controller/newsteam/NewsTeamViewController.hpp"
#include "app/controller/settings/SettingsViewController.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/TextField.hpp"

using app::MenuType;

namespace {

class SideMenuScreensTest : public app_test::AppTest {};

TEST_F(SideMenuScreensTest, SettingsRecommendedAppsAndTheNewsTeamAreRealScreensInTheirStacks) {
    auto menu = std::make_shared<app::SideMenuViewController>();
    EXPECT_TRUE(std::dynamic_pointer_cast<app::SettingsViewController>(menu->screen(MenuType::Settings)));
    EXPECT_TRUE(std::dynamic_pointer_cast<app::AppDiscoveryViewController>(menu->screen(MenuType::AppDiscovery)));
    EXPECT_TRUE(std::dynamic_pointer_cast<app::NewsTeamViewController>(menu->screen(MenuType::NewsTeam)));
    for (const auto type : {MenuType::Settings, MenuType::AppDiscovery, MenuType::NewsTeam}) {
        auto stack =
            std::dynamic_pointer_cast<platform::ui::NavigationController>(menu->centerControllerForMenuType(type));
        ASSERT_TRUE(stack);
        EXPECT_EQ(stack->viewControllers().front(), menu->screen(type));
    }
}

TEST_F(SideMenuScreensTest, TheSearchFieldHasItsMagnifierClearButtonAndSearchKey) {
    auto menu = std::make_shared<app::SideMenuViewController>();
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
    EXPECT_EQ(icon->frame(), (platform::ui::Rect{5, 0, 12, 12}));
}

}  // namespace
