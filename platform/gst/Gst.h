#pragma once
// What the media layer and the audio library share of GStreamer: one-time initialisation and the outputs.

#include <atomic>
#include <functional>

#include <gst/gst.h>

namespace gst {

// Initialises GStreamer once for the process; safe to call from every entry point.
void EnsureInitialised();

// A new, floating audio output element: the desktop's default output when one can be opened (a renewable one,
// see CreateRenewableAudioOutput), otherwise a fake output that still runs against the clock, so that time
// advances in real time (machines without sound, CI). The environment variable QUOREL_AUDIO_OUTPUT=fake forces
// the fake output (the tests set it).
GstElement* CreateAudioOutput();

// An output that outlives a sound server's timing gone wrong: a bin holding the sink that MakeSink makes (an
// element, or a bin such as autoaudiosink that makes its sink when it opens). The sink's clock is kept steady
// (KeepAudioClockSteady); a sink whose clock leapt ahead gives way, at the next buffer, to a fresh one that
// MakeSink makes, which takes over the clock the pipeline runs by: picture and sound go on where they were.
// Null when MakeSink makes none.
GstElement* CreateRenewableAudioOutput(GstElement* (*MakeSink)());

// For tests: has Output (from CreateRenewableAudioOutput) replace its sink at the next buffer, as a leap of its
// clock has it do while the player runs; AudioOutputRenewals tells how many times it did.
void RenewAudioOutput(GstElement* Output);
int AudioOutputRenewals(GstElement* Output);

// How far an audio clock's reading may run ahead of the last one it gave, beyond the time gone since.
constexpr GstClockTime MaxAudioClockLead = 2 * GST_SECOND;

// Makes Clock (an audio output's clock; any other clock is left alone) pass over a reading that runs further
// ahead of its last one than the time gone since, plus MaxAudioClockLead: it keeps its last time instead, and
// OnLeap is called (on the thread that read it).
void KeepAudioClockSteady(GstClock* Clock, std::function<void()> OnLeap);

// A new, floating fake output that runs against the clock: what CreateAudioOutput gives when no output opens,
// also for a stream whose desktop output opened but failed to start it.
GstElement* CreateFakeAudioOutput();

// True when CreateAudioOutput gives the fake output on this machine.
bool AudioOutputIsFake();

// Makes sure that data reaching Pad (a sink pad of ours, downstream of a demuxer or decoder) is placed in
// time: a buffer that comes before any segment (some parsers send one for a broken file, a WAV header
// without its data chunk for instance) is preceded by a default time segment. Without it every element
// after the pad prints a critical warning for each such buffer.
void GuardSegment(GstPad* Pad);

// How many threads a video decoder uses for a picture of Width x Height on a machine of Cores hardware
// threads: one up to 720p, then one more for every 1080p worth of pixels, never more than Cores. A decoder
// left to its own choice starts a thread per core, each holding its own frames, for twice the CPU time and
// memory of one thread at 1080p.
int VideoDecoderThreads(int Width, int Height, int Cores);

// Every video decoder that Bin comes to hold (at any depth, as decodebin plugs them) is given
// VideoDecoderThreads for its stream's picture size before it opens its codec.
void LimitVideoDecoderThreads(GstBin* Bin);

// Follows the stream time at which the data passing one pad ends: the end of the last sample seen.
class StreamEnd {
public:
    StreamEnd() { gst_segment_init(&segment_, GST_FORMAT_TIME); }
    StreamEnd(const StreamEnd&) = delete;
    StreamEnd& operator=(const StreamEnd&) = delete;

    // Watches the pad PadName of Element, for as long as the tracker lives: it must outlive the element.
    void Attach(GstElement* Element, const char* PadName);
    // -1 until data arrived (since the last flush, that is since the last seek).
    gint64 End() const { return end_; }

private:
    static GstPadProbeReturn OnData(GstPad* Pad, GstPadProbeInfo* Info, gpointer Self);

    std::atomic<gint64> end_{-1};
    GstSegment segment_{}; // the probe's own: written and read in the streaming thread only
};

// Owns one GStreamer object reference (gst_object_unref at the end).
template <class T> class GstRef {
public:
    GstRef() = default;
    explicit GstRef(T* object) : object_(object) {}
    GstRef(const GstRef&) = delete;
    GstRef& operator=(const GstRef&) = delete;
    GstRef(GstRef&& other) noexcept : object_(other.Release()) {}
    GstRef& operator=(GstRef&& other) noexcept {
        Reset(other.Release());
        return *this;
    }
    ~GstRef() { Reset(); }

    void Reset(T* object = nullptr) {
        if (object_)
            gst_object_unref(object_);
        object_ = object;
    }
    T* Release() {
        T* o = object_;
        object_ = nullptr;
        return o;
    }
    T* Get() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    T* object_ = nullptr;
};

} // namespace gst
