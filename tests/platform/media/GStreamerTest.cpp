#include "platform/media/GStreamer.hpp"

#include <gst/app/gstappsrc.h>
#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace {
namespace media = platform::media;

// A busy main thread reads the bus late: the pipeline has already prerolled, and is about to
// move on to PLAYING by itself, when its owner hears of a buffering dip (PAUSED) and of the
// refill (PLAYING), and only after those that it prerolled. The requests of that schedule are
// made from the bus's synchronous handler, on the streaming thread, right where the pipeline
// posts ASYNC_DONE: the moment a loaded machine hits by chance, every time.
struct LateOwner {
    GstElement* pipeline = nullptr;
    std::atomic<bool> answered{false};
    std::promise<void> heardPreroll;

    static GstBusSyncReply onMessage(GstBus*, GstMessage* message, gpointer data) {
        auto* owner = static_cast<LateOwner*>(data);
        if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ASYNC_DONE &&
            GST_MESSAGE_SRC(message) == GST_OBJECT(owner->pipeline) && !owner->answered.exchange(true)) {
            media::requestPipelineState(owner->pipeline, GST_STATE_PAUSED, false);
            media::requestPipelineState(owner->pipeline, GST_STATE_PLAYING, false);
            owner->heardPreroll.set_value();
        }
        gst_message_unref(message);
        return GST_BUS_DROP;
    }
};

TEST(GStreamerTest, APipelineAskedToPlayBeforeItPrerolledReachesPlayingThroughALateBufferingPause) {
    media::ensureGStreamer();
    LateOwner owner;
    owner.pipeline = gst_parse_launch("appsrc name=source ! fakesink sync=false", nullptr);
    ASSERT_TRUE(owner.pipeline);
    gst_object_ref_sink(owner.pipeline);
    GstBus* bus = gst_element_get_bus(owner.pipeline);
    gst_bus_set_sync_handler(bus, &LateOwner::onMessage, &owner, nullptr);
    auto heard = owner.heardPreroll.get_future();

    media::requestPipelineState(owner.pipeline, GST_STATE_PLAYING, false);
    GstElement* source = gst_bin_get_by_name(GST_BIN(owner.pipeline), "source");
    ASSERT_EQ(gst_app_src_push_buffer(GST_APP_SRC(source), gst_buffer_new_allocate(nullptr, 16, nullptr)), GST_FLOW_OK);
    heard.wait();
    media::requestPipelineState(owner.pipeline, GST_STATE_PLAYING, true);

    // Reached at once; the bound only ends the wait of a pipeline left PAUSED with PLAYING
    // pending, which never gets there.
    GstState state = GST_STATE_VOID_PENDING;
    GstState pending = GST_STATE_VOID_PENDING;
    EXPECT_EQ(gst_element_get_state(owner.pipeline, &state, &pending, 60 * GST_SECOND), GST_STATE_CHANGE_SUCCESS);
    EXPECT_EQ(state, GST_STATE_PLAYING) << "pending " << gst_element_state_get_name(pending);

    gst_element_set_state(owner.pipeline, GST_STATE_NULL);
    gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
    gst_object_unref(bus);
    gst_object_unref(source);
    gst_object_unref(owner.pipeline);
}

}  // namespace
