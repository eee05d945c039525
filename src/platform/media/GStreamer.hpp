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

}  // namespace platform::media
