// The video screen's time to its first decoded frame of a demo clip served on loopback,
// against a bare GStreamer playbin with an app sink; and speech synthesis speed (seconds of
// audio made per second) through our synthesizer against bare espeak-ng.
#include <espeak-ng/speak_lib.h>
#include <gst/app/gstappsink.h>
#include <gst/gst.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchAppContext.hpp"
#include "StationPaths.hpp"
#include "app/controller/video/VideoViewController.hpp"
#include "app/model/Article.hpp"
#include "cli/demo/DemoMediaService.hpp"
#include "cli/demo/DemoService.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/media/GStreamer.hpp"
#include "platform/media/SpeechSynthesizer.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/ViewController.hpp"
#include "platform/ui/Window.hpp"

namespace {

constexpr const char* kClip = "/media/clips/storm_watch.webm";
const std::string kText =
    "Storm watch for the county tonight. Heavy rain and hail are expected after midnight, and crews are "
    "ready to clear the roads before the morning commute. Officials ask residents to stay indoors.";

demo::DemoService& service() {
    static demo::DemoService* demo = [] {
        auto* s = new demo::DemoService(STATION_DEMO_DIR);
        demo::DemoMediaService::install(*s);
        s->start();
        return s;
    }();
    return *demo;
}

// Both first-frame benchmarks play their clip once before timing: the first clip of a
// process also pays for loading GStreamer's registry and plugins, probing the sound device and
// the app's first fonts and images, and the benchmark that ran first would carry all of that.
// A run that decodes nothing is an error, warm-up included.

// The video screen, presented over a root screen, until its player shows a frame.
bool showVideoScreenOnce(platform::ui::ViewController& root, const std::string& url) {
    auto& loop = platform::RunLoop::main();
    auto article = std::make_shared<app::Article>();
    article->setVideoURL(url);
    auto screen = app::BaseViewController::baseViewController<app::VideoViewController>(bench_support::appContext());
    screen->setArticle(article);
    screen->setDontShowAd(true);
    root.presentViewController(screen, false);
    return loop.runUntil(
        [&] {
            return screen->moviePlayerContainer() && screen->moviePlayerContainer()->hasPlayer() &&
                   screen->moviePlayerContainer()->player().framesShown() > 0;
        },
        platform::seconds(20));
}

void closeVideoScreen(platform::ui::ViewController& root) {
    if (auto* screen = dynamic_cast<app::VideoViewController*>(root.presentedViewController()))
        if (screen->moviePlayerContainer()->hasPlayer()) screen->moviePlayerContainer()->player().stop();
    root.dismissViewController(false);
    platform::RunLoop::main().drain();
}

void BM_VideoScreenFirstFrame(benchmark::State& state) {
    auto window = std::make_shared<platform::ui::Window>(platform::ui::Screen::main().bounds());
    auto root = std::make_shared<platform::ui::ViewController>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    const std::string url = service().baseUrl() + kClip;
    const bool warm = showVideoScreenOnce(*root, url);
    closeVideoScreen(*root);
    if (!warm) state.SkipWithError("no frame within 20 s");
    for (auto _ : state) {
        if (!showVideoScreenOnce(*root, url)) state.SkipWithError("no frame within 20 s");
        state.PauseTiming();
        closeVideoScreen(*root);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_VideoScreenFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

GstFlowReturn countFrame(GstAppSink* sink, gpointer data) {
    if (GstSample* sample = gst_app_sink_pull_sample(sink)) gst_sample_unref(sample);
    static_cast<std::atomic<int>*>(data)->fetch_add(1);
    return GST_FLOW_OK;
}

// The first decoded picture reaches an app sink as its preroll sample; the player shows it.
GstFlowReturn countPrerollFrame(GstAppSink* sink, gpointer data) {
    if (GstSample* sample = gst_app_sink_pull_preroll(sink)) gst_sample_unref(sample);
    static_cast<std::atomic<int>*>(data)->fetch_add(1);
    return GST_FLOW_OK;
}

// A bare playbin with an app sink, until the sink has a frame; false after 20 s without one.
bool playBarePlaybinOnce(const std::string& uri) {
    GstElement* playbin = gst_element_factory_make("playbin", nullptr);
    GstElement* videoSink = gst_parse_bin_from_description(
        "videoconvert ! appsink name=frames caps=video/x-raw,format=BGRA sync=true", TRUE, nullptr);
    std::atomic<int> frames{0};
    GstElement* appsink = gst_bin_get_by_name(GST_BIN(videoSink), "frames");
    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = &countFrame;
    callbacks.new_preroll = &countPrerollFrame;
    gst_app_sink_set_callbacks(GST_APP_SINK(appsink), &callbacks, &frames, nullptr);
    gst_object_unref(appsink);
    g_object_set(playbin, "uri", uri.c_str(), "video-sink", videoSink, "audio-sink", platform::media::makeAudioSink(),
                 nullptr);
    gst_element_set_state(playbin, GST_STATE_PLAYING);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (frames.load() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    const bool shown = frames.load() > 0;
    gst_element_set_state(playbin, GST_STATE_NULL);
    gst_object_unref(playbin);
    return shown;
}

void BM_BarePlaybinFirstFrame(benchmark::State& state) {
    platform::media::ensureGStreamer();
    const std::string uri = service().baseUrl() + kClip;
    if (!playBarePlaybinOnce(uri)) state.SkipWithError("no frame within 20 s");
    for (auto _ : state) {
        if (!playBarePlaybinOnce(uri)) state.SkipWithError("no frame within 20 s");
    }
}
BENCHMARK(BM_BarePlaybinFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_SpeechSynthesis(benchmark::State& state) {
    double audioSeconds = 0;
    for (auto _ : state) {
        auto synthesis = platform::media::SpeechSynthesizer::synthesize(kText, 165);
        if (!synthesis.ok) state.SkipWithError("synthesis failed");
        audioSeconds += static_cast<double>(synthesis.samples.size()) / synthesis.sampleRate;
    }
    state.counters["audio_seconds_per_second"] = benchmark::Counter(audioSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SpeechSynthesis)->Unit(benchmark::kMillisecond)->UseRealTime();

std::vector<short>* bareSamples = nullptr;

int bareCollect(short* samples, int count, espeak_EVENT*) {
    if (samples && count > 0) bareSamples->insert(bareSamples->end(), samples, samples + count);
    return 0;
}

void BM_BareEspeakSynthesis(benchmark::State& state) {
    // Our synthesizer initialises espeak-ng; this installs its own callback for each run (ours
    // installs its own again on every call), so both measure the same engine in the same state.
    const int rate = platform::media::SpeechSynthesizer::synthesize("warm up", 165).sampleRate;
    double audioSeconds = 0;
    for (auto _ : state) {
        std::vector<short> samples;  // a fresh buffer per utterance, as any caller keeps one
        bareSamples = &samples;
        espeak_SetSynthCallback(&bareCollect);
        espeak_SetParameter(espeakRATE, 165, 0);
        espeak_Synth(kText.c_str(), kText.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
        espeak_Synchronize();
        audioSeconds += static_cast<double>(samples.size()) / rate;
    }
    state.counters["audio_seconds_per_second"] = benchmark::Counter(audioSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BareEspeakSynthesis)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
