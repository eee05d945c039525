/*
 * Covers the push device token from its printed form to its file, and the centre that registers
 * the app and delivers payloads. Registration loads or creates the token under the device's data
 * directory and reports through handlers on a later turn of the main loop, so the tests drain the
 * loop before they look. Further tests damage the token file, make it impossible to write, and
 * feed the payload reader content it must refuse.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/analytics/ServiceRecord.hpp"
#include "platform/foundation/Device.hpp"
#include "platform/foundation/Error.hpp"
#include "platform/foundation/UnderlyingError.hpp"
#include "platform/push/DeviceToken.hpp"
#include "platform/push/PushCenter.hpp"
#include "support/MainLoopTest.hpp"

namespace {

using platform::push::DeviceToken;
using platform::push::PushCenter;

class PushTest : public testing_support::MainLoopTest {};

TEST(DeviceTokenTest, PrintedFormGroupsFourBytesInAngleBrackets) {
    // The byte strings are built with explicit lengths: the last one starts with a NUL byte, where
    // a plain C string would end.
    const std::pair<std::string, std::string> cases[] = {
        {"", "<>"},
        {std::string("\x01\xab", 2), "<01ab>"},
        {std::string("\x00\x11\x22\x33\x44\x55\x66\x77\x88", 9), "<00112233 44556677 88>"},
    };
    for (const auto& [bytes, printed] : cases) EXPECT_EQ(DeviceToken::printedForm(bytes), printed);

    std::string token;
    // The largest value is 31 * 7 + 3 = 220, so each one fits a byte. The first four are 3, 10, 17
    // and 24, which print as 03, 0a, 11 and 18.
    for (int i = 0; i < 32; ++i) token += static_cast<char>(i * 7 + 3);
    const auto printed = DeviceToken::printedForm(token);
    // The 32 bytes give 64 digits in eight groups, so there are seven spaces between them and a
    // bracket at either end.
    EXPECT_EQ(printed.size(), 1 + 64 + 7 + 1);
    // What the app delegate does with it: trim the brackets, drop the spaces.
    std::string text = printed.substr(1, printed.size() - 2);
    std::erase(text, ' ');
    EXPECT_EQ(text.size(), 64u);
    EXPECT_EQ(text.substr(0, 8), "030a1118");
}

TEST_F(PushTest, RegistrationHandsTheSameTokenToEveryRun) {
    std::vector<std::string> tokens;
    PushCenter::shared().setRegistrationHandlers([&](const std::string& t) { tokens.push_back(t); }, nullptr);
    PushCenter::shared().registerForRemoteNotifications();
    EXPECT_TRUE(tokens.empty()) << "the handler runs on a later turn of the main loop";
    loop().drain();
    ASSERT_EQ(tokens.size(), 1u);
    // The handler gets the raw bytes of the token, not its printed form.
    EXPECT_EQ(tokens[0].size(), DeviceToken::kLength);
    EXPECT_TRUE(PushCenter::shared().isRegisteredForRemoteNotifications());

    const auto file = PushCenter::tokenPath();
    EXPECT_EQ(file, tempDir_ / "push-device-token");
    // Masks out the group's bits and expects none of them: the group can neither read nor write
    // the token file.
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::group_all,
              std::filesystem::perms::none);
    EXPECT_EQ(DeviceToken::loadOrCreate(file).valueOr(""), tokens[0]) << "a later run reads the same token";

    const auto records = testing_support::readFile(tempDir_ / "push.jsonl");
    // Skips the opening bracket and takes the first group, four bytes as eight digits. A search
    // for the whole printed form would miss a token written without the spaces.
    std::string hex = DeviceToken::printedForm(tokens[0]).substr(1, 8);
    EXPECT_EQ(records.find(hex), std::string::npos) << "the token is never recorded";
}

TEST_F(PushTest, ADamagedTokenFileGetsAFreshToken) {
    const auto file = tempDir_ / "token";
    // Empty, too short, the right length but with a letter outside the hex digits, and two digits
    // short of 64.
    for (const std::string& damaged : std::vector<std::string>{"", "zz", std::string(64, 'g'), std::string(62, 'a')}) {
        std::ofstream(file, std::ios::trunc) << damaged;
        auto token = DeviceToken::loadOrCreate(file);
        ASSERT_TRUE(token) << damaged;
        EXPECT_EQ(token->size(), DeviceToken::kLength);
        // The second call reads the same token back, which shows that the fresh one replaced the
        // damaged content.
        EXPECT_EQ(DeviceToken::loadOrCreate(file).valueOr(""), *token);
    }
    // Directories cannot be created in /proc, so the write fails whoever runs the test.
    const auto unkept = DeviceToken::loadOrCreate("/proc/no-such-dir/token");
    ASSERT_FALSE(unkept) << "a token that cannot be kept";
    EXPECT_FALSE(unkept.error().description.empty()) << "the write's own error";
}

TEST_F(PushTest, ATokenThatCannotBeKeptFailsTheRegistrationWithItsCause) {
    // A data folder nothing can be made in: a file stands in its place.
    std::ofstream(tempDir_ / "a-file") << "x";
    // The token's path now leads through a plain file, so neither its folder nor the token can be
    // created.
    platform::Device::current().setDataDirectory(tempDir_ / "a-file");
    std::vector<platform::Error> failures;
    PushCenter::shared().setRegistrationHandlers([](const std::string&) { FAIL() << "no token was kept"; },
                                                 [&](const platform::Error& e) { failures.push_back(e); });
    PushCenter::shared().registerForRemoteNotifications();
    loop().drain();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].domain, "platform.push");
    // The registration reports an error in its own domain and carries the write's error inside, so
    // the cause is not lost.
    const auto cause = platform::underlyingError(failures[0]);
    ASSERT_TRUE(cause) << "the write's own error comes along";
    EXPECT_FALSE(cause->description.empty());
    EXPECT_FALSE(PushCenter::shared().isRegisteredForRemoteNotifications());
}

TEST_F(PushTest, PayloadsWaitForTheHandlerAndArriveInOrder) {
    std::vector<nlohmann::json> received;
    // Nobody has set a handler yet, so both payloads must be held until one is set below.
    PushCenter::shared().deliver({{"data", {{"notification_type", "text"}}}});
    PushCenter::shared().deliver({{"data", {{"notification_type", "weather"}}}});
    PushCenter::shared().setPayloadHandler([&](const nlohmann::json& p) { received.push_back(p); });
    loop().drain();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0]["data"]["notification_type"], "text");
    EXPECT_EQ(received[1]["data"]["notification_type"], "weather");
}

// The reader accepts a file whose content is a JSON object. An array, a cut-off object, an empty
// file and two mebibytes of spaces are refused, as is nesting too deep to build.
TEST_F(PushTest, PayloadFilesMustHoldAnObject) {
    const struct {
        std::string content;
        bool ok;
    } cases[] = {
        {R"({"aps": {"alert": "x"}, "data": {}})", true},
        {R"([1, 2])", false},
        {R"({"aps": )", false},
        {"", false},
        {std::string(2 << 20, ' '), false},
        // Taken as the object before the NUL byte.
        {std::string("{\"aps\": {\"alert\": \"x\"}, \"data\": {}}\0\x01garbage]", 45), false},
        // 200 KB nested 100,000 deep: refused whole, never built.
        {R"({"aps": {}, "data": {"x": )" + std::string(100'000, '[') + std::string(100'000, ']') + "}}", false}};
    for (const auto& c : cases) {
        const auto file = tempDir_ / "payload.json";
        // The path is reused, so the file is cut to nothing first. The temporary stream closes at
        // the end of the statement, before the file is read.
        std::ofstream(file, std::ios::trunc) << c.content;
        auto payload = PushCenter::readPayloadFile(file);
        // The message shows 20 characters at most, since some cases hold hundreds of kilobytes or
        // more.
        EXPECT_EQ(payload.ok(), c.ok) << c.content.substr(0, 20);
        // The error is read only when there is one. A payload accepted by mistake has already been
        // reported above.
        if (!c.ok && !payload.ok()) {
            EXPECT_EQ(payload.error().domain, "platform.push");
        }
    }
}

}  // namespace
