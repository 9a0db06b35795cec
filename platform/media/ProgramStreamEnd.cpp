/*
 * Finds a program stream's real end by playing it once through filesrc ! parsebin, giving each
 * parsed stream a fake sink followed by a gst::StreamEnd tracker. The pipeline is prerolled,
 * sought to From, played until end-of-stream, and the latest end any tracker reports is the
 * answer. The Scan is shared between parsebin's pad-added callback, which runs on a streaming
 * thread, and the caller, which reads the trackers after end-of-stream; its mutex guards the
 * tracker list between the two.
 */
#include "platform/media/ProgramStreamEnd.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/gst/Gst.h"

namespace dshow {

namespace {

// Each step (the preroll, the seek, the read to the end) must finish within this time.
constexpr GstClockTime StepLimit = 5 * GST_SECOND;

// The pipeline filesrc ! parsebin, each stream of which goes to a fake sink whose data is followed to its
// end.
struct Scan {
    // Borrowed: the GstRef in ProgramStreamEnd owns the pipeline.
    GstElement* pipeline = nullptr;
    std::mutex mutex;
    std::vector<std::unique_ptr<gst::StreamEnd>> ends;
};

void OnParsedStream(GstElement*, GstPad* Pad, gpointer ScanPtr) {
    auto& scan = *static_cast<Scan*>(ScanPtr);
    GstElement* sink = gst_element_factory_make("fakesink", nullptr);
    g_object_set(sink, "sync", FALSE, nullptr);
    // The tracker is attached and stored before the sink is linked, so it is in place before the
    // stream's data reaches the sink.
    auto end = std::make_unique<gst::StreamEnd>();
    end->Attach(sink, "sink");
    {
        std::lock_guard lock(scan.mutex);
        scan.ends.push_back(std::move(end));
    }
    gst_bin_add(GST_BIN(scan.pipeline), sink);
    // The sink joins a pipeline that is already on its way to paused; without this it would stay
    // in the null state and refuse the stream's data.
    gst_element_sync_state_with_parent(sink);
    GstPad* input = gst_element_get_static_pad(sink, "sink");
    gst_pad_link(Pad, input);
    gst_object_unref(input);
}

bool Settled(GstElement* Pipeline) {
    return gst_element_get_state(Pipeline, nullptr, nullptr, StepLimit) == GST_STATE_CHANGE_SUCCESS;
}

} // namespace

gint64 ProgramStreamEnd(const std::string& Path, gint64 From) {
    gst::EnsureInitialised();
    Scan scan;
    // Taking the floating reference lets the GstRef own the pipeline and drop it on every return.
    gst::GstRef<GstElement> pipeline(GST_ELEMENT(gst_object_ref_sink(gst_pipeline_new(nullptr))));
    scan.pipeline = pipeline.Get();
    GstElement* source = gst_element_factory_make("filesrc", nullptr);
    GstElement* parser = gst_element_factory_make("parsebin", nullptr);
    if (source == nullptr || parser == nullptr) {
        // Elements not yet added to a bin are still floating: each is sunk first so that the unref
        // frees it.
        for (GstElement* element : {source, parser})
            if (element != nullptr)
                gst_object_unref(gst_object_ref_sink(element));
        return -1;
    }
    g_object_set(source, "location", Path.c_str(), nullptr);
    g_signal_connect(parser, "pad-added", G_CALLBACK(OnParsedStream), &scan);
    gst_bin_add_many(GST_BIN(scan.pipeline), source, parser, nullptr);
    gst_element_link(source, parser);

    gint64 end = -1;
    if (gst_element_set_state(scan.pipeline, GST_STATE_PAUSED) != GST_STATE_CHANGE_FAILURE &&
        Settled(scan.pipeline) &&
        (From <= 0 || (gst_element_seek_simple(scan.pipeline, GST_FORMAT_TIME, GST_SEEK_FLAG_FLUSH, From) &&
                       Settled(scan.pipeline))) &&
        gst_element_set_state(scan.pipeline, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE) {
        GstBus* bus = gst_element_get_bus(scan.pipeline);
        // Waits up to StepLimit for end-of-stream or an error; a timeout gives null, and end stays
        // -1.
        GstMessage* done = gst_bus_timed_pop_filtered(
            bus, StepLimit, static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
        if (done != nullptr && GST_MESSAGE_TYPE(done) == GST_MESSAGE_EOS) {
            std::lock_guard lock(scan.mutex);
            // The latest end over all streams wins: trackers at 19.98 s and 20.01 s give 20.01 s.
            for (const auto& tracker : scan.ends)
                end = std::max(end, tracker->End());
        }
        if (done != nullptr)
            gst_message_unref(done);
        gst_object_unref(bus);
    }
    // Streaming threads are joined here: nothing touches the scan after.
    gst_element_set_state(scan.pipeline, GST_STATE_NULL);
    return end;
}

} // namespace dshow
