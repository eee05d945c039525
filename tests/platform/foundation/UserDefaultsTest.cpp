#include <unistd.h>

#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "platform/foundation/AtomicFile.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/foundation/JsonLimits.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/RegularFile.hpp"
#include "platform/foundation/UserDefaults.hpp"
#include "support/MainLoopTest.hpp"
#include "support/RemoveFolder.hpp"

using platform::UserDefaults;

class UserDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override { dir_ = testing_support::makeTempDir("defaults"); }
    void TearDown() override { testing_support::removeFolder(dir_); }
    std::filesystem::path file() const { return dir_ / "prefs" / "UserDefaults.json"; }
    std::filesystem::path dir_;
};

TEST_F(UserDefaultsTest, TypedValuesRoundTripThroughTheFile) {
    auto date = platform::dateFromSecondsSince1970(1'700'000'000.5);
    {
        UserDefaults d(file());
        d.setBool("com.morlun.morlunnews.NightMode", true);
        d.setInteger("FontSize", 18);
        d.setDouble("Transparency", 0.75);
        d.setString("Station", "QZX");
        d.setObject("Playlist", nlohmann::json::array({"1-2", "3-4"}));
        d.setObject("Dict", {{"a", 1}});
        d.setDate("LastUpdate", date);
        d.setData("Token", std::string("\x00\xff\x10", 3));
        ASSERT_TRUE(d.synchronize());
    }
    UserDefaults d(file());
    EXPECT_TRUE(d.boolForKey("com.morlun.morlunnews.NightMode"));
    EXPECT_EQ(d.integerForKey("FontSize"), 18);
    EXPECT_DOUBLE_EQ(d.doubleForKey("Transparency"), 0.75);
    EXPECT_EQ(d.stringForKey("Station"), "QZX");
    EXPECT_EQ(d.arrayForKey("Playlist").size(), 2u);
    EXPECT_EQ(d.dictionaryForKey("Dict")["a"], 1);
    EXPECT_TRUE(d.dictionaryForKey("LastUpdate").is_null());
    ASSERT_TRUE(d.dateForKey("LastUpdate"));
    EXPECT_NEAR(platform::secondsSince1970(*d.dateForKey("LastUpdate")), 1'700'000'000.5, 1e-3);
    EXPECT_EQ(d.dataForKey("Token"), std::string("\x00\xff\x10", 3));
    EXPECT_FALSE(d.hasKey("Missing"));
    EXPECT_EQ(d.integerForKey("Missing"), 0);
    EXPECT_FALSE(d.stringForKey("Missing"));
}

TEST_F(UserDefaultsTest, UnsynchronizedValuesAreWrittenWhenTheStoreGoesAway) {
    { UserDefaults(file()).setString("k", "v"); }
    EXPECT_EQ(UserDefaults(file()).stringForKey("k"), "v");
}

TEST_F(UserDefaultsTest, WriteLeavesNoTemporaryFilesBehind) {
    UserDefaults d(file());
    for (int i = 0; i < 5; ++i) {
        d.setInteger("n", i);
        ASSERT_TRUE(d.synchronize());
    }
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(file().parent_path())) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST_F(UserDefaultsTest, CorruptFileIsMovedAsideAndStoreStartsEmpty) {
    std::filesystem::create_directories(file().parent_path());
    std::ofstream(file()) << "{\"truncated\": [1, 2";
    platform::LogCapture logs;
    UserDefaults d(file());
    EXPECT_TRUE(d.allKeys().empty());
    EXPECT_TRUE(std::filesystem::exists(file().string() + ".corrupt"));
    EXPECT_FALSE(logs.lines().empty());
    d.setString("fresh", "start");
    EXPECT_TRUE(d.synchronize());
    EXPECT_EQ(UserDefaults(file()).stringForKey("fresh"), "start");
}

TEST_F(UserDefaultsTest, TheFileIsCompactAndADeepOneIsSetAside) {
    {
        UserDefaults d(file());
        d.setObject("Nested", nlohmann::json::parse(R"({"a": {"b": {"c": [1, 2]}}})"));
        d.setObject("Far", nlohmann::json{{"$date", 1e300}});
        ASSERT_TRUE(d.synchronize());
        EXPECT_FALSE(d.dateForKey("Far")) << "a date no date holds reads as unset";
    }
    EXPECT_EQ(testing_support::readFile(file()).find('\n'), std::string::npos) << "written without indentation";

    std::ofstream(file(), std::ios::trunc)
        << "{\"deep\": " << std::string(30'000, '[') << std::string(30'000, ']') << "}";
    platform::LogCapture logs;
    UserDefaults d(file());
    EXPECT_TRUE(d.allKeys().empty());
    EXPECT_TRUE(std::filesystem::exists(file().string() + ".corrupt")) << "kept for inspection";
}

// A value nested `levels` deep: arrays inside arrays around a number.
nlohmann::json nestedValue(std::size_t levels) {
    nlohmann::json value = 1;
    for (std::size_t i = 0; i < levels; ++i) value = nlohmann::json::array({std::move(value)});
    return value;
}

// The store writes only what its own reader takes back: a value as deep as the file can hold
// is kept across a restart; one a level deeper is refused (the key keeps its value), so the
// next start does not find a file it must set aside with every choice in it. Text that is not
// UTF-8 is written with replacement characters rather than failing the whole save.
TEST_F(UserDefaultsTest, WhatIsStoredIsReadBackByTheNextStart) {
    const auto deepest = nestedValue(UserDefaults::kMaxValueDepth);
    const auto tooDeep = nestedValue(UserDefaults::kMaxValueDepth + 1);
    EXPECT_TRUE(UserDefaults::checkStorable(deepest));
    ASSERT_FALSE(UserDefaults::checkStorable(tooDeep));
    EXPECT_NE(UserDefaults::checkStorable(tooDeep).error().description.find("nested more than 127 levels"),
              std::string::npos);
    {
        UserDefaults d(file());
        d.setString("Playlist", "kept");
        d.setObject("Deepest", deepest);
        d.setString("Refused", "before");
        platform::LogCapture logs;
        d.setObject("Refused", tooDeep);
        EXPECT_EQ(d.stringForKey("Refused"), "before");
        EXPECT_FALSE(logs.lines().empty()) << "a refused value is told";
        d.setString("Typed", "caf\xe9");
        ASSERT_TRUE(d.synchronize());
    }
    UserDefaults d(file());
    EXPECT_FALSE(std::filesystem::exists(file().string() + ".corrupt"));
    EXPECT_EQ(d.stringForKey("Playlist"), "kept");
    EXPECT_EQ(d.objectForKey("Deepest"), deepest);
    EXPECT_EQ(d.stringForKey("Refused"), "before");
    EXPECT_EQ(d.stringForKey("Typed"), "caf\uFFFD");
}

// A save that fails (here the store's folder is a file, as good as a full disk to a write)
// asks the owner to make room and tries once more; a failure the second try did not mend is
// reported once, until a save succeeds again. Nothing changed in between is lost.
TEST_F(UserDefaultsTest, AFailedSaveMakesRoomTriesAgainAndIsReportedOncePerEpisode) {
    const auto blocker = file().parent_path();
    const auto block = [&] {
        testing_support::removeFolder(blocker);
        std::ofstream(blocker) << "full";
    };
    block();
    UserDefaults d(file());
    int roomMade = 0;
    bool roomHelps = false;
    std::vector<platform::Error> reports;
    d.setWriteFailureHandling({[&] {
                                   ++roomMade;
                                   if (roomHelps) std::filesystem::remove(blocker);
                               },
                               [&](const platform::Error& error) { reports.push_back(error); }});

    d.setString("Playlist", "first");
    EXPECT_FALSE(d.synchronize());
    d.setString("Favourites", "second");
    EXPECT_FALSE(d.synchronize());
    EXPECT_EQ(roomMade, 2) << "every failed save asks for room";
    ASSERT_EQ(reports.size(), 1u) << "told once for the episode";
    EXPECT_EQ(reports[0].domain, platform::kAtomicFileErrorDomain);

    roomHelps = true;
    d.setString("Theme", "third");
    EXPECT_TRUE(d.synchronize()) << "the second try after making room";
    EXPECT_EQ(roomMade, 3);
    UserDefaults reread(file());
    EXPECT_EQ(reread.stringForKey("Playlist"), "first");
    EXPECT_EQ(reread.stringForKey("Favourites"), "second");
    EXPECT_EQ(reread.stringForKey("Theme"), "third");

    roomHelps = false;
    block();
    d.setString("Playlist", "fourth");
    EXPECT_FALSE(d.synchronize());
    EXPECT_EQ(reports.size(), 2u) << "a new episode is told again";
}

// The store reads and writes files within two bounds: their size, and the values they hold (a
// file within the size made of tiny values built many times its size in values: 16 MB of them
// took 659 MB to read). A file past either found at the start is set aside, the log naming the
// limit (one of a gigabyte was read whole, and copied twice); a save that would write one fails
// as a full disk's does and is told, the last file kept: the next start would set it aside with
// every choice in it.
TEST_F(UserDefaultsTest, AStorePastItsBoundsIsSetAsideAndNeverWritten) {
    // A list of zeros under "kept": the store's object and the list make two values more.
    const auto storeOf = [](std::size_t zeros) {
        std::string text = R"({"kept": [)";
        for (std::size_t i = 0; i < zeros; ++i) text += i == 0 ? "0" : ",0";
        return text + "]}";
    };
    std::filesystem::create_directories(file().parent_path());
    std::ofstream(file()) << storeOf(UserDefaults::kMaxValues - 2);
    ASSERT_LT(std::filesystem::file_size(file()), UserDefaults::kMaxFileBytes);
    EXPECT_EQ(UserDefaults(file()).arrayForKey("kept").size(), UserDefaults::kMaxValues - 2) << "at the bound";

    struct Bound {
        const char* name;
        std::function<void()> plant;
        std::string logged;
        nlohmann::json tooMuch;
        long code;
    };
    const Bound bounds[] = {
        {"size",
         [&] {
             std::ofstream(file(), std::ios::trunc) << R"({"kept": 1})";
             std::filesystem::resize_file(file(), UserDefaults::kMaxFileBytes + 1);
         },
         "larger than " + std::to_string(UserDefaults::kMaxFileBytes) + " bytes",
         std::string(UserDefaults::kMaxFileBytes, 'x'), platform::kRegularFileTooLarge},
        {"values", [&] { std::ofstream(file(), std::ios::trunc) << storeOf(UserDefaults::kMaxValues - 1); },
         "more than " + std::to_string(UserDefaults::kMaxValues) + " values",
         nlohmann::json::array_t(UserDefaults::kMaxValues, 0), platform::json::kErrorTooManyValues},
    };
    for (const auto& bound : bounds) {
        SCOPED_TRACE(bound.name);
        bound.plant();
        {
            platform::LogCapture logs;
            UserDefaults d(file());
            EXPECT_TRUE(d.allKeys().empty());
            EXPECT_TRUE(std::filesystem::exists(file().string() + ".corrupt"));
            EXPECT_TRUE(logs.contains(bound.logged));
        }

        UserDefaults d(file());
        std::vector<platform::Error> reports;
        d.setWriteFailureHandling({nullptr, [&](const platform::Error& error) { reports.push_back(error); }});
        d.setString("Playlist", "kept");
        ASSERT_TRUE(d.synchronize());
        platform::LogCapture quiet;
        d.setObject("TooMuch", bound.tooMuch);
        EXPECT_FALSE(d.synchronize());
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].code, bound.code);
        EXPECT_EQ(UserDefaults(file()).stringForKey("Playlist"), "kept");
        EXPECT_FALSE(UserDefaults(file()).hasKey("TooMuch"));
        d.removeObjectForKey("TooMuch");
    }
}

TEST_F(UserDefaultsTest, OpeningRemovesTheTemporaryFileOfAWriteCutShort) {
    std::filesystem::create_directories(file().parent_path());
    std::ofstream(file()) << R"({"kept": 1})";
    // This process's id: in a container every launch may have the same one.
    const auto leftover = file().string() + ".tmp-" + std::to_string(::getpid()) + "-7";
    std::ofstream(leftover) << R"({"ke)";
    UserDefaults d(file());
    EXPECT_FALSE(std::filesystem::exists(leftover));
    EXPECT_EQ(d.integerForKey("kept"), 1);
}

TEST_F(UserDefaultsTest, AStoreWithoutAFileKeepsItsValuesInMemoryOnly) {
    platform::LogCapture log;
    {
        UserDefaults d;
        d.setString("Station", "QZX");
        EXPECT_EQ(d.stringForKey("Station"), "QZX");
        EXPECT_TRUE(d.synchronize()) << "nothing to write is no failure";
        d.reload();
        EXPECT_FALSE(d.hasKey("Station"));
        d.setBool("Dirty", true);
    }
    EXPECT_TRUE(log.lines().empty()) << "going away with changes writes nothing and reports nothing";
}
