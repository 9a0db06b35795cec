#pragma once
// Faults of GStreamer streams that tests provoke or watch for from outside the layer under test.

#include <atomic>

#include <gst/gst.h>

namespace testing_support {

// Counts the critical warnings and warnings that GStreamer and GLib log while it exists (they are still
// printed). One at a time.
class GstWarningCount {
public:
    GstWarningCount();
    ~GstWarningCount();
    GstWarningCount(const GstWarningCount&) = delete;
    GstWarningCount& operator=(const GstWarningCount&) = delete;

    int Criticals() const { return criticals_; }

private:
    std::atomic<int> criticals_{0};
    unsigned handlers_[2] = {};
};

// While it exists, every fake sink made (the clocked fake audio output among them) never gets the end of
// its stream: the stream plays to its last sample and then stands there, as with an output that loses the
// end. One at a time.
class EndOfStreamHeldBack {
public:
    EndOfStreamHeldBack();
    ~EndOfStreamHeldBack();
    EndOfStreamHeldBack(const EndOfStreamHeldBack&) = delete;
    EndOfStreamHeldBack& operator=(const EndOfStreamHeldBack&) = delete;
};

// While it exists and until Tell, no sink made answers for its stream's length, as on a busy machine where
// the demuxer learns the length late. One at a time.
class LengthWithheld {
public:
    LengthWithheld();
    ~LengthWithheld();
    LengthWithheld(const LengthWithheld&) = delete;
    LengthWithheld& operator=(const LengthWithheld&) = delete;

    void Tell();
    // From now on the sinks answer Nanoseconds, as a parser tells the length of what it has read so far.
    void Tell(gint64 Nanoseconds);
};

// While it exists, the clock of every audio output made (a sound server's sink) can be made to leap: after
// Leap, the next reading of one such clock is years ahead, and so is every later reading of that clock, as
// PulseAudio 16's client library answers once its timing went wrong after a pause. Outputs made afterwards
// read true. One at a time.
class AudioClockLeaps {
public:
    AudioClockLeaps();
    ~AudioClockLeaps();
    AudioClockLeaps(const AudioClockLeaps&) = delete;
    AudioClockLeaps& operator=(const AudioClockLeaps&) = delete;

    void Leap();
    // How many audio outputs (sinks with a clock of their own) were made while it exists.
    int OutputsMade() const;
};

// While it exists, the ends of stream that pipelines post are watched, so that an end or an error can be posted
// on the last pipeline that ended while a seek is on its way, as if it had been made before or after the seek:
// GStreamer's pipeline posts an end its sinks had reached just before a flushing seek again on its way back to
// playing (seen on a busy machine). One at a time.
class EndsOfStreams {
public:
    EndsOfStreams();
    ~EndsOfStreams();
    EndsOfStreams(const EndsOfStreams&) = delete;
    EndsOfStreams& operator=(const EndsOfStreams&) = delete;

    // How many ends of stream pipelines posted while it exists.
    int Seen() const;
    // At the next flushing seek, once its flush is over, posts an end of stream (GST_MESSAGE_EOS) or an error
    // (GST_MESSAGE_ERROR) with the seqnum of the last end seen when MadeBeforeTheSeek, else with a new one.
    void PostAtTheNextSeek(GstMessageType Type, bool MadeBeforeTheSeek);
    // Whether it was posted.
    bool Posted() const;
};

} // namespace testing_support
