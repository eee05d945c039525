#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/TypedNotification.hpp"
#include "platform/ui/ImageView.hpp"

namespace platform::media {

class MoviePlayerControls;

/// What the player is doing; the numbers are the platform's own and reach the app's handlers.
enum class MoviePlaybackState : std::int32_t {
    Stopped = 0,
    Playing = 1,
    Paused = 2,
    Interrupted = 3,
    SeekingForward = 4,
    SeekingBackward = 5,
};

/// How far loading has come, as bits.
enum MovieLoadState : std::uint32_t {
    MovieLoadStateUnknown = 0,
    MovieLoadStatePlayable = 1,
    MovieLoadStatePlaythroughOK = 2,
    MovieLoadStateStalled = 4,
};

enum class MovieFinishReason : std::int32_t {
    PlaybackEnded = 0,
    PlaybackError = 1,
    UserExited = 2,
};

enum class MovieControlStyle : std::int32_t { None = 0, Embedded = 1, Fullscreen = 2 };

/// Why playback finished, with GStreamer's message when the reason is an error.
struct MoviePlaybackFinish {
    MovieFinishReason reason = MovieFinishReason::PlaybackEnded;
    std::string error;
};

// The player's notifications; the sender is the player (`MoviePlayerController*`). The state
// and load-state ones carry nothing: the observer asks the player.
inline constexpr NotificationKind<NoPayload> kMoviePlayerPlaybackStateDidChangeNotification{
    "MPMoviePlayerPlaybackStateDidChangeNotification"};
inline constexpr NotificationKind<MoviePlaybackFinish> kMoviePlayerPlaybackDidFinishNotification{
    "MPMoviePlayerPlaybackDidFinishNotification"};
inline constexpr NotificationKind<NoPayload> kMoviePlayerLoadStateDidChangeNotification{
    "MPMoviePlayerLoadStateDidChangeNotification"};
inline constexpr NotificationKind<NoPayload> kMoviePlayerWillEnterFullscreenNotification{
    "MPMoviePlayerWillEnterFullscreenNotification"};
inline constexpr NotificationKind<NoPayload> kMoviePlayerWillExitFullscreenNotification{
    "MPMoviePlayerWillExitFullscreenNotification"};

/// The view a player draws its decoded frames into: the latest frame, fitted, on black.
class MovieView : public ui::ImageView {
public:
    MovieView();
    bool awaitsContent() const override { return !image(); }
    std::string className() const override { return "MPMovieView"; }
};

/// Plays a clip or a live stream from a URL: GStreamer's playbin decodes it; video frames go
/// through an app sink into `view()`, sound to the machine's default output or, when it has
/// none, to a sink that keeps the clock running without a device (so playback still really
/// decodes and advances headless). State changes, load states and the end of playback are
/// posted as notifications on the main thread with the player as sender.
///
/// Main thread only. The pipeline's bus is watched through its descriptor on the main run
/// loop; frames are handed from GStreamer's streaming thread to the main thread.
class MoviePlayerController {
public:
    MoviePlayerController();
    explicit MoviePlayerController(std::string contentURL);
    ~MoviePlayerController();
    MoviePlayerController(const MoviePlayerController&) = delete;
    MoviePlayerController& operator=(const MoviePlayerController&) = delete;

    const std::shared_ptr<MovieView>& view() const;

    /// Setting another URL stops what plays; an empty URL leaves the player with nothing.
    void setContentURL(std::string url);
    const std::string& contentURL() const;

    void prepareToPlay();
    void play();
    void pause();
    void stop();

    MoviePlaybackState playbackState() const;
    std::uint32_t loadState() const;
    /// Seconds; 0 while unknown (and for live streams).
    double duration() const;
    double currentPlaybackTime() const;
    /// Seeks to `seconds` (kept within the clip; nothing for a live stream).
    void setCurrentPlaybackTime(double seconds);
    /// Frames shown in the view since the content was set.
    std::uint64_t framesShown() const;

    MovieControlStyle controlStyle() const;
    /// Embedded (the default): the player draws its controls over the picture once the
    /// content can play through (`controls()`); None: no controls.
    void setControlStyle(MovieControlStyle style);
    /// The embedded controls, once made.
    const std::shared_ptr<MoviePlayerControls>& controls() const;
    bool isFullscreen() const;
    /// Posts the will-enter or will-exit notification; entering moves the view over its whole
    /// window, leaving puts it back where it was.
    void setFullscreen(bool fullscreen, bool animated = false);

    /// On (the default), the player pauses when the app loses its sound (`AudioSession`) and
    /// stays paused; a video ad's player leaves that to its ads manager.
    void setPausesWhenSoundIsTaken(bool pauses);

    /// Whether sound reaches a device on this machine (otherwise it goes to a null sink).
    static bool hasAudioDevice();

    struct Impl;

private:
    std::shared_ptr<Impl> impl_;
};

}  // namespace platform::media
