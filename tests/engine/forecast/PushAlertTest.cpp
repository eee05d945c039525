/*
 * Runs the push-alert client against a small HTTP server on the loopback interface and checks both
 * the bytes it sends and the preferences it stores. The server thread records each complete
 * request before answering it, so a test that has seen the outcome can read the request back.
 * Registrations are asynchronous: the helper in the fixture runs the main loop until the callback
 * delivers a result. The tests follow the stored token through its life, from first registration
 * through refusal, replacement and removal, as it decides what the client sends next.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/forecast/push/formGET.hpp"
#include "engine/forecast/push/pushAlert.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/OperationQueue.hpp"
#include "platform/net/HttpClient.hpp"
#include "support/MainLoopTest.hpp"

namespace {

using engine::pushAlert;
using testing_support::fixturePath;
using testing_support::readFile;

const std::string kToken("\x01\xab\xcd\xef\x10\x20\x30\x40", 8);
// The length is given explicitly because the token has a zero byte, at which a plain C string
// would end.
const std::string kOtherToken("\xff\x00", 2);
// Only the Id ends up in the stored preferences, where it forms the pair with the token that marks
// a registration as done.
const nlohmann::json kLocation = {{"Id", "USIL0001"}, {"Latitude", "39.78"}, {"Longitude", "-89.65"}};

// One request as it arrived; contentType is empty when the header was absent, and body holds the
// raw bytes.
struct Received {
    std::string path, contentType, body;
};

/// The push-alert service on loopback, as a bare HTTP/1.1 server over a socket: HTTP
/// libraries read multipart bodies into parts, and this test needs the bytes as sent.
/// One request per connection; it records the request and answers with the chosen status.
class CaptureServer {
public:
    // Binds, listens and only then starts the thread, so accept has a listening socket and a
    // client that connects right after construction waits in the backlog.
    CaptureServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zero initialisation leaves the port at 0, which asks the system for a free one and keeps
        // parallel test runs from colliding.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        // Reads the address back to learn which port the system chose; baseUrl() depends on it.
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        ::listen(listener_, 8);
        thread_ = std::thread([this] { serve(); });
    }
    ~CaptureServer() { stop(); }
    // Shutting the socket down wakes the thread blocked in accept, which then fails and ends
    // serve(), so the join can return. Closing the socket alone isn't sure to wake it.
    void stop() {
        // Makes a second call harmless: TearDown and some tests stop the server before the
        // destructor does, and the descriptor must not be closed twice.
        if (!thread_.joinable()) return;
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        thread_.join();
    }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // Returns a copy made under the lock, so a test can inspect it while the server thread goes on
    // recording.
    std::vector<Received> received() {
        std::lock_guard lock(mutex_);
        return received_;
    }
    // Atomic because the test thread sets it while the server thread reads it. It applies to
    // requests answered after the change.
    std::atomic<int> status{200};

private:
    void serve() {
        // Connections are served one after another, so requests are recorded in the order in which
        // they were accepted.
        for (;;) {
            const int connection = ::accept(listener_, nullptr, nullptr);
            if (connection < 0) return;
            handle(connection);
            ::close(connection);
        }
    }
    // Reads one request, records it and replies. TCP may deliver it in pieces of any size, so data
    // is gathered until the headers and the announced body length are complete.
    void handle(int connection) {
        std::string data;
        char buffer[4096];
        std::size_t headerEnd = std::string::npos;
        std::size_t contentLength = 0;
        for (;;) {
            const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
            // If the client closes or the read fails before the request is complete, nothing is
            // recorded and no reply is sent.
            if (n <= 0) return;
            data.append(buffer, static_cast<std::size_t>(n));
            // Searches all the data gathered so far, so an end-of-headers mark split across two
            // reads is still found. Once found, the position and the length stay fixed. Without a
            // length header the body counts as empty.
            if (headerEnd == std::string::npos && (headerEnd = data.find("\r\n\r\n")) != std::string::npos)
                contentLength = std::stoul(header(data.substr(0, headerEnd), "content-length").value_or("0"));
            // The 4 is the length of the blank-line mark between headers and body.
            if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + contentLength) break;
        }
        const std::string head = data.substr(0, headerEnd);
        const auto firstSpace = head.find(' ');
        // The path is the text between the first and second space of the request line, so "POST /a
        // HTTP/1.1" gives "/a".
        Received request{head.substr(firstSpace + 1, head.find(' ', firstSpace + 1) - firstSpace - 1),
                         header(head, "content-type").value_or(""), data.substr(headerEnd + 4, contentLength)};
        const bool isPost = head.rfind("POST ", 0) == 0;
        {
            // The lock covers only the insertion, and this happens before the reply goes out, so a
            // finished request is already visible in received().
            std::lock_guard lock(mutex_);
            received_.push_back(std::move(request));
        }
        // Methods other than POST are recorded too but get 404 whatever the chosen status; the GET
        // test relies on this.
        const int code = isPost ? status.load() : 404;
        // Only a 200 has text in its body, so a refused request yields an empty reply.
        const std::string body = code == 200 ? "OK" : "";
        // The length tells the client where the body ends. The reply is sent with MSG_NOSIGNAL so
        // that a client that has already hung up doesn't end the test process with SIGPIPE.
        const std::string reply = "HTTP/1.1 " + std::to_string(code) +
                                  " X\r\nContent-Length: " + std::to_string(body.size()) +
                                  "\r\nConnection: close\r\n\r\n" + body;
        ::send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
    }
    // Finds a header by name. Only the names in the request are lowered, so the caller has to pass
    // the name in lower case. Lines without a colon are skipped, and spaces before the value are
    // dropped.
    static std::optional<std::string> header(const std::string& head, const std::string& name) {
        std::istringstream lines(head);
        std::string line;
        while (std::getline(lines, line)) {
            // getline removes the line feed but leaves the carriage return, which would otherwise
            // become part of the value.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const auto colon = line.find(':');
            if (colon == std::string::npos) continue;
            std::string key = line.substr(0, colon);
            // The cast is needed because tolower is undefined for negative char values.
            for (auto& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (key == name) return line.substr(line.find_first_not_of(' ', colon + 1));
        }
        return std::nullopt;
    }

    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
    // Guards received_, which the server thread writes and the test thread reads.
    std::mutex mutex_;
    std::vector<Received> received_;
};

class PushAlertTest : public testing_support::MainLoopTest {
protected:
    // The server is already running as a member, so its port is known when the addresses are
    // written into the configuration. The site code has slashes and dots on purpose, to show how
    // it is escaped in the path.
    void SetUp() override {
        MainLoopTest::SetUp();
        const auto base = server_.baseUrl() + "/pushalerts/";
        ASSERT_TRUE(settings_.parseConfig(
            "<Configuration><PushRegisterURL>" + base + "register</PushRegisterURL><PushUnregisterURL>" + base +
                "unregister</PushUnregisterURL><SiteCode>QZX/../x</SiteCode></Configuration>",
            false));
    }
    void TearDown() override {
        // Pending requests have to finish while the server still answers; stopping it first would
        // turn them into connection errors.
        client_.waitUntilAllOperationsAreFinished();
        server_.stop();
        MainLoopTest::TearDown();
    }
    std::vector<Received> received() { return server_.received(); }
    /// Registers and waits for the outcome.
    platform::Result<void> registerAndWait(const std::string& token, unsigned types, int frequency, float radius) {
        std::optional<platform::Result<void>> outcome;
        auto queued = client_.registerPushNotificationWithLocationForTypesWithFrequencyWithRadius(
            token, kLocation, types, frequency, radius, [&](platform::Result<void> result) { outcome = result; });
        // A request refused on the spot is returned at once instead of waiting for an outcome.
        if (!queued) return queued;
        // The callback writes to a local variable by reference, so this function has to stay until
        // it has run.
        EXPECT_TRUE(runUntil([&] { return outcome.has_value(); }));
        // If the wait ends without an outcome, the caller gets a test error instead of an
        // exception from an empty optional.
        return outcome.value_or(platform::Error{"test", 0, "no outcome"});
    }

    CaptureServer server_;
    engine::KZJSettings settings_;
    // Declared last because it is built from settings_, and so it is also destroyed before the
    // settings and the server.
    pushAlert client_{settings_, std::make_shared<platform::net::HttpClient>(nullptr)};
};

TEST_F(PushAlertTest, RegistrationBodyIsTheGoldenMultipartForm) {
    // The mask 7 has three bits set, and each bit makes its own request: 1 gives type "2", 2 gives
    // "3" and 4 gives "5".
    ASSERT_TRUE(registerAndWait(kToken, 7, 3, 2.5f));
    const auto requests = received();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].body, readFile(fixturePath("engine/forecast/register_body.golden")));
    EXPECT_EQ(requests[0].path, "/pushalerts/register/QZX%2F..%2Fx") << "the site code stays one path segment";
    EXPECT_EQ(requests[0].contentType,
              "multipart/form-data; boundary=---------------------------14737809831466499882746641449");
    // The types follow the mask's bits in order.
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string typePart = "name=\"typeId\"\r\n\r\n" + std::string(i == 0 ? "2" : i == 1 ? "3" : "5");
        EXPECT_NE(requests[i].body.find(typePart), std::string::npos) << i;
    }
    EXPECT_EQ(settings_.preferences().pushToken, kToken);
    EXPECT_EQ(settings_.preferences().pushLocation, "USIL0001");

    // The same pair again sends nothing.
    platform::LogCapture log;
    // The mask, frequency and radius differ from the first call, yet nothing is sent: only the
    // token and the location decide whether a registration counts as done.
    ASSERT_TRUE(registerAndWait(kToken, 1, 0, 0));
    EXPECT_EQ(received().size(), 3u);
    EXPECT_TRUE(log.contains("ALREADY registered PUSH to"));
    // This is the hexadecimal form of the token's first four bytes.
    EXPECT_FALSE(log.contains("01abcdef")) << "the device token is never logged";
}

TEST_F(PushAlertTest, LeavesOutFrequencyAndRangeWhenNotGiven) {
    // A frequency or radius of 0 means "not given", so neither field appears in the form.
    ASSERT_TRUE(registerAndWait(kToken, 1, 0, 0));
    const auto body = received().at(0).body;
    EXPECT_EQ(body.find("frequency"), std::string::npos);
    EXPECT_EQ(body.find("maxRange"), std::string::npos);
    const auto delimiter = pushAlert::formBoundary();
    // Fatal, because the subtraction in the next check would wrap around if the body were shorter
    // than the delimiter.
    ASSERT_GT(body.size(), delimiter.size());
    EXPECT_EQ(body.substr(body.size() - delimiter.size()), delimiter) << "ends with an ordinary delimiter";
    EXPECT_EQ(body.substr(0, delimiter.size()), delimiter) << "begins with a line end";
}

TEST_F(PushAlertTest, StoresTheTokenOnlyAfterTheServiceAcceptedIt) {
    server_.status = 500;
    std::atomic<int> notifications{0};
    // Starts with a marker so that an empty reply can be told from no notification at all.
    std::string reply = "unset";
    // The handle is kept in a variable for the whole test, so the observer is in place before the
    // first request.
    auto token = platform::observeNotification(platform::NotificationCenter::defaultCenter(),
                                               engine::gPostRequestFinishedWithResultNotification, nullptr,
                                               [&](const std::string& text) {
                                                   reply = text;
                                                   ++notifications;
                                               });
    const auto failed = registerAndWait(kToken, 1, 0, 0);
    ASSERT_FALSE(failed);
    EXPECT_NE(failed.error().description.find("500"), std::string::npos);
    EXPECT_EQ(notifications.load(), 1) << "a refused POST still reports its (empty) reply";
    EXPECT_EQ(reply, "");
    EXPECT_EQ(settings_.preferences().pushToken, std::nullopt);
    EXPECT_EQ(settings_.preferences().pushLocation, std::nullopt);

    // So the next attempt is made again rather than taken as done.
    server_.status = 200;
    ASSERT_TRUE(registerAndWait(kToken, 1, 0, 0));
    // One refused and one accepted request. Had the first attempt stored the pair, the second
    // would have sent nothing.
    EXPECT_EQ(received().size(), 2u);
    EXPECT_EQ(settings_.preferences().pushToken, kToken);
}

TEST_F(PushAlertTest, ANewTokenFirstUnregistersTheStoredOne) {
    ASSERT_TRUE(registerAndWait(kToken, 1, 0, 0));
    // The mask 3 stands for two types. The first finds the old token stored and unregisters it
    // before registering; by the second the old token is gone, so only a registration follows.
    // With the earlier request that makes four.
    ASSERT_TRUE(registerAndWait(kOtherToken, 3, 0, 0));
    const auto requests = received();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[1].path, "/pushalerts/unregister/QZX%2F..%2Fx");
    EXPECT_EQ(requests[1].body, readFile(fixturePath("engine/forecast/unregister_body.golden")));
    EXPECT_EQ(requests[2].path, "/pushalerts/register/QZX%2F..%2Fx");
    EXPECT_EQ(requests[3].path, "/pushalerts/register/QZX%2F..%2Fx") << "the second type finds no stale token";
    EXPECT_EQ(settings_.preferences().pushToken, kOtherToken);
}

TEST_F(PushAlertTest, UnregistrationWithoutATokenHasNoAddress) {
    ASSERT_TRUE(registerAndWait(kToken, 1, 0, 0));
    client_.unregisterPushNotification(std::nullopt);
    // The stored token is gone as soon as the call returns, before the request has been waited
    // for.
    EXPECT_EQ(settings_.preferences().pushToken, std::nullopt);
    client_.waitUntilAllOperationsAreFinished();
    const auto requests = received();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].body.find("address"), std::string::npos);
    // The "2" is the type that the mask 1 registered above.
    EXPECT_EQ(requests[1].body, pushAlert::unregistrationBody("2", std::nullopt));
}

TEST_F(PushAlertTest, RefusesWhatCannotBeRegistered) {
    // The four refusals are an empty token, a location without an Id, a value that isn't an
    // object, and an empty type mask. Each is reported by the return value.
    EXPECT_FALSE(client_.registerPushNotificationWithLocation("", kLocation));
    EXPECT_FALSE(client_.registerPushNotificationWithLocation(kToken, nlohmann::json{{"Latitude", "1"}}));
    EXPECT_FALSE(client_.registerPushNotificationWithLocation(kToken, nlohmann::json("not a location")));
    EXPECT_FALSE(
        client_.registerPushNotificationWithLocationForTypesWithFrequencyWithRadius(kToken, kLocation, 0, 0, 0))
        << "no type chosen: nothing is registered, so nothing may be stored";
    // Waiting first gives a request sent by mistake the time to arrive, so the empty list means
    // something.
    client_.waitUntilAllOperationsAreFinished();
    EXPECT_TRUE(received().empty());
    EXPECT_EQ(settings_.preferences().pushToken, std::nullopt);
}

TEST_F(PushAlertTest, NoServiceMeansAnErrorNotASilentStore) {
    // With the listener closed the connection itself fails, unlike the refused status above. The
    // fixture's later stop has no effect.
    server_.stop();
    const auto failed = registerAndWait(kToken, 1, 0, 0);
    ASSERT_FALSE(failed);
    EXPECT_EQ(settings_.preferences().pushToken, std::nullopt);
}

TEST_F(PushAlertTest, GetOperationAddsNothingAndReportsNothing) {
    std::atomic<int> notifications{0};
    auto token = platform::observeNotification(platform::NotificationCenter::defaultCenter(),
                                               engine::gPostRequestFinishedWithResultNotification, nullptr,
                                               [&](const std::string&) { ++notifications; });
    auto get = std::make_shared<engine::formGET>(server_.baseUrl() + "/pushalerts/register/QZX",
                                                 std::make_shared<platform::net::HttpClient>(nullptr));
    // Runs the operation directly, without a queue, and its results are read right after the call.
    get->start();
    EXPECT_FALSE(get->succeeded()) << "the service answers GET with 404";
    EXPECT_EQ(received().at(0).contentType, "") << "no form header";
    EXPECT_EQ(get->statusCode(), 404);
    // A refused POST still posts its reply as a notification; the GET operation posts none.
    EXPECT_EQ(notifications.load(), 0);
}

}  // namespace
