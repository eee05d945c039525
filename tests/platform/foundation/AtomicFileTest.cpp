#include "platform/foundation/AtomicFile.hpp"

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class AtomicFileTest : public testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("atomic-file-" + std::to_string(::getpid()) + "-" +
                                               testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::size_t entries() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()));
    }

    fs::path folder_;
};

TEST_F(AtomicFileTest, ReplacesTheWholeFileDurablyOrNot) {
    const auto file = folder_ / "prefs.json";
    for (const bool durable : {false, true}) {
        SCOPED_TRACE(durable);
        platform::AtomicWriteOptions options;
        options.durable = durable;
        ASSERT_TRUE(platform::writeFileAtomically(file, "first, and longer than the second", options));
        ASSERT_TRUE(platform::writeFileAtomically(file, "second", options));
        EXPECT_EQ(readFile(file), "second");
        EXPECT_EQ(entries(), 1u);
    }
}

// A full disk stands for every failure while writing: the file stays as it was and no
// temporary file is left behind.
TEST_F(AtomicFileTest, AFailedWriteLeavesThePreviousFileIntact) {
    const auto file = folder_ / "favourites.json";
    ASSERT_TRUE(platform::writeFileAtomically(file, "[\"kept\"]"));

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = saved;
    tight.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    const auto result = platform::writeFileAtomically(file, std::string(4096, 'x'), {true, std::nullopt, false});
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().domain, platform::kAtomicFileErrorDomain);
    EXPECT_EQ(readFile(file), "[\"kept\"]");
    EXPECT_EQ(entries(), 1u);
}

// A folder's owner removes what a write cut short by a crash left, and nothing else.
TEST(AtomicFileNames, TemporaryFilesAreRecognisedByTheirWholeSuffix) {
    struct Row {
        const char* name;
        bool temporary;
    };
    for (const Row& row : {Row{"prefs.json.tmp-4242-0", true}, Row{"0123abcd.tmp-1-17", true}, Row{"prefs.json", false},
                           Row{".tmp-1-2", false}, Row{"a.tmp-1-", false}, Row{"a.tmp--2", false},
                           Row{"a.tmp-12-3x", false}, Row{"a.tmp.12-3", false}})
        EXPECT_EQ(platform::isAtomicWriteTemporary(row.name), row.temporary) << row.name;
}

TEST_F(AtomicFileTest, FolderAndPermissionRules) {
    const auto nested = folder_ / "missing" / "token";
    EXPECT_FALSE(platform::writeFileAtomically(nested, "abc")) << "a missing folder fails unless asked for";
    EXPECT_FALSE(fs::exists(nested.parent_path()));

    platform::AtomicWriteOptions options;
    options.createFolder = true;
    options.permissions = fs::perms::owner_read | fs::perms::owner_write;
    ASSERT_TRUE(platform::writeFileAtomically(nested, "abc", options));
    EXPECT_EQ(readFile(nested), "abc");
    EXPECT_EQ(fs::status(nested).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
