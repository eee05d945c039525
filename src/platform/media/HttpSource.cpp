#include "platform/media/HttpSource.hpp"

#include <curl/curl.h>
#include <gst/base/gstpushsrc.h>
#include <gst/gst.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <mutex>
#include <string>
#include <string_view>

namespace platform::media {
namespace {

constexpr std::size_t kBufferBytes = 64 * 1024;
// Bytes handed on are dropped from the front of the received ones once this many have piled up.
constexpr std::size_t kCompactBytes = 1024 * 1024;
constexpr long kConnectTimeoutMs = 15000;
constexpr long kMaxRedirects = 10;
// A transfer the server or the network ends early is asked again from where it stopped, this
// many times in a row, before the source reports the error.
constexpr int kMaxRetries = 3;
// The longest a transfer waits for its socket before it looks again whether it must stop; a
// stop wakes it at once, this only bounds a wake-up that could be missed.
constexpr int kPollMs = 1000;

// The transfer runs on the pipeline's streaming thread alone (create, and do_seek under the
// stream lock), between start and stop, which the base class never runs alongside create.
// Only `flushing`, the wake-up of `multi`, and the addresses are reached from other threads.
struct SourceState {
    std::mutex mutex;  // guards `uri`, `redirect` and `multi`
    std::string uri;
    std::string redirect;  // the address the answer came from, when the server redirected
    CURLM* multi = nullptr;
    std::atomic<bool> flushing{false};
    std::atomic<gint64> size{-1};
    std::atomic<bool> seekable{true};

    CURL* easy = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};
    std::string body;       // received and not yet handed on from `taken`
    std::size_t taken = 0;  // `body[taken]` is the resource's byte `position`
    guint64 position = 0;
    guint64 requested = 0;  // where the next buffer must start
    guint64 skip = 0;       // bytes to drop: the whole resource came for a range
    guint64 transferStart = 0;
    bool answered = false;  // the answer's status and headers are known
    bool ended = false;
    CURLcode result = CURLE_OK;
    long status = 0;
    gint64 rangeTotal = -1;
    bool rangesRefused = false;
    int retries = 0;
    gint64 announcedSize = -1;
};

}  // namespace

struct StationHttpSrc {
    GstPushSrc parent;
    SourceState* state;
};

struct StationHttpSrcClass {
    GstPushSrcClass parentClass;
};

GType station_http_src_get_type();

namespace {

void uriHandlerInit(gpointer iface, gpointer);

}  // namespace

G_DEFINE_TYPE_WITH_CODE(StationHttpSrc, station_http_src, GST_TYPE_PUSH_SRC,
                        G_IMPLEMENT_INTERFACE(GST_TYPE_URI_HANDLER, uriHandlerInit))

namespace {

SourceState& stateOf(gpointer element) {
    return *static_cast<StationHttpSrc*>(element)->state;
}

bool startsWithCaseless(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

std::size_t receiveHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& state = *static_cast<SourceState*>(user);
    const std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        // Each answer of a redirect chain starts over.
        state.rangeTotal = -1;
        state.rangesRefused = false;
    } else if (startsWithCaseless(line, "content-range:")) {
        // "bytes FIRST-LAST/TOTAL", the total "*" when the server does not know it.
        const auto slash = line.rfind('/');
        gint64 total = -1;
        if (slash != std::string_view::npos) {
            const auto digits = line.substr(slash + 1);
            const auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), total);
            if (parsed.ec != std::errc() || parsed.ptr == digits.data() || total < 0) total = -1;
        }
        state.rangeTotal = total;
    } else if (startsWithCaseless(line, "accept-ranges:")) {
        state.rangesRefused = line.find("none") != std::string_view::npos;
    }
    return size * count;
}

// Once the final answer's headers are in: its status, the resource's size, and whether the
// server can start it elsewhere than at its first byte.
void learnFromAnswer(SourceState& state) {
    state.answered = true;
    curl_easy_getinfo(state.easy, CURLINFO_RESPONSE_CODE, &state.status);
    if (state.status == 206) {
        if (state.rangeTotal >= 0) state.size = state.rangeTotal;
    } else if (state.status == 200) {
        curl_off_t length = -1;
        curl_easy_getinfo(state.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        if (length >= 0) state.size = static_cast<gint64>(length);
        // A server that answers a range with the whole resource cannot start it anywhere else:
        // what comes before the range is dropped.
        if (state.transferStart > 0) {
            state.skip = state.transferStart;
            state.seekable = false;
        }
    }
    if (state.rangesRefused) state.seekable = false;
    char* effective = nullptr;
    curl_easy_getinfo(state.easy, CURLINFO_EFFECTIVE_URL, &effective);
    std::lock_guard lock(state.mutex);
    state.redirect = effective && state.uri != effective ? effective : "";
}

std::size_t receiveBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& state = *static_cast<SourceState*>(user);
    const std::size_t bytes = size * count;
    if (!state.answered) learnFromAnswer(state);
    const auto dropped = static_cast<std::size_t>(std::min<guint64>(state.skip, bytes));
    state.skip -= dropped;
    state.body.append(data + dropped, bytes - dropped);
    return bytes;
}

void endTransfer(SourceState& state) {
    if (!state.easy) return;
    curl_multi_remove_handle(state.multi, state.easy);
    curl_easy_cleanup(state.easy);
    state.easy = nullptr;
}

bool startTransfer(SourceState& state, guint64 offset) {
    endTransfer(state);
    state.body.clear();
    state.taken = 0;
    state.position = offset;
    state.transferStart = offset;
    state.skip = 0;
    state.answered = false;
    state.ended = false;
    state.result = CURLE_OK;
    state.status = 0;
    state.rangeTotal = -1;
    state.rangesRefused = false;
    state.errorText[0] = '\0';
    state.easy = curl_easy_init();
    if (!state.easy) return false;
    CURL* easy = state.easy;
    {
        std::lock_guard lock(state.mutex);
        curl_easy_setopt(easy, CURLOPT_URL, state.uri.c_str());
    }
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, state.errorText);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, receiveHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &state);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, receiveBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &state);
    const std::string range = std::to_string(offset) + "-";
    if (offset > 0) curl_easy_setopt(easy, CURLOPT_RANGE, range.c_str());  // copied by curl
    return curl_multi_add_handle(state.multi, easy) == CURLM_OK;
}

// Moves the transfer on: reads what the socket has, or waits for it (or for a stop) a while.
void runTransfer(SourceState& state) {
    int running = 0;
    curl_multi_perform(state.multi, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(state.multi, &queued)) {
        if (message->msg != CURLMSG_DONE || message->easy_handle != state.easy) continue;
        state.ended = true;
        state.result = message->data.result;
    }
    if (!state.ended && state.taken >= state.body.size()) curl_multi_poll(state.multi, nullptr, 0, kPollMs, nullptr);
}

GstFlowReturn handOn(SourceState& state, GstBuffer** out) {
    const std::size_t bytes = std::min(state.body.size() - state.taken, kBufferBytes);
    GstBuffer* buffer = gst_buffer_new_allocate(nullptr, bytes, nullptr);
    if (!buffer) return GST_FLOW_ERROR;
    gst_buffer_fill(buffer, 0, state.body.data() + state.taken, bytes);
    GST_BUFFER_OFFSET(buffer) = state.position;
    GST_BUFFER_OFFSET_END(buffer) = state.position + bytes;
    state.taken += bytes;
    state.position += bytes;
    state.requested = state.position;
    state.retries = 0;
    if (state.taken == state.body.size()) {
        state.body.clear();
        state.taken = 0;
    } else if (state.taken >= kCompactBytes) {
        state.body.erase(0, state.taken);
        state.taken = 0;
    }
    *out = buffer;
    return GST_FLOW_OK;
}

// The transfer has ended and everything it brought is handed on.
GstFlowReturn afterTransfer(GstBaseSrc* base, SourceState& state) {
    if (!state.answered && state.result == CURLE_OK) learnFromAnswer(state);
    if (state.result == CURLE_HTTP_RETURNED_ERROR) {
        long status = 0;
        curl_easy_getinfo(state.easy, CURLINFO_RESPONSE_CODE, &status);
        // A range that starts at or past the end: nothing is left to read.
        if (status == 416) return GST_FLOW_EOS;
        if (status == 404 || status == 410)
            GST_ELEMENT_ERROR(base, RESOURCE, NOT_FOUND, ("Not found (HTTP %ld)", status), (nullptr));
        else if (status == 401 || status == 403)
            GST_ELEMENT_ERROR(base, RESOURCE, NOT_AUTHORIZED, ("Not allowed (HTTP %ld)", status), (nullptr));
        else
            GST_ELEMENT_ERROR(base, RESOURCE, READ, ("The server answered HTTP %ld", status), (nullptr));
        return GST_FLOW_ERROR;
    }
    const gint64 size = state.size;
    const bool complete = state.result == CURLE_OK && (size < 0 || state.position >= static_cast<guint64>(size));
    if (complete) {
        if (size < 0) state.size = static_cast<gint64>(state.position);
        return GST_FLOW_EOS;
    }
    // Cut short after an answer (the connection dropped, a server that closed it early): asked
    // again from where it stopped, as long as the server can start there.
    const bool canResume = state.answered && (state.seekable || state.position == 0);
    if (canResume && state.retries < kMaxRetries) {
        ++state.retries;
        endTransfer(state);
        return GST_FLOW_OK;
    }
    const std::string reason = state.result != CURLE_OK
                                   ? (state.errorText[0] ? state.errorText : curl_easy_strerror(state.result))
                                   : "the server ended the answer early";
    if (state.answered)
        GST_ELEMENT_ERROR(base, RESOURCE, READ, ("Could not read: %s", reason.c_str()), (nullptr));
    else
        GST_ELEMENT_ERROR(base, RESOURCE, OPEN_READ, ("Could not connect: %s", reason.c_str()), (nullptr));
    return GST_FLOW_ERROR;
}

// Demuxers that find their index at the end (a WebM's cues) seek there only once they know
// the size: it is told downstream as soon as an answer gives it.
void announceSize(GstBaseSrc* base, SourceState& state) {
    const gint64 size = state.size;
    if (size < 0 || size == state.announcedSize) return;
    state.announcedSize = size;
    GST_OBJECT_LOCK(base);
    base->segment.duration = size;
    GST_OBJECT_UNLOCK(base);
    gst_element_post_message(GST_ELEMENT(base), gst_message_new_duration_changed(GST_OBJECT(base)));
}

GstFlowReturn create(GstPushSrc* push, GstBuffer** out) {
    auto* base = GST_BASE_SRC(push);
    auto& state = stateOf(push);
    for (;;) {
        if (state.flushing) return GST_FLOW_FLUSHING;
        if (!state.easy || state.requested != state.position) {
            const gint64 size = state.size;
            if (size >= 0 && state.requested >= static_cast<guint64>(size)) return GST_FLOW_EOS;
            if (!startTransfer(state, state.requested)) {
                GST_ELEMENT_ERROR(base, RESOURCE, OPEN_READ, ("Could not start the transfer"), (nullptr));
                return GST_FLOW_ERROR;
            }
        }
        announceSize(base, state);
        if (state.taken < state.body.size()) return handOn(state, out);
        if (state.ended) {
            const GstFlowReturn outcome = afterTransfer(base, state);
            if (outcome != GST_FLOW_OK) return outcome;
            continue;  // asked again
        }
        runTransfer(state);
    }
}

gboolean start(GstBaseSrc* base) {
    auto& state = stateOf(base);
    {
        std::lock_guard lock(state.mutex);
        if (!state.multi) state.multi = curl_multi_init();
        if (!state.multi) return FALSE;
        state.redirect.clear();
    }
    state.body.clear();
    state.taken = 0;
    state.position = 0;
    state.requested = 0;
    state.retries = 0;
    state.size = -1;
    state.announcedSize = -1;
    state.seekable = true;
    return TRUE;
}

gboolean stop(GstBaseSrc* base) {
    auto& state = stateOf(base);
    endTransfer(state);
    state.body.clear();
    state.taken = 0;
    std::lock_guard lock(state.mutex);
    if (state.multi) curl_multi_cleanup(state.multi);
    state.multi = nullptr;
    return TRUE;
}

// Wakes a transfer that waits for its socket: create then sees the flush and returns. The
// transfer itself is only ever touched by the streaming thread.
gboolean unlock(GstBaseSrc* base) {
    auto& state = stateOf(base);
    state.flushing = true;
    std::lock_guard lock(state.mutex);
    if (state.multi) curl_multi_wakeup(state.multi);
    return TRUE;
}

gboolean unlockStop(GstBaseSrc* base) {
    stateOf(base).flushing = false;
    return TRUE;
}

gboolean getSize(GstBaseSrc* base, guint64* size) {
    const gint64 known = stateOf(base).size;
    if (known < 0) return FALSE;
    *size = static_cast<guint64>(known);
    return TRUE;
}

gboolean isSeekable(GstBaseSrc* base) {
    return stateOf(base).seekable;
}

gboolean doSeek(GstBaseSrc* base, GstSegment* segment) {
    auto& state = stateOf(base);
    if (segment->format != GST_FORMAT_BYTES || segment->rate < 0) return FALSE;
    if (segment->start != state.position && !state.seekable) return FALSE;
    state.requested = segment->start;
    return TRUE;
}

gboolean query(GstBaseSrc* base, GstQuery* query) {
    auto& state = stateOf(base);
    if (GST_QUERY_TYPE(query) == GST_QUERY_URI) {
        // An adaptive stream's demuxer reads its playlist's address here, and the address it
        // was redirected to, to resolve the segments' relative addresses.
        std::lock_guard lock(state.mutex);
        gst_query_set_uri(query, state.uri.c_str());
        if (!state.redirect.empty()) gst_query_set_uri_redirection(query, state.redirect.c_str());
        return TRUE;
    }
    const gboolean answered = GST_BASE_SRC_CLASS(station_http_src_parent_class)->query(base, query);
    if (answered && GST_QUERY_TYPE(query) == GST_QUERY_SCHEDULING) {
        // Downstream buffers ahead of a source that reads over the network.
        GstSchedulingFlags flags;
        gint minimum = 0;
        gint maximum = 0;
        gint align = 0;
        gst_query_parse_scheduling(query, &flags, &minimum, &maximum, &align);
        gst_query_set_scheduling(query, static_cast<GstSchedulingFlags>(flags | GST_SCHEDULING_FLAG_BANDWIDTH_LIMITED),
                                 minimum, maximum, align);
    }
    return answered;
}

void finalize(GObject* object) {
    auto* source = reinterpret_cast<StationHttpSrc*>(object);
    if (source->state) {
        stop(GST_BASE_SRC(object));
        delete source->state;
        source->state = nullptr;
    }
    G_OBJECT_CLASS(station_http_src_parent_class)->finalize(object);
}

GstURIType uriType(GType) {
    return GST_URI_SRC;
}

const gchar* const* uriProtocols(GType) {
    static const gchar* const protocols[] = {"http", "https", nullptr};
    return protocols;
}

gchar* getUri(GstURIHandler* handler) {
    auto& state = stateOf(handler);
    std::lock_guard lock(state.mutex);
    return state.uri.empty() ? nullptr : g_strdup(state.uri.c_str());
}

gboolean setUri(GstURIHandler* handler, const gchar* uri, GError** error) {
    if (GST_STATE(handler) >= GST_STATE_PAUSED) {
        g_set_error(error, GST_URI_ERROR, GST_URI_ERROR_BAD_STATE, "The address cannot change while the source runs");
        return FALSE;
    }
    const std::string_view address = uri ? uri : "";
    if (!address.starts_with("http://") && !address.starts_with("https://")) {
        g_set_error(error, GST_URI_ERROR, GST_URI_ERROR_BAD_URI, "Not an http or https address");
        return FALSE;
    }
    auto& state = stateOf(handler);
    std::lock_guard lock(state.mutex);
    state.uri = address;
    return TRUE;
}

void uriHandlerInit(gpointer iface, gpointer) {
    auto* handler = static_cast<GstURIHandlerInterface*>(iface);
    handler->get_type = uriType;
    handler->get_protocols = uriProtocols;
    handler->get_uri = getUri;
    handler->set_uri = setUri;
}

GstStaticPadTemplate sourceTemplate = GST_STATIC_PAD_TEMPLATE("src", GST_PAD_SRC, GST_PAD_ALWAYS, GST_STATIC_CAPS_ANY);

}  // namespace

static void station_http_src_class_init(StationHttpSrcClass* klass) {
    G_OBJECT_CLASS(klass)->finalize = finalize;
    auto* element = GST_ELEMENT_CLASS(klass);
    gst_element_class_add_static_pad_template(element, &sourceTemplate);
    gst_element_class_set_static_metadata(element, "HTTP source", "Source/Network",
                                          "Reads http and https addresses with libcurl", "Station News");
    auto* base = GST_BASE_SRC_CLASS(klass);
    base->start = start;
    base->stop = stop;
    base->unlock = unlock;
    base->unlock_stop = unlockStop;
    base->get_size = getSize;
    base->is_seekable = isSeekable;
    base->do_seek = doSeek;
    base->query = query;
    GST_PUSH_SRC_CLASS(klass)->create = create;
}

static void station_http_src_init(StationHttpSrc* source) {
    source->state = new SourceState;
    gst_base_src_set_format(GST_BASE_SRC(source), GST_FORMAT_BYTES);
    gst_base_src_set_blocksize(GST_BASE_SRC(source), kBufferBytes);
}

void registerHttpSource() {
    // GStreamer keeps the first registration of a name for a type; a second one changes nothing.
    gst_element_register(nullptr, kHttpSourceFactory, GST_RANK_PRIMARY + 100, station_http_src_get_type());
}

}  // namespace platform::media
