#pragma once

#include <functional>
#include <memory>

#include "app/model/Article.hpp"
#include "platform/media/SpeechSynthesizer.hpp"

namespace app {

/// Reads the playlist's articles aloud, "title. text" without their HTML, on a synthesizer of
/// its own whose delegate it is, and tells its listener what the speech does. Made when the
/// playlist comes on screen and dropped when it leaves. Main thread only.
class PlaylistArticleReader : public platform::media::SpeechSynthesizerDelegate {
public:
    /// The speech rate of an article (the platform's scale: 0.5 is normal).
    static constexpr float kSpeechRate = 0.45f;

    enum class Event { Started, Finished, Paused, Continued, Cancelled };
    using Listener = std::function<void(Event)>;

    /// A reader with a new synthesizer; `listener` hears each event of its speech.
    static std::shared_ptr<PlaylistArticleReader> create(Listener listener);
    ~PlaylistArticleReader() override;

    /// Speaks the article after anything still speaking or queued.
    void read(const Article& article);
    /// Stops at once, without waiting for the end of a word.
    void stop();
    void pause();
    bool isPaused() const { return synthesizer_->isPaused(); }
    void continueReading();
    const std::shared_ptr<platform::media::SpeechSynthesizer>& synthesizer() const { return synthesizer_; }

    void didStartSpeechUtterance(platform::media::SpeechSynthesizer&,
                                 const platform::media::SpeechUtterancePtr&) override;
    void didFinishSpeechUtterance(platform::media::SpeechSynthesizer&,
                                  const platform::media::SpeechUtterancePtr&) override;
    void didPauseSpeechUtterance(platform::media::SpeechSynthesizer&,
                                 const platform::media::SpeechUtterancePtr&) override;
    void didContinueSpeechUtterance(platform::media::SpeechSynthesizer&,
                                    const platform::media::SpeechUtterancePtr&) override;
    void didCancelSpeechUtterance(platform::media::SpeechSynthesizer&,
                                  const platform::media::SpeechUtterancePtr&) override;

private:
    explicit PlaylistArticleReader(Listener listener);

    Listener listener_;
    std::shared_ptr<platform::media::SpeechSynthesizer> synthesizer_;
};

}  // namespace app
