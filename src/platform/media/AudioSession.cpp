#include "platform/media/AudioSession.hpp"

#include "platform/foundation/MainThread.hpp"
#include "platform/ui/Application.hpp"

namespace platform::media {

AudioSession& AudioSession::shared() {
    static AudioSession session;
    return session;
}

void AudioSession::beginInterruption() {
    checkMainThread("AudioSession::beginInterruption");
    if (interrupted_) return;
    interrupted_ = true;
    NotificationCenter::defaultCenter().post(
        kAudioSessionInterruptionNotification, this,
        {{kAudioSessionInterruptionTypeKey, static_cast<int>(AudioSessionInterruptionType::Began)}});
}

void AudioSession::endInterruption() {
    checkMainThread("AudioSession::endInterruption");
    if (!interrupted_) return;
    interrupted_ = false;
    NotificationCenter::defaultCenter().post(
        kAudioSessionInterruptionNotification, this,
        {{kAudioSessionInterruptionTypeKey, static_cast<int>(AudioSessionInterruptionType::Ended)}});
}

std::vector<ObserverToken> AudioSession::observeSoundTaken(std::function<void()> pause) {
    auto& center = NotificationCenter::defaultCenter();
    std::vector<ObserverToken> tokens;
    tokens.push_back(
        center.addObserver(kAudioSessionInterruptionNotification, &shared(), [pause](const Notification& notification) {
            if (notification.userInfo.value(kAudioSessionInterruptionTypeKey, 0) ==
                static_cast<int>(AudioSessionInterruptionType::Began))
                pause();
        }));
    tokens.push_back(center.addObserver(ui::kApplicationDidEnterBackgroundNotification, nullptr,
                                        [pause](const Notification&) { pause(); }));
    return tokens;
}

std::vector<ObserverToken> AudioSession::observeSoundBack(std::function<void()> resume) {
    auto& center = NotificationCenter::defaultCenter();
    std::vector<ObserverToken> tokens;
    tokens.push_back(center.addObserver(kAudioSessionInterruptionNotification, &shared(),
                                        [resume](const Notification& notification) {
                                            if (notification.userInfo.value(kAudioSessionInterruptionTypeKey, 1) ==
                                                static_cast<int>(AudioSessionInterruptionType::Ended))
                                                resume();
                                        }));
    tokens.push_back(
        center.addObserver(ui::kApplicationWillEnterForegroundNotification, nullptr, [resume](const Notification&) {
            if (!shared().isInterrupted()) resume();
        }));
    return tokens;
}

}  // namespace platform::media
