/*
 * Plays one address at a time through a GStreamer playbin and shows its pictures in a `MovieView`.
 * The public methods record what is wanted in `Impl`, which builds the pipeline on demand and asks
 * it for PAUSED or PLAYING as preroll and buffering allow. Bus events come back on the main thread
 * through `handle`, which updates the states, posts notifications and tears the pipeline down at
 * the end or on an error. Decoded frames take another way: the streaming thread converts them and
 * leaves the newest in a `FrameSlot`, from which a main-thread task puts it on the view.
 */
#include "platform/media/MoviePlayerController.hpp"

#include <cairo.h>
#include <gst/app/gstappsink.h>
#include <gst/video/video.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/foundation/Log.hpp"
#include "platform/foundation/MainThread.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/media/AudioSession.hpp"
#include "platform/media/GStreamer.hpp"
#include "platform/media/MoviePlayerControls.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/GestureRecognizer.hpp"
#include "platform/ui/View.hpp"
#include "platform/ui/Window.hpp"

namespace platform::media {

MovieView::MovieView() {
    setBackgroundColor(ui::Color::black());
    setContentMode(ui::ContentMode::ScaleAspectFit);
    setClipsToBounds(true);
}

namespace {
// The latest decoded frame, handed from the streaming thread to the main thread. Only the
// newest frame waits; one main-thread task at a time carries it over.
struct FrameSlot {
    // Guards both fields below, which the streaming thread and the main thread share.
    std::mutex mutex;
    std::shared_ptr<ui::Image> pending;
    bool taskPosted = false;
};

// Copies a BGRA frame into a cairo surface, so the image no longer depends on the decoder's
// buffer. Gives null when the caps, the buffer, the size or the surface will not do, and the
// caller then skips the frame.
std::shared_ptr<ui::Image> imageFromSample(GstSample* sample) {
    GstVideoInfo info;
    if (!gst_video_info_from_caps(&info, gst_sample_get_caps(sample))) return nullptr;
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstVideoFrame frame;
    if (!buffer || !gst_video_frame_map(&frame, &info, buffer, GST_MAP_READ)) return nullptr;
    const int width = GST_VIDEO_FRAME_WIDTH(&frame);
    const int height = GST_VIDEO_FRAME_HEIGHT(&frame);
    std::shared_ptr<ui::Image> image;
    if (width > 0 && height > 0 && width <= ui::Image::kMaxSide && height <= ui::Image::kMaxSide) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
            cairo_surface_flush(surface);
            auto* out = cairo_image_surface_get_data(surface);
            const int outStride = cairo_image_surface_get_stride(surface);
            const auto* in = static_cast<const unsigned char*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0));
            const int inStride = GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0);
            // Rows are copied one by one because the two strides may differ. A row 640 pixels wide
            // is 2560 bytes, whatever padding follows it on either side.
            for (int row = 0; row < height; ++row)
                std::memcpy(out + row * outStride, in + row * inStride, static_cast<std::size_t>(width) * 4);
            cairo_surface_mark_dirty(surface);
            image = ui::Image::adopt(surface, 1);
        } else {
            // Cairo returns a surface object even when creation fails, so it is released here as
            // well.
            cairo_surface_destroy(surface);
        }
    }
    gst_video_frame_unmap(&frame);
    return image;
}
}  // namespace

// Held by shared_ptr so that callbacks from the bus, the sink and the controls can keep weak
// references and find out whether it still exists. It can outlive the controller for a moment,
// which is why `owner` may be null.
struct MoviePlayerController::Impl : std::enable_shared_from_this<Impl> {
    MoviePlayerController* owner;
    std::shared_ptr<MovieView> view = std::make_shared<MovieView>();
    std::string url;
    GstElement* pipeline = nullptr;
    std::unique_ptr<BusWatch> busWatch;
    MoviePlaybackState state = MoviePlaybackState::Stopped;
    std::uint32_t loadState = MovieLoadStateUnknown;
    MovieControlStyle controlStyle = MovieControlStyle::Embedded;
    bool fullscreen = false;
    // True once the pipeline has reached its first PAUSED; until then PLAYING is not requested and
    // the load state stays unknown.
    bool prerolled = false;
    // Set when a state change reports NO_PREROLL, as live sources do. Buffering no longer holds
    // playback back then, the duration reads 0 and seeking does nothing.
    bool live = false;
    // What the caller last asked for. The pipeline may lag behind it while it prerolls or buffers.
    bool wantPlaying = false;
    int bufferPercent = 100;
    std::uint64_t framesShown = 0;
    std::shared_ptr<FrameSlot> frames = std::make_shared<FrameSlot>();
    std::shared_ptr<MoviePlayerControls> controls;
    // Where the view goes back to when it leaves full screen, and its superview's size then.
    std::weak_ptr<ui::View> embeddedSuperview;
    ui::Rect embeddedFrame;
    ui::Size embeddedSuperviewSize;
    bool pausesWhenSoundIsTaken = true;
    std::vector<ObserverToken> soundTaken;

    explicit Impl(MoviePlayerController* o) : owner(o) {}
    ~Impl() {
        // Others may hold the view longer than this object, so the controls are taken off it
        // explicitly.
        if (controls) controls->removeFromSuperview();
        teardown();
    }

    // Posts with the player as sender, until the player is gone.
    template <class Payload, class... Arg>
    void post(const NotificationKind<Payload>& kind, Arg&&... payload) {
        if (owner) postNotification(NotificationCenter::defaultCenter(), kind, owner, std::forward<Arg>(payload)...);
    }

    void setState(MoviePlaybackState next) {
        if (state == next) return;
        // Stored before posting, so an observer that reads the state sees the new one. An
        // unchanged value posts nothing.
        state = next;
        post(kMoviePlayerPlaybackStateDidChangeNotification);
    }

    void setLoadState(std::uint32_t next) {
        if (loadState == next) return;
        loadState = next;
        // The controls are added ahead of the notification, so its observers already find them.
        if ((next & MovieLoadStatePlaythroughOK) && controlStyle == MovieControlStyle::Embedded) addControls();
        post(kMoviePlayerLoadStateDidChangeNotification);
    }

    // The embedded controls come once the content can play through, over the bottom of the
    // picture; a tap on the picture shows or hides them.
    void addControls() {
        // Built once and kept across pipelines; a second address reuses the same bar and tap
        // recognizer.
        if (controls) return;
        std::weak_ptr<Impl> weak = weak_from_this();
        // Looks the player up anew on each call and yields null once it is gone, so the bar's
        // callbacks then do nothing or report 0.
        auto owned = [weak] {
            auto impl = weak.lock();
            return impl ? impl->owner : nullptr;
        };
        MoviePlayerControlsHost host;
        host.isPlaying = [weak] {
            auto impl = weak.lock();
            return impl && impl->state == MoviePlaybackState::Playing;
        };
        host.duration = [owned] { return owned() ? owned()->duration() : 0.0; };
        host.position = [owned] { return owned() ? owned()->currentPlaybackTime() : 0.0; };
        host.play = [owned] {
            if (auto* player = owned()) player->play();
        };
        host.pause = [owned] {
            if (auto* player = owned()) player->pause();
        };
        host.seek = [owned](double to) {
            if (auto* player = owned()) player->setCurrentPlaybackTime(to);
        };
        host.toggleFullscreen = [owned] {
            if (auto* player = owned()) player->setFullscreen(!player->isFullscreen(), true);
        };
        controls = std::make_shared<MoviePlayerControls>(std::move(host));
        const auto bounds = view->bounds();
        // Sits on the bottom edge: in a view 200 high, a bar 40 high would start at 160. The mask
        // keeps it there and at full width when the view is resized.
        controls->setFrame(
            {0, bounds.height() - MoviePlayerControls::kBarHeight, bounds.width(), MoviePlayerControls::kBarHeight});
        controls->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleTopMargin);
        view->addSubview(controls);
        view->setUserInteractionEnabled(true);
        view->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
            auto impl = weak.lock();
            if (!impl || !impl->controls) return;
            if (impl->controls->isShown())
                impl->controls->hide();
            else
                impl->controls->show();
        }));
        controls->show();
    }

    // Turns preroll and buffering into one load state. Before preroll it is unknown; at 40 percent
    // a recorded clip is playable but stalled; at 100 percent, or at any percentage for a live
    // stream, it can play through.
    void updateLoadState() {
        if (!prerolled) return setLoadState(MovieLoadStateUnknown);
        if (bufferPercent < 100 && !live) return setLoadState(MovieLoadStatePlayable | MovieLoadStateStalled);
        setLoadState(MovieLoadStatePlayable | MovieLoadStatePlaythroughOK);
    }

    // Called on the streaming thread for each decoded frame.
    static GstFlowReturn onSample(GstAppSink* sink, gpointer data) {
        return deliver(gst_app_sink_pull_sample(sink), data);
    }

    // The frame a paused pipeline stops on: the first picture before playback starts, and
    // the new picture after a seek while paused.
    static GstFlowReturn onPreroll(GstAppSink* sink, gpointer data) {
        return deliver(gst_app_sink_pull_preroll(sink), data);
    }

    // Shared by both sink callbacks, which pass in a sample they own. The copying is done here on
    // the streaming thread to spare the main one. Failures return OK too, so one unusable frame
    // does not stop the stream.
    static GstFlowReturn deliver(GstSample* sample, gpointer data) {
        auto* weak = static_cast<std::weak_ptr<Impl>*>(data);
        if (!sample) return GST_FLOW_OK;
        auto image = imageFromSample(sample);
        gst_sample_unref(sample);
        if (!image) return GST_FLOW_OK;
        auto impl = weak->lock();
        if (!impl) return GST_FLOW_OK;
        auto slot = impl->frames;
        // Only the slot is needed from here on, and it has its own shared owner; the player is not
        // kept alive while waiting for the lock.
        impl.reset();
        std::lock_guard lock(slot->mutex);
        // Replaces a frame that has not been shown yet. If three arrive before the main thread
        // gets to run, only the third reaches the view.
        slot->pending = std::move(image);
        if (slot->taskPosted) return GST_FLOW_OK;
        slot->taskPosted = true;
        dispatchMain([weakImpl = *weak, slot] {
            {
                // The flag is cleared before the frame is taken. A frame arriving in between posts
                // another task, which at worst finds nothing pending; the other way round, that
                // frame could be left waiting with no task to show it.
                std::lock_guard lock(slot->mutex);
                slot->taskPosted = false;
            }
            // After a teardown the pipeline is null, so a late task does not put an old picture
            // back on a view that was cleared for a new address.
            if (auto impl = weakImpl.lock(); impl && impl->pipeline) impl->showPendingFrame();
        });
        return GST_FLOW_OK;
    }

    // The clip's last decoded picture stays on screen at its end. A busy main thread can hear
    // of the end before the task carrying that picture runs, and the task finds the pipeline
    // gone: a short clip would then end without a picture ever shown.
    void showPendingFrame() {
        std::shared_ptr<ui::Image> frame;
        {
            std::lock_guard lock(frames->mutex);
            // Moved out under the lock and shown after it, so the streaming thread does not wait
            // while the view updates.
            frame = std::move(frames->pending);
        }
        if (!frame) return;
        view->setImage(std::move(frame));
        ++framesShown;
    }

    GstElement* makeVideoSink() {
        GError* error = nullptr;
        // BGRA is the layout `imageFromSample` copies as it is. The sink keeps at most two frames
        // and drops the oldest when full, so a slow consumer does not hold up decoding, and sync
        // releases frames by the clock. TRUE gives the bin a ghost pad for playbin to link to.
        GstElement* bin = gst_parse_bin_from_description(
            "videoconvert ! appsink name=frames caps=video/x-raw,format=BGRA max-buffers=2 drop=true sync=true", TRUE,
            &error);
        if (!bin) {
            log(std::string("Movie player: no video sink: ") + (error ? error->message : "unknown"));
            if (error) g_error_free(error);
            return nullptr;
        }
        GstElement* sink = gst_bin_get_by_name(GST_BIN(bin), "frames");
        GstAppSinkCallbacks callbacks{};
        callbacks.new_sample = &Impl::onSample;
        callbacks.new_preroll = &Impl::onPreroll;
        // The sink owns this heap-allocated weak pointer and deletes it through the callback when
        // it lets go of its callbacks.
        gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, new std::weak_ptr<Impl>(weak_from_this()),
                                   [](gpointer data) { delete static_cast<std::weak_ptr<Impl>*>(data); });
        // Looking the element up by name returned a reference of our own; the bin keeps its own.
        gst_object_unref(sink);
        return bin;
    }

    // Builds the pipeline on first need and leaves it in NULL; the caller then asks for a state.
    // False means that there is no address or no playbin, and the public methods then return
    // without changing any state.
    bool ensurePipeline() {
        if (pipeline) return true;
        if (url.empty()) return false;
        ensureGStreamer();
        pipeline = gst_element_factory_make("playbin", nullptr);
        if (!pipeline) {
            log("Movie player: GStreamer's playbin is missing");
            return false;
        }
        gst_object_ref_sink(pipeline);
        g_object_set(pipeline, "uri", url.c_str(), nullptr);
        // Without a sink of ours the property stays unset, and playbin chooses a video output by
        // itself.
        if (GstElement* videoSink = makeVideoSink()) g_object_set(pipeline, "video-sink", videoSink, nullptr);
        g_object_set(pipeline, "audio-sink", makeAudioSink(), nullptr);
        // Attached before the first state change, so that no early message is missed.
        busWatch = std::make_unique<BusWatch>(pipeline, [weak = weak_from_this()](const BusEvent& event) {
            if (auto self = weak.lock()) self->handle(event);
        });
        prerolled = false;
        live = false;
        bufferPercent = 100;
        return true;
    }

    // Setting NULL comes first because it stops the streaming threads. The watch goes next, while
    // the pipeline it points to still exists, and the last reference after that. The load and
    // playback states are left to the callers, which differ in what they announce.
    void teardown() {
        if (pipeline) {
            gst_element_set_state(pipeline, GST_STATE_NULL);
            busWatch.reset();
            gst_object_unref(pipeline);
            pipeline = nullptr;
        }
        prerolled = false;
        wantPlaying = false;
    }

    // PLAYING is asked for only once the pipeline has prerolled (`requestPipelineState`), and
    // asked again when it has: a new pipeline told to play at once stalled for good when a
    // buffering pause came in while it moved on from its preroll by itself.
    void applyTargetState() {
        if (!pipeline) return;
        // Playback is held in PAUSED while a recorded clip's buffer refills: wanted at 60 percent
        // it pauses, at 100 percent it plays. A live stream is exempt, since pausing it does not
        // fill its buffer.
        const bool hold = wantPlaying && bufferPercent < 100 && !live;
        const GstState target = wantPlaying && !hold ? GST_STATE_PLAYING : GST_STATE_PAUSED;
        if (requestPipelineState(pipeline, target, prerolled) == GST_STATE_CHANGE_NO_PREROLL) live = true;
    }

    // Ends playback for good or on an error. The last picture is fetched before the teardown,
    // since its task would find no pipeline. The finish notification comes after both states have
    // settled, so an observer can start the player again from there.
    void finish(MovieFinishReason reason, const std::string& error = {}) {
        if (reason == MovieFinishReason::PlaybackEnded) showPendingFrame();
        teardown();
        setLoadState(MovieLoadStateUnknown);
        setState(MoviePlaybackState::Stopped);
        post(kMoviePlayerPlaybackDidFinishNotification, MoviePlaybackFinish{reason, error});
    }

    void handle(const BusEvent& event) {
        // `finish` destroys the watch from inside the event being handled. That works because
        // `drain` calls a copy of the receiver and looks the queue up again before the next event.
        if (!pipeline) return;
        auto keep = shared_from_this();  // an observer may drop the player while it hears of this
        switch (event.type) {
            case GST_MESSAGE_ERROR:
                finish(MovieFinishReason::PlaybackError, event.error);
                break;
            case GST_MESSAGE_EOS:
                finish(MovieFinishReason::PlaybackEnded);
                break;
            case GST_MESSAGE_ASYNC_DONE:
                // Arrives after the first preroll and again after each flushing seek. Asking for
                // the target here is what starts a clip whose `play` came before it had prerolled.
                prerolled = true;
                updateLoadState();
                applyTargetState();
                break;
            case GST_MESSAGE_STATE_CHANGED:
                // A live pipeline sends no ASYNC_DONE for its first PAUSED, so its own state
                // change stands in for it. Elements inside the pipeline report theirs on the same
                // bus, hence the check of the sender.
                if (event.fromPipeline && event.state >= GST_STATE_PAUSED && !prerolled && live) {
                    prerolled = true;
                    updateLoadState();
                    applyTargetState();
                }
                break;
            case GST_MESSAGE_BUFFERING: {
                // Only crossing the 100 percent mark matters: going from 40 to 60 requests
                // nothing, while 60 to 100 releases the hold.
                const bool changed = (event.percent < 100) != (bufferPercent < 100);
                bufferPercent = event.percent;
                if (changed) applyTargetState();
                updateLoadState();
                break;
            }
            case GST_MESSAGE_CLOCK_LOST:
                if (wantPlaying) {
                    // Going through PAUSED makes the pipeline select a new clock on its way back
                    // to PLAYING.
                    gst_element_set_state(pipeline, GST_STATE_PAUSED);
                    gst_element_set_state(pipeline, GST_STATE_PLAYING);
                }
                break;
            default:
                break;
        }
    }
};

MoviePlayerController::MoviePlayerController() : impl_(std::make_shared<Impl>(this)) {
    // The callback holds the player's state weakly, because that state stores the tokens and a
    // strong reference would keep it alive in a circle. Only a playing clip is paused, so a
    // stopped one keeps its state.
    impl_->soundTaken = AudioSession::observeSoundTaken([weak = std::weak_ptr<Impl>(impl_)] {
        auto impl = weak.lock();
        if (impl && impl->owner && impl->pausesWhenSoundIsTaken && impl->state == MoviePlaybackState::Playing)
            impl->owner->pause();
    });
}

void MoviePlayerController::setPausesWhenSoundIsTaken(bool pauses) {
    impl_->pausesWhenSoundIsTaken = pauses;
}

MoviePlayerController::MoviePlayerController(std::string contentURL) : MoviePlayerController() {
    setContentURL(std::move(contentURL));
}

MoviePlayerController::~MoviePlayerController() {
    // Cleared first, so nothing more is posted with this controller as sender and callbacks still
    // under way find no player, even if `handle` keeps `Impl` alive a little longer.
    impl_->owner = nullptr;
    impl_->teardown();
    // A full-screen picture lies on the window: it must not stay there, frozen and covering
    // every screen, once its player is gone.
    if (impl_->fullscreen) impl_->view->removeFromSuperview();
}

const std::shared_ptr<MovieView>& MoviePlayerController::view() const {
    return impl_->view;
}

void MoviePlayerController::setContentURL(std::string url) {
    checkMainThread("MoviePlayerController::setContentURL");
    // Setting the address already in use neither interrupts playback nor clears the picture.
    if (url == impl_->url) return;
    impl_->teardown();
    impl_->url = std::move(url);
    impl_->framesShown = 0;
    impl_->view->setImage(nullptr);
    impl_->setLoadState(MovieLoadStateUnknown);
    impl_->setState(MoviePlaybackState::Stopped);
}

const std::string& MoviePlayerController::contentURL() const {
    return impl_->url;
}

void MoviePlayerController::prepareToPlay() {
    checkMainThread("MoviePlayerController::prepareToPlay");
    if (!impl_->ensurePipeline()) return;
    // With play not wanted the target is PAUSED, which loads the clip and shows its first picture.
    // If play was already asked for, that request stands.
    if (!impl_->wantPlaying) impl_->applyTargetState();
}

void MoviePlayerController::play() {
    checkMainThread("MoviePlayerController::play");
    if (!impl_->ensurePipeline()) return;
    impl_->wantPlaying = true;
    impl_->applyTargetState();
    // Reported at once, even though the pipeline may still be prerolling or buffering; progress
    // there shows in the load state.
    impl_->setState(MoviePlaybackState::Playing);
}

void MoviePlayerController::pause() {
    checkMainThread("MoviePlayerController::pause");
    // Without a pipeline there is nothing to pause, and the state stays Stopped instead of turning
    // into Paused.
    if (!impl_->pipeline) return;
    impl_->wantPlaying = false;
    impl_->applyTargetState();
    impl_->setState(MoviePlaybackState::Paused);
}

// Posts state changes but no finish notification, which is kept for the clip's own end and for
// errors. The address stays, so a later `play` builds a new pipeline and starts from the
// beginning.
void MoviePlayerController::stop() {
    checkMainThread("MoviePlayerController::stop");
    impl_->teardown();
    impl_->setLoadState(MovieLoadStateUnknown);
    impl_->setState(MoviePlaybackState::Stopped);
}

MoviePlaybackState MoviePlayerController::playbackState() const {
    return impl_->state;
}

std::uint32_t MoviePlayerController::loadState() const {
    return impl_->loadState;
}

double MoviePlayerController::duration() const {
    gint64 value = 0;
    if (!impl_->pipeline || impl_->live || !gst_element_query_duration(impl_->pipeline, GST_FORMAT_TIME, &value) ||
        value < 0)
        return 0;
    // GStreamer counts in nanoseconds: 2500000000 becomes 2.5 seconds. Zero stands for an unknown
    // or live duration.
    return static_cast<double>(value) / GST_SECOND;
}

double MoviePlayerController::currentPlaybackTime() const {
    gint64 value = 0;
    if (!impl_->pipeline || !gst_element_query_position(impl_->pipeline, GST_FORMAT_TIME, &value) || value < 0)
        return 0;
    return static_cast<double>(value) / GST_SECOND;
}

std::uint64_t MoviePlayerController::framesShown() const {
    return impl_->framesShown;
}

MovieControlStyle MoviePlayerController::controlStyle() const {
    return impl_->controlStyle;
}

void MoviePlayerController::setControlStyle(MovieControlStyle style) {
    impl_->controlStyle = style;
    if (style != MovieControlStyle::Embedded && impl_->controls) impl_->controls->hide();
}

const std::shared_ptr<MoviePlayerControls>& MoviePlayerController::controls() const {
    return impl_->controls;
}

void MoviePlayerController::setCurrentPlaybackTime(double seconds) {
    checkMainThread("MoviePlayerController::setCurrentPlaybackTime");
    if (!impl_->pipeline || impl_->live) return;
    // Keeps the target within the clip: for one of 30 seconds, -5 becomes 0 and 40 becomes 30.
    // While the duration is unknown, every target becomes 0.
    const double to = std::clamp(seconds, 0.0, std::max(0.0, duration()));
    // The seek lands on a key frame, so the new position can differ from the one asked for.
    // Flushing discards what is queued and makes the pipeline preroll again, which gives a paused
    // player its new picture.
    gst_element_seek_simple(impl_->pipeline, GST_FORMAT_TIME,
                            static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_KEY_UNIT),
                            static_cast<gint64>(to * GST_SECOND));
}

bool MoviePlayerController::isFullscreen() const {
    return impl_->fullscreen;
}

void MoviePlayerController::setFullscreen(bool fullscreen, bool) {
    if (fullscreen == impl_->fullscreen) return;
    // Posted before the flag changes, so observers still read the old mode from `isFullscreen`.
    impl_->post(fullscreen ? kMoviePlayerWillEnterFullscreenNotification : kMoviePlayerWillExitFullscreenNotification);
    impl_->fullscreen = fullscreen;
    auto& view = impl_->view;
    if (fullscreen) {
        // The picture covers the window; it goes back where it was when full screen ends.
        ui::Window* window = view->window();
        if (!window || !view->superview()) return;
        // Held weakly, so full screen does not keep the former superview alive. Parent, frame and
        // size are all read before the view moves to the window, which replaces them.
        impl_->embeddedSuperview = view->superview()->shared_from_this();
        impl_->embeddedFrame = view->frame();
        impl_->embeddedSuperviewSize = view->superview()->bounds().size;
        window->addSubview(view);
        view->setFrame(window->bounds());
        return;
    }
    if (auto parent = impl_->embeddedSuperview.lock()) {
        // The superview may have changed size meanwhile (turned, or laid out anew once an ad
        // ended): the picture takes the place it would have had, had it stayed there.
        parent->addSubview(view);
        view->setFrame(ui::autoresizedFrame(impl_->embeddedFrame, view->autoresizingMask(),
                                            impl_->embeddedSuperviewSize, parent->bounds().size));
    }
    impl_->embeddedSuperview.reset();
}

bool MoviePlayerController::hasAudioDevice() {
    return audioDeviceAvailable();
}

}  // namespace platform::media
