#pragma once

#include <gst/gst.h>

namespace platform::media {

/// GStreamer is initialised once per process, on first use, from any thread.
void ensureGStreamer();

/// Whether a sound device answers (a PulseAudio server or an ALSA card); asked once.
bool audioDeviceAvailable();

/// A new sink for sound: the default device when there is one, else a sink that drops the
/// samples in step with the clock, so playback takes its real time either way. Floating ref.
GstElement* makeAudioSink();

/// Asks `pipeline` for `wanted` (PAUSED or PLAYING), but for no more than PAUSED until its
/// owner has heard that it prerolled. Asked for PLAYING from below PAUSED, a bin prerolls,
/// posts ASYNC_DONE and only then moves on to PLAYING from a thread of its own; a request for
/// PAUSED that lands in between (a buffering message read late by a busy main thread) is
/// taken as already under way, the bin drops its own step, and every later PLAYING waits on a
/// state change nobody makes: the pipeline stays PAUSED with PLAYING pending for good.
GstStateChangeReturn requestPipelineState(GstElement* pipeline, GstState wanted, bool prerolled);

}  // namespace platform::media

#include <functional>
#include <memory>
#include <string>

namespace platform::media {

/// What a pipeline's bus said, copied out of the message on the thread that posted it.
struct BusEvent {
    GstMessageType type = GST_MESSAGE_UNKNOWN;
    bool fromPipeline = false;
    std::string error;                        ///< GST_MESSAGE_ERROR
    int percent = 100;                        ///< GST_MESSAGE_BUFFERING
    GstState state = GST_STATE_VOID_PENDING;  ///< GST_MESSAGE_STATE_CHANGED: the new state
};

/// Watches a pipeline's bus: a synchronous handler copies each message into a `BusEvent` on
/// the posting thread and hands it to `deliver` on the main run loop, in posting order. The
/// messages themselves never cross threads in our code (GStreamer passes them on under GLib
/// locks that ThreadSanitizer cannot see). Stop watching before the pipeline goes.
class BusWatch {
public:
    BusWatch(GstElement* pipeline, std::function<void(const BusEvent&)> deliver);
    ~BusWatch();
    BusWatch(const BusWatch&) = delete;
    BusWatch& operator=(const BusWatch&) = delete;

    struct Queue;

private:
    GstBus* bus_;
    std::shared_ptr<Queue> queue_;
};

}  // namespace platform::media
