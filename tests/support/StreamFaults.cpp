/*
 * Installs one GStreamer tracer for the whole process. Its four hooks fire when an element is
 * about to be added to a bin or has been added, before a message is posted, and before an event is
 * pushed. Each hook acts only while its atomic flag is set. Each fault class's constructor calls
 * WatchBins, which makes the tracer once, and then sets its flag; its destructor clears the flag
 * again. GstWarningCount works apart from this, through GLib log handlers. State lives in
 * file-level atomics, which is why each class is one at a time.
 */
#include "tests/support/StreamFaults.h"

#include <cstring>
#include <mutex>

#include <gst/audio/audio.h>
#include <gst/gst.h>

#include "platform/gst/Gst.h"

namespace testing_support {

namespace {

// Registered for both criticals and warnings but counts only criticals; every message still goes
// to the default handler, so it is printed.
void CountCritical(const gchar* Domain, GLogLevelFlags Level, const gchar* Message, gpointer Count) {
    if ((Level & G_LOG_LEVEL_CRITICAL) != 0)
        ++*static_cast<std::atomic<int>*>(Count);
    g_log_default_handler(Domain, Level, Message, nullptr);
}

std::atomic<bool> holdBackEnds{false};
// While set, the sinks made refuse duration queries; then, while toldLength is not negative, they answer it.
std::atomic<bool> withholdLength{false};
std::atomic<gint64> toldLength{-1};

// An upstream query probe on a sink's sink pad. While the length is withheld, dropping the
// duration query makes it fail. Once a length is told, HANDLED answers it with toldLength in time
// format and the query goes no further. Any other query, and a duration query with no length told,
// passes on.
GstPadProbeReturn RefuseDuration(GstPad*, GstPadProbeInfo* Info, gpointer) {
    GstQuery* query = GST_PAD_PROBE_INFO_QUERY(Info);
    if (GST_QUERY_TYPE(query) != GST_QUERY_DURATION)
        return GST_PAD_PROBE_OK;
    if (withholdLength)
        return GST_PAD_PROBE_DROP;
    if (toldLength < 0)
        return GST_PAD_PROBE_OK;
    gst_query_set_duration(query, GST_FORMAT_TIME, toldLength);
    return GST_PAD_PROBE_HANDLED;
}

// Dropping the EOS event keeps it from reaching the sink, so the stream stops at its last buffer
// without ever ending.
GstPadProbeReturn DropEndOfStream(GstPad*, GstPadProbeInfo* Info, gpointer) {
    return GST_EVENT_TYPE(GST_PAD_PROBE_INFO_EVENT(Info)) == GST_EVENT_EOS ? GST_PAD_PROBE_DROP
                                                                           : GST_PAD_PROBE_OK;
}

// Called for every element added to a bin, on any thread.
void ElementAdded(GObject*, GstClockTime, GstBin*, GstElement* Element, gboolean Added) {
    // The probe goes only onto sinks added while withholding is on. It reads the flags on every
    // query, so after Tell those same sinks start answering.
    if (Added && withholdLength && GST_OBJECT_FLAG_IS_SET(Element, GST_ELEMENT_FLAG_SINK)) {
        if (GstPad* pad = gst_element_get_static_pad(Element, "sink")) {
            gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_QUERY_UPSTREAM, RefuseDuration, nullptr, nullptr);
            gst_object_unref(pad);
        }
    }
    if (!Added || !holdBackEnds)
        return;
    GstElementFactory* factory = gst_element_get_factory(Element);
    // Only elements made by the fakesink factory are matched; other sinks keep their ends.
    if (factory == nullptr || std::strcmp(GST_OBJECT_NAME(factory), "fakesink") != 0)
        return;
    GstPad* pad = gst_element_get_static_pad(Element, "sink");
    gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM, DropEndOfStream, nullptr, nullptr);
    gst_object_unref(pad);
}

std::atomic<bool> watchAudioClocks{false};
std::atomic<bool> leapArmed{false};
std::atomic<int> audioOutputsMade{0};

// One audio clock's readings as the sound server gives them, before the output's own handling.
struct LeapingReadings {
    GstAudioClockGetTimeFunc read = nullptr;
    gpointer readData = nullptr;
    GDestroyNotify releaseData = nullptr;
    std::atomic<bool> leapt{false};
};

constexpr GstClockTime LeapTo = GstClockTime{4000000} * 3600 * GST_SECOND; // some 450 years

// Wraps a clock's own read function. leapArmed.exchange lets exactly one clock, the first to read
// a valid time after Leap, claim the leap; from then on that clock reads LeapTo forever.
GstClockTime ReadLeaping(GstClock* Clock, gpointer Data) {
    auto* readings = static_cast<LeapingReadings*>(Data);
    const GstClockTime time = readings->read(Clock, readings->readData);
    // leapt is checked first so a clock that already leapt does not use up a new arming, and a
    // reading of GST_CLOCK_TIME_NONE never claims it.
    if (!readings->leapt && time != GST_CLOCK_TIME_NONE && leapArmed.exchange(false))
        readings->leapt = true;
    return readings->leapt ? LeapTo : time;
}

// Called before an element is added to a bin: the output's own handling of its clock comes after this.
void ElementAdding(GObject*, GstClockTime, GstBin*, GstElement* Element) {
    if (!watchAudioClocks || !GST_IS_AUDIO_BASE_SINK(Element))
        return;
    GstClock* provided = GST_AUDIO_BASE_SINK(Element)->provided_clock;
    if (provided == nullptr || !GST_IS_AUDIO_CLOCK(provided))
        return;
    // Counts every audio output that has an audio clock while the watch is on, whether or not it
    // ever leaps.
    ++audioOutputsMade;
    GstAudioClock* clock = GST_AUDIO_CLOCK(provided);
    auto* readings = new LeapingReadings;
    // The clock's read function, data and release function are swapped under the clock's object
    // lock, so a read running at the same time sees either the old set or the new one.
    GST_OBJECT_LOCK(clock);
    readings->read = clock->func;
    readings->readData = clock->user_data;
    readings->releaseData = clock->destroy_notify;
    clock->func = ReadLeaping;
    clock->user_data = readings;
    // A lambda with no captures converts to a GDestroyNotify. When the clock lets go of its data,
    // it releases the original data first and then the wrapper.
    clock->destroy_notify = [](gpointer Data) {
        auto* released = static_cast<LeapingReadings*>(Data);
        if (released->releaseData != nullptr)
            released->releaseData(released->readData);
        delete released;
    };
    GST_OBJECT_UNLOCK(clock);
}

std::atomic<bool> watchEnds{false};
std::atomic<int> endsSeen{0};
std::mutex lastEndMutex;
// gst_message_replace takes a reference on the new message and drops the old one, so lastEnd keeps
// its pipeline, the message source, alive.
GstMessage* lastEnd = nullptr; // under lastEndMutex; holds its pipeline

// What to post at the next seek, and whether it was.
struct LateEnd {
    GstMessageType type = GST_MESSAGE_EOS;
    bool madeBefore = false;
};
LateEnd postAtSeek;
std::atomic<bool> seekArmed{false};
std::atomic<bool> postedAtSeek{false};

// Posts an end or an error on the pipeline that ended last: with that end's seqnum when it is to be one made
// before the seek, else with a new one.
bool PostLateEnd(const LateEnd& End) {
    // The pipeline reference and the seqnum are taken under the lock and the lock is released
    // before posting, so a new end may replace lastEnd meanwhile. Returns false when no end was
    // seen.
    GstElement* pipeline = nullptr;
    guint32 seqnum = GST_SEQNUM_INVALID;
    {
        std::lock_guard lock(lastEndMutex);
        if (lastEnd == nullptr)
            return false;
        pipeline = GST_ELEMENT(gst_object_ref(GST_MESSAGE_SRC(lastEnd)));
        seqnum = gst_message_get_seqnum(lastEnd);
    }
    GstMessage* message = nullptr;
    if (End.type == GST_MESSAGE_EOS) {
        message = gst_message_new_eos(GST_OBJECT(pipeline));
    } else {
        GError* error = g_error_new_literal(GST_STREAM_ERROR, GST_STREAM_ERROR_DECODE, "a test's error");
        message = gst_message_new_error(GST_OBJECT(pipeline), error, nullptr);
        g_error_free(error);
    }
    // Otherwise the message keeps the new seqnum it was made with.
    if (End.madeBefore)
        gst_message_set_seqnum(message, seqnum);
    const bool posted = gst_element_post_message(pipeline, message);
    gst_object_unref(pipeline);
    return posted;
}

// Called before an event goes out of a pad, on the pushing thread: the first flush's end is inside the seek
// that flushes.
void EventPushing(GObject*, GstClockTime, GstPad*, GstEvent* Event) {
    // The hook runs for every pad in the process, so the exchange makes only the first FLUSH_STOP
    // after arming post, from the thread that pushes it.
    if (GST_EVENT_TYPE(Event) == GST_EVENT_FLUSH_STOP && seekArmed.exchange(false))
        postedAtSeek = PostLateEnd(postAtSeek);
}

// Called before an element posts a message, on the posting thread.
void MessagePosting(GObject*, GstClockTime, GstElement* Element, GstMessage* Message) {
    // Only EOS messages that a pipeline itself posts are counted and kept.
    if (!watchEnds || GST_MESSAGE_TYPE(Message) != GST_MESSAGE_EOS || !GST_IS_PIPELINE(Element))
        return;
    ++endsSeen;
    std::lock_guard lock(lastEndMutex);
    gst_message_replace(&lastEnd, Message);
}

GType BinWatchType() {
    // A function-local static, so the type is registered once even when several threads call it
    // first at the same time; each new instance registers the four hooks.
    static const GType type = g_type_register_static_simple(
        GST_TYPE_TRACER, "QuorelTestBinWatch", sizeof(GstTracerClass), nullptr, sizeof(GstTracer),
        [](GTypeInstance* Instance, gpointer) {
            gst_tracing_register_hook(reinterpret_cast<GstTracer*>(Instance), "bin-add-post",
                                      G_CALLBACK(&ElementAdded));
            gst_tracing_register_hook(reinterpret_cast<GstTracer*>(Instance), "bin-add-pre",
                                      G_CALLBACK(&ElementAdding));
            gst_tracing_register_hook(reinterpret_cast<GstTracer*>(Instance), "element-post-message-pre",
                                      G_CALLBACK(&MessagePosting));
            gst_tracing_register_hook(reinterpret_cast<GstTracer*>(Instance), "pad-push-event-pre",
                                      G_CALLBACK(&EventPushing));
        },
        GTypeFlags{});
    return type;
}

void WatchBins() {
    // GStreamer must be initialised before the tracer object is made.
    gst::EnsureInitialised();
    // The tracer lives as long as the process: GStreamer keeps its hooks.
    static const gpointer watch = g_object_new(BinWatchType(), nullptr);
    (void)watch;
}

} // namespace

GstWarningCount::GstWarningCount() {
    const auto levels = static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING);
    // One handler per log domain; both handler ids are kept so the destructor can remove them.
    handlers_[0] = g_log_set_handler("GStreamer", levels, CountCritical, &criticals_);
    handlers_[1] = g_log_set_handler("GLib-GObject", levels, CountCritical, &criticals_);
}

GstWarningCount::~GstWarningCount() {
    g_log_remove_handler("GStreamer", handlers_[0]);
    g_log_remove_handler("GLib-GObject", handlers_[1]);
}

EndOfStreamHeldBack::EndOfStreamHeldBack() {
    WatchBins();
    holdBackEnds = true;
}

EndOfStreamHeldBack::~EndOfStreamHeldBack() {
    holdBackEnds = false;
}

LengthWithheld::LengthWithheld() {
    WatchBins();
    withholdLength = true;
}

LengthWithheld::~LengthWithheld() {
    withholdLength = false;
    // Resets both flags, so sinks made in a later use start out answering normally.
    toldLength = -1;
}

void LengthWithheld::Tell() {
    // Leaves toldLength unchanged: with nothing told before, duration queries then pass on
    // upstream.
    withholdLength = false;
}

void LengthWithheld::Tell(gint64 Nanoseconds) {
    toldLength = Nanoseconds;
    withholdLength = false;
}

AudioClockLeaps::AudioClockLeaps() {
    WatchBins();
    // The count and the arming are reset before watching starts, so OutputsMade counts only
    // outputs made in this object's life.
    audioOutputsMade = 0;
    leapArmed = false;
    watchAudioClocks = true;
}

AudioClockLeaps::~AudioClockLeaps() {
    watchAudioClocks = false;
    leapArmed = false;
}

void AudioClockLeaps::Leap() {
    leapArmed = true;
}

int AudioClockLeaps::OutputsMade() const {
    return audioOutputsMade;
}

EndsOfStreams::EndsOfStreams() {
    WatchBins();
    endsSeen = 0;
    watchEnds = true;
}

EndsOfStreams::~EndsOfStreams() {
    watchEnds = false;
    seekArmed = false;
    std::lock_guard lock(lastEndMutex);
    // Drops the kept end message and with it the reference to its pipeline.
    gst_message_replace(&lastEnd, nullptr);
}

int EndsOfStreams::Seen() const {
    return endsSeen;
}

void EndsOfStreams::PostAtTheNextSeek(GstMessageType Type, bool MadeBeforeTheSeek) {
    // The plan is written before seekArmed is set, so the hook that claims the arming through
    // exchange sees this plan and not an older one.
    postedAtSeek = false;
    postAtSeek = {Type, MadeBeforeTheSeek};
    seekArmed = true;
}

bool EndsOfStreams::Posted() const {
    return postedAtSeek;
}

} // namespace testing_support
