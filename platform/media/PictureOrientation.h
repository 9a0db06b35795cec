#pragma once
// How a stream's pictures are to be turned to be shown: a telephone stores an upright video on its side and
// says so in the file (a display matrix), which the demuxer tells as an image-orientation tag.

#include <gst/gst.h>
#include <gst/video/video.h>

namespace dshow {

// From a stream's tags; as stored when they do not say.
GstVideoOrientationMethod OrientationOf(const GstTagList* Tags);
// From the tags a pad has passed on (its sticky tag events, of the stream and of the whole file).
GstVideoOrientationMethod OrientationOf(GstPad* Pad);
// Whether pictures turned so have their width and height swapped (a quarter turn, or a mirror across a
// diagonal).
bool SwapsSides(GstVideoOrientationMethod Orientation);

} // namespace dshow
