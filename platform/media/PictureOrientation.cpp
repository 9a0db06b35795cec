/*
 * Reads how a stream's pictures are to be turned from GStreamer image-orientation tags, either
 * from one tag list or from the sticky tag events a pad holds, and says whether that turn swaps
 * width and height.
 */
#include "platform/media/PictureOrientation.h"

namespace dshow {

namespace {

// False when there is no list or it holds no orientation tag; Orientation is not to be relied on
// then.
bool FindOrientation(const GstTagList* Tags, GstVideoOrientationMethod& Orientation) {
    // The function reads the list only.
    return Tags != nullptr && gst_video_orientation_from_tag(const_cast<GstTagList*>(Tags), &Orientation);
}

} // namespace

GstVideoOrientationMethod OrientationOf(const GstTagList* Tags) {
    GstVideoOrientationMethod orientation = GST_VIDEO_ORIENTATION_IDENTITY;
    return FindOrientation(Tags, orientation) ? orientation : GST_VIDEO_ORIENTATION_IDENTITY;
}

GstVideoOrientationMethod OrientationOf(GstPad* Pad) {
    GstVideoOrientationMethod orientation = GST_VIDEO_ORIENTATION_IDENTITY;
    // The stream's own tags are kept apart from the whole file's; the stream's say it first.
    for (guint i = 0;; ++i) {
        GstEvent* event = gst_pad_get_sticky_event(Pad, GST_EVENT_TAG, i);
        if (event == nullptr)
            break;
        GstTagList* tags = nullptr;
        gst_event_parse_tag(event, &tags);
        const bool stream = gst_tag_list_get_scope(tags) == GST_TAG_SCOPE_STREAM;
        GstVideoOrientationMethod found = GST_VIDEO_ORIENTATION_IDENTITY;
        const bool said = FindOrientation(tags, found);
        gst_event_unref(event);
        // A whole-file tag is kept but the walk goes on, so that a stream-scoped tag at a later
        // index replaces it; a stream-scoped tag ends the walk at once.
        if (said) {
            orientation = found;
            if (stream)
                break;
        }
    }
    return orientation;
}

bool SwapsSides(GstVideoOrientationMethod Orientation) {
    return Orientation == GST_VIDEO_ORIENTATION_90R || Orientation == GST_VIDEO_ORIENTATION_90L ||
           Orientation == GST_VIDEO_ORIENTATION_UL_LR || Orientation == GST_VIDEO_ORIENTATION_UR_LL;
}

} // namespace dshow
