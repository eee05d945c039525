/*
 * Turns queued utterances into sound, one at a time, on a main-thread state machine with synthesis
 * on a worker. startNext hands the text to espeak-ng, onSynthesized builds a GStreamer pipeline
 * around the finished samples, startPlaying runs once that pipeline has prerolled, and
 * finishCurrent resets the state and moves on to the next utterance. The generation_ counter ties
 * a synthesis to the utterance it was made for, so a late result is dropped. The synthesizer must
 * be owned by a shared_ptr, since the callbacks hold weak pointers to it and several methods call
 * shared_from_this.
 */
#include "platform/media/SpeechSynthesizer.hpp"

#include <espeak-ng/speak_lib.h>
#include <gst/app/gstappsrc.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <mutex>

#include "platform/foundation/AtomicFile.hpp"
#include "platform/foundation/Device.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/MainThread.hpp"
#include "platform/foundation/OperationQueue.hpp"
#include "platform/foundation/Result.hpp"
#include "platform/media/AudioSession.hpp"
#include "platform/media/GStreamer.hpp"

namespace platform::media {
namespace {
// espeak-ng hands back the synthesis being made as the user data of every event.
int collect(short* samples, int count, espeak_EVENT* events) {
    auto* collecting = events ? static_cast<SpeechSynthesizer::Synthesis*>(events->user_data) : nullptr;
    // Returning 1 tells espeak-ng to abort the synthesis, while 0 lets it go on. Without user data
    // there is nowhere to put the samples.
    if (!collecting) return 1;
    // espeak-ng signals the end of a synthesis with null samples, which may still come with
    // events, so the loop below runs either way.
    if (samples && count > 0) collecting->samples.insert(collecting->samples.end(), samples, samples + count);
    for (auto* event = events; event->type != espeakEVENT_LIST_TERMINATED; ++event) {
        if (event->type != espeakEVENT_WORD) continue;
        // Audio positions arrive in milliseconds and text positions count characters from 1. A
        // word event at 250 ms with position 7 and length 5 is stored as 0.25 s, offset 6, length
        // 5.
        collecting->words.push_back({event->audio_position / 1000.0,
                                     static_cast<std::size_t>(std::max(0, event->text_position - 1)),
                                     static_cast<std::size_t>(std::max(0, event->length))});
    }
    return 0;
}

// The engine is started by the first call, and its result is kept for the life of the process: a
// failed start stays 0 and is not tried again. The caller holds the speech engine lock, because
// this changes espeak-ng's global state.
int espeakSampleRate() {
    static const int rate = [] {
        // In this output mode espeak-ng plays nothing itself and delivers the samples to the
        // callback, here in buffers of about 500 ms.
        const int sampleRate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 500, nullptr, 0);
        if (sampleRate <= 0) {
            log("Speech: espeak-ng could not start (is espeak-ng-data installed?)");
            return 0;
        }
        espeak_SetVoiceByName("en");
        return sampleRate;
    }();
    return rate;
}

// Appends the lowest bytes of value, least significant first, as WAV headers need. 22050 is
// 0x5622, so four bytes come out as 22 56 00 00.
void putLE(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

Result<std::filesystem::path> writeWav(const SpeechSynthesizer::Synthesis& synthesis, std::uint64_t number) {
    const auto folder = Device::current().dataDirectory() / "speech";
    (void)createOwnerOnlyFolders(folder);
    const auto path = folder / ("utterance-" + std::to_string(number) + ".wav");
    // Two bytes per mono sample. 1000 samples give 2000 data bytes, a RIFF size of 2036 and a file
    // of 2044 bytes, as the header takes 44.
    const auto dataBytes = static_cast<std::uint32_t>(synthesis.samples.size() * 2);
    std::string header = "RIFF";
    // The RIFF size leaves out the first 8 bytes of the file (the tag and this field), hence 44 -
    // 8 = 36 plus the data.
    putLE(header, 36 + dataBytes, 4);
    header += "WAVEfmt ";
    putLE(header, 16, 4);
    putLE(header, 1, 2);  // PCM
    putLE(header, 1, 2);  // mono
    putLE(header, static_cast<std::uint32_t>(synthesis.sampleRate), 4);
    // Bytes per second, followed by bytes per frame and bits per sample. All three follow from one
    // 16-bit channel and must change together with the sample format.
    putLE(header, static_cast<std::uint32_t>(synthesis.sampleRate * 2), 4);
    putLE(header, 2, 2);
    putLE(header, 16, 2);
    header += "data";
    putLE(header, dataBytes, 4);
    std::string bytes = std::move(header);
    bytes.append(reinterpret_cast<const char*>(synthesis.samples.data()), dataBytes);
    if (auto written = writeFileAtomically(path, bytes); !written) return written.error();
    return path;
}
}  // namespace

void SpeechUtterance::setRate(float rate) {
    // Keeps rate_ within 0 to 1, which wordsPerMinute relies on: a rate of 1.4 is stored as 1.
    rate_ = std::clamp(rate, kSpeechUtteranceMinimumSpeechRate, kSpeechUtteranceMaximumSpeechRate);
}

int SpeechUtterance::wordsPerMinute() const {
    // The normal rate (0.5) is espeak's normal speed; either half spans up to its limit.
    if (rate_ <= 0.5f)
        return espeakRATE_MINIMUM + static_cast<int>(rate_ / 0.5f * (espeakRATE_NORMAL - espeakRATE_MINIMUM));
    // With espeak-ng's limits of 80, 175 and 450, a rate of 0.25 gives 80 + 47 = 127 words per
    // minute and 0.75 gives 175 + 137 = 312. The cast drops the fraction.
    return espeakRATE_NORMAL + static_cast<int>((rate_ - 0.5f) / 0.5f * (espeakRATE_MAXIMUM - espeakRATE_NORMAL));
}

// Blocks until the whole text is synthesized, with the engine lock held throughout because the
// rate and the callback are global to espeak-ng. If the engine could not start, the result has a
// sample rate of 0 and ok stays false.
SpeechSynthesizer::Synthesis SpeechSynthesizer::synthesize(const std::string& text, int wordsPerMinute) {
    Synthesis synthesis;
    std::lock_guard lock(AudioSession::shared().speechEngineLock());
    synthesis.sampleRate = espeakSampleRate();
    if (synthesis.sampleRate <= 0) return synthesis;
    espeak_SetParameter(espeakRATE, std::clamp(wordsPerMinute, espeakRATE_MINIMUM, espeakRATE_MAXIMUM), 0);
    espeak_SetSynthCallback(&collect);
    // About a tenth of a second per character at normal rates: one allocation, not a dozen.
    synthesis.samples.reserve(text.size() * static_cast<std::size_t>(synthesis.sampleRate) / 10);
    const auto result =
        espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &synthesis);
    // Waits until espeak-ng has finished, so that no callback can still write to the local
    // synthesis once it is returned.
    espeak_Synchronize();
    synthesis.ok = result == EE_OK;
    return synthesis;
}

// One utterance's samples on their way to the sound output.
struct SpeechSynthesizer::Playback {
    GstElement* pipeline = nullptr;
    std::unique_ptr<BusWatch> busWatch;
    // Set when the pipeline first reports that it is ready. Until then pausing and continuing
    // change just the paused_ flag, and startPlaying acts on it.
    bool prerolled = false;

    ~Playback() {
        if (pipeline) {
            // GStreamer requires an element to be in the NULL state before its last reference
            // goes, so the pipeline is shut down first and released last.
            gst_element_set_state(pipeline, GST_STATE_NULL);
            busWatch.reset();
            gst_object_unref(pipeline);
        }
    }

    double position() const {
        gint64 value = 0;
        // A failed query reads as the start of the utterance. A valid position is in nanoseconds,
        // so 1500000000 becomes 1.5 seconds.
        if (!pipeline || !gst_element_query_position(pipeline, GST_FORMAT_TIME, &value) || value < 0) return 0;
        return static_cast<double>(value) / GST_SECOND;
    }
};

SpeechSynthesizer::SpeechSynthesizer()
    : soundTaken_(AudioSession::observeSoundTaken([this] {
          // Waiting for a word boundary would keep the speech running after the sound is gone, so
          // this pauses at once. Going on again takes a call to continueSpeaking.
          if (current_ && !paused_) pauseSpeakingAtBoundary(SpeechBoundary::Immediate);
      })) {}

SpeechSynthesizer::~SpeechSynthesizer() {
    if (boundaryWatch_) RunLoop::main().removeSource(boundaryWatch_);
}

void SpeechSynthesizer::speakUtterance(SpeechUtterancePtr utterance) {
    checkMainThread("SpeechSynthesizer::speakUtterance");
    if (!utterance) return;
    queue_.push_back(std::move(utterance));
    // A paused or still synthesizing utterance counts as current too, so the new one waits until
    // finishCurrent gets to it.
    if (!current_) startNext();
}

bool SpeechSynthesizer::isSpeaking() const {
    // True from the moment an utterance leaves the queue, including while it is synthesized and
    // while it is paused.
    return current_ != nullptr;
}

void SpeechSynthesizer::startNext() {
    if (queue_.empty()) return;
    current_ = queue_.front();
    queue_.pop_front();
    paused_ = false;
    // finishCurrent raises the counter as well. If utterance 3 is stopped during synthesis, the
    // counter moves to 4 and the result stamped 3 is ignored.
    const auto generation = ++generation_;
    std::weak_ptr<SpeechSynthesizer> weak = weak_from_this();
    // The text and the rate are copied here on the main thread, so the worker does not touch the
    // utterance, and a later setRate does not affect this synthesis.
    synthesisQueue_.addOperation([weak, generation, text = current_->speechString(), wpm = current_->wordsPerMinute()] {
        auto synthesis = std::make_shared<Synthesis>(synthesize(text, wpm));
        dispatchMain([weak, generation, synthesis] {
            if (auto self = weak.lock()) self->onSynthesized(generation, synthesis);
        });
    });
}

void SpeechSynthesizer::onSynthesized(std::uint64_t generation, std::shared_ptr<Synthesis> synthesis) {
    if (generation != generation_ || !current_) return;  // cancelled meanwhile
    // The delegate may release the last reference to this synthesizer while it is being told, so
    // one is held until the method returns.
    auto keep = shared_from_this();
    // An utterance that yields no samples is reported as finished rather than cancelled, so the
    // queue moves on.
    if (!synthesis->ok || synthesis->samples.empty()) {
        log("Speech: the utterance could not be synthesized");
        finishCurrent(false);
        return;
    }
    synthesis_ = synthesis;
    if (!audioDeviceAvailable()) {
        auto written = writeWav(*synthesis, ++filesWritten_);
        if (!written)
            log("Speech: the utterance could not be written to the data folder: " + written.error().description);
        // A failed write leaves the path empty, and the utterance is played all the same.
        lastWrittenFile_ = written.valueOr({});
    }

    ensureGStreamer();
    auto playback = std::make_unique<Playback>();
    GstElement* pipeline = gst_pipeline_new("speech");
    GstElement* source = gst_element_factory_make("appsrc", nullptr);
    GstElement* convert = gst_element_factory_make("audioconvert", nullptr);
    GstElement* resample = gst_element_factory_make("audioresample", nullptr);
    GstElement* sink = makeAudioSink();
    // A new element has a floating reference. Taking it over here balances the unref in Playback's
    // destructor, which also covers the early return below.
    playback->pipeline = GST_ELEMENT(gst_object_ref_sink(pipeline));
    if (!source || !convert || !resample || !sink) {
        log("Speech: GStreamer's audio elements are missing");
        finishCurrent(false);
        return;
    }
    gst_bin_add_many(GST_BIN(pipeline), source, convert, resample, sink, nullptr);
    gst_element_link_many(source, convert, resample, sink, nullptr);
    GstCaps* caps =
        gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING, "S16LE", "rate", G_TYPE_INT, synthesis->sampleRate,
                            "channels", G_TYPE_INT, 1, "layout", G_TYPE_STRING, "interleaved", nullptr);
    // Raw samples carry no description of their own, so the source must be told their format. The
    // elements after it convert to what the sink accepts.
    g_object_set(source, "caps", caps, "format", GST_FORMAT_TIME, nullptr);
    gst_caps_unref(caps);
    const gsize bytes = synthesis->samples.size() * sizeof(std::int16_t);
    GstBuffer* buffer = gst_buffer_new_allocate(nullptr, bytes, nullptr);
    gst_buffer_fill(buffer, 0, synthesis->samples.data(), bytes);
    GST_BUFFER_PTS(buffer) = 0;
    // 44100 samples at 22050 Hz last 2 seconds. The scaling function avoids overflow in the
    // product of samples and nanoseconds.
    GST_BUFFER_DURATION(buffer) = gst_util_uint64_scale(synthesis->samples.size(), GST_SECOND, synthesis->sampleRate);
    // The source takes ownership of the buffer, so it is not released here. It holds the whole
    // utterance, and the end-of-stream mark after it is what later brings the EOS message.
    gst_app_src_push_buffer(GST_APP_SRC(source), buffer);
    gst_app_src_end_of_stream(GST_APP_SRC(source));

    Playback* current = playback.get();
    playback->busWatch =
        std::make_unique<BusWatch>(pipeline, [weak = weak_from_this(), current](const BusEvent& event) {
            auto self = weak.lock();
            // A message may belong to a playback that has been replaced. The raw pointer is
            // compared first and used only once it is known to be the current one.
            if (!self || self->playback_.get() != current) return;
            if (event.type == GST_MESSAGE_ERROR) log("Speech: the sound output failed");
            if (event.type == GST_MESSAGE_EOS || event.type == GST_MESSAGE_ERROR) {
                // A failed output counts as finished too, so one bad utterance does not hold up
                // the queue.
                self->finishCurrent(false);
            } else if (event.type == GST_MESSAGE_ASYNC_DONE && !current->prerolled) {
                // Pausing later can bring this message again; the flag keeps the start from being
                // reported twice.
                current->prerolled = true;
                self->startPlaying();
            }
        });
    // Stored before the state change, because the bus handler ignores messages of a playback that
    // is not in playback_.
    playback_ = std::move(playback);
    // Prerolled first and only then played: changing state while the first transition is
    // still under way can leave the sink waiting for ever.
    gst_element_set_state(pipeline, GST_STATE_PAUSED);
}

void SpeechSynthesizer::startPlaying() {
    auto keep = shared_from_this();
    // A pause asked for while the words were being made holds them at the start.
    if (!paused_) gst_element_set_state(playback_->pipeline, GST_STATE_PLAYING);
    // The start is reported even when a pause holds the sound back. continueSpeaking can then set
    // it playing, as the pipeline is prerolled.
    if (auto delegate = delegate_.lock()) delegate->didStartSpeechUtterance(*this, current_);
}

void SpeechSynthesizer::stopPlayback() {
    if (boundaryWatch_) RunLoop::main().removeSource(boundaryWatch_);
    // A zero id also disarms a boundary task that is already posted but has not run, since the
    // task checks it.
    boundaryWatch_ = 0;
    playback_.reset();
    synthesis_.reset();
}

void SpeechSynthesizer::finishCurrent(bool cancelled) {
    auto keep = shared_from_this();
    auto utterance = std::move(current_);
    // All state is reset before the delegate is told, so a delegate that calls speakUtterance from
    // its callback finds the synthesizer idle.
    current_.reset();
    paused_ = false;
    ++generation_;
    stopPlayback();
    if (utterance) {
        if (auto delegate = delegate_.lock()) {
            if (cancelled)
                delegate->didCancelSpeechUtterance(*this, utterance);
            else
                delegate->didFinishSpeechUtterance(*this, utterance);
        }
    }
    // If B is waiting and the delegate queues C while hearing that A finished, speakUtterance has
    // already started B. The check on current_ keeps this line from starting another on top of it.
    if (!current_ && !cancelled) startNext();
}

void SpeechSynthesizer::watchWordBoundary(void (SpeechSynthesizer::*then)()) {
    // With no sound to wait for, or when a boundary is already being awaited, the action runs at
    // once.
    if (boundaryWatch_ || !synthesis_ || !playback_) return (this->*then)();
    const double now = playback_->position();
    double target = -1;
    // Picks the first word that starts after the playhead. With words at 0, 0.4 and 0.9 s and the
    // playhead at 0.5, the target is 0.9. Past the last word start there is no target and the
    // action runs at once.
    for (const auto& word : synthesis_->words) {
        if (word.seconds > now) {
            target = word.seconds;
            break;
        }
    }
    if (target < 0) return (this->*then)();
    boundaryWatch_ = RunLoop::main().addSlice([weak = weak_from_this(), target, then]() -> std::optional<Duration> {
        auto self = weak.lock();
        if (!self || !self->playback_) return std::nullopt;
        const double left = target - self->playback_->position();
        // With 0.4 s left it looks again after 50 ms, with 0.02 s left after 20 ms, and within 5
        // ms of the target it acts.
        if (left > 0.005) return seconds(std::min(left, 0.05));
        // Acted on from a task, never from inside the loop's own slice.
        dispatchMain([weak, then] {
            auto self = weak.lock();
            // The playback may have been stopped between the slice and this task; stopPlayback has
            // then zeroed the id and there is nothing left to do.
            if (!self || !self->boundaryWatch_) return;
            RunLoop::main().removeSource(self->boundaryWatch_);
            self->boundaryWatch_ = 0;
            ((*self).*then)();
        });
        return std::nullopt;
    });
}

void SpeechSynthesizer::pauseNow() {
    if (!current_ || paused_) return;
    paused_ = true;
    // Before preroll the flag alone is enough: startPlaying sees it and leaves the pipeline
    // paused.
    if (playback_ && playback_->prerolled) gst_element_set_state(playback_->pipeline, GST_STATE_PAUSED);
    if (auto delegate = delegate_.lock()) delegate->didPauseSpeechUtterance(*this, current_);
}

void SpeechSynthesizer::cancelNow() {
    // Cleared again because utterances may have been queued while a stop at a word boundary was
    // pending.
    queue_.clear();
    finishCurrent(true);
}

bool SpeechSynthesizer::stopSpeakingAtBoundary(SpeechBoundary boundary) {
    checkMainThread("SpeechSynthesizer::stopSpeakingAtBoundary");
    queue_.clear();
    if (!current_) return false;
    // While paused the playhead stands still and would not reach the next word, so a paused
    // utterance is cancelled at once.
    if (boundary == SpeechBoundary::Word && !paused_)
        watchWordBoundary(&SpeechSynthesizer::cancelNow);
    else
        cancelNow();
    return true;
}

bool SpeechSynthesizer::pauseSpeakingAtBoundary(SpeechBoundary boundary) {
    checkMainThread("SpeechSynthesizer::pauseSpeakingAtBoundary");
    if (!current_ || paused_) return false;
    if (boundary == SpeechBoundary::Word)
        watchWordBoundary(&SpeechSynthesizer::pauseNow);
    else
        pauseNow();
    // True means the request was accepted. With a word boundary, paused_ may turn true later, and
    // continueSpeaking returns false until it does.
    return true;
}

bool SpeechSynthesizer::continueSpeaking() {
    checkMainThread("SpeechSynthesizer::continueSpeaking");
    if (!current_ || !paused_) return false;
    paused_ = false;
    if (playback_ && playback_->prerolled) gst_element_set_state(playback_->pipeline, GST_STATE_PLAYING);
    if (auto delegate = delegate_.lock()) delegate->didContinueSpeechUtterance(*this, current_);
    return true;
}

}  // namespace platform::media
