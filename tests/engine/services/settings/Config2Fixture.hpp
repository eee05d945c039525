#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Device.hpp"
#include "support/MainLoopTest.hpp"

/// The engine's configuration tests run against the fixture bundle in engine/config2 with
/// English as the user's language; both are put back afterwards.
class Config2Fixture : public testing_support::MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        previousResources_ = platform::Bundle::main().resourcePath();
        platform::Bundle::main().setResourcePath(testing_support::fixturePath("engine/config2"));
        previousLanguages_ = platform::Device::current().preferredLanguages();
        platform::Device::current().setPreferredLanguages({"en"});
    }
    void TearDown() override {
        platform::Device::current().setPreferredLanguages(previousLanguages_);
        platform::Bundle::main().setResourcePath(previousResources_);
        MainLoopTest::TearDown();
    }

private:
    std::filesystem::path previousResources_;
    std::vector<std::string> previousLanguages_;
};
