#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/OperationQueue.hpp"
#include "platform/foundation/RunLoop.hpp"

namespace platform::media {

inline constexpr float kSpeechUtteranceMinimumSpeechRate = 0.0f;
inline constexpr float kSpeechUtteranceDefaultSpeechRate = 0.5f;
inline constexpr float kSpeechUtteranceMaximumSpeechRate = 1.0f;

/// A text to speak, with its rate (0 slowest, 0.5 normal, 1 fastest).
class SpeechUtterance {
public:
    explicit SpeechUtterance(std::string text) : text_(std::move(text)) {}
    const std::string& speechString() const { return text_; }
    float rate() const { return rate_; }
    void setRate(float rate);
    /// The synthesizer's words per minute for the rate.
    int wordsPerMinute() const;

private:
    std::string text_;
    float rate_ = kSpeechUtteranceDefaultSpeechRate;
};

using SpeechUtterancePtr = std::shared_ptr<SpeechUtterance>;

enum class SpeechBoundary { Immediate, Word };

class SpeechSynthesizer;

class SpeechSynthesizerDelegate {
public:
    virtual ~SpeechSynthesizerDelegate() = default;
    virtual void didStartSpeechUtterance(SpeechSynthesizer&, const SpeechUtterancePtr&) {}
    virtual void didFinishSpeechUtterance(SpeechSynthesizer&, const SpeechUtterancePtr&) {}
    virtual void didPauseSpeechUtterance(SpeechSynthesizer&, const SpeechUtterancePtr&) {}
    virtual void didContinueSpeechUtterance(SpeechSynthesizer&, const SpeechUtterancePtr&) {}
    virtual void didCancelSpeechUtterance(SpeechSynthesizer&, const SpeechUtterancePtr&) {}
};

/// Reads utterances aloud, one after another: espeak-ng synthesizes each into memory on a
/// worker thread, and GStreamer plays the samples to the default sound output. On a machine
/// without a sound device the samples still play against the clock (so the callbacks come
/// when a listener would hear them) and each utterance is also written as a WAV file to
/// `<data directory>/speech/`, so a run can be checked. Main thread only; the delegate's
/// calls come on the main thread.
class SpeechSynthesizer : public std::enable_shared_from_this<SpeechSynthesizer> {
public:
    SpeechSynthesizer();
    ~SpeechSynthesizer();
    SpeechSynthesizer(const SpeechSynthesizer&) = delete;
    SpeechSynthesizer& operator=(const SpeechSynthesizer&) = delete;

    void setDelegate(std::weak_ptr<SpeechSynthesizerDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<SpeechSynthesizerDelegate> delegate() const { return delegate_.lock(); }

    /// Queues the utterance; it is spoken after those before it.
    void speakUtterance(SpeechUtterancePtr utterance);
    /// Stops the current utterance (at once, or after the word being heard) and drops the
    /// queue; the current one is reported cancelled. False when nothing was speaking.
    bool stopSpeakingAtBoundary(SpeechBoundary boundary);
    bool pauseSpeakingAtBoundary(SpeechBoundary boundary);
    bool continueSpeaking();

    bool isSpeaking() const;
    bool isPaused() const { return paused_; }
    /// What is being spoken (or synthesized) now.
    const SpeechUtterancePtr& currentUtterance() const { return current_; }
    /// The WAV file of the last utterance played without a sound device; empty otherwise.
    const std::filesystem::path& lastWrittenFile() const { return lastWrittenFile_; }

    /// PCM of one synthesized utterance: 16-bit mono samples and word starts.
    struct Synthesis {
        int sampleRate = 0;
        std::vector<std::int16_t> samples;
        struct Word {
            double seconds;
            std::size_t offset;
            std::size_t length;
        };
        std::vector<Word> words;
        bool ok = false;
    };
    /// espeak-ng on the calling thread (in turn with every other synthesis: the library has
    /// one state, `AudioSession::speechEngineLock`).
    static Synthesis synthesize(const std::string& text, int wordsPerMinute);

    struct Playback;

private:
    void startNext();
    void onSynthesized(std::uint64_t generation, std::shared_ptr<Synthesis> synthesis);
    void startPlaying();
    void finishCurrent(bool cancelled);
    void stopPlayback();
    void watchWordBoundary(void (SpeechSynthesizer::*then)());
    void pauseNow();
    void cancelNow();

    std::weak_ptr<SpeechSynthesizerDelegate> delegate_;
    // One synthesis at a time; it reaches this synthesizer only through a weak pointer.
    OperationQueue synthesisQueue_{"speech synthesis", 1};
    std::deque<SpeechUtterancePtr> queue_;
    SpeechUtterancePtr current_;
    std::shared_ptr<Synthesis> synthesis_;
    std::unique_ptr<Playback> playback_;
    std::uint64_t generation_ = 0;
    bool paused_ = false;
    SourceId boundaryWatch_ = 0;
    std::filesystem::path lastWrittenFile_;
    std::uint64_t filesWritten_ = 0;
    // Speech pauses when the app loses its sound, and waits for the user to go on.
    std::vector<ObserverToken> soundTaken_;
};

}  // namespace platform::media
