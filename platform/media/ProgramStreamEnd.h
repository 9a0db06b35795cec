#pragma once
// Where an MPEG program stream (.mpg, .vob) ends. Its demuxer tells as the stream's length the time from its
// first time stamp to the last one it finds near the end of the file: that is where the last packet begins,
// not where the stream ends, and a 20.01 s file is told as 19.98 s. The end is found by reading the stream's
// last seconds once more, through parsers only (nothing is decoded), which give each packet its duration.

#include <string>

#include <gst/gst.h>

namespace dshow {

// The stream time at which the program stream of the file at Path ends, read from the stream time From to
// the end; -1 when the stream cannot be read there.
gint64 ProgramStreamEnd(const std::string& Path, gint64 From);

} // namespace dshow
