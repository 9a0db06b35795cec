/*
 * A GStreamer source element that pushes a DvdNavigator's packs downstream as an MPEG-2 program
 * stream and hands overlay changes to a callback as custom events. The pad's task runs Loop, which
 * takes one step from Read per call, sends stream start and caps once, and sends a new TIME
 * segment after each activation or jump. DvdSourceJump runs a navigator command between a flush
 * start and a flush stop while holding the pad's stream lock, then restarts the task, so the next
 * block opens a new run. Each element's state lives in a SourceState created in InstanceInit and
 * deleted in Finalize.
 */
#include "platform/media/DvdSource.h"

#include <atomic>
#include <cstring>

#include <gst/video/video.h>

namespace dshow {

namespace {

// Kept outside the GObject instance, whose memory GLib allocates without running C++ constructors,
// so the shared_ptr and std::function members are built by new and destroyed by delete.
struct SourceState {
    std::shared_ptr<DvdNavigator> navigator;
    std::function<void(GstEvent*)> overlay;
    // Streaming thread, or the thread that holds the pad's stream lock.
    bool streamStarted = false;
    // Set on each activation and jump so Loop pushes a fresh segment before the next step's data.
    bool needSegment = true;
};

// The GstElement comes first so that GObject, GstElement and DvdSrc pointers to one instance can
// be cast into each other.
struct DvdSrc {
    GstElement element;
    GstPad* pad;
    SourceState* state;
};

struct DvdSrcClass {
    GstElementClass parent;
};

GstElementClass* parentClass = nullptr;

GstStaticPadTemplate sourceTemplate =
    GST_STATIC_PAD_TEMPLATE("src", GST_PAD_SRC, GST_PAD_ALWAYS,
                            GST_STATIC_CAPS("video/mpeg, mpegversion=(int)2, systemstream=(boolean)true"));

// The pad's parent is the element, since InstanceInit adds the pad to it.
DvdSrc* SourceOf(GstPad* Pad) {
    return reinterpret_cast<DvdSrc*>(GST_PAD_PARENT(Pad));
}

GstEvent* DvdEvent(GstStructure* Structure) {
    return gst_event_new_custom(GST_EVENT_CUSTOM_DOWNSTREAM_OOB, Structure);
}

// The overlay's side of a step: subpictures dropped, palette, highlight, forced pictures only.
void TellOverlay(SourceState& S, const DvdStep& Step) {
    if (!S.overlay)
        return;
    // Flush start then stop, with the running time kept (FALSE), makes the overlay drop the
    // subpictures it holds.
    if (Step.SubpicturesDropped) {
        S.overlay(gst_event_new_flush_start());
        S.overlay(gst_event_new_flush_stop(FALSE));
    }
    if (Step.Palette) {
        GstStructure* s = gst_structure_new("application/x-gst-dvd", "event", G_TYPE_STRING,
                                            "dvd-spu-clut-change", nullptr);
        // Sixteen entries named clut00 to clut15; the 16-byte name buffer holds each with its
        // terminator.
        for (int i = 0; i < 16; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "clut%02d", i);
            gst_structure_set(s, name, G_TYPE_INT,
                              static_cast<gint>((*Step.Palette)[static_cast<std::size_t>(i)]), nullptr);
        }
        S.overlay(DvdEvent(s));
    }
    if (Step.ForcedOnly)
        S.overlay(DvdEvent(gst_structure_new("application/x-gst-dvd", "event", G_TYPE_STRING,
                                             "dvd-set-subpicture-track", "forced-only", G_TYPE_BOOLEAN,
                                             *Step.ForcedOnly ? TRUE : FALSE, nullptr)));
    if (Step.NewHighlight) {
        const DvdStep::Highlight& h = *Step.NewHighlight;
        // Button 0 means no highlight, so the overlay is told to reset it rather than draw one.
        if (h.Button == 0)
            S.overlay(DvdEvent(gst_structure_new("application/x-gst-dvd", "event", G_TYPE_STRING,
                                                 "dvd-spu-reset-highlight", nullptr)));
        else
            S.overlay(DvdEvent(gst_structure_new(
                "application/x-gst-dvd", "event", G_TYPE_STRING, "dvd-spu-highlight", "button", G_TYPE_INT,
                h.Button, "palette", G_TYPE_INT, static_cast<gint>(h.Palette), "sx", G_TYPE_INT, h.Left, "sy",
                G_TYPE_INT, h.Top, "ex", G_TYPE_INT, h.Right, "ey", G_TYPE_INT, h.Bottom, nullptr)));
    }
}

// The pad task calls this repeatedly; each call handles exactly one DvdStep.
void Loop(gpointer Data) {
    auto* pad = static_cast<GstPad*>(Data);
    DvdSrc* self = SourceOf(pad);
    SourceState& s = *self->state;
    // Stream start and caps must come before any segment or data; streamStarted is never cleared,
    // so a restarted task sends them only once.
    if (!s.streamStarted) {
        gchar* id = gst_pad_create_stream_id(pad, &self->element, nullptr);
        gst_pad_push_event(pad, gst_event_new_stream_start(id));
        g_free(id);
        GstCaps* caps = gst_static_pad_template_get_caps(&sourceTemplate);
        gst_pad_push_event(pad, gst_event_new_caps(caps));
        gst_caps_unref(caps);
        s.streamStarted = true;
    }
    if (s.needSegment) {
        GstSegment segment;
        gst_segment_init(&segment, GST_FORMAT_TIME);
        // The segment carries the navigator's rate, so a rate set through SetRate takes effect
        // from the next run.
        segment.rate = s.navigator->Rate();
        gst_pad_push_event(pad, gst_event_new_segment(&segment));
        s.needSegment = false;
    }

    DvdStep step = s.navigator->Read();
    TellOverlay(s, step);
    // The still's end is sent before the step's own kind is handled, so it goes ahead of the block
    // that moves again.
    if (step.StillEnded)
        gst_pad_push_event(pad, gst_video_event_new_still_frame(FALSE));
    GstFlowReturn flow = GST_FLOW_OK;
    switch (step.kind) {
    // The command that interrupted restarts the task once it has flushed.
    case DvdStep::Kind::Interrupted:
        gst_pad_pause_task(pad);
        return;
    // The overlay was already told above; the pad has nothing to send.
    case DvdStep::Kind::Changes:
        return;
    case DvdStep::Kind::StillBegins:
        gst_pad_push_event(pad, gst_video_event_new_still_frame(TRUE));
        return;
    case DvdStep::Kind::Block: {
        GstBuffer* buffer = gst_buffer_new_allocate(nullptr, step.Data.size(), nullptr);
        gst_buffer_fill(buffer, 0, step.Data.data(), step.Data.size());
        flow = gst_pad_push(pad, buffer);
        break;
    }
    case DvdStep::Kind::End:
        gst_pad_push_event(pad, gst_event_new_eos());
        gst_pad_pause_task(pad);
        return;
    case DvdStep::Kind::Failed:
        GST_ELEMENT_ERROR(&self->element, STREAM, FAILED, ("%s", step.Reason.c_str()), (nullptr));
        gst_pad_push_event(pad, gst_event_new_eos());
        gst_pad_pause_task(pad);
        return;
    }
    if (flow == GST_FLOW_OK)
        return;
    // Flushing: a command is about to restart the stream; anything else ends it.
    gst_pad_pause_task(pad);
    // FLUSHING means DvdSourceJump is flushing and will restart the task, so the stream is not
    // ended.
    if (flow == GST_FLOW_FLUSHING)
        return;
    // Codes below EOS (not negotiated, errors) also post an element error; EOS and not-linked only
    // end the stream.
    if (flow < GST_FLOW_EOS)
        GST_ELEMENT_ERROR(&self->element, STREAM, FAILED,
                          ("the DVD's stream stopped: %s", gst_flow_get_name(flow)), (nullptr));
    gst_pad_push_event(pad, gst_event_new_eos());
}

// Only push mode is offered; activating begins a run so the first block starts the timeline at
// RunStart.
gboolean ActivateMode(GstPad* Pad, GstObject*, GstPadMode Mode, gboolean Active) {
    if (Mode != GST_PAD_MODE_PUSH)
        return FALSE;
    DvdSrc* self = SourceOf(Pad);
    SourceState& s = *self->state;
    if (Active) {
        s.navigator->BeginRun();
        s.needSegment = true;
        return gst_pad_start_task(Pad, &Loop, Pad, nullptr);
    }
    // Wakes a still picture's wait; pushes already fail, the pad being inactive.
    s.navigator->Interrupt();
    return gst_pad_stop_task(Pad);
}

gboolean QueryPad(GstPad* Pad, GstObject* Parent, GstQuery* Query) {
    if (GST_QUERY_TYPE(Query) == GST_QUERY_SCHEDULING) {
        // Sequential access, push only, so downstream never pulls from this source.
        gst_query_set_scheduling(Query, GST_SCHEDULING_FLAG_SEQUENTIAL, 1, -1, 0);
        gst_query_add_scheduling_mode(Query, GST_PAD_MODE_PUSH);
        return TRUE;
    }
    return gst_pad_query_default(Pad, Parent, Query);
}

// Seeks, navigation and quality events from downstream are the navigator's business, not the stream's.
gboolean PadEvent(GstPad*, GstObject*, GstEvent* Event) {
    gst_event_unref(Event);
    return FALSE;
}

// Deleting the state drops this element's reference to the navigator.
void Finalize(GObject* Object) {
    auto* self = reinterpret_cast<DvdSrc*>(Object);
    delete self->state;
    self->state = nullptr;
    G_OBJECT_CLASS(parentClass)->finalize(Object);
}

void ClassInit(gpointer Class, gpointer) {
    parentClass = static_cast<GstElementClass*>(g_type_class_peek_parent(Class));
    G_OBJECT_CLASS(Class)->finalize = &Finalize;
    auto* element = static_cast<GstElementClass*>(Class);
    gst_element_class_add_static_pad_template(element, &sourceTemplate);
    gst_element_class_set_static_metadata(element, "DVD navigator source", "Source/File/DVD",
                                          "Reads a DVD through the player's own navigator", "Quorel");
}

void InstanceInit(GTypeInstance* Instance, gpointer) {
    auto* self = reinterpret_cast<DvdSrc*>(Instance);
    self->state = new SourceState();
    self->pad = gst_pad_new_from_static_template(&sourceTemplate, "src");
    gst_pad_set_activatemode_function(self->pad, &ActivateMode);
    gst_pad_set_query_function(self->pad, &QueryPad);
    gst_pad_set_event_function(self->pad, &PadEvent);
    gst_element_add_pad(&self->element, self->pad);
}

// The function-local static registers the type once, even with concurrent first calls.
GType DvdSrcType() {
    static const GType type =
        g_type_register_static_simple(GST_TYPE_ELEMENT, "QuorelDvdSource", sizeof(DvdSrcClass), &ClassInit,
                                      sizeof(DvdSrc), &InstanceInit, static_cast<GTypeFlags>(0));
    return type;
}

// Returns nullptr for anything that is not this element, which makes DvdSourceJump run the command
// bare.
DvdSrc* AsSource(GstElement* Element) {
    if (Element == nullptr || !G_TYPE_CHECK_INSTANCE_TYPE(Element, DvdSrcType()))
        return nullptr;
    return reinterpret_cast<DvdSrc*>(Element);
}

} // namespace

GstElement* CreateDvdSource(std::shared_ptr<DvdNavigator> Navigator,
                            std::function<void(GstEvent*)> OverlayEvents) {
    auto* element = static_cast<GstElement*>(g_object_new(DvdSrcType(), nullptr));
    DvdSrc* self = AsSource(element);
    self->state->navigator = std::move(Navigator);
    self->state->overlay = std::move(OverlayEvents);
    return element;
}

// With an active pad the order matters: Interrupt ends a still wait, flush start makes pushes fail
// with FLUSHING so Loop pauses, and taking the stream lock waits for that iteration to finish; the
// command, BeginRun and the segment flag are then set before the task runs again.
bool DvdSourceJump(GstElement* Source, const std::function<bool()>& Command) {
    DvdSrc* self = AsSource(Source);
    if (self == nullptr)
        return Command();
    SourceState& s = *self->state;
    GstPad* pad = self->pad;
    // An inactive pad has no task to stop; activation will push the segment and start the run.
    if (!gst_pad_is_active(pad)) {
        const bool done = Command();
        s.navigator->BeginRun();
        s.needSegment = true;
        return done;
    }
    s.navigator->Interrupt();
    gst_pad_push_event(pad, gst_event_new_flush_start());
    GST_PAD_STREAM_LOCK(pad);
    const bool done = Command();
    s.navigator->BeginRun();
    // TRUE resets the running time downstream, matching the run that starts again at RunStart.
    gst_pad_push_event(pad, gst_event_new_flush_stop(TRUE));
    s.needSegment = true;
    gst_pad_start_task(pad, &Loop, pad, nullptr);
    GST_PAD_STREAM_UNLOCK(pad);
    return done;
}

} // namespace dshow
