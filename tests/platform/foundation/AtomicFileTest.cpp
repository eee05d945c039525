#include "platform/foundation/AtomicFile.hpp"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "support/RemoveFolder.hpp"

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
        testing_support::removeFolder(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { testing_support::removeFolder(folder_); }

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
    EXPECT_EQ(fs::status(nested.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all)
        << "a folder the write makes is its owner's only";
}

// What the app keeps is no other user's to list or fill: every folder made is owner-only, and
// a folder that exists keeps its permissions.
TEST_F(AtomicFileTest, FoldersAreMadeOwnerOnly) {
    fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    ASSERT_TRUE(platform::createOwnerOnlyFolders(folder_ / "Caches" / "cachedTiles" / "radar"));
    for (const auto& made :
         {folder_ / "Caches", folder_ / "Caches" / "cachedTiles", folder_ / "Caches/cachedTiles/radar"})
        EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all) << made;
    EXPECT_EQ(fs::status(folder_).permissions() & fs::perms::all,
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    ASSERT_TRUE(platform::createOwnerOnlyFolders(folder_ / "Caches")) << "an existing folder is no failure";

    std::ofstream(folder_ / "file") << "x";
    const auto refused = platform::createOwnerOnlyFolders(folder_ / "file" / "below");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().domain, platform::kAtomicFileErrorDomain);
}

// A kill during a write leaves its temporary file; the next start removes the leftovers of
// its own file that no running process is writing, and nothing else.
TEST_F(AtomicFileTest, LeftoverTemporariesOfDeadWritersAreRemoved) {
    const pid_t dead = ::fork();
    ASSERT_GE(dead, 0);
    if (dead == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(dead, nullptr, 0), dead);
    const auto file = folder_ / "UserDefaults.json";
    const auto temporary = [&](const std::string& name, pid_t pid, int n) {
        const auto path = folder_ / (name + ".tmp-" + std::to_string(pid) + "-" + std::to_string(n));
        std::ofstream(path) << "{";
        return path;
    };
    const auto killed = temporary("UserDefaults.json", dead, 3);
    const auto earlierSameId = temporary("UserDefaults.json", ::getpid(), 0);
    const auto beingWritten = temporary("UserDefaults.json", ::getppid(), 1);
    const auto otherFiles = temporary("Other.json", dead, 2);
    std::ofstream(folder_ / "UserDefaults.json.tmp-notes") << "kept";

    platform::removeLeftoverTemporaries(file);

    EXPECT_FALSE(fs::exists(killed));
    EXPECT_FALSE(fs::exists(earlierSameId));
    EXPECT_TRUE(fs::exists(beingWritten)) << "a running process's write goes on";
    EXPECT_TRUE(fs::exists(otherFiles)) << "another file's are its owner's to remove";
    EXPECT_TRUE(fs::exists(folder_ / "UserDefaults.json.tmp-notes"));
}

}  // namespace
