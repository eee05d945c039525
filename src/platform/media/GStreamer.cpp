/*
 * Starts GStreamer, chooses where sound goes and carries a pipeline's bus messages to the main run
 * loop. The choice of a sound sink initialises the library first and is then kept for the process.
 * A `BusWatch` installs a handler that runs on the posting thread, turns each message into a
 * `BusEvent` and queues it; one main-loop task at a time drains that queue in order. The handler
 * and the task hold the queue weakly, so destroying the watch ends delivery even if a task is
 * still waiting.
 */
#include "platform/media/GStreamer.hpp"

#include <algorithm>
#include <mutex>

#include "platform/media/HttpSource.hpp"

namespace platform::media {
namespace {
// A sink the machine can really open: readying it connects to the server or the card.
bool sinkOpens(const char* factory) {
    GstElement* sink = gst_element_factory_make(factory, nullptr);
    if (!sink) return false;
    // A new element's reference is floating; sinking it makes it ours, so the unref below frees
    // the probe.
    gst_object_ref_sink(sink);
    const bool opens = gst_element_set_state(sink, GST_STATE_READY) == GST_STATE_CHANGE_SUCCESS;
    // An element has to be back in NULL before its last reference goes, also when READY failed.
    gst_element_set_state(sink, GST_STATE_NULL);
    gst_object_unref(sink);
    return opens;
}

const char* deviceSinkFactory() {
    // The static's initialiser runs once, and threads that arrive meanwhile wait for it. Order is
    // preference: where both sinks open, "pulsesink" is taken.
    static const char* factory = []() -> const char* {
        ensureGStreamer();
        for (const char* candidate : {"pulsesink", "alsasink"})
            if (sinkOpens(candidate)) return candidate;
        return nullptr;
    }();
    return factory;
}
}  // namespace

void ensureGStreamer() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Registering an element needs an initialised library, so this comes first.
        gst_init(nullptr, nullptr);
        registerHttpSource();
    });
}

bool audioDeviceAvailable() {
    return deviceSinkFactory() != nullptr;
}

GstElement* makeAudioSink() {
    if (const char* factory = deviceSinkFactory()) {
        if (GstElement* sink = gst_element_factory_make(factory, nullptr)) return sink;
    }
    GstElement* sink = gst_element_factory_make("fakesink", nullptr);
    // A fakesink ignores the clock unless told to sync; it would swallow the sound as fast as it
    // is decoded.
    g_object_set(sink, "sync", TRUE, nullptr);
    return sink;
}

GstStateChangeReturn requestPipelineState(GstElement* pipeline, GstState wanted, bool prerolled) {
    // GstState values ascend from NULL to PLAYING, so before the preroll min turns PLAYING into
    // PAUSED and leaves PAUSED as it is.
    return gst_element_set_state(pipeline, prerolled ? wanted : std::min(wanted, GST_STATE_PAUSED));
}

}  // namespace platform::media

#include <deque>

#include "platform/foundation/RunLoop.hpp"

namespace platform::media {

struct BusWatch::Queue {
    GstElement* pipeline = nullptr;
    std::function<void(const BusEvent&)> deliver;
    std::mutex mutex;
    std::deque<BusEvent> events;
    bool taskPosted = false;
    bool stopped = false;  // main thread only
};

namespace {
BusEvent eventFrom(GstMessage* message, GstElement* pipeline) {
    BusEvent event;
    event.type = GST_MESSAGE_TYPE(message);
    event.fromPipeline = GST_MESSAGE_SRC(message) == GST_OBJECT(pipeline);
    if (event.type == GST_MESSAGE_ERROR) {
        GError* error = nullptr;
        gst_message_parse_error(message, &error, nullptr);
        event.error = error ? error->message : "playback failed";
        if (error) g_error_free(error);
    } else if (event.type == GST_MESSAGE_BUFFERING) {
        gst_message_parse_buffering(message, &event.percent);
    } else if (event.type == GST_MESSAGE_STATE_CHANGED) {
        gst_message_parse_state_changed(message, nullptr, &event.state, nullptr);
    }
    return event;
}

void drain(const std::weak_ptr<BusWatch::Queue>& weak) {
    while (auto queue = weak.lock()) {
        BusEvent event;
        {
            std::lock_guard lock(queue->mutex);
            if (queue->events.empty() || queue->stopped) {
                // Cleared under the same lock that found the queue empty: a message queued in
                // between would otherwise count on a task that is about to return.
                queue->taskPosted = false;
                return;
            }
            event = std::move(queue->events.front());
            queue->events.pop_front();
        }
        auto deliver = queue->deliver;  // the receiver may stop the watch while it handles one
        queue.reset();
        deliver(event);
    }
}
}  // namespace

BusWatch::BusWatch(GstElement* pipeline, std::function<void(const BusEvent&)> deliver)
    : bus_(gst_element_get_bus(pipeline)), queue_(std::make_shared<Queue>()) {
    queue_->pipeline = pipeline;
    queue_->deliver = std::move(deliver);
    gst_bus_set_sync_handler(
        bus_,
        [](GstBus*, GstMessage* message, gpointer data) {
            // A handler that drops a message owns it: each one holds a reference to the element
            // that posted it, so a message left alive keeps the whole pipeline (its threads,
            // decoders and HTTP connection) alive after the player let it go.
            auto* weak = static_cast<std::weak_ptr<Queue>*>(data);
            auto queue = weak->lock();
            if (!queue) {
                gst_message_unref(message);
                return GST_BUS_DROP;
            }
            BusEvent event = eventFrom(message, queue->pipeline);
            gst_message_unref(message);
            std::lock_guard lock(queue->mutex);
            queue->events.push_back(std::move(event));
            // A burst of messages shares one task; three posted before the main loop runs are
            // delivered by a single drain.
            if (!queue->taskPosted) {
                queue->taskPosted = true;
                dispatchMain([weak = *weak] { drain(weak); });
            }
            return GST_BUS_DROP;
        },
        new std::weak_ptr<Queue>(queue_), [](gpointer data) { delete static_cast<std::weak_ptr<Queue>*>(data); });
}

BusWatch::~BusWatch() {
    {
        std::lock_guard lock(queue_->mutex);
        queue_->stopped = true;
        queue_->events.clear();
    }
    // Removing the handler also frees its heap-allocated weak pointer through the destroy
    // callback.
    gst_bus_set_sync_handler(bus_, nullptr, nullptr, nullptr);
    gst_object_unref(bus_);
}

}  // namespace platform::media
