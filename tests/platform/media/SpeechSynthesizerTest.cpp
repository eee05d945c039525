/*
 * Checks speech synthesis at two levels: the direct conversion of text to samples and word times,
 * and the queue that speaks, pauses and stops utterances. For the queue the fixture is itself the
 * delegate and records each callback as a line of text. Tests turn the main loop until enough
 * lines have come, then compare the whole list, so a missing, extra or misplaced callback fails.
 */
#include "platform/media/SpeechSynthesizer.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/media/MoviePlayerController.hpp"
#include "support/MainLoopTest.hpp"

namespace {
using platform::media::SpeechBoundary;
using platform::media::SpeechSynthesizer;
using platform::media::SpeechUtterance;
using platform::media::SpeechUtterancePtr;

class SpeechSynthesizerTest : public testing_support::MainLoopTest, public platform::media::SpeechSynthesizerDelegate {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        synthesizer_->setDelegate(self_);
    }
    void TearDown() override {
        // The synthesizer goes first, while the main loop and the delegate it reports to still
        // exist.
        synthesizer_.reset();
        MainLoopTest::TearDown();
    }

    void didStartSpeechUtterance(SpeechSynthesizer&, const SpeechUtterancePtr& u) override { note("start", u); }
    void didFinishSpeechUtterance(SpeechSynthesizer&, const SpeechUtterancePtr& u) override { note("finish", u); }
    void didPauseSpeechUtterance(SpeechSynthesizer&, const SpeechUtterancePtr& u) override { note("pause", u); }
    void didContinueSpeechUtterance(SpeechSynthesizer&, const SpeechUtterancePtr& u) override { note("continue", u); }
    void didCancelSpeechUtterance(SpeechSynthesizer&, const SpeechUtterancePtr& u) override { note("cancel", u); }

    // Joins callback and text into one entry, such as "start Storm watch.", so a single comparison
    // checks both which callback came and for which utterance.
    void note(const std::string& what, const SpeechUtterancePtr& u) {
        events_.push_back(what + " " + u->speechString());
    }

    // setDelegate is given a shared pointer, but the test framework owns the fixture; the empty
    // deleter keeps this pointer from deleting it a second time.
    std::shared_ptr<SpeechSynthesizerDelegate> self_{this, [](SpeechSynthesizerDelegate*) {}};
    std::shared_ptr<SpeechSynthesizer> synthesizer_ = std::make_shared<SpeechSynthesizer>();
    std::vector<std::string> events_;
};

// Up to 0.5 the expected values lie on a line from 80 to 175: rate 0.1 gives 80 + 0.1 * 190 = 99,
// and 0.45 gives 165.5, expected as 165. The upper half climbs more steeply, to 450 at 1.
TEST(SpeechUtteranceTest, RatesMapOntoTheSynthesizersWordsPerMinute) {
    const std::vector<std::pair<float, int>> cases = {{0.0f, 80}, {0.1f, 99}, {0.45f, 165}, {0.5f, 175}, {1.0f, 450}};
    for (const auto& [rate, wpm] : cases) {
        SpeechUtterance utterance("x");
        utterance.setRate(rate);
        EXPECT_EQ(utterance.wordsPerMinute(), wpm) << rate;
    }
    SpeechUtterance tooFast("x");
    // A rate above the range is held at its upper end instead of being refused.
    tooFast.setRate(3);
    EXPECT_EQ(tooFast.rate(), 1.0f);
}

TEST(SpeechSynthesisTest, SlowerRatesGiveLongerSpeechWithWordStarts) {
    const std::string text = "Storm watch tonight. Rain moves in after midnight.";
    auto normal = SpeechSynthesizer::synthesize(text, 175);
    auto slow = SpeechSynthesizer::synthesize(text, 99);
    ASSERT_TRUE(normal.ok);
    ASSERT_TRUE(slow.ok);
    EXPECT_GT(normal.sampleRate, 0);
    // 175 words a minute against 99 should last about 1.77 times as long; asking for 1.5 allows
    // for pauses that do not stretch evenly.
    EXPECT_GT(slow.samples.size(), normal.samples.size() * 3 / 2);
    // The text has exactly eight words. Asserting this also keeps the three-word slice below
    // within the vector.
    ASSERT_GE(normal.words.size(), 8u);  // espeak may also mark the closing punctuation
    std::vector<std::string> words;
    // Offsets and lengths index the original text, so cutting it there must give back the words
    // themselves.
    for (const auto& word : normal.words) words.push_back(text.substr(word.offset, word.length));
    EXPECT_EQ(std::vector<std::string>(words.begin(), words.begin() + 3),
              (std::vector<std::string>{"Storm", "watch", "tonight"}));
    for (std::size_t i = 1; i < normal.words.size(); ++i)
        EXPECT_GE(normal.words[i].seconds, normal.words[i - 1].seconds);
}

TEST_F(SpeechSynthesizerTest, SpeaksQueuedUtterancesInOrderAndWritesThemWithoutASoundDevice) {
    auto first = std::make_shared<SpeechUtterance>("Storm watch.");
    auto second = std::make_shared<SpeechUtterance>("Rain later.");
    synthesizer_->speakUtterance(first);
    synthesizer_->speakUtterance(second);
    // True as soon as the utterances are queued, before the loop has turned.
    EXPECT_TRUE(synthesizer_->isSpeaking());
    // Four entries are a start and a finish for each of the two utterances.
    ASSERT_TRUE(runUntil([&] { return events_.size() >= 4; }));
    EXPECT_EQ(events_, (std::vector<std::string>{"start Storm watch.", "finish Storm watch.", "start Rain later.",
                                                 "finish Rain later."}));
    EXPECT_FALSE(synthesizer_->isSpeaking());
    // Speech is written to a file only when there is no sound device, so the file is looked for
    // only then.
    if (!platform::media::MoviePlayerController::hasAudioDevice()) {
        const auto file = synthesizer_->lastWrittenFile();
        EXPECT_EQ(file.parent_path(), tempDir_ / "speech");
        EXPECT_GT(std::filesystem::file_size(file), 44u + 10000u);  // a header and some speech
    }
}

TEST_F(SpeechSynthesizerTest, PausesContinuesAndStopsAtOnceOrAfterTheWord) {
    synthesizer_->speakUtterance(std::make_shared<SpeechUtterance>("One two three four five six seven eight."));
    ASSERT_TRUE(runUntil([&] { return !events_.empty(); }));
    EXPECT_TRUE(synthesizer_->pauseSpeakingAtBoundary(SpeechBoundary::Immediate));
    EXPECT_TRUE(synthesizer_->isPaused());
    EXPECT_TRUE(synthesizer_->continueSpeaking());
    // Nothing is paused any more, so a second continue reports false.
    EXPECT_FALSE(synthesizer_->continueSpeaking());
    // A stop at a word boundary is accepted now but carried out later, so the loop has to run
    // until the cancel arrives.
    EXPECT_TRUE(synthesizer_->stopSpeakingAtBoundary(SpeechBoundary::Word));
    ASSERT_TRUE(runUntil([&] { return events_.size() >= 4; }));
    const std::string text = "One two three four five six seven eight.";
    EXPECT_EQ(events_,
              (std::vector<std::string>{"start " + text, "pause " + text, "continue " + text, "cancel " + text}));

    events_.clear();
    synthesizer_->speakUtterance(std::make_shared<SpeechUtterance>("Stopped at once."));
    // Still waiting in the queue when the stop comes: it is dropped without a start or a cancel of
    // its own, as the comparison below shows.
    synthesizer_->speakUtterance(std::make_shared<SpeechUtterance>("Never heard."));
    ASSERT_TRUE(runUntil([&] { return !events_.empty(); }));
    EXPECT_TRUE(synthesizer_->stopSpeakingAtBoundary(SpeechBoundary::Immediate));
    // Unlike the stop after a word, an immediate one reports its cancel before returning, so no
    // wait is needed here.
    EXPECT_EQ(events_, (std::vector<std::string>{"start Stopped at once.", "cancel Stopped at once."}));
    EXPECT_FALSE(synthesizer_->isSpeaking());
    // With nothing left to stop, the call reports false.
    EXPECT_FALSE(synthesizer_->stopSpeakingAtBoundary(SpeechBoundary::Immediate));
}

}  // namespace
