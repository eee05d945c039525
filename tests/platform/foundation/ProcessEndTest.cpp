#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/foundation/Json.hpp"
#include "support/ChildProcess.hpp"
#include "support/MainLoopTest.hpp"
#include "support/RemoveFolder.hpp"

namespace {

using testing_support::ChildProcess;

// Generous: a child that ends its work ends within a second or two.
constexpr auto kChildBound = std::chrono::seconds(180);

std::filesystem::path childProgram() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "process_end_child";
}

}  // namespace

TEST(ProcessEndTest, WorkLeftOnTheSharedPoolEndsBeforeTheExitHandlersRun) {
    // Jobs hashing when main returns met OpenSSL's exit handler freeing what they used, and
    // crashed in about half the runs; a few runs make a fault show.
    for (int run = 0; run < 3; ++run) {
        ChildProcess child(childProgram(), {"work"});
        ASSERT_TRUE(child.started());
        const auto ending = child.wait(kChildBound);
        ASSERT_TRUE(ending.ended) << "the child did not end: " << ending.err;
        EXPECT_TRUE(ending.exited) << "ended by signal " << ending.signal << ": " << ending.err;
        EXPECT_EQ(ending.status, 0) << ending.err;
        // The operations that waited were told they were cancelled; the one running ran out.
        EXPECT_NE(ending.out.find("queued operations: 1 ran, 19 told they were cancelled"), std::string::npos)
            << ending.out;
        // The job waiting for the main thread was let go without its task.
        EXPECT_NE(ending.out.find("main-thread task ran: no"), std::string::npos) << ending.out;
        EXPECT_EQ(ending.err.find("did not end"), std::string::npos) << ending.err;
    }
}

TEST(ProcessEndTest, AJobThatOutlastsTheGraceEndsTheProcessWithoutExitHandlersAfterTheUserDefaults) {
    const auto dir = testing_support::makeTempDir("process-end");
    const auto defaults = dir / "UserDefaults.json";
    ChildProcess child(childProgram(), {"stuck", defaults.string()});
    ASSERT_TRUE(child.started());
    const auto ending = child.wait(kChildBound);
    ASSERT_TRUE(ending.ended) << "the child did not end: " << ending.err;
    EXPECT_TRUE(ending.exited) << "ended by signal " << ending.signal << ": " << ending.err;
    EXPECT_EQ(ending.status, 3);
    EXPECT_NE(ending.err.find("Background work did not end within 0.5 s"), std::string::npos) << ending.err;
    EXPECT_EQ(ending.out.find("exit handlers ran"), std::string::npos) << ending.out;
    EXPECT_EQ(ending.out.find("endProcessWork returned"), std::string::npos) << ending.out;
    const auto stored = platform::json::parse(testing_support::readFile(defaults));
    ASSERT_TRUE(stored) << "no user defaults were written";
    EXPECT_EQ(stored->value("choice", ""), "kept");
    testing_support::removeFolder(dir);
}
