// Reading the files the app keeps: what may stand in a file's place, the readers' bounds.
#include "platform/foundation/RegularFile.hpp"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "support/MainLoopTest.hpp"
#include "support/RemoveFolder.hpp"

namespace {

namespace fs = std::filesystem;

constexpr char kKept[] = "what the app keeps\n";

void writeFile(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

class RegularFileTest : public testing::Test {
protected:
    void SetUp() override { folder_ = testing_support::makeTempDir("regular-file"); }
    void TearDown() override {
        if (socket_ >= 0) ::close(socket_);
        testing_support::removeFolder(folder_);
    }

    // A listening-less Unix socket bound at `path`; false when the name is too long for one.
    bool bindSocket(const fs::path& path) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.string().size() >= sizeof address.sun_path) return false;
        std::strcpy(address.sun_path, path.c_str());
        socket_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        return socket_ >= 0 && ::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }

    fs::path folder_;
    int socket_ = -1;
};

// Only a regular file is opened, or what a symbolic link leads to when that is one; anything
// else is refused at once, each kind with its code. Opening a FIFO waited for a writer that
// never came (a hang shows as the test's time-out).
TEST_F(RegularFileTest, OpensOnlyARegularFileAndSaysWhatElseStoodThere) {
    writeFile(folder_ / "kept", kKept);
    writeFile(folder_ / "empty", "");
    ASSERT_EQ(::mkfifo((folder_ / "fifo").c_str(), 0600), 0);
    fs::create_directory(folder_ / "folder");
    fs::create_symlink(folder_ / "kept", folder_ / "link-to-kept");
    fs::create_symlink(folder_ / "fifo", folder_ / "link-to-fifo");
    fs::create_symlink(folder_ / "gone", folder_ / "link-to-nothing");
    ASSERT_TRUE(bindSocket(folder_ / "socket"));

    constexpr long kOpened = 0;
    const struct {
        fs::path path;
        long code;
        std::size_t size;
    } cases[] = {
        {folder_ / "kept", kOpened, sizeof kKept - 1},
        {folder_ / "empty", kOpened, 0},
        {folder_ / "link-to-kept", kOpened, sizeof kKept - 1},
        {folder_ / "missing", platform::kRegularFileMissing, 0},
        {folder_ / "link-to-nothing", platform::kRegularFileMissing, 0},
        {folder_ / "fifo", platform::kRegularFileNotRegular, 0},
        {folder_ / "link-to-fifo", platform::kRegularFileNotRegular, 0},
        {folder_ / "folder", platform::kRegularFileNotRegular, 0},
        {folder_ / "socket", platform::kRegularFileNotRegular, 0},
        {"/dev/null", platform::kRegularFileNotRegular, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.filename().string());
        const auto file = platform::RegularFile::open(c.path);
        if (c.code == kOpened) {
            ASSERT_TRUE(file) << file.error().description;
            EXPECT_EQ(file->size(), c.size);
        } else {
            ASSERT_FALSE(file);
            EXPECT_EQ(file.error().domain, platform::kRegularFileErrorDomain);
            EXPECT_EQ(file.error().code, c.code) << file.error().description;
            EXPECT_NE(file.error().description.find(c.path.string()), std::string::npos) << file.error().description;
        }
    }
}

// A read takes what was asked for, fewer bytes only at the file's end; the file stays open
// with the object it was moved to.
TEST_F(RegularFileTest, ReadsInPiecesToTheEndAndMovesWithItsObject) {
    writeFile(folder_ / "kept", kKept);
    auto opened = platform::RegularFile::open(folder_ / "kept");
    ASSERT_TRUE(opened);
    platform::RegularFile file = std::move(*opened);
    EXPECT_EQ(opened->size(), 0u);
    std::string read;
    char piece[5];
    for (;;) {
        const auto count = file.read(piece, sizeof piece);
        ASSERT_TRUE(count);
        read.append(piece, *count);
        if (*count < sizeof piece) break;
    }
    EXPECT_EQ(read, kKept);
    const auto atEnd = file.read(piece, sizeof piece);
    ASSERT_TRUE(atEnd);
    EXPECT_EQ(*atEnd, 0u);
}

// A file is read whole up to the reader's bound, and refused past it before a byte is read:
// a gigabyte in a file's place (sparse, so the test costs no disk) costs no memory.
TEST_F(RegularFileTest, ReadsAWholeFileUpToItsBoundOnly) {
    const std::string hundred(100, 'k');
    const struct {
        const char* name;
        std::uintmax_t size;
        std::size_t bound;
        bool read;
    } cases[] = {
        {"empty", 0, 0, true},
        {"at the bound", 100, 100, true},
        {"a byte past it", 101, 100, false},
        {"a gigabyte", std::uintmax_t{1} << 30, 100, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = folder_ / c.name;
        writeFile(file, hundred.substr(0, std::min<std::uintmax_t>(c.size, hundred.size())));
        fs::resize_file(file, c.size);
        const auto bytes = platform::readRegularFile(file, c.bound);
        if (c.read) {
            ASSERT_TRUE(bytes) << bytes.error().description;
            EXPECT_EQ(*bytes, hundred.substr(0, c.size));
        } else {
            ASSERT_FALSE(bytes);
            EXPECT_EQ(bytes.error().code, platform::kRegularFileTooLarge);
            EXPECT_NE(bytes.error().description.find("larger than " + std::to_string(c.bound) + " bytes"),
                      std::string::npos)
                << bytes.error().description;
        }
    }
    ASSERT_EQ(::mkfifo((folder_ / "fifo").c_str(), 0600), 0);
    const auto fifo = platform::readRegularFile(folder_ / "fifo", 100);
    ASSERT_FALSE(fifo);
    EXPECT_EQ(fifo.error().code, platform::kRegularFileNotRegular);
}

// A file may hold more when it is read than its size said when it was opened: a file another
// process appends to, or one the kernel makes as it is read. The files of /proc are the second
// kind, with a size of 0: read whole within the bound, and refused once the read passes it.
TEST_F(RegularFileTest, AFileThatGrowsWhileReadIsReadWithinTheBoundOnly) {
    const fs::path status = "/proc/self/status";
    const auto opened = platform::RegularFile::open(status);
    ASSERT_TRUE(opened) << opened.error().description;
    ASSERT_EQ(opened->size(), 0u) << "not a file whose size says nothing of what it holds";

    const auto whole = platform::readRegularFile(status, 1 << 20);
    ASSERT_TRUE(whole) << whole.error().description;
    EXPECT_EQ(whole->rfind("Name:", 0), 0u) << *whole;
    EXPECT_TRUE(whole->ends_with('\n'));

    const auto bounded = platform::readRegularFile(status, 16);
    ASSERT_FALSE(bounded);
    EXPECT_EQ(bounded.error().code, platform::kRegularFileTooLarge);
}

}  // namespace
