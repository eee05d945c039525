#pragma once

namespace platform::media {

/// The factory name of the process's source for http and https addresses.
inline constexpr const char* kHttpSourceFactory = "stationhttpsrc";

/// Registers the process's own GStreamer source for http and https addresses, ranked above the
/// stock ones, so that playbin fetches movies and ads with libcurl, as every other download of
/// the app is fetched. The stock source runs its HTTP library on a thread of its own and
/// cancels it from the thread that stops the pipeline: a player stopped while a read was under
/// way (the app ending during an ad's load) crashed the process in that library now and then.
/// This one runs its transfer on the pipeline's streaming thread alone; a stop only wakes it.
/// Called once GStreamer is initialised (`ensureGStreamer`); a second call does nothing.
void registerHttpSource();

}  // namespace platform::media
