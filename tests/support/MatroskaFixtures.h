#pragma once
// Matroska files changed as an attacker would change them: seek heads rewritten to name what they should
// not, elements added after the clusters. Built on small files made at test time by GStreamer's muxer or by
// ffmpeg, whose layouts differ.

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// An entry of a seek head: the element's identifier and its place from the segment's start.
struct SeekEntry {
    std::uint32_t id;
    std::uint64_t position;
};

// An element with Body, its length in one byte when it fits, else in eight.
std::string EbmlElement(std::uint32_t Id, const std::string& Body);
std::string SeekHeadElement(const std::vector<SeekEntry>& Entries);
// Chapters whose atoms lie Depth deep one in another; tags whose simple tags do.
std::string NestedChapters(int Depth);
std::string NestedTags(int Depth);

// The bytes of a small Matroska file (a few frames of picture) made by GStreamer's muxer, or by ffmpeg's;
// made once.
const std::string& SmallMatroskaBytes(bool Ffmpeg);

// A Matroska file whose segment's length is made unknown, so that elements may be added at its end.
class MatroskaLayout {
public:
    explicit MatroskaLayout(std::string Bytes);

    const std::string& Bytes() const { return bytes_; }
    // The first seek head's place from the segment's start.
    std::uint64_t SeekHeadPosition() const { return seekHeadAt_ - segmentStart_; }
    // Where an element appended now lies, from the segment's start.
    std::uint64_t End() const { return bytes_.size() - segmentStart_; }
    // The first seek head holds Entries and nothing else (a void fills the rest of its length).
    void RewriteSeekHead(const std::vector<SeekEntry>& Entries);
    // Adds Element at the end; gives its place from the segment's start.
    std::uint64_t Append(const std::string& Element);
    // An ID3v2 tag in front of the whole.
    void PrependId3Tag();

private:
    std::string bytes_;
    std::uint64_t segmentStart_ = 0;
    std::uint64_t seekHeadAt_ = 0;
    std::uint64_t seekHeadLength_ = 0;
};

// A copy of the MkvVp8Vorbis fixture, written to Folder as Name, whose seek head names itself: the demuxer
// of GStreamer 1.22 recurses on it until its stack runs out.
std::string SeekHeadLoopFile(const std::string& Folder, const std::string& Name = "loop.mkv");

} // namespace testing_support
