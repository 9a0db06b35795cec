/*
 * Sets up GStreamer once and builds the player's audio output: a clocked fake sink when the
 * QUOREL_AUDIO_OUTPUT variable forces it or the default device does not open, otherwise a
 * renewable autoaudiosink. It also adds pad probes. One sends a default time segment before data
 * when none came. One tracks the furthest stream time the data has reached. One sets a video
 * decoder's thread count from the picture size in its caps. Each probe keeps per-pad state that
 * only that pad's streaming thread touches.
 */
#include "platform/gst/Gst.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

namespace gst {

// gst_init runs for whichever thread calls first; std::call_once makes concurrent callers wait
// until it has finished.
void EnsureInitialised() {
    static std::once_flag once;
    std::call_once(once, [] { gst_init(nullptr, nullptr); });
}

GstElement* CreateFakeAudioOutput() {
    GstElement* sink = gst_element_factory_make("fakesink", nullptr);
    // With sync on, the fake sink renders buffers at their clock time, so playback is still paced
    // as it would be with a real device.
    g_object_set(sink, "sync", TRUE, nullptr);
    return sink;
}

namespace {

bool ForcedFake() {
    // Only the exact value "fake" forces it; an unset variable or any other value leaves the
    // choice to the device probe.
    const char* output = std::getenv("QUOREL_AUDIO_OUTPUT");
    return output != nullptr && std::strcmp(output, "fake") == 0;
}

// Whether the desktop's default output opens; asked once, as opening a device can take a while.
bool DefaultOutputOpens() {
    // The static initialiser runs the probe once per process; later calls return the cached answer
    // even if the devices change.
    static const bool opens = [] {
        GstElement* sink = gst_element_factory_make("autoaudiosink", nullptr);
        if (sink == nullptr)
            return false;
        // The factory's reference is floating; sinking it gives the probe an ordinary reference
        // that the final unref releases.
        gst_object_ref_sink(sink);
        // Reaching READY opens the device, so a failure here means no usable output; the sink is
        // set back to NULL before it is released.
        bool ok = gst_element_set_state(sink, GST_STATE_READY) != GST_STATE_CHANGE_FAILURE;
        gst_element_set_state(sink, GST_STATE_NULL);
        gst_object_unref(sink);
        return ok;
    }();
    return opens;
}

} // namespace

bool AudioOutputIsFake() {
    EnsureInitialised();
    // The variable is tested first, so forcing the fake output skips the device probe entirely.
    return ForcedFake() || !DefaultOutputOpens();
}

GstElement* CreateAudioOutput() {
    if (AudioOutputIsFake())
        return CreateFakeAudioOutput();
    GstElement* output =
        CreateRenewableAudioOutput([] { return gst_element_factory_make("autoaudiosink", nullptr); });
    // When the renewable output cannot be built, the fake one still gives the pipeline a clocked
    // sink.
    return output != nullptr ? output : CreateFakeAudioOutput();
}

namespace {

// Per pad: whether a segment came since the stream started or was last flushed. Read and written in the
// pad's streaming thread, under its stream lock.
struct SegmentSeen {
    bool seen = false;
};

GstPadProbeReturn OnGuardedData(GstPad* Pad, GstPadProbeInfo* Info, gpointer Data) {
    auto* state = static_cast<SegmentSeen*>(Data);
    // Events only update the flag and always pass; the segment insertion below applies to buffers
    // alone.
    if ((GST_PAD_PROBE_INFO_TYPE(Info) & GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM) != 0) {
        switch (GST_EVENT_TYPE(GST_PAD_PROBE_INFO_EVENT(Info))) {
        case GST_EVENT_SEGMENT:
            state->seen = true;
            break;
        case GST_EVENT_STREAM_START:
        case GST_EVENT_FLUSH_STOP: // a flush takes the segment away: a new one must come
            state->seen = false;
            break;
        default:
            break;
        }
        return GST_PAD_PROBE_OK;
    }
    // The flag is set before sending, so later buffers do not send another segment until a stream
    // start or flush clears it.
    if (!state->seen) {
        state->seen = true;
        GstSegment segment;
        // gst_segment_init gives a TIME segment at rate 1 starting at 0 with no stop.
        gst_segment_init(&segment, GST_FORMAT_TIME);
        gst_pad_send_event(Pad, gst_event_new_segment(&segment));
    }
    return GST_PAD_PROBE_OK;
}

} // namespace

void GuardSegment(GstPad* Pad) {
    gst_pad_add_probe(
        Pad,
        static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST |
                                     GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM),
        OnGuardedData, new SegmentSeen, [](gpointer Data) { delete static_cast<SegmentSeen*>(Data); });
}

void StreamEnd::Attach(GstElement* Element, const char* PadName) {
    GstPad* pad = gst_element_get_static_pad(Element, PadName);
    // The probe takes this with no destroy function, so the StreamEnd must outlive the pad's
    // probe.
    gst_pad_add_probe(
        pad, static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM),
        OnData, this, nullptr);
    gst_object_unref(pad);
}

GstPadProbeReturn StreamEnd::OnData(GstPad*, GstPadProbeInfo* Info, gpointer Self) {
    auto* tracker = static_cast<StreamEnd*>(Self);
    if ((GST_PAD_PROBE_INFO_TYPE(Info) & GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM) != 0) {
        GstEvent* event = GST_PAD_PROBE_INFO_EVENT(Info);
        if (GST_EVENT_TYPE(event) == GST_EVENT_SEGMENT) {
            const GstSegment* segment = nullptr;
            gst_event_parse_segment(event, &segment);
            gst_segment_copy_into(segment, &tracker->segment_);
        } else if (GST_EVENT_TYPE(event) == GST_EVENT_FLUSH_STOP) {
            // -1 is below any stream time, so the next buffer that survives clipping sets the end.
            tracker->end_ = -1; // a seek: what follows is counted afresh, in order with the data
        }
        return GST_PAD_PROBE_OK;
    }
    GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(Info);
    if (buffer == nullptr || !GST_BUFFER_PTS_IS_VALID(buffer) || tracker->segment_.format != GST_FORMAT_TIME)
        return GST_PAD_PROBE_OK;
    guint64 start = GST_BUFFER_PTS(buffer);
    // A buffer without a duration counts as a single point at its PTS.
    guint64 stop = GST_BUFFER_DURATION_IS_VALID(buffer) ? start + GST_BUFFER_DURATION(buffer) : start;
    guint64 clippedStart = 0;
    guint64 clippedStop = 0;
    // Buffers wholly outside the segment are skipped; the others count by their clipped stop
    // converted to stream time, and end_ only grows until a flush.
    if (gst_segment_clip(&tracker->segment_, GST_FORMAT_TIME, start, stop, &clippedStart, &clippedStop)) {
        guint64 end = gst_segment_to_stream_time(&tracker->segment_, GST_FORMAT_TIME, clippedStop);
        if (end != GST_CLOCK_TIME_NONE && static_cast<gint64>(end) > tracker->end_)
            tracker->end_ = static_cast<gint64>(end);
    }
    return GST_PAD_PROBE_OK;
}

int VideoDecoderThreads(int Width, int Height, int Cores) {
    constexpr long long Pixels720p = 1280LL * 720;
    constexpr long long Pixels1080p = 1920LL * 1088;
    // Negative sizes count as 0, which gives one thread.
    const long long pixels = static_cast<long long>(std::max(Width, 0)) * std::max(Height, 0);
    // Up to 1280x720 gives 1 thread; 1920x1080 (2073600 pixels) gives 1 + ceil(2073600/2088960) =
    // 2; 3840x2160 (8294400) gives 1 + 4 = 5.
    const long long threads = pixels <= Pixels720p ? 1 : 1 + (pixels + Pixels1080p - 1) / Pixels1080p;
    // The count is capped at the core count, and a core count below 1 still allows one thread.
    return static_cast<int>(std::clamp<long long>(threads, 1, std::max(Cores, 1)));
}

namespace {

// At the decoder's sink pad: its caps tell the picture size, and the decoder reads its thread count when
// those caps reach it, just after this.
GstPadProbeReturn OnDecoderCaps(GstPad* Pad, GstPadProbeInfo* Info, gpointer) {
    GstEvent* event = GST_PAD_PROBE_INFO_EVENT(Info);
    if (GST_EVENT_TYPE(event) != GST_EVENT_CAPS)
        return GST_PAD_PROBE_OK;
    GstCaps* caps = nullptr;
    gst_event_parse_caps(event, &caps);
    const GstStructure* structure =
        caps != nullptr && gst_caps_get_size(caps) > 0 ? gst_caps_get_structure(caps, 0) : nullptr;
    int width = 0, height = 0;
    if (structure == nullptr || !gst_structure_get_int(structure, "width", &width) ||
        !gst_structure_get_int(structure, "height", &height))
        return GST_PAD_PROBE_OK;
    // The core count is read once, at the first caps any decoder receives.
    static const int cores = static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
    GstElement* decoder = gst_pad_get_parent_element(Pad);
    if (decoder != nullptr) {
        g_object_set(decoder, "max-threads", VideoDecoderThreads(width, height, cores), nullptr);
        gst_object_unref(decoder);
    }
    return GST_PAD_PROBE_OK;
}

void OnElementAdded(GstBin*, GstBin*, GstElement* Element, gpointer) {
    GstElementFactory* factory = gst_element_get_factory(Element);
    // Only video decoders with an int max-threads property get the probe; every other element is
    // left untouched.
    if (factory == nullptr ||
        !gst_element_factory_list_is_type(factory, GST_ELEMENT_FACTORY_TYPE_DECODER |
                                                       GST_ELEMENT_FACTORY_TYPE_MEDIA_VIDEO))
        return;
    GParamSpec* threads = g_object_class_find_property(G_OBJECT_GET_CLASS(Element), "max-threads");
    if (threads == nullptr || threads->value_type != G_TYPE_INT)
        return;
    GstPad* sink = gst_element_get_static_pad(Element, "sink");
    if (sink == nullptr)
        return;
    gst_pad_add_probe(sink, GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM, OnDecoderCaps, nullptr, nullptr);
    gst_object_unref(sink);
}

} // namespace

void LimitVideoDecoderThreads(GstBin* Bin) {
    // deep-element-added fires for elements added at any depth below Bin, so decoders created
    // later inside nested bins are caught; elements already in Bin are not.
    g_signal_connect(Bin, "deep-element-added", G_CALLBACK(OnElementAdded), nullptr);
}

} // namespace gst
