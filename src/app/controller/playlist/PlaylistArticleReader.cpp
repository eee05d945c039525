/*
 * Turns an article into one plain-text utterance for a speech synthesizer and passes the
 * synthesizer's callbacks to a single listener as Event values. The control methods only send
 * requests; what actually happened comes back through the delegate methods. Those rely on create()
 * having attached the reader as delegate.
 */
#include "app/controller/playlist/PlaylistArticleReader.hpp"

#include <string>
#include <utility>

#include "app/text/StringUtils.hpp"

namespace app {
namespace media = platform::media;

// The delegate is a weak_ptr to the reader, which can be formed only once a shared_ptr owns it,
// hence this second step after construction. The constructor is private, so std::make_shared could
// not call it.
std::shared_ptr<PlaylistArticleReader> PlaylistArticleReader::create(Listener listener) {
    std::shared_ptr<PlaylistArticleReader> reader(new PlaylistArticleReader(std::move(listener)));
    reader->synthesizer_->setDelegate(std::weak_ptr<media::SpeechSynthesizerDelegate>(reader));
    return reader;
}

PlaylistArticleReader::PlaylistArticleReader(Listener listener)
    : listener_(std::move(listener)), synthesizer_(std::make_shared<media::SpeechSynthesizer>()) {}

// The synthesizer is handed out by synthesizer() and may outlive the reader, so the delegate is
// cleared.
PlaylistArticleReader::~PlaylistArticleReader() {
    synthesizer_->setDelegate({});
}

void PlaylistArticleReader::read(const Article& article) {
    // A title "<b>Rain</b>" and a text "<p>Wet.</p>" become "Rain. Wet."; the full stop separates
    // the two in speech. A missing title or text counts as empty.
    const std::string words = string::removeHTMLFromString(article.articleTitle().value_or("")) + ". " +
                              string::removeHTMLFromString(article.articleText().value_or(""));
    auto utterance = std::make_shared<media::SpeechUtterance>(words);
    utterance->setRate(kSpeechRate);
    synthesizer_->speakUtterance(utterance);
}

void PlaylistArticleReader::stop() {
    (void)synthesizer_->stopSpeakingAtBoundary(media::SpeechBoundary::Immediate);
}

void PlaylistArticleReader::pause() {
    (void)synthesizer_->pauseSpeakingAtBoundary(media::SpeechBoundary::Immediate);
}

void PlaylistArticleReader::continueReading() {
    (void)synthesizer_->continueSpeaking();
}

// This and the callbacks below call the listener unchecked, so create() must be given a callable
// one: an empty std::function throws when called.
void PlaylistArticleReader::didStartSpeechUtterance(media::SpeechSynthesizer&, const media::SpeechUtterancePtr&) {
    listener_(Event::Started);
}

void PlaylistArticleReader::didFinishSpeechUtterance(media::SpeechSynthesizer&, const media::SpeechUtterancePtr&) {
    listener_(Event::Finished);
}

void PlaylistArticleReader::didPauseSpeechUtterance(media::SpeechSynthesizer&, const media::SpeechUtterancePtr&) {
    listener_(Event::Paused);
}

void PlaylistArticleReader::didContinueSpeechUtterance(media::SpeechSynthesizer&, const media::SpeechUtterancePtr&) {
    listener_(Event::Continued);
}

void PlaylistArticleReader::didCancelSpeechUtterance(media::SpeechSynthesizer&, const media::SpeechUtterancePtr&) {
    listener_(Event::Cancelled);
}

}  // namespace app
