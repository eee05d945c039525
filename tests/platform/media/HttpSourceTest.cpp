#include "platform/media/HttpSource.hpp"

#include <gst/app/gstappsink.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/media/GStreamer.hpp"
#include "support/LoopbackServer.hpp"

namespace {
namespace media = platform::media;

// A resource whose every byte tells where it is, so a piece read from the wrong place shows.
std::string numberedBytes(std::size_t count) {
    std::string bytes(count, '\0');
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xff);
    return bytes;
}

// The source an http address gets, into an app sink that keeps no clock; the bus says how it ended.
class HttpSourceTest : public testing::Test {
protected:
    void SetUp() override {
        media::ensureGStreamer();
        server_.server.Get("/clip.bin", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content(resource_, "application/octet-stream");
        });
        server_.server.Get("/held.bin", [this](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("application/octet-stream",
                                                  [this](std::size_t offset, httplib::DataSink& sink) {
                                                      if (offset > 0) held_.wait();
                                                      sink.write(resource_.data(), 4096);
                                                      if (offset > 0) sink.done();
                                                      return true;
                                                  });
        });
        server_.releaseOnStop(held_);
        server_.start();
        ASSERT_GT(server_.port(), 0);
    }

    void TearDown() override {
        if (pipeline_) {
            gst_element_set_state(pipeline_, GST_STATE_NULL);
            gst_object_unref(pipeline_);
        }
    }

    // The source made for `path` as playbin makes it, feeding an app sink.
    GstElement* open(const std::string& path) {
        GError* error = nullptr;
        GstElement* source =
            gst_element_make_from_uri(GST_URI_SRC, (server_.baseUrl() + path).c_str(), nullptr, &error);
        if (error) g_error_free(error);
        if (!source) return nullptr;
        pipeline_ = GST_ELEMENT(gst_object_ref_sink(gst_pipeline_new(nullptr)));
        sink_ = gst_element_factory_make("appsink", nullptr);
        g_object_set(sink_, "sync", FALSE, nullptr);
        gst_bin_add_many(GST_BIN(pipeline_), source, sink_, nullptr);
        gst_element_link(source, sink_);
        return source;
    }

    // Every byte up to the end of the stream; false when the stream ended in an error.
    bool readToEnd(std::string& bytes) {
        for (;;) {
            GstSample* sample = gst_app_sink_try_pull_sample(GST_APP_SINK(sink_), 60 * GST_SECOND);
            if (!sample) break;
            GstMapInfo map;
            GstBuffer* buffer = gst_sample_get_buffer(sample);
            if (gst_buffer_map(buffer, &map, GST_MAP_READ)) {
                bytes.append(reinterpret_cast<const char*>(map.data), map.size);
                gst_buffer_unmap(buffer, &map);
            }
            gst_sample_unref(sample);
        }
        return gst_app_sink_is_eos(GST_APP_SINK(sink_));
    }

    // The error the pipeline's bus carries, or "".
    std::string busError() {
        GstBus* bus = gst_element_get_bus(pipeline_);
        GstMessage* message = gst_bus_timed_pop_filtered(bus, 60 * GST_SECOND, GST_MESSAGE_ERROR);
        gst_object_unref(bus);
        std::string text;
        if (message) {
            GError* error = nullptr;
            gst_message_parse_error(message, &error, nullptr);
            text = error ? error->message : "?";
            if (error) g_error_free(error);
            gst_message_unref(message);
        }
        return text;
    }

    const std::string resource_ = numberedBytes(300 * 1024 + 17);
    testing_support::HeldAnswer held_;
    testing_support::LoopbackServer server_;
    GstElement* pipeline_ = nullptr;
    GstElement* sink_ = nullptr;
};

TEST_F(HttpSourceTest, HttpAddressesAreReadByTheAppsOwnSourceWholeAndFromASeek) {
    GstElement* source = open("/clip.bin");
    ASSERT_TRUE(source);
    EXPECT_STREQ(GST_OBJECT_NAME(gst_element_get_factory(source)), media::kHttpSourceFactory)
        << "http addresses went to another source";
    ASSERT_EQ(gst_element_set_state(pipeline_, GST_STATE_PLAYING), GST_STATE_CHANGE_ASYNC);
    std::string bytes;
    EXPECT_TRUE(readToEnd(bytes));
    EXPECT_TRUE(bytes == resource_) << "read " << bytes.size() << " bytes of " << resource_.size();
    gint64 size = 0;
    EXPECT_TRUE(gst_element_query_duration(source, GST_FORMAT_BYTES, &size));
    EXPECT_EQ(size, static_cast<gint64>(resource_.size()));

    // A seek asks the server for the rest from there.
    ASSERT_EQ(gst_element_get_state(pipeline_, nullptr, nullptr, 60 * GST_SECOND), GST_STATE_CHANGE_SUCCESS);
    constexpr gint64 kFrom = 123457;
    ASSERT_TRUE(gst_element_seek_simple(pipeline_, GST_FORMAT_BYTES, GST_SEEK_FLAG_FLUSH, kFrom));
    bytes.clear();
    EXPECT_TRUE(readToEnd(bytes));
    EXPECT_TRUE(bytes == resource_.substr(kFrom)) << "read " << bytes.size() << " bytes after the seek";
}

TEST_F(HttpSourceTest, AMissingResourceOrAServerThatIsGoneIsAnErrorOnTheBus) {
    for (const std::string path : {"/missing.bin", "/gone"}) {
        SCOPED_TRACE(path);
        if (path == "/gone") server_.stop();
        ASSERT_TRUE(open(path));
        gst_element_set_state(pipeline_, GST_STATE_PLAYING);
        EXPECT_NE(busError(), "");
        gst_element_set_state(pipeline_, GST_STATE_NULL);
        gst_object_unref(pipeline_);
        pipeline_ = nullptr;
    }
}

// The server sends a first piece and holds the rest: the pipeline, stopped with its source
// waiting for the network, stops, and nothing reads on after it.
TEST_F(HttpSourceTest, APipelineStoppedWhileItsSourceWaitsForTheServerStops) {
    ASSERT_TRUE(open("/held.bin"));
    gst_element_set_state(pipeline_, GST_STATE_PLAYING);
    GstSample* first = gst_app_sink_try_pull_sample(GST_APP_SINK(sink_), 60 * GST_SECOND);
    ASSERT_TRUE(first);
    gst_sample_unref(first);
    EXPECT_EQ(gst_element_set_state(pipeline_, GST_STATE_NULL), GST_STATE_CHANGE_SUCCESS);
    // Played again from the start, the source asks anew and ends with the server's end.
    held_.release();
    ASSERT_EQ(gst_element_set_state(pipeline_, GST_STATE_PLAYING), GST_STATE_CHANGE_ASYNC);
    std::string bytes;
    EXPECT_TRUE(readToEnd(bytes));
    EXPECT_EQ(bytes, resource_.substr(0, 4096) + resource_.substr(0, 4096));
}

}  // namespace
