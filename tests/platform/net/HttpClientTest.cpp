/*
 * Runs an HTTP client against a real server on the loopback address and checks what comes back,
 * both through a completion and through a blocking call. The fixture registers the server's
 * routes, starts it and builds a fresh client for each test; a test then builds a request from a
 * path and compares the reply or error. Slow replies are held at a gate shared by the handler and
 * the test, so a test decides when, or whether, they go out. Tear-down must open that gate before
 * it ends the client and the server. Cases the shared server cannot play, such as a reset
 * connection or an untrusted certificate, bring their own server.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include "Fetch.hpp"
#include "cli/demo/DemoHostileReplies.hpp"
#include "platform/foundation/OperationQueue.hpp"
#include "platform/foundation/WorkerPool.hpp"
#include "platform/net/CookieStorage.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/net/UrlCache.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoopTest.hpp"

using namespace platform::net;
using net_testing::fetch;

namespace {

/// Holds a handler back until the test lets it go, so slow replies cost no fixed sleep. The
/// bound is one only a broken run meets: a reply let go early would answer a request the
/// test still counts as under way (a cancelled one, on a busy machine).
class Gate {
public:
    // The flag is tested under the lock, so a handler that arrives after open() passes at once and
    // a stray wake-up does not let it through. When the 60 seconds run out it returns just as if
    // the gate had opened.
    void wait() {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(60), [&] { return open_; });
    }
    // Opening is one-way and wakes all waiting handlers together. A second call changes nothing,
    // so TearDown can open a gate that the test has already opened.
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
};

/// A key and a self-signed certificate for 127.0.0.1, made afresh: no client trusts it.
struct SelfSignedIdentity {
    // Both objects are made before the constructor's body runs and belong to this struct, which
    // frees them in its destructor.
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate = X509_new();

    SelfSignedIdentity() {
        // The version field counts from zero, so 2 stands for X.509 version 3.
        X509_set_version(certificate, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
        // Valid from an hour ago until an hour from now, so the dates give no ground for refusal
        // and the missing trust is what a client meets.
        X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
        X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
        X509_NAME* name = X509_get_subject_name(certificate);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        // Issuer and subject are the same name, which together with signing by its own key makes
        // the certificate self-signed.
        X509_set_issuer_name(certificate, name);
        X509_set_pubkey(certificate, key);
        // Signing comes last because the signature covers the fields set above; a change after it
        // would make the signature invalid.
        X509_sign(certificate, key, EVP_sha256());
    }
    ~SelfSignedIdentity() {
        X509_free(certificate);
        EVP_PKEY_free(key);
    }
};

}  // namespace

class HttpClientTest : public testing_support::MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        // Sends back what arrived as method|content type|body, so one string comparison checks all
        // three. A GET with neither header nor body gives "GET||".
        auto echo = [](const httplib::Request& req, httplib::Response& res) {
            res.set_header("X-Echo", req.get_header_value("X-Token"));
            res.set_content(req.method + "|" + req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
        };
        server_.server.Get("/echo", echo);
        server_.server.Post("/echo", echo);
        server_.server.Put("/echo", echo);
        server_.server.Delete("/echo", echo);
        server_.server.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            res.set_content("failed", "text/plain");
        });
        server_.server.Get(R"(/number/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.matches[1], "text/plain");
        });
        // Blocks a server thread until the gate opens. The handler reaches the gate through the
        // fixture, so the server has to be stopped while the fixture still exists.
        server_.server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            gate_.wait();
            res.set_content("late", "text/plain");
        });
        server_.server.Get(R"(/big/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::string(std::stoul(req.matches[1]), 'x'), "text/plain");
        });
        server_.server.Get(R"(/chunked/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            auto size = std::stoul(req.matches[1]);
            // Sends whole pieces of 1000 bytes until at least `size` have gone out: 3000 takes
            // three pieces, while 1500 would give 2000 bytes. Chunked coding announces no total,
            // so the client learns the size only as the body arrives.
            res.set_chunked_content_provider("text/plain", [size](std::size_t, httplib::DataSink& sink) {
                std::string piece(1000, 'y');
                for (std::size_t sent = 0; sent < size; sent += piece.size()) {
                    // A failed write means the client has gone. Stopping here keeps a refused
                    // reply of 100000000 bytes from being produced to its end.
                    if (!sink.write(piece.data(), piece.size())) return false;
                }
                sink.done();
                return true;
            });
        });
        // A hundred kilobytes of gzip that decode to a hundred megabytes.
        server_.server.Get("/bomb", [](const httplib::Request&, httplib::Response& res) {
            demo::HostileShape shape;
            shape.bombDecodedBytes = 100u << 20;
            demo::serveHostileReply(res, demo::HostileReply::GzipBomb, {}, shape);
        });
        server_.server.Get("/login", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Set-Cookie", "session=abc123; Path=/");
            res.set_content("welcome", "text/plain");
        });
        server_.server.Get("/cookie", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Cookie"), "text/plain");
        });
        server_.server.Get("/old", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/echo"); });
        server_.server.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        server_.server.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/hostname");
        });
        server_.server.Get("/broken-chunks", [](const httplib::Request&, httplib::Response& res) {
            demo::serveHostileReply(res, demo::HostileReply::BrokenChunks);
        });
        // A hundred bytes announced, five sent, and the connection closed.
        server_.server.Get("/cut-short", [](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(100, "application/json", [](std::size_t, std::size_t, httplib::DataSink& sink) {
                sink.write("[1,2,", 5);
                return false;
            });
        });
        // Started after the last route is registered, so no request can arrive while the table of
        // handlers is still being filled.
        server_.start();
        client_ = std::make_unique<HttpClient>(std::make_shared<UrlCache>(1u << 20, 0, ""));
    }

    void TearDown() override {
        // First of all the gate: a handler still waiting there, as after a cancelled request,
        // would otherwise sit out its 60 seconds while the server is being stopped.
        gate_.open();
        client_.reset();  // joins the transfer thread before the loop is reset
        server_.stop();
        MainLoopTest::TearDown();
    }

    // The path is appended exactly as given, with no escaping. Tests rely on that to put a query,
    // or even a line break, into the address.
    Request get(const std::string& path) {
        Request request;
        request.url = server_.baseUrl() + path;
        return request;
    }

    testing_support::LoopbackServer server_;
    Gate gate_;
    std::unique_ptr<HttpClient> client_;
};

TEST_F(HttpClientTest, RequestCarriesMethodHeadersAndBody) {
    struct Case {
        std::string method, body, expected;
    } cases[] = {
        {"GET", "", "GET||"},
        {"POST", R"({"a":1})", R"(POST|application/json|{"a":1})"},
        {"PUT", "feedback", "PUT|application/json|feedback"},
        {"DELETE", "", "DELETE|application/json|"},
    };
    for (const auto& c : cases) {
        auto request = get("/echo");
        request.method = c.method;
        request.body = c.body;
        request.setHeader("X-Token", "t-1");
        // The name is set twice in different case. The echoed type must be the second value, and a
        // GET, which sets none, must show an empty field.
        if (c.method != "GET") request.setHeader("content-type", "text/plain");
        if (c.method != "GET") request.setHeader("Content-Type", "application/json");  // replaces, any case
        auto reply = fetch(*client_, request);
        ASSERT_TRUE(reply) << c.method;
        EXPECT_EQ(reply->status, 200) << c.method;
        EXPECT_TRUE(reply->isSuccess());
        EXPECT_EQ(reply->body, c.expected);
        // Reply headers are looked up without regard to case too: the server sends X-Echo and the
        // test asks for x-echo.
        EXPECT_EQ(reply->header("x-echo").value_or(""), "t-1");
        EXPECT_EQ(reply->header("CONTENT-TYPE").value_or(""), "text/plain");
        EXPECT_EQ(reply->url, server_.baseUrl() + "/echo");
    }
}

TEST_F(HttpClientTest, HttpErrorStatusIsAReplyNotATransportError) {
    for (int status : {404, 500}) {
        auto reply = fetch(*client_, get("/status/" + std::to_string(status)));
        // The result holds a reply even for 404 and 500. Callers therefore need both checks: this
        // one for the transport, isSuccess() for the status.
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, status);
        EXPECT_FALSE(reply->isSuccess());
        EXPECT_EQ(reply->body, "failed");
    }
}

// Gathers requests that must end in an error, each with its expected code, and sends them both
// ways. Some never get a connection, some are turned down for their own content, and others fail
// while the reply is coming in.
TEST_F(HttpClientTest, TransportFailuresGiveAnError) {
    auto refused = Request{};
    refused.url = "http://127.0.0.1:" + std::to_string(testing_support::unusedLoopbackPort()) + "/";
    auto timedOut = get("/slow?key=s3cret");
    // Adding 3 to the position found steps over "://", so the user name and password land directly
    // before the host. Together with the query they are what the error text must leave out.
    timedOut.url.insert(timedOut.url.find("://") + 3, "reader:pa55@");
    // Nothing opens the gate during this test, so /slow cannot answer within the 0.3 seconds.
    timedOut.timeoutSeconds = 0.3;
    // This reply announces its 5000 bytes in advance, while the chunked one below does not. The
    // cap of 1000 has to hold in both cases.
    auto tooLarge = get("/big/5000");
    tooLarge.maxBodyBytes = 1000;
    auto tooLargeChunked = get("/chunked/50000");
    tooLargeChunked.maxBodyBytes = 1000;
    auto bomb = get("/bomb");
    // The cap is 1 MiB. The compressed body, about a hundred kilobytes, would fit under it, so the
    // expected error appears only if decoded bytes are counted.
    bomb.maxBodyBytes = 1u << 20;
    auto refusedAtOnce = get("/chunked/100000000");
    // Refuses the first piece it is shown, which must end the transfer with its own error code,
    // distinct from that of the size cap.
    refusedAtOnce.bodyCheck = [](std::string_view) { return false; };
    auto fileScheme = Request{};
    fileScheme.url = "file:///etc/hostname";
    auto injected = get("/echo");
    injected.setHeader("X-Token", "a\r\nX-Admin: 1");
    auto urlWithLineBreak = get("/echo\r\nX-Admin: 1");
    auto badMethod = get("/echo");
    // Written unchecked into the request line, this would read "GET /other /echo", with a target
    // of the method's choosing in front of the real one.
    badMethod.method = "GET /other";

    struct Case {
        const char* name;
        Request request;
        long code;
    } cases[] = {
        {"refused", refused, kErrorCannotConnect},
        {"time-out", timedOut, kErrorTimedOut},
        {"body cap", tooLarge, kErrorBodyTooLarge},
        {"body cap, chunked", tooLargeChunked, kErrorBodyTooLarge},
        {"body cap, decoded", bomb, kErrorBodyTooLarge},
        {"body check", refusedAtOnce, kErrorBodyRefused},
        {"file scheme", fileScheme, kErrorBadURL},
        {"redirect to file", get("/to-file"), kErrorBadReply},
        {"redirect loop", get("/loop"), kErrorTooManyRedirects},
        {"broken chunks", get("/broken-chunks"), kErrorBadReply},
        {"body cut short", get("/cut-short"), kErrorBadReply},
        {"header with line break", injected, kErrorBadRequest},
        {"address with line break", urlWithLineBreak, kErrorBadURL},
        {"method with space", badMethod, kErrorBadRequest},
    };
    for (const auto& c : cases) {
        auto asyncReply = fetch(*client_, c.request);
        // The blocking call must report the same failure as the asynchronous one, so both results
        // go through the same checks.
        auto syncReply = client_->sendSync(c.request);
        for (const auto& reply : {asyncReply, syncReply}) {
            ASSERT_FALSE(reply) << c.name;
            EXPECT_EQ(reply.error().domain, kErrorDomain) << c.name;
            EXPECT_EQ(reply.error().code, c.code) << c.name;
            EXPECT_FALSE(reply.error().description.empty());
            EXPECT_TRUE(reply.error().userInfo.contains("url")) << c.name;
        }
    }
    // Of the many requests under way, a time-out names its own, and none of its secrets.
    const auto timeOut = client_->sendSync(timedOut);
    ASSERT_FALSE(timeOut);
    const auto& text = timeOut.error().description;
    // The address is expected without user name, password and query: the method, the server's base
    // address and /slow are all that remain.
    const auto named = "(GET " + server_.baseUrl() + "/slow)";
    EXPECT_TRUE(text.ends_with(named)) << text;
    for (const char* secret : {"s3cret", "pa55", "reader"}) EXPECT_EQ(text.find(secret), std::string::npos) << text;
}

// A reply that breaks off because the connection was reset is a failure of the connection,
// not a reply the server sent broken: only the latter is told as unreadable.
TEST_F(HttpClientTest, AConnectionResetDuringTheReplyIsNoBrokenReply) {
    // A bare socket is used because the test needs to set the linger option on the accepted
    // connection itself. The port stays 0 in the address, so the system picks a free one, and
    // getsockname() below reads it back.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 1), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    // The socket is already listening when this thread starts, so the client's connection is
    // queued even if it comes before accept().
    std::thread server([listener] {
        const int connection = ::accept(listener, nullptr, nullptr);
        if (connection < 0) return;
        char request[4096];
        (void)::recv(connection, request, sizeof request, 0);
        // Announces 100 bytes and carries 5. The size less one leaves out the literal's closing
        // NUL, which would otherwise be sent as a sixth byte.
        static constexpr char kStart[] = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n[1,2,";
        (void)::send(connection, kStart, sizeof kStart - 1, MSG_NOSIGNAL);
        const linger reset{1, 0};  // closing then sends a reset, not an orderly end
        ::setsockopt(connection, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        ::close(connection);
    });
    Request request;
    request.url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";
    const auto reply = client_->sendSync(request);
    // Joined before the assertions, since a failed ASSERT returns from the test and destroying a
    // thread that is still joinable ends the process.
    server.join();
    ::close(listener);
    ASSERT_FALSE(reply);
    // The route /cut-short breaks off after the same five bytes but closes in order, and gives
    // kErrorBadReply. The reset alone makes the difference.
    EXPECT_EQ(reply.error().code, kErrorOther) << reply.error().description;
}

TEST_F(HttpClientTest, CookiesSetByTheServerAreKeptAndSentBack) {
    auto cookies = std::make_shared<CookieStorage>();
    HttpClient client(nullptr, cookies);
    ASSERT_TRUE(client.sendSync(get("/login")));
    auto session = cookies->cookieNamed("session");
    ASSERT_TRUE(session);
    EXPECT_EQ(session->value, "abc123");
    EXPECT_EQ(session->domain, "127.0.0.1");
    EXPECT_EQ(session->expires, 0);  // for the life of the process

    auto sent = fetch(client, get("/cookie"));
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->body, "session=abc123");
    // The fixture's client was built without a cookie store, so the session cookie held by the
    // other client must not show up here.
    auto other = fetch(*client_, get("/cookie"));  // a client without a store keeps none
    ASSERT_TRUE(other);
    EXPECT_EQ(other->body, "");

    EXPECT_TRUE(cookies->setCookie({"lang", "fr", "127.0.0.1"}));
    // A tab in the value makes the store refuse the cookie and return false, so it does not count
    // in the size checked below.
    EXPECT_FALSE(cookies->setCookie({"forged", "a\tb", "127.0.0.1"}));
    cookies->setCookie({"old", "1", "127.0.0.1", false, "/", false, false, 1000});
    // The two are session and lang: forged was refused, and old carries an expiry time of 1000,
    // long past. An expiry of 0, as session has, does not mean expired.
    EXPECT_EQ(cookies->cookies().size(), 2u);  // the long expired one is not listed
    auto both = client.sendSync(get("/cookie"));
    ASSERT_TRUE(both);
    // Searches for the pair instead of comparing the whole header, which leaves the order of the
    // two cookies open.
    EXPECT_NE(both->body.find("lang=fr"), std::string::npos);
    cookies->deleteAllCookies();
    EXPECT_TRUE(cookies->cookies().empty());
}

TEST_F(HttpClientTest, UntrustedCertificateIsRefused) {
    SelfSignedIdentity identity;
    httplib::SSLServer tlsServer(identity.certificate, identity.key);
    tlsServer.Get("/",
                  [](const httplib::Request&, httplib::Response& res) { res.set_content("secret", "text/plain"); });
    // The port is bound before the serving thread starts, so its number is known for the address
    // and an early connection waits in the queue.
    int port = tlsServer.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { tlsServer.listen_after_bind(); });
    Request request;
    request.url = "https://127.0.0.1:" + std::to_string(port) + "/";
    auto reply = client_->sendSync(request);
    tlsServer.stop();
    // Stopped and joined before the first ASSERT, for a failed one would leave the test with the
    // thread still running.
    serving.join();
    ASSERT_FALSE(reply);
    EXPECT_EQ(reply.error().code, kErrorTLS);
}

// The cap is inclusive: three pieces of 1000 bytes reach exactly 3000 and must pass, so a client
// may refuse a body only once it exceeds the limit.
TEST_F(HttpClientTest, BodyExactlyAtTheCapArrives) {
    auto request = get("/chunked/3000");
    request.maxBodyBytes = 3000;
    auto reply = fetch(*client_, request);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->body.size(), 3000u);
}

// A reply's check sees all of it, in order, whichever way the request goes.
TEST_F(HttpClientTest, ABodyCheckSeesEveryPieceOfTheReplyInOrder) {
    // One path sends its body in chunks and the other announces its length, so the check is tried
    // on both kinds of reply.
    for (const char* path : {"/chunked/50000", "/big/50000"}) {
        std::string seen;
        auto request = get(path);
        request.bodyCheck = [&seen](std::string_view piece) {
            seen += piece;
            return true;
        };
        auto asyncReply = fetch(*client_, request);
        ASSERT_TRUE(asyncReply) << path;
        EXPECT_EQ(seen, asyncReply->body) << path;
        // The check appends to the same string on the second run. Without clearing it, the
        // blocking call would be compared with 100000 bytes instead of 50000.
        seen.clear();
        auto syncReply = client_->sendSync(request);
        ASSERT_TRUE(syncReply) << path;
        EXPECT_EQ(seen, syncReply->body) << path;
        EXPECT_EQ(seen.size(), 50000u) << path;
    }
}

TEST_F(HttpClientTest, RedirectIsFollowedAndTheFinalAddressReported) {
    auto reply = fetch(*client_, get("/old"));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->body, "GET||");
    EXPECT_EQ(reply->url, server_.baseUrl() + "/echo");
    EXPECT_FALSE(reply->header("Location"));  // only the last reply's headers are kept
}

TEST_F(HttpClientTest, CompletionRunsOnTheGivenQueue) {
    // The queue ends (waiting for its operation) before the promise the completion sets.
    std::promise<std::pair<std::string, bool>> result;
    // Locals are destroyed in reverse order, so declaring the queue after the promise is what
    // makes it end first.
    platform::OperationQueue queue("http-test", 1);
    client_->send(
        get("/number/7"),
        [&](Reply reply) {
            result.set_value({reply ? reply->body : std::string(), platform::isMainThread()});
        },
        &queue);
    auto future = result.get_future();
    // The main thread blocks here without running its loop. A completion sent to that loop instead
    // of the queue would never arrive, and the wait would time out.
    ASSERT_EQ(future.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    auto [body, onMain] = future.get();
    EXPECT_EQ(body, "7");
    EXPECT_FALSE(onMain);
}

TEST_F(HttpClientTest, AClientReleasedByACompletionDroppedOnItsOwnThreadEndsCleanly) {
    // At the end of the process a stopped pool's queue drops a completion at once, on the
    // transfer thread that hands it over; when the completion held the last reference to its
    // client, the client ends on its own thread (which once tried to join itself and aborted).
    platform::WorkerPool pool(1);
    platform::OperationQueue queue("stopped-pool", 1, &pool);
    // The pool must be stopped before the request is sent; a running one would carry out the
    // completion on a worker and the drop would not happen.
    ASSERT_TRUE(pool.stop(std::chrono::seconds(1)));
    struct LastReference {
        std::shared_ptr<HttpClient> client;
        std::promise<std::thread::id> ended;
        // The client is released first and the promise set after it, so a ready future proves that
        // the client's destructor has returned. The recorded id tells which thread ran it.
        ~LastReference() {
            client.reset();
            ended.set_value(std::this_thread::get_id());
        }
    };
    // Client and completion keep each other alive: the completion holds this object, which holds
    // the client. The ring breaks when the completion is dropped.
    auto reference = std::make_shared<LastReference>();
    reference->client = std::make_shared<HttpClient>(std::make_shared<UrlCache>(1u << 20, 0, ""));
    auto future = reference->ended.get_future();
    // The reply waits at the gate until the completion holds the only reference.
    reference->client->send(
        get("/slow"), [reference](Reply) {}, &queue);
    // This must come before the gate opens. Otherwise the test could still hold a reference when
    // the completion is dropped, and the client would end on the test's thread.
    reference.reset();
    gate_.open();
    ASSERT_EQ(future.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_NE(future.get(), std::this_thread::get_id()) << "the completion is dropped on the transfer thread";
}

TEST_F(HttpClientTest, CancelEndsARequestUnderWay) {
    std::optional<Reply> reply;
    auto id = client_->send(get("/slow"), [&](Reply r) { reply = std::move(r); });
    // A cancelled request still gets its completion, with kErrorCancelled. What the completion
    // captures by reference must therefore live until it has run, which the wait below ensures.
    client_->cancel(id);
    ASSERT_TRUE(runUntil([&] { return reply.has_value(); }));
    ASSERT_FALSE(*reply);
    EXPECT_EQ(reply->error().code, kErrorCancelled);
    client_->cancel(id);  // already over: ignored
    client_->cancel(987654);
}

TEST_F(HttpClientTest, ACancelledFlagReleasesASyncRequestWaitingOnASlowServer) {
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    auto request = get("/slow");
    request.cancelled = cancelled;
    // The blocking call runs on a second thread so that this one can set the flag. The flag may be
    // set before the call begins or during it, and both must end in a cancelled error.
    auto pending = std::async(std::launch::async, [&] { return client_->sendSync(request); });
    cancelled->store(true);
    // The server holds its reply until the gate opens, which only TearDown does.
    ASSERT_EQ(pending.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    auto reply = pending.get();
    ASSERT_FALSE(reply);
    EXPECT_EQ(reply.error().code, kErrorCancelled);

    // A fresh flag is needed, as the old one stays true and would cancel this request as well.
    request.cancelled = std::make_shared<std::atomic<bool>>(false);
    request.url = server_.baseUrl() + "/echo";
    auto answered = client_->sendSync(request);
    ASSERT_TRUE(answered);
    EXPECT_EQ(answered->status, 200);
}

TEST_F(HttpClientTest, ManyConcurrentRequestsEachGetTheirOwnReply) {
    constexpr int kCount = 40;
    std::vector<std::string> bodies(kCount);
    int done = 0;
    for (int i = 0; i < kCount; ++i) {
        // The index is captured by value, since the loop variable has moved on by the time a reply
        // comes. Completions run on the main thread inside runUntil(), so the vector and the
        // counter need no lock.
        client_->send(get("/number/" + std::to_string(i)), [&, i](Reply reply) {
            if (reply) bodies[i] = reply->body;
            // Failures are counted too, so the wait ends even when a request goes wrong; its empty
            // string then fails the comparison below.
            ++done;
        });
    }
    ASSERT_TRUE(runUntil([&] { return done == kCount; }));
    for (int i = 0; i < kCount; ++i) EXPECT_EQ(bodies[i], std::to_string(i));
}

TEST_F(HttpClientTest, SyncRequestsWorkFromWorkersWhileAsyncOnesAreUnderWay) {
    std::optional<Reply> slow;
    client_->send(get("/slow"), [&](Reply r) { slow = std::move(r); });
    std::vector<std::thread> workers;
    std::atomic<int> good{0};
    for (int i = 0; i < 4; ++i) {
        workers.emplace_back([&, i] {
            auto reply = client_->sendSync(get("/number/" + std::to_string(i)));
            // Workers only count their successes in an atomic, and the main thread checks the sum
            // once they have been joined.
            if (reply && reply->status == 200 && reply->body == std::to_string(i)) ++good;
        });
    }
    // All four workers finish while the gate is still shut, which shows that a blocking request
    // does not wait behind the slow asynchronous one.
    for (auto& worker : workers) worker.join();
    EXPECT_EQ(good, 4);
    gate_.open();
    ASSERT_TRUE(runUntil([&] { return slow.has_value(); }));
    ASSERT_TRUE(*slow);
    EXPECT_EQ(slow->value().body, "late");
}

TEST_F(HttpClientTest, SharedClientAnswersSyncOnTheMainThreadWithoutTheLoopRunning) {
    auto request = get("/echo");
    request.method = "POST";  // not cached: the shared cache's folder stays untouched
    request.body = "x";
    // The main thread is blocked inside this call and its loop is not running, so the reply must
    // reach it without any work queued on that loop.
    auto reply = HttpClient::shared().sendSync(request);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    // No content type was set on the request, so the middle field shows the default sent with a
    // POST body.
    EXPECT_EQ(reply->body, "POST|application/x-www-form-urlencoded|x");
}
