/*
 * Tracks whether the app's sound is interrupted and turns interruptions and app state changes into
 * plain pause and resume callbacks. The begin and end calls flip one flag on the main thread and
 * post a notification for each real change. The two observe helpers listen to those notifications
 * and to the app entering the background or foreground, and hand the observer tokens to the
 * caller.
 */
#include "platform/media/AudioSession.hpp"

#include "platform/foundation/Device.hpp"
#include "platform/foundation/MainThread.hpp"
#include "platform/ui/Application.hpp"

namespace platform::media {

AudioSession& AudioSession::shared() {
    return Device::current().facility<AudioSession>();
}

void AudioSession::beginInterruption() {
    checkMainThread("AudioSession::beginInterruption");
    // A repeated begin posts nothing, so interruptions do not nest: one end closes any number of
    // begins.
    if (interrupted_) return;
    interrupted_ = true;
    postNotification(NotificationCenter::defaultCenter(), kAudioSessionInterruptionNotification, this,
                     AudioSessionInterruptionType::Began);
}

void AudioSession::endInterruption() {
    checkMainThread("AudioSession::endInterruption");
    if (!interrupted_) return;
    // Cleared before posting, so an observer that checks the state while handling the notification
    // already sees the interruption as over.
    interrupted_ = false;
    postNotification(NotificationCenter::defaultCenter(), kAudioSessionInterruptionNotification, this,
                     AudioSessionInterruptionType::Ended);
}

std::vector<ObserverToken> AudioSession::observeSoundTaken(std::function<void()> pause) {
    auto& center = NotificationCenter::defaultCenter();
    std::vector<ObserverToken> tokens;
    tokens.push_back(observeNotification(center, kAudioSessionInterruptionNotification, &shared(),
                                         [pause](AudioSessionInterruptionType type) {
                                             if (type == AudioSessionInterruptionType::Began) pause();
                                         }));
    // Both events call the same callback, so an interruption followed by a move to the background
    // runs pause twice; it must tolerate that.
    tokens.push_back(center.addObserver(ui::kApplicationDidEnterBackgroundNotification, nullptr,
                                        [pause](const Notification&) { pause(); }));
    return tokens;
}

std::vector<ObserverToken> AudioSession::observeSoundBack(std::function<void()> resume) {
    auto& center = NotificationCenter::defaultCenter();
    std::vector<ObserverToken> tokens;
    tokens.push_back(observeNotification(center, kAudioSessionInterruptionNotification, &shared(),
                                         [resume](AudioSessionInterruptionType type) {
                                             if (type == AudioSessionInterruptionType::Ended) resume();
                                         }));
    tokens.push_back(
        center.addObserver(ui::kApplicationWillEnterForegroundNotification, nullptr, [resume](const Notification&) {
            // Returning to the foreground during an interruption does not resume; the Ended
            // notification does that later.
            if (!shared().isInterrupted()) resume();
        }));
    return tokens;
}

}  // namespace platform::media
