/*
 * Exercises atomic writes, private files, owner-only folders, setting aside and the removal of
 * leftover temporaries against a real temporary folder. The fixture gives each test an empty
 * folder of its own, and counting its entries reveals a temporary file that a write left behind.
 * Some tests change state of the whole process, namely the file size limit, a signal's handling
 * and the umask, and put it back before they end. Such a test must not share its process with
 * other threads that create or write files meanwhile.
 */
#include "platform/foundation/AtomicFile.hpp"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/PrivateFile.hpp"
#include "support/RemoveFolder.hpp"

namespace {

namespace fs = std::filesystem;

// Gives an empty string for a missing file as well as for an empty one, so a test that cares about
// the difference checks existence separately.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class AtomicFileTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep parallel runs apart, as in
        // "atomic-file-4242-FolderRules". Ids are reused, so a killed run may have left the same
        // folder; it is removed before the new one is made.
        folder_ = fs::temp_directory_path() / ("atomic-file-" + std::to_string(::getpid()) + "-" +
                                               testing::UnitTest::GetInstance()->current_test_info()->name());
        testing_support::removeFolder(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { testing_support::removeFolder(folder_); }

    // Counts hidden files and subfolders too, but does not descend. One entry after a write means
    // the target alone.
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
        // The shorter text goes over the longer one: a write in place without truncation would
        // leave the first text's tail behind "second".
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
    // Going past the file size limit raises SIGXFSZ, which by default kills the process. With the
    // signal ignored, the write call fails with an error instead, and that is the path under test.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The hard limit stays as saved, because an unprivileged
    // process could not raise it again afterwards.
    rlimit tight = saved;
    tight.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    // 4096 bytes against a limit of 64: at most the first 64 can reach the disk before a write
    // fails, so the failure comes with a partly written file.
    const auto result = platform::writeFileAtomically(file, std::string(4096, 'x'), {true, false});
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // The limit is lifted before the signal's handling returns, so no write can meet the limit
    // with the default action in force. Both come before the assertions, since a failing ASSERT
    // leaves the test at once and would keep the process limited.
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
    // A match needs a name, then ".tmp-", digits, a dash and digits up to the very end. The
    // rejected rows each break one part: "prefs.json" has no suffix, ".tmp-1-2" no name,
    // "a.tmp-1-" and "a.tmp--2" lack a number, "a.tmp-12-3x" runs on after it, and "a.tmp.12-3"
    // has a dot for the first dash.
    for (const Row& row : {Row{"prefs.json.tmp-4242-0", true}, Row{"0123abcd.tmp-1-17", true}, Row{"prefs.json", false},
                           Row{".tmp-1-2", false}, Row{"a.tmp-1-", false}, Row{"a.tmp--2", false},
                           Row{"a.tmp-12-3x", false}, Row{"a.tmp.12-3", false}})
        EXPECT_EQ(platform::isAtomicWriteTemporary(row.name), row.temporary) << row.name;
}

TEST_F(AtomicFileTest, FolderRules) {
    const auto nested = folder_ / "missing" / "token";
    EXPECT_FALSE(platform::writeFileAtomically(nested, "abc")) << "a missing folder fails unless asked for";
    // The refused write must not leave the folder behind as a side effect.
    EXPECT_FALSE(fs::exists(nested.parent_path()));

    platform::AtomicWriteOptions options;
    options.createFolder = true;
    ASSERT_TRUE(platform::writeFileAtomically(nested, "abc", options));
    EXPECT_EQ(readFile(nested), "abc");
    // The mask keeps the nine read, write and execute bits, so a set-group-ID bit that a new
    // folder can inherit from its parent does not disturb the comparison.
    EXPECT_EQ(fs::status(nested.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all)
        << "a folder the write makes is its owner's only";
}

// Sets the process's umask for the scope.
class Umask {
public:
    // The umask can only be read by setting it, so the one call both installs the new mask and
    // yields the old one to restore.
    explicit Umask(mode_t mask) : saved_(::umask(mask)) {}
    ~Umask() { ::umask(saved_); }

private:
    mode_t saved_;
};

// Looks at the entry itself and not through a link, so a link in a file's place cannot pass with
// its target's permissions.
fs::perms permissionsOf(const fs::path& path) {
    return fs::symlink_status(path).permissions() & fs::perms::all;
}

// Every file the app writes is its owner's only, in a folder anyone may read (a data folder
// the user made 0755) and under any umask: written whole, appended to, or found with wider
// permissions than that (an earlier version's file). The files were 0666 less the umask.
TEST_F(AtomicFileTest, EveryFileWrittenIsPrivateWhateverTheFolderAndTheUmask) {
    fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
    // Mask 0 holds nothing back, so a file asked for as 0666 would be open to everyone. Mask 0277
    // takes even the owner's write bit: a file created as 0600 comes out 0400. Passing the right
    // mode at creation is therefore not enough to pass for all three.
    for (const mode_t mask : {mode_t{022}, mode_t{0}, mode_t{0277}}) {
        SCOPED_TRACE("umask " + std::to_string(mask));
        const Umask umask(mask);
        const auto whole = folder_ / "UserDefaults.json";
        ASSERT_TRUE(platform::writeFileAtomically(whole, "{}"));
        EXPECT_EQ(permissionsOf(whole), platform::kPrivateFilePermissions);

        const auto appended = folder_ / "analytics.jsonl";
        // The first round creates the file and the second opens an existing one; both must end
        // with the same permissions.
        for (int line = 0; line < 2; ++line) {
            const int fd = platform::openPrivateFile(appended, O_WRONLY | O_APPEND | O_CREAT);
            ASSERT_GE(fd, 0);
            EXPECT_EQ(::write(fd, "{}\n", 3), 3);
            ::close(fd);
            EXPECT_EQ(permissionsOf(appended), platform::kPrivateFilePermissions);
        }
        // Widened to 0646, which the umask does not affect. The open below writes nothing, so the
        // narrowing has to come from opening alone.
        fs::permissions(appended, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                      fs::perms::others_read | fs::perms::others_write);
        const int fd = platform::openPrivateFile(appended, O_WRONLY | O_APPEND | O_CREAT);
        ASSERT_GE(fd, 0);
        ::close(fd);
        EXPECT_EQ(permissionsOf(appended), platform::kPrivateFilePermissions) << "a file found wider is narrowed";
        EXPECT_EQ(readFile(appended), "{}\n{}\n");
        // Removed so that the next mask starts by creating the file again, and so that the content
        // check finds exactly two lines each time.
        fs::remove(appended);
    }
}

// The open is a writer's and never waits nor follows a link: a FIFO or a link in a file's
// place is left as it is.
TEST_F(AtomicFileTest, APrivateFileOpensNoFifoAndFollowsNoLink) {
    const auto elsewhere = folder_ / "elsewhere";
    std::ofstream(elsewhere) << "kept";
    // The wide permissions are the witness: had the open followed the link, it would have narrowed
    // this file, as it does others found wider.
    fs::permissions(elsewhere, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    fs::create_symlink(elsewhere, folder_ / "link");
    EXPECT_LT(platform::openPrivateFile(folder_ / "link", O_WRONLY | O_APPEND | O_CREAT), 0);
    EXPECT_EQ(permissionsOf(elsewhere), fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);

    // A plain open of a FIFO for writing blocks until a reader comes, so a mistake here would hang
    // the test rather than fail it.
    ASSERT_EQ(::mkfifo((folder_ / "fifo").c_str(), 0644), 0);
    const int fd = platform::openPrivateFile(folder_ / "fifo", O_WRONLY | O_APPEND | O_CREAT);
    EXPECT_LT(fd, 0) << "a FIFO with no reader is not waited for";
    if (fd >= 0) ::close(fd);
}

// What stands where a kept file must be written anew, of any kind, is moved aside, replacing
// what was set aside before, whatever that is.
TEST_F(AtomicFileTest, WhatStandsInAKeptFilesPlaceIsSetAside) {
    const auto file = folder_ / "push-device-token";
    const auto aside = folder_ / "push-device-token.corrupt";
    EXPECT_TRUE(platform::setAside(file)) << "nothing there is no failure";
    EXPECT_FALSE(fs::exists(fs::symlink_status(aside)));

    // The folder is made with something inside on purpose: a rename cannot replace a folder that
    // is not empty, so what was set aside earlier has to be cleared first.
    const auto plantFolder = [&] { fs::create_directories(file / "inside"); };
    const auto plantFile = [&] { std::ofstream(file) << "zz"; };
    const auto plantFifo = [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); };
    // The link's target does not exist. A check that follows links would report nothing there,
    // hence symlink_status in the checks below.
    const auto plantLink = [&] { fs::create_symlink(folder_ / "nowhere", file); };
    // The order matters, as each row's entry is what the next one must replace: folder over
    // folder, file over folder, FIFO over file, link over FIFO, and folder over link.
    for (const auto& [plant, kind] :
         std::vector<std::pair<std::function<void()>, fs::file_type>>{{plantFolder, fs::file_type::directory},
                                                                      {plantFolder, fs::file_type::directory},
                                                                      {plantFile, fs::file_type::regular},
                                                                      {plantFifo, fs::file_type::fifo},
                                                                      {plantLink, fs::file_type::symlink},
                                                                      {plantFolder, fs::file_type::directory}}) {
        plant();
        ASSERT_TRUE(platform::setAside(file));
        EXPECT_FALSE(fs::exists(fs::symlink_status(file)));
        EXPECT_EQ(fs::symlink_status(aside).type(), kind);
        // Shows that the place is usable again: the write succeeds where, for instance, a folder
        // stood.
        ASSERT_TRUE(platform::writeFileAtomically(file, "token"));
        EXPECT_EQ(readFile(file), "token");
        // Frees the name for the next row, whose planting would otherwise meet the token file.
        fs::remove(file);
    }
}

// What the app keeps is no other user's to list or fill: every folder made is owner-only, and
// a folder that exists keeps its permissions.
TEST_F(AtomicFileTest, FoldersAreMadeOwnerOnly) {
    // Group access makes the existing folder differ from owner-only, so a call that tightened it
    // would show in the check below.
    fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    ASSERT_TRUE(platform::createOwnerOnlyFolders(folder_ / "Caches" / "cachedTiles" / "radar"));
    for (const auto& made :
         {folder_ / "Caches", folder_ / "Caches" / "cachedTiles", folder_ / "Caches/cachedTiles/radar"})
        EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all) << made;
    EXPECT_EQ(fs::status(folder_).permissions() & fs::perms::all,
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    ASSERT_TRUE(platform::createOwnerOnlyFolders(folder_ / "Caches")) << "an existing folder is no failure";

    // A regular file in the middle of the path: no folder can be made below it, and the call must
    // report that.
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
    // The child leaves through _exit, so it neither runs the test program's exit handlers nor
    // flushes its copies of buffered output.
    if (dead == 0) ::_exit(0);
    // Waiting also reaps the child. Until then its id would still belong to a zombie, and a probe
    // for a running process could find it.
    ASSERT_EQ(::waitpid(dead, nullptr, 0), dead);
    const auto file = folder_ / "UserDefaults.json";
    // Builds names such as "UserDefaults.json.tmp-4242-3", holding a lone brace like JSON cut
    // short.
    const auto temporary = [&](const std::string& name, pid_t pid, int n) {
        const auto path = folder_ / (name + ".tmp-" + std::to_string(pid) + "-" + std::to_string(n));
        std::ofstream(path) << "{";
        return path;
    };
    const auto killed = temporary("UserDefaults.json", dead, 3);
    // This process has written no such file here, so its own id on a temporary means an earlier
    // process had the same id, as happens where ids start over.
    const auto earlierSameId = temporary("UserDefaults.json", ::getpid(), 0);
    // The parent's id belongs to another process that is running.
    const auto beingWritten = temporary("UserDefaults.json", ::getppid(), 1);
    const auto otherFiles = temporary("Other.json", dead, 2);
    // Shares the prefix but has no numbers after it, so a cleanup that matched on ".tmp-" alone
    // would wrongly delete it.
    std::ofstream(folder_ / "UserDefaults.json.tmp-notes") << "kept";

    platform::removeLeftoverTemporaries(file);

    EXPECT_FALSE(fs::exists(killed));
    EXPECT_FALSE(fs::exists(earlierSameId));
    EXPECT_TRUE(fs::exists(beingWritten)) << "a running process's write goes on";
    EXPECT_TRUE(fs::exists(otherFiles)) << "another file's are its owner's to remove";
    EXPECT_TRUE(fs::exists(folder_ / "UserDefaults.json.tmp-notes"));
}

}  // namespace
