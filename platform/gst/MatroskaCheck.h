#pragma once
// A look at a Matroska (or WebM) file before GStreamer's demuxer reads it. The demuxer (1.22) follows the
// entries of a seek head as it parses it: an entry that names another seek head has that one parsed at once,
// inside the parse of the first, and so on, with nothing to stop it. A seek head that names itself, or seek
// heads that name each other, make it recurse until its thread's stack runs out, and the whole program goes
// down; so do chapter atoms nested in chapter atoms, and simple tags in simple tags, some ten thousand deep.
//
// The check reads the file as the demuxer does: the header, then the segment's elements in their order (a
// cluster passed over by its size), every seek head among them and every element their entries send the
// demuxer to, by the same rules. A file passes when no seek head leads back to itself, no chain of seek
// heads is longer than a file has any use for, none makes the demuxer read seek heads more than a few hundred
// times, and no chapters or tags it parses nest deeper than a few dozen levels. Files of other kinds pass
// untouched (a Matroska file behind an ID3v2 or APE tag is looked at, as the tag's demuxer hands it on).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace gst {

// Reads up to Length bytes at At into To; gives how many it read (fewer only at the end of the data).
using ByteSource = std::function<std::size_t(std::uint64_t At, std::uint8_t* To, std::size_t Length)>;

// The check over Size bytes that Read gives. True when the demuxer can read them without recursing without
// end; otherwise false, with what is wrong in Reason.
bool MatroskaLinksEnd(const ByteSource& Read, std::uint64_t Size, std::string* Reason = nullptr);

// The same for the file at Path. A file that cannot be read is left to the demuxer, which fails on it.
bool MatroskaFileLinksEnd(const std::string& Path, std::string* Reason = nullptr);

} // namespace gst
