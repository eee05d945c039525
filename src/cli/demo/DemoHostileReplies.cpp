/*
 * Fills an HTTP response with one of several kinds of bad answer, so that a client's limits and
 * error handling can be tried out. A name is turned into an enumerator, and a switch hands the
 * response to the function for that kind. The short kinds set their status, headers or text at
 * once. The streamed ones register a provider that the server calls later, after the function has
 * returned, so whatever they need between calls is captured by value or through a shared pointer.
 * Endless, bomb and trickle replies ask `stopping` on each call, which lets a server shut down in
 * the middle of one.
 */
#include "cli/demo/DemoHostileReplies.hpp"

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <httplib.h>
#include <zlib.h>

namespace demo {
namespace {

constexpr std::size_t kPieceBytes = 64 * 1024;
// The bomb compresses at most this many zeros in one call, so the input buffer never grows beyond
// it.
constexpr std::size_t kBombStepBytes = std::size_t{1} << 20;
// Not a type the server would compress once more on its own.
constexpr const char* kOpaqueType = "application/octet-stream";

/// A gzip stream of zeros made as it is sent, so the server holds a few kilobytes however
/// much the body decodes to.
class ZeroDeflater {
public:
    ZeroDeflater() {
        // 15 + 16: a gzip header and trailer around the deflate stream.
        ready_ = deflateInit2(&stream_, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~ZeroDeflater() {
        // Only a stream that was set up may be ended.
        if (ready_) deflateEnd(&stream_);
    }
    // A copy would share zlib's internal state, and both destructors would then release it.
    ZeroDeflater(const ZeroDeflater&) = delete;
    ZeroDeflater& operator=(const ZeroDeflater&) = delete;

    bool ready() const { return ready_; }

    /// The compressed bytes of `count` more zeros, or of the stream's end.
    std::string next(std::size_t count, bool finish) {
        // New elements start as zero and deflate only reads its input, so the buffer can be used
        // again for each step without being cleared.
        zeros_.resize(std::max(zeros_.size(), count));
        stream_.next_in = zeros_.data();
        stream_.avail_in = static_cast<uInt>(count);
        std::string out;
        int result = Z_OK;
        do {
            unsigned char buffer[16 * 1024];
            stream_.next_out = buffer;
            stream_.avail_out = sizeof buffer;
            // With Z_NO_FLUSH zlib may keep the input to itself for a while, so the returned
            // string can be empty. Z_FINISH writes out the rest and the gzip trailer.
            result = deflate(&stream_, finish ? Z_FINISH : Z_NO_FLUSH);
            out.append(reinterpret_cast<const char*>(buffer), sizeof buffer - stream_.avail_out);
        } while (stream_.avail_out == 0 || (finish && result == Z_OK));
        return out;
    }

private:
    z_stream stream_{};
    std::vector<unsigned char> zeros_;
    bool ready_ = false;
};

bool stopped(const std::function<bool()>& stopping) {
    // An empty function counts as "never stop".
    return stopping && stopping();
}

void serveEndless(httplib::Response& response, std::function<bool()> stopping) {
    auto piece = std::make_shared<const std::string>(kPieceBytes, 'A');
    // The same 64 KB piece is sent again on each call. The sink is never told that the body is
    // done, so the reply ends only when the provider returns false, on a stop or a failed write.
    response.set_chunked_content_provider(kOpaqueType, [piece, stopping](std::size_t, httplib::DataSink& sink) {
        return !stopped(stopping) && sink.write(piece->data(), piece->size());
    });
}

void serveBomb(httplib::Response& response, std::function<bool()> stopping, std::size_t decodedBytes) {
    // Shared because std::function needs a callable it can copy, and the deflater cannot be
    // copied.
    auto deflater = std::make_shared<ZeroDeflater>();
    if (!deflater->ready()) {
        response.status = 500;
        return;
    }
    // Set by hand because the body is already compressed when it reaches the server.
    response.set_header("Content-Encoding", "gzip");
    auto left = std::make_shared<std::size_t>(decodedBytes);
    response.set_chunked_content_provider(kOpaqueType,
                                          [deflater, left, stopping](std::size_t, httplib::DataSink& sink) {
                                              if (stopped(stopping)) return false;
                                              // A size of 2.5 MiB goes out in steps of 1, 1 and
                                              // 0.5 MiB, and the third leaves nothing and finishes
                                              // the stream. A size of 0 finishes on the first
                                              // call.
                                              const std::size_t step = std::min(*left, kBombStepBytes);
                                              *left -= step;
                                              const bool finish = *left == 0;
                                              const std::string bytes = deflater->next(step, finish);
                                              // Nothing is written when a step gave no bytes; the
                                              // server simply calls again for the next step.
                                              if (!bytes.empty() && !sink.write(bytes.data(), bytes.size()))
                                                  return false;
                                              // Comes after the last write, so that the gzip
                                              // trailer is sent before the body is closed.
                                              if (finish) sink.done();
                                              return true;
                                          });
}

void serveTrickle(httplib::Response& response, std::function<bool()> stopping, std::chrono::milliseconds interval) {
    auto sent = std::make_shared<bool>(false);
    response.set_chunked_content_provider(
        kOpaqueType, [sent, stopping, interval](std::size_t, httplib::DataSink& sink) {
            // The first byte at once, so the client sees a reply begin and then wait.
            if (*sent) {
                const auto due = std::chrono::steady_clock::now() + interval;
                while (std::chrono::steady_clock::now() < due) {
                    if (stopped(stopping) || !sink.is_writable()) return false;
                    // Sleeps at most 50 ms at a time, so a stop or a client that has left is
                    // noticed soon even when the interval is long. An interval of 1000 ms takes
                    // about 20 such naps.
                    std::this_thread::sleep_for(
                        std::min<std::chrono::milliseconds>(interval, std::chrono::milliseconds(50)));
                }
            }
            *sent = true;
            return !stopped(stopping) && sink.write(" ", 1);
        });
}

void servePortal(httplib::Response& response) {
    // The status stays 200, so only the content type and the body tell the client that this is not
    // the data it asked for.
    response.set_content(
        "<!DOCTYPE html>\n<html><head><title>Sign in to the network</title></head>"
        "<body><h1>Sign in to the network</h1><p>Accept the terms to go on.</p></body></html>\n",
        "text/html; charset=utf-8");
}

void serveRedirectLoop(httplib::Response& response) {
    // A reference of only a query leads back to the same path, whichever route asked.
    response.status = 302;
    response.set_header("Location", "?again");
}

void serveRedirectToFile(httplib::Response& response) {
    response.status = 302;
    response.set_header("Location", "file:///etc/hostname");
}

void serveBrokenChunks(httplib::Response& response) {
    // The framing is written by hand: the library's chunked writer only writes sound chunks.
    response.set_header("Transfer-Encoding", "chunked");
    response.set_content_provider("application/json", [](std::size_t, httplib::DataSink& sink) {
        // The first chunk is sound: a size of 5 and the five bytes [{"a". The next line stands
        // where a hexadecimal chunk size has to be, and cannot be read as one.
        static constexpr char kBroken[] = "5\r\n[{\"a\"\r\nnot a chunk size\r\n";
        // The 1 taken off leaves out the string's closing null byte.
        sink.write(kBroken, sizeof kBroken - 1);
        sink.done();
        return true;
    });
}

void serveStatus500(httplib::Response& response) {
    response.status = 500;
    response.set_content("Internal Server Error\n", "text/plain");
}

}  // namespace

// Names are compared exactly, including case, and an unknown one gives nothing, so the caller can
// report it.
std::optional<HostileReply> hostileReplyNamed(std::string_view name) {
    if (name == "endless") return HostileReply::Endless;
    if (name == "bomb") return HostileReply::GzipBomb;
    if (name == "trickle") return HostileReply::Trickle;
    if (name == "portal") return HostileReply::Portal;
    if (name == "redirect-loop") return HostileReply::RedirectLoop;
    if (name == "redirect-file") return HostileReply::RedirectToFile;
    if (name == "broken-chunks") return HostileReply::BrokenChunks;
    if (name == "status500") return HostileReply::Status500;
    return std::nullopt;
}

void serveHostileReply(httplib::Response& response, HostileReply reply, std::function<bool()> stopping,
                       HostileShape shape) {
    // The starting value for each kind; the redirects and the server error replace it with their
    // own status.
    response.status = 200;
    // There is no default case, so a compiler can warn when a new enumerator has no answer here.
    switch (reply) {
        case HostileReply::Endless:
            return serveEndless(response, std::move(stopping));
        case HostileReply::GzipBomb:
            return serveBomb(response, std::move(stopping), shape.bombDecodedBytes);
        case HostileReply::Trickle:
            return serveTrickle(response, std::move(stopping), shape.trickleInterval);
        case HostileReply::Portal:
            return servePortal(response);
        case HostileReply::RedirectLoop:
            return serveRedirectLoop(response);
        case HostileReply::RedirectToFile:
            return serveRedirectToFile(response);
        case HostileReply::BrokenChunks:
            return serveBrokenChunks(response);
        case HostileReply::Status500:
            return serveStatus500(response);
    }
}

}  // namespace demo
