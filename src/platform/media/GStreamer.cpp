#include "platform/media/GStreamer.hpp"

#include <mutex>

namespace platform::media {
namespace {
// A sink the machine can really open: readying it connects to the server or the card.
bool sinkOpens(const char* factory) {
    GstElement* sink = gst_element_factory_make(factory, nullptr);
    if (!sink) return false;
    gst_object_ref_sink(sink);
    const bool opens = gst_element_set_state(sink, GST_STATE_READY) == GST_STATE_CHANGE_SUCCESS;
    gst_element_set_state(sink, GST_STATE_NULL);
    gst_object_unref(sink);
    return opens;
}

const char* deviceSinkFactory() {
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
    std::call_once(once, [] { gst_init(nullptr, nullptr); });
}

bool audioDeviceAvailable() {
    return deviceSinkFactory() != nullptr;
}

GstElement* makeAudioSink() {
    if (const char* factory = deviceSinkFactory()) {
        if (GstElement* sink = gst_element_factory_make(factory, nullptr)) return sink;
    }
    GstElement* sink = gst_element_factory_make("fakesink", nullptr);
    g_object_set(sink, "sync", TRUE, nullptr);
    return sink;
}

}  // namespace platform::media
