// The desktop's audio output, made so that no sound server's timing can stop a pipeline.
//
// An audio output's clock reads the sound server's idea of what the stream has played, and a pipeline with
// such an output runs by it. PulseAudio 16's client library can answer a time years ahead right after a
// stream is uncorked (a pause ends, and a timing report that came late restarts its timing wrongly), and it
// keeps that answer for the rest of the stream's life: its stream time never goes back. An audio clock never
// goes back either, so the whole pipeline would wait for that time for ever: the picture stands on the paused
// frame and the position reads 0, until the pipeline is stopped.
//
// So the output's clock passes over a reading that runs ahead of real time (it keeps its last time), and the
// output whose clock did so gives way, at its next buffer, to a fresh sink with a fresh stream on the server.
// The fresh sink takes over the old one's clock object, which the pipeline runs by, and that clock goes on
// from where it stood with the fresh stream's time: the pipeline never notices.

#include "platform/gst/Gst.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include <gst/audio/audio.h>

namespace gst {

namespace {

GstDebugCategory* Debug() {
    static GstDebugCategory* const category = [] {
        GstDebugCategory* made = nullptr;
        GST_DEBUG_CATEGORY_INIT(made, "quorelaudio", 0, "the player's audio output");
        return made;
    }();
    return category;
}

// The readings of one audio clock, as KeepAudioClockSteady filters them.
struct SteadyReadings {
    GstAudioClockGetTimeFunc read = nullptr;
    gpointer readData = nullptr;
    GDestroyNotify releaseData = nullptr;
    std::function<void()> onLeap;
    std::mutex mutex;
    bool anchored = false;
    GstClockTime last = 0; // the last reading let through
    gint64 lastAt = 0;     // and when it came, in microseconds of the monotonic clock
    bool leapt = false;    // told once
    bool retired = false;  // the sink gave way: it is never asked again
    // A sink that took over a clock the pipeline runs by is asked only once it has started: while it opens
    // its stream on the server, asking it posts an error.
    GstAudioBaseSink* awaited = nullptr;
};

GstClockTime ReadSteadily(GstClock* Clock, gpointer Data) {
    auto* readings = static_cast<SteadyReadings*>(Data);
    bool tell = false;
    {
        // The sink is read under the lock: once retired, it is never asked again, not even by a reading that
        // began before (a sink going away posts an error when asked).
        std::lock_guard lock(readings->mutex);
        if (readings->retired)
            return GST_CLOCK_TIME_NONE;
        if (readings->awaited != nullptr) {
            GstAudioRingBuffer* buffer = readings->awaited->ringbuffer;
            if (buffer == nullptr || g_atomic_int_get(&buffer->state) != GST_AUDIO_RING_BUFFER_STATE_STARTED)
                return GST_CLOCK_TIME_NONE;
            readings->awaited = nullptr;
        }
        const GstClockTime time = readings->read(Clock, readings->readData);
        if (time == GST_CLOCK_TIME_NONE)
            return time;
        const gint64 now = g_get_monotonic_time();
        const GstClockTime elapsed =
            static_cast<GstClockTime>(std::max<gint64>(now - readings->lastAt, 0)) * GST_USECOND;
        if (!readings->anchored || time <= readings->last ||
            time - readings->last <= elapsed + MaxAudioClockLead) {
            readings->anchored = true;
            readings->last = time;
            readings->lastAt = now;
            return time;
        }
        tell = !readings->leapt;
        if (tell)
            GST_CAT_WARNING(Debug(),
                            "clock %" GST_PTR_FORMAT " leapt from %" GST_TIME_FORMAT " to %" GST_TIME_FORMAT,
                            static_cast<void*>(Clock), GST_TIME_ARGS(readings->last), GST_TIME_ARGS(time));
        readings->leapt = true;
    }
    if (tell && readings->onLeap)
        readings->onLeap();
    return GST_CLOCK_TIME_NONE; // the clock keeps its last time
}

void ReleaseSteadyReadings(gpointer Data) {
    auto* readings = static_cast<SteadyReadings*>(Data);
    if (readings->releaseData != nullptr)
        readings->releaseData(readings->readData);
    delete readings;
}

GstClockTime NoTime(GstClock*, gpointer) {
    return GST_CLOCK_TIME_NONE;
}

GQuark SteadyKey() {
    static const GQuark key = g_quark_from_static_string("quorel-steady-readings");
    return key;
}

// Puts Readings in charge of Clock's time (the clock's lock held).
void InstallReadings(GstAudioClock* Clock, SteadyReadings* Readings) {
    Clock->func = ReadSteadily;
    Clock->user_data = Readings;
    Clock->destroy_notify = ReleaseSteadyReadings;
    g_object_set_qdata(G_OBJECT(Clock), SteadyKey(), Readings);
}

// One renewable output: the bin, the sink in it, the clock it gives the pipeline, and whether its sink must
// give way.
struct OutputState {
    GstElement* (*makeSink)() = nullptr;
    GstElement* bin = nullptr;      // not owned: the state lives as long as the bin
    GstElement* sink = nullptr;     // the element in the bin; the streaming thread's (and building's)
    std::mutex mutex;               // what follows, which a bin making the real sink sets on its own thread
    GstElement* realSink = nullptr; // the audio sink itself (the sink, or made inside it; a reference)
    GstClock* clock = nullptr;      // the clock it provides, kept through renewals (a reference)
    // The readings of sinks that gave way: another thread may still be inside one of them.
    std::vector<SteadyReadings*> spent;
    std::atomic<bool> renew{false};
    std::atomic<int> renewals{0};

    ~OutputState() {
        if (realSink != nullptr)
            gst_object_unref(realSink);
        if (clock != nullptr) {
            // A clock still reading spent readings (no fresh sink took it over) reads nothing from now on.
            GstAudioClock* shared = GST_AUDIO_CLOCK(clock);
            GST_OBJECT_LOCK(shared);
            if (std::find(spent.begin(), spent.end(), shared->user_data) != spent.end()) {
                shared->func = NoTime;
                shared->user_data = nullptr;
            }
            GST_OBJECT_UNLOCK(shared);
            gst_object_unref(clock);
        }
        for (SteadyReadings* readings : spent)
            ReleaseSteadyReadings(readings);
    }
};

const char* const OutputStateKey = "quorel-audio-output";

std::shared_ptr<OutputState>* StateOf(GstElement* Output) {
    return static_cast<std::shared_ptr<OutputState>*>(g_object_get_data(G_OBJECT(Output), OutputStateKey));
}

std::function<void()> RenewOnLeap(const std::shared_ptr<OutputState>& State) {
    std::weak_ptr<OutputState> weak = State;
    return [weak] {
        if (auto state = weak.lock())
            state->renew = true;
    };
}

// A fresh real sink, not yet opened, takes over the output's clock: the clock reads the fresh sink from now
// on, through new steady readings, and the sink's own clock is left unused. State's mutex held.
void HandClockTo(GstAudioBaseSink* Sink, OutputState& State, std::function<void()> OnLeap) {
    GstClock* own = Sink->provided_clock;
    if (own == nullptr || !GST_IS_AUDIO_CLOCK(own))
        return;
    GstAudioClock* ownClock = GST_AUDIO_CLOCK(own);
    auto* readings = new SteadyReadings;
    GST_OBJECT_LOCK(ownClock);
    readings->read = ownClock->func;
    readings->readData = ownClock->user_data;
    readings->releaseData = ownClock->destroy_notify;
    ownClock->func = NoTime;
    ownClock->user_data = nullptr;
    ownClock->destroy_notify = nullptr;
    GST_OBJECT_UNLOCK(ownClock);
    readings->onLeap = std::move(OnLeap);
    readings->awaited = Sink;
    GstAudioClock* shared = GST_AUDIO_CLOCK(State.clock);
    GST_OBJECT_LOCK(shared);
    InstallReadings(shared, readings);
    GST_OBJECT_UNLOCK(shared);
    Sink->provided_clock = GST_CLOCK(gst_object_ref(State.clock));
    gst_object_unref(own);
}

// The real sink an output holds: its clock is kept steady. A sink made to replace another takes over the
// output's clock and joins the running pipeline without a preroll of its own.
void PrepareSink(GstElement* Sink, const std::shared_ptr<OutputState>& State, bool Replacing) {
    if (!GST_IS_AUDIO_BASE_SINK(Sink))
        return;
    GstAudioBaseSink* sink = GST_AUDIO_BASE_SINK(Sink);
    if (Replacing)
        g_object_set(Sink, "async", FALSE, nullptr);
    std::lock_guard lock(State->mutex);
    if (Replacing && State->clock != nullptr) {
        HandClockTo(sink, *State, RenewOnLeap(State));
    } else {
        KeepAudioClockSteady(sink->provided_clock, RenewOnLeap(State));
        gst_object_replace(reinterpret_cast<GstObject**>(&State->clock), GST_OBJECT(sink->provided_clock));
    }
    gst_object_replace(reinterpret_cast<GstObject**>(&State->realSink), GST_OBJECT(Sink));
}

struct SinkWatch {
    std::weak_ptr<OutputState> state;
    bool replacing = false;
};

// A bin such as autoaudiosink makes its real sink when it opens.
void OnSinkAdded(GstBin*, GstBin*, GstElement* Element, gpointer Data) {
    auto* watch = static_cast<SinkWatch*>(Data);
    if (auto state = watch->state.lock())
        PrepareSink(Element, state, watch->replacing);
}

GstElement* MakeSink(const std::shared_ptr<OutputState>& State, bool Replacing) {
    GstElement* sink = State->makeSink();
    if (sink == nullptr)
        return nullptr;
    if (GST_IS_BIN(sink)) {
        g_signal_connect_data(
            sink, "deep-element-added", G_CALLBACK(OnSinkAdded), new SinkWatch{State, Replacing},
            [](gpointer Data, GClosure*) { delete static_cast<SinkWatch*>(Data); }, GConnectFlags{});
    }
    PrepareSink(sink, State, Replacing);
    return sink;
}

// The real sink gives up the output's clock: the clock stands (its readings are spent) and the sink gets an
// unused clock of its own, which it may invalidate when it goes.
void RetireRealSink(OutputState& State) {
    std::lock_guard lock(State.mutex);
    GstElement* real = std::exchange(State.realSink, nullptr);
    if (real == nullptr)
        return;
    if (State.clock != nullptr) {
        auto* readings = static_cast<SteadyReadings*>(g_object_get_qdata(G_OBJECT(State.clock), SteadyKey()));
        if (readings != nullptr) {
            std::lock_guard readingsLock(readings->mutex);
            readings->retired = true;
        }
        GstAudioClock* shared = GST_AUDIO_CLOCK(State.clock);
        GST_OBJECT_LOCK(shared);
        // The clock no longer releases the spent readings: the output does, when it goes.
        if (readings != nullptr && shared->user_data == readings) {
            shared->destroy_notify = nullptr;
            State.spent.push_back(readings);
        }
        GST_OBJECT_UNLOCK(shared);
        GstAudioBaseSink* sink = GST_AUDIO_BASE_SINK(real);
        if (sink->provided_clock == State.clock) {
            sink->provided_clock = gst_audio_clock_new("retired", NoTime, nullptr, nullptr);
            gst_object_unref(State.clock);
        }
    }
    gst_object_unref(real);
}

// On the streaming thread, between two buffers: the sink gives way to a fresh one, which takes the stream's
// events again (the gate's pad sends them anew to a new peer) and then this buffer.
void RenewSink(const std::shared_ptr<OutputState>& State, GstPad* GateOutput) {
    RetireRealSink(*State);
    GstElement* fresh = MakeSink(State, true);
    if (fresh == nullptr)
        return;
    GstElement* old = State->sink;
    GST_CAT_WARNING(Debug(), "%" GST_PTR_FORMAT " gives way to %" GST_PTR_FORMAT, static_cast<void*>(old),
                    static_cast<void*>(fresh));
    GstPad* oldInput = gst_element_get_static_pad(old, "sink");
    gst_pad_unlink(GateOutput, oldInput);
    gst_object_unref(oldInput);
    // Out of the pipeline before it closes: what it posts while it goes is nobody's concern.
    gst_element_set_locked_state(old, TRUE);
    gst_object_ref(old);
    gst_bin_remove(GST_BIN(State->bin), old);
    gst_element_set_state(old, GST_STATE_NULL);
    gst_object_unref(old);
    gst_bin_add(GST_BIN(State->bin), fresh);
    GstPad* input = gst_element_get_static_pad(fresh, "sink");
    gst_pad_link(GateOutput, input);
    gst_object_unref(input);
    gst_element_sync_state_with_parent(fresh);
    State->sink = fresh;
    ++State->renewals;
}

GstPadProbeReturn OnOutputData(GstPad* Pad, GstPadProbeInfo*, gpointer Data) {
    const auto& state = *static_cast<std::shared_ptr<OutputState>*>(Data);
    if (state->renew.exchange(false))
        RenewSink(state, Pad);
    return GST_PAD_PROBE_OK;
}

void DeleteState(gpointer Data) {
    delete static_cast<std::shared_ptr<OutputState>*>(Data);
}

} // namespace

void KeepAudioClockSteady(GstClock* Clock, std::function<void()> OnLeap) {
    if (Clock == nullptr || !GST_IS_AUDIO_CLOCK(Clock))
        return;
    GstAudioClock* clock = GST_AUDIO_CLOCK(Clock);
    GST_OBJECT_LOCK(clock);
    if (g_object_get_qdata(G_OBJECT(clock), SteadyKey()) == nullptr && clock->func != nullptr) {
        auto* readings = new SteadyReadings;
        readings->read = clock->func;
        readings->readData = clock->user_data;
        readings->releaseData = clock->destroy_notify;
        readings->onLeap = std::move(OnLeap);
        InstallReadings(clock, readings);
    }
    GST_OBJECT_UNLOCK(clock);
}

GstElement* CreateRenewableAudioOutput(GstElement* (*MakeSinkElement)()) {
    auto state = std::make_shared<OutputState>();
    state->makeSink = MakeSinkElement;
    GstElement* sink = MakeSink(state, false);
    if (sink == nullptr)
        return nullptr;
    GstElement* bin = gst_bin_new(nullptr);
    GstElement* gate = gst_element_factory_make("identity", nullptr);
    gst_bin_add_many(GST_BIN(bin), gate, sink, nullptr);
    gst_element_link(gate, sink);
    GstPad* gateInput = gst_element_get_static_pad(gate, "sink");
    gst_element_add_pad(bin, gst_ghost_pad_new("sink", gateInput));
    gst_object_unref(gateInput);
    state->bin = bin;
    state->sink = sink;
    g_object_set_data_full(G_OBJECT(bin), OutputStateKey, new std::shared_ptr<OutputState>(state),
                           DeleteState);
    GstPad* gateOutput = gst_element_get_static_pad(gate, "src");
    gst_pad_add_probe(
        gateOutput, static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST),
        OnOutputData, new std::shared_ptr<OutputState>(state), DeleteState);
    gst_object_unref(gateOutput);
    return bin;
}

void RenewAudioOutput(GstElement* Output) {
    if (auto* state = Output != nullptr ? StateOf(Output) : nullptr)
        (*state)->renew = true;
}

int AudioOutputRenewals(GstElement* Output) {
    auto* state = Output != nullptr ? StateOf(Output) : nullptr;
    return state != nullptr ? (*state)->renewals.load() : 0;
}

} // namespace gst
