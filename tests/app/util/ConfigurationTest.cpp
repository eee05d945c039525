#include "app/util/Configuration.hpp"

#include <gtest/gtest.h>

#include "app/AppTest.hpp"
#include "app/context/AppContext.hpp"

namespace {

using ConfigurationTest = app_test::AppTest;

// The keys are what the assembly installed in the context asked: another context, or one
// given none, answers its own (empty) keys, and no file is read on the way.
TEST_F(ConfigurationTest, EachContextAnswersTheKeysInstalledInIt) {
    auto other = app::AppContext::create(tempDir_ / "Other.json", context()->engine());
    EXPECT_TRUE(app::Configuration::sharedInstance(*context()).info().empty());
    EXPECT_EQ(app::Configuration::sharedInstance(*context()).geminiApiKey(), "");

    context()->setConfiguration(
        app::Configuration({{"geminiApiKey", "k1"}, {"geminiAdSpace", "space"}, {"yahooSearchAppId", "y"}}));
    const auto& installed = app::Configuration::sharedInstance(*context());
    EXPECT_EQ(&installed, &context()->configuration());
    EXPECT_EQ(installed.geminiApiKey(), "k1");
    EXPECT_EQ(installed.geminiAdSpace(), "space");
    EXPECT_EQ(installed.yahooSearchAppId(), "y");
    EXPECT_EQ(installed.tumblrBlogName(), "");
    EXPECT_EQ(installed.tumblrApiKey(), "");
    EXPECT_EQ(app::Configuration::sharedInstance(*other).geminiApiKey(), "");
}

}  // namespace
