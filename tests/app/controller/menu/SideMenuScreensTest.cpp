#include <gtest/gtest.h>

#include "app/AppTest.hpp"
#include "app/controller/appdiscovery/AppDiscoveryViewController.hpp"
#include "app/controller/menu/SideMenuViewController.hpp"
#include "app/controller/newsteam/NewsTeamViewController.hpp"
#include "app/controller/settings/SettingsViewController.hpp"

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

}  // namespace
