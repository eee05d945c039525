#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/TypedNotification.hpp"

namespace platform::media {

enum class AudioSessionInterruptionType { Ended = 0, Began = 1 };
/// Posted by the audio session (as sender) when the app loses the sound to something else
/// (Began), and when it gets it back (Ended).
inline constexpr NotificationKind<AudioSessionInterruptionType> kAudioSessionInterruptionNotification{
    "AVAudioSessionInterruptionNotification"};

/// The app's sound output as the device shares it. A phone call or another app's audio
/// takes it away (an interruption); so does the app going to the background, since the app
/// plays no sound there. Every movie player and speech synthesizer pauses when the sound is
/// taken, and stays paused when it comes back: the user resumes it. A video ad, which has no
/// controls, goes on by itself. A desktop has no calls: the runner's `interrupt begin|end`
/// and tests stand for one. Main thread only.
class AudioSession {
public:
    static AudioSession& shared();

    void beginInterruption();
    void endInterruption();
    bool isInterrupted() const { return interrupted_; }

    /// Calls `pause` whenever the app loses its sound (an interruption begins, or the app
    /// goes to the background), for as long as the tokens are kept.
    [[nodiscard]] static std::vector<ObserverToken> observeSoundTaken(std::function<void()> pause);
    /// Calls `resume` whenever the app gets its sound back (an interruption ends, or the app
    /// comes back to the foreground while no interruption lasts).
    [[nodiscard]] static std::vector<ObserverToken> observeSoundBack(std::function<void()> resume);

    /// Held around each use of the device's speech engine (espeak-ng keeps one state a
    /// process), from any thread.
    std::mutex& speechEngineLock() { return speechEngine_; }

private:
    bool interrupted_ = false;
    std::mutex speechEngine_;
};

}  // namespace platform::media
