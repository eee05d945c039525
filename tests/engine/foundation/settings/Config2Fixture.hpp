#pragma once

#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Device.hpp"
#include "support/MainLoopTest.hpp"

/// The engine's configuration tests run against the fixture bundle in engine/config2 with
/// English as the user's language.
class Config2Fixture : public testing_support::MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        platform::Bundle::main().setResourcePath(testing_support::fixturePath("engine/config2"));
        platform::Device::current().setPreferredLanguages({"en"});
    }
};
